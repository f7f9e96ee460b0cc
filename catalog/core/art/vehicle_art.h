#pragma once

#include "art_design.h"

// Things that drive, sail and fly.
namespace VehicleArt {

ArtDesignList onTheRoad();
ArtDesignList onTheWater();
ArtDesignList inTheSky();

} // namespace VehicleArt
