#pragma once

#include <QFuture>
#include <QString>

#include <exception>

// Why a finished future has no value: the text of its failure, "cancelled" when it was cancelled,
// or an empty text when it succeeded.
template<class T>
QString futureFailure(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
    if (future.isCanceled())
        return QStringLiteral("cancelled");
    if constexpr (!std::is_void_v<T>) {
        if (future.resultCount() == 0)
            return QStringLiteral("no result");
    }
    return {};
}

// Whether a finished future failed with an exception of type E.
template<class E, class T>
bool futureFailureIs(QFuture<T> future)
{
    try {
        future.waitForFinished();
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}
