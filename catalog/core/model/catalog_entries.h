#pragma once

#include "art/art_design.h"
#include "art/localized_name.h"

#include <QDateTime>
#include <QList>

struct CatalogPicture
{
    qint64 id = 0;
    ArtDesign design;
    QDateTime createdAt;
    QDateTime updatedAt;
    int popularity = 0;
    QStringList searchWords; // folded words of the names of the picture and its books, both languages
};

struct CatalogBook
{
    qint64 id = 0;
    LocalizedName name;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool hasCover = true;
    qint64 coverPictureId = 0; // the picture drawn on the cover
    QList<qint64> subBookIds;  // a book holds either sub-books or pictures
    QList<qint64> pictureIds;
};
