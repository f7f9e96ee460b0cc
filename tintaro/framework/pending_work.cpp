/*
 * Counts pieces of work in progress and emits finished when the count falls back to zero.
 */
#include "framework/pending_work.h"

PendingWork &PendingWork::instance()
{
    static PendingWork work;
    return work;
}

PendingWork::Token PendingWork::begin()
{
    ++m_count;
    return Token(nullptr, [](void *) {
        PendingWork &work = instance();
        if (--work.m_count == 0)
            emit work.finished();
    });
}
