#pragma once

#include "render/picture_source.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

class CatalogStore;
enum class StoredImage;

// The pictures of a stored catalogue, read from the store as they are asked for. The server keeps
// its answers for one edition of the catalogue only, and the popular list makes a new edition
// every few seconds while pictures are opened; the bytes are kept here across editions, by their
// revision, so that each picture is read from the store once, not once an edition by every
// request that misses at once. The placeholder page is drawn once. Safe to use from several
// threads at once.
class StoredPictures : public PictureSource
{
public:
    static constexpr qsizetype defaultKeptBytes = 64 * 1024 * 1024;

    // store: outlives this. keptBytes: how many bytes of pictures are kept at the most.
    explicit StoredPictures(CatalogStore &store, qsizetype keptBytes = defaultKeptBytes);

    QByteArray previewPng(const CatalogPicture &picture) override;
    QByteArray lineArtPng(const CatalogPicture &picture) override;
    QByteArray coverPng(const CatalogBook &book, const CatalogPicture *coverPicture) override;
    QByteArray placeholderPng() override;

private:
    struct Key
    {
        qint64 id;
        int kind;
        qint64 revision;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.id, key.kind, key.revision); }

    QByteArray read(qint64 id, StoredImage kind, qint64 revision);

    CatalogStore &m_store;
    const qsizetype m_keptBytes;
    // Held while the store is read too: another request for the same picture waits and then finds
    // it kept, and the store takes one statement at a time anyway.
    std::mutex m_lock;
    QHash<Key, QByteArray> m_kept;
    qsizetype m_bytes = 0;
    std::once_flag m_placeholderDrawn;
    QByteArray m_placeholder;
};
