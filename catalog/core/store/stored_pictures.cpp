#include "stored_pictures.h"

#include "catalog_store.h"
#include "render/art_renderer.h"
#include "render/png_bytes.h"

#include <QDebug>

StoredPictures::StoredPictures(CatalogStore &store)
    : m_store(store)
{
}

QByteArray StoredPictures::read(qint64 id, StoredImage kind)
{
    const std::optional<QByteArray> bytes = m_store.image(id, kind);
    if (!bytes) {
        qWarning().noquote() << "cannot read picture" << id << "from the catalogue:" << m_store.lastError();
        return {};
    }
    return *bytes;
}

QByteArray StoredPictures::previewPng(const CatalogPicture &picture)
{
    return read(picture.id, StoredImage::Preview);
}

QByteArray StoredPictures::lineArtPng(const CatalogPicture &picture)
{
    return read(picture.id, StoredImage::LineArt);
}

QByteArray StoredPictures::coverPng(const CatalogBook &book, const CatalogPicture *)
{
    return read(book.id, StoredImage::Cover);
}

QByteArray StoredPictures::placeholderPng()
{
    std::call_once(m_placeholderDrawn, [this] { m_placeholder = pngBytes(ArtRenderer::placeholder(placeholderSize)); });
    return m_placeholder;
}
