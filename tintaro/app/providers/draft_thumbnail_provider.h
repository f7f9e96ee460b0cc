#pragma once

#include "app/data/models/draft_image.h"

#include <QCache>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

// Small pictures of drafts for the drafts grid. Each is made once per change of its draft, off the
// user-interface thread: the draft's picture text is read from the store, decoded and scaled down
// to the size asked for. The most recent ones are kept in a cache of bounded size, keyed by the
// draft's id and times (a new save gives a new update time) and the size.
class DraftThumbnailProvider : public QObject
{
    Q_OBJECT
public:
    static DraftThumbnailProvider &instance();

    // A picture of draft at most size (in device pixels), keeping its proportions. Completes at
    // once from the cache; fails when the draft has no picture, or text that is not one.
    QFuture<QImage> thumbnail(const DraftImage &draft, QSize size);
    // The draft's whole picture, decoded off the user-interface thread (not cached).
    static QFuture<QImage> picture(qint64 id);

    // Sizes asked for are rounded up to a multiple of this many pixels, so small changes of the
    // window's size reuse what was made.
    static constexpr int sizeStep = 64;
    // About 32 MB of thumbnails, counted in kilobytes.
    static constexpr int cacheBudgetKb = 32 * 1024;

    // Forgets every thumbnail (tests).
    void clear();

private:
    struct Key
    {
        qint64 id;
        QString createTime;
        QString updateTime;
        QSize size;
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.id, key.createTime, key.updateTime, key.size.width(), key.size.height()); }

    DraftThumbnailProvider();

    QCache<Key, QImage> m_made;
    // One making per key at a time: a second request shares the first.
    QHash<Key, QFuture<QImage>> m_underWay;
};
