#pragma once

#include "render/picture_source.h"

#include <QByteArray>

#include <mutex>

class CatalogStore;
enum class StoredImage;

// The pictures of a stored catalogue, read from the store as they are asked for (the server
// keeps the answers). The placeholder page is drawn once.
class StoredPictures : public PictureSource
{
public:
    // store: outlives this.
    explicit StoredPictures(CatalogStore &store);

    QByteArray previewPng(const CatalogPicture &picture) override;
    QByteArray lineArtPng(const CatalogPicture &picture) override;
    QByteArray coverPng(const CatalogBook &book, const CatalogPicture *coverPicture) override;
    QByteArray placeholderPng() override;

private:
    QByteArray read(qint64 id, StoredImage kind);

    CatalogStore &m_store;
    std::once_flag m_placeholderDrawn;
    QByteArray m_placeholder;
};
