#include "answer_cache.h"

#include <mutex>

std::shared_ptr<const PreparedAnswer> AnswerCache::find(const QByteArray &target) const
{
    const std::shared_lock lock(m_lock);
    return m_answers.value(target);
}

void AnswerCache::insert(const QByteArray &target, std::shared_ptr<const PreparedAnswer> answer)
{
    const qsizetype size = target.size() + answer->body.size();
    if (size > m_maxBytes)
        return;
    const std::unique_lock lock(m_lock);
    // Starting over keeps the bound without bookkeeping per entry; the answers come back on use.
    if (m_bytes + size > m_maxBytes) {
        m_answers.clear();
        m_bytes = 0;
    }
    if (!m_answers.contains(target)) {
        m_answers.insert(target, std::move(answer));
        m_bytes += size;
    }
}
