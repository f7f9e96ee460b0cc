/*
 * Counts running work through shared tokens whose deleters announce when the last one goes.
 */
#include "framework/core/pending_work.h"

#include <QPointer>

PendingWork::Token PendingWork::begin()
{
    ++m_count;
    return Token(nullptr, [work = QPointer<PendingWork>(this)](void *) {
        if (work && --work->m_count == 0)
            emit work->finished();
    });
}
