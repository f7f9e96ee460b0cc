#pragma once

#include "art_design.h"

// Trees, mushrooms and small landscapes.
namespace NatureArt {

ArtDesignList trees();
ArtDesignList mushrooms();
ArtDesignList landscapes();

} // namespace NatureArt
