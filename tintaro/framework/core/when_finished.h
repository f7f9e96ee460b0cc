#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

// Calls done with the finished (or cancelled) future on context's thread, unless context has gone
// by then: the watcher is a child of context, so a deleted context is never called back.
template<class T, class Done>
void whenFinished(QObject *context, const QFuture<T> &future, Done done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
}
