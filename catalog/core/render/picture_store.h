#pragma once

#include "model/catalog_entries.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>

// Hands out the server's pictures as PNG bytes. Each picture is drawn on first request, then
// kept in memory and in the cache directory, whose files are named only from numeric ids.
class PictureStore
{
public:
    static constexpr QSize previewSize{320, 400};
    static constexpr QSize lineArtSize{1080, 1350};
    static constexpr QSize coverSize{400, 500};
    static constexpr QSize placeholderSize{1080, 1350};

    explicit PictureStore(const QString &cacheDirectory);

    QByteArray previewPng(const CatalogPicture &picture);
    QByteArray lineArtPng(const CatalogPicture &picture);
    QByteArray coverPng(const CatalogBook &book, const CatalogPicture &coverPicture);
    QByteArray placeholderPng();

private:
    QByteArray cached(const QString &fileName, const std::function<QImage()> &render);

    QString m_directory;
    QHash<QString, QByteArray> m_memory;
};
