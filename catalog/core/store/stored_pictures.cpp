/*
 * Serves picture bytes by looking in a bounded cache first and going to the store on a miss.
 * Previews, line art and covers share that one path, its lock and its byte limit, while the
 * placeholder is drawn separately on first use.
 */
#include "stored_pictures.h"

#include "catalog_store.h"
#include "render/art_renderer.h"
#include "render/png_bytes.h"

#include <QDebug>

StoredPictures::StoredPictures(CatalogStore &store, qsizetype keptBytes)
    : m_store(store)
    , m_keptBytes(keptBytes)
{
}

QByteArray StoredPictures::read(qint64 id, StoredImage kind, qint64 revision)
{
    // A new revision makes a new key, so changed images are read afresh; the old bytes stay until
    // the cache is cleared.
    const Key key{id, int(kind), revision};
    const std::lock_guard lock(m_lock);
    if (const auto kept = m_kept.constFind(key); kept != m_kept.cend())
        return *kept;
    const std::optional<QByteArray> bytes = m_store.image(id, kind);
    // A failure is not kept, so the next request tries the store again.
    if (!bytes) {
        qWarning().noquote() << "cannot read picture" << id << "from the catalogue:" << m_store.lastError();
        return {};
    }
    // Nothing is kept of an entry removed since it was listed.
    if (bytes->isEmpty() || bytes->size() > m_keptBytes)
        return *bytes;
    // Starting over keeps the bound without bookkeeping per entry, as the answer cache does.
    if (m_bytes + bytes->size() > m_keptBytes) {
        // With a limit of 64 MB, 60 held and 10 arriving, all 60 are dropped and only the 10
        // remain.
        m_kept.clear();
        m_bytes = 0;
    }
    m_kept.insert(key, *bytes);
    m_bytes += bytes->size();
    return *bytes;
}

QByteArray StoredPictures::previewPng(const CatalogPicture &picture)
{
    return read(picture.id, StoredImage::Preview, picture.revision);
}

QByteArray StoredPictures::lineArtPng(const CatalogPicture &picture)
{
    return read(picture.id, StoredImage::LineArt, picture.revision);
}

QByteArray StoredPictures::coverPng(const CatalogBook &book, const CatalogPicture *)
{
    return read(book.id, StoredImage::Cover, book.revision);
}

QByteArray StoredPictures::placeholderPng()
{
    std::call_once(m_placeholderDrawn, [this] { m_placeholder = pngBytes(ArtRenderer::placeholder(placeholderSize)); });
    return m_placeholder;
}
