#pragma once

#include "art_design.h"

// Fish and other sea creatures among bubbles and seaweed.
namespace SeaArt {

ArtDesignList fish();
ArtDesignList seaCreatures();

} // namespace SeaArt
