#pragma once

#include "art_design.h"

// Stars, moons, rainbows and space.
namespace SkyArt {

ArtDesignList stars();
ArtDesignList space();

} // namespace SkyArt
