#include "answer_cache.h"

#include <mutex>

std::shared_ptr<const PreparedAnswer> AnswerCache::find(const QByteArray &target) const
{
    const std::shared_lock lock(m_lock);
    return m_answers.value(target);
}

qsizetype AnswerCache::entryBytes(const QByteArray &target, const PreparedAnswer &answer)
{
    // Each byte array's data block carries a header and is rounded up by the allocator; the
    // entry itself is a hash node, a shared control block and the answer's fields.
    constexpr qsizetype perArray = 48;
    constexpr qsizetype perEntry = 160;
    qsizetype bytes = perEntry;
    for (const QByteArray *text : {&target, &answer.contentType, &answer.body, &answer.etag, &answer.cacheControl})
        bytes += text->size() + perArray;
    return bytes;
}

qsizetype AnswerCache::bytes() const
{
    const std::shared_lock lock(m_lock);
    return m_bytes;
}

qsizetype AnswerCache::size() const
{
    const std::shared_lock lock(m_lock);
    return m_answers.size();
}

void AnswerCache::insert(const QByteArray &target, std::shared_ptr<const PreparedAnswer> answer)
{
    const qsizetype size = entryBytes(target, *answer);
    if (size > m_maxBytes)
        return;
    const std::unique_lock lock(m_lock);
    // Starting over keeps the bound without bookkeeping per entry; the answers come back on use.
    if (m_bytes + size > m_maxBytes || m_answers.size() >= m_maxEntries) {
        m_answers.clear();
        m_bytes = 0;
    }
    if (!m_answers.contains(target)) {
        m_answers.insert(target, std::move(answer));
        m_bytes += size;
    }
}
