#pragma once

#include "art/line_art.h"
#include "art/localized_name.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

struct CatalogPicture
{
    qint64 id = 0;
    LocalizedName name;
    // How the server draws the picture; empty for a picture whose images are kept in a store.
    std::function<LineArt()> draw;
    QDateTime createdAt;
    QDateTime updatedAt;
    qint64 popularity = 0;
    // Moves whenever the picture's images change, and goes into their addresses, so that a
    // client's copy kept under the old address is never taken for the new picture. 0: the images
    // never change (drawn pictures).
    qint64 revision = 0;
    // The folded words of the names of the picture and of its books, in each language.
    QStringList englishWords;
    QStringList vietnameseWords;
};

struct CatalogBook
{
    qint64 id = 0;
    LocalizedName name;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool hasCover = true;
    qint64 revision = 0; // of the cover, as for pictures
    qint64 coverPictureId = 0; // the picture drawn on the cover, for a drawn catalogue
    QList<qint64> subBookIds;  // a book holds either sub-books or pictures
    QList<qint64> pictureIds;
};
