#pragma once

#include "art_design.h"

// Flowers in the garden, in pots and in vases.
namespace FlowerArt {

ArtDesignList garden();
ArtDesignList pots();
ArtDesignList bouquets();

} // namespace FlowerArt
