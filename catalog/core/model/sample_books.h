#pragma once

#include "book_outline.h"

// The coloring books of the sample catalogue, in the order the book list shows them.
namespace SampleBooks {

QList<BookOutline> outlines();

} // namespace SampleBooks
