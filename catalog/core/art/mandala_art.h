#pragma once

#include "art_design.h"

// Round, symmetric patterns built ring by ring from the rim inwards.
namespace MandalaArt {

ArtDesignList simple();
ArtDesignList floral();
ArtDesignList starry();

} // namespace MandalaArt
