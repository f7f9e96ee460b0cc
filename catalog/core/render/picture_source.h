#pragma once

#include "model/catalog_entries.h"

#include <QByteArray>
#include <QSize>

// Where the server's pictures come from, as PNG bytes: drawn by the server, or kept in a
// catalogue store. Empty bytes: the picture is not there (any more). Safe to call from several
// threads at once.
class PictureSource
{
public:
    static constexpr QSize previewSize{320, 400};
    static constexpr QSize lineArtSize{1080, 1350};
    static constexpr QSize coverSize{400, 500};
    static constexpr QSize placeholderSize{1080, 1350};

    virtual ~PictureSource() = default;

    virtual QByteArray previewPng(const CatalogPicture &picture) = 0;
    virtual QByteArray lineArtPng(const CatalogPicture &picture) = 0;
    // coverPicture: the picture the book names for its cover, when there is one.
    virtual QByteArray coverPng(const CatalogBook &book, const CatalogPicture *coverPicture) = 0;
    virtual QByteArray placeholderPng() = 0;
};
