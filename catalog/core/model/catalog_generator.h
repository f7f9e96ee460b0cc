#pragma once

#include "book_outline.h"
#include "catalog.h"

// Turns book outlines into a catalogue: numbers the books and pictures, and gives them
// stable creation dates and popularity.
namespace CatalogGenerator {

constexpr qint64 firstPictureId = 1001;

Catalog generate(const QList<BookOutline> &outlines);

} // namespace CatalogGenerator
