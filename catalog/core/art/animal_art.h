#pragma once

#include "art_design.h"

// Friendly animals built from circles, ovals and leaves.
namespace AnimalArt {

ArtDesignList pets();
ArtDesignList wildFriends();
ArtDesignList littleCreatures();

} // namespace AnimalArt
