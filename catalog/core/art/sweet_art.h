#pragma once

#include "art_design.h"

// Cakes, cupcakes and ice cream.
namespace SweetArt {

ArtDesignList cakes();
ArtDesignList iceCream();

} // namespace SweetArt
