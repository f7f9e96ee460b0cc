#pragma once

#include <QByteArray>
#include <QHash>

#include <memory>
#include <shared_mutex>

// An answer as it goes out, with what the caching headers need worked out once.
struct PreparedAnswer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray etag; // empty unless the status is 200
    QByteArray cacheControl;
    qint64 openedPicture = 0; // see CatalogReply
};

// Answers by request target. Every answer is a function of the target alone (an edition of the
// catalogue is read-only and its pictures never change), so they are made once and shared by all
// threads. Bounded in memory, counting what each entry really holds, and in
// entries: when either would pass its limit, it starts over.
class AnswerCache
{
public:
    explicit AnswerCache(qsizetype maxBytes, qsizetype maxEntries = 16384)
        : m_maxBytes(maxBytes)
        , m_maxEntries(maxEntries)
    {
    }

    // Memory an entry takes: its texts and what holds them.
    static qsizetype entryBytes(const QByteArray &target, const PreparedAnswer &answer);
    qsizetype bytes() const;
    qsizetype size() const;

    std::shared_ptr<const PreparedAnswer> find(const QByteArray &target) const;
    void insert(const QByteArray &target, std::shared_ptr<const PreparedAnswer> answer);

private:
    mutable std::shared_mutex m_lock;
    QHash<QByteArray, std::shared_ptr<const PreparedAnswer>> m_answers;
    qsizetype m_bytes = 0;
    const qsizetype m_maxBytes;
    const qsizetype m_maxEntries;
};
