#pragma once

#include "art/art_design.h"
#include "art/localized_name.h"

#include <QList>

// The shape of a coloring book before ids and dates are given out: a book holds either
// sub-books or designs.
struct BookOutline
{
    LocalizedName name;
    QList<BookOutline> subBooks;
    ArtDesignList designs;
    bool hasCover = true;
};
