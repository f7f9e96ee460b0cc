#pragma once

#include "art_design.h"

// Houses, castles and other buildings with their gardens.
namespace HouseArt {

ArtDesignList littleHouses();
ArtDesignList castlesAndTowers();

} // namespace HouseArt
