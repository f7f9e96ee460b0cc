#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QSignalSpy>
#include <QString>

#include <exception>
#include <optional>

// Waiting on futures through the event loop, so continuations bound to objects run meanwhile.
namespace FutureWait {
// True once future has finished; false if it has not within timeoutMs.
template<class T>
[[nodiscard]] bool finished(const QFuture<T> &future, int timeoutMs = 60000)
{
    QFutureWatcher<T> watcher;
    QSignalSpy spy(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    return watcher.isFinished() || spy.wait(timeoutMs);
}

// The message of the failure future finished with; a null string when it succeeded.
template<class T>
QString failure(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// The exception of type E that future failed with, if it failed with one.
template<class E, class T>
std::optional<E> failureOf(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const E &error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

template<class E, class T>
bool failedWith(QFuture<T> future)
{
    return failureOf<E>(future).has_value();
}
} // namespace FutureWait
