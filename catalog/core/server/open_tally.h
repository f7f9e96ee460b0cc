#pragma once

#include <QHash>

#include <mutex>

// Opens of pictures counted as their line art goes out, until they are taken to be written in
// one batch. Safe to use from several threads at once.
class OpenTally
{
public:
    void count(qint64 pictureId)
    {
        const std::lock_guard lock(m_lock);
        ++m_opens[pictureId];
    }

    // The opens counted since the last call, by picture; the tally starts again from nothing.
    QHash<qint64, qint64> take()
    {
        const std::lock_guard lock(m_lock);
        return std::exchange(m_opens, {});
    }

private:
    std::mutex m_lock;
    QHash<qint64, qint64> m_opens;
};
