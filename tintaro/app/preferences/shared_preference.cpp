#include "app/preferences/shared_preference.h"

#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTimer>

std::optional<QHash<QString, QString>> SharedPreference::s_instance;

QFuture<void> SharedPreference::init()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QTimer::singleShot(0, QCoreApplication::instance(), [promise] {
        auto fail = [promise](const QString &why) {
            // Nothing waits for the store: a failure is unhandled and the store stays unprepared.
            Log::unhandled(QStringLiteral("SharedPreference.init - ") + why);
            promise->finish();
        };
        const auto take = [promise, fail](QFuture<QHash<QString, QString>> loaded) {
            if (const QString failure = futureFailure(loaded); !failure.isEmpty())
                return fail(failure);
            if (!s_instance)
                s_instance = loaded.result();
            promise->finish();
        };
        try {
            QFuture<QHash<QString, QString>> loading = Services::preferences().load();
            // Entries at hand are taken in this turn, before the first screen is built, so it
            // shows the stored language from its first frame; others arrive when they are read.
            if (loading.isFinished())
                take(loading);
            else
                loading.then(QCoreApplication::instance(), take);
        } catch (const std::exception &error) {
            fail(QString::fromUtf8(error.what()));
        }
    });
    return promise->future();
}

bool SharedPreference::isReady()
{
    return s_instance.has_value();
}

QString SharedPreference::getString(const QString &key)
{
    return s_instance ? s_instance->value(key) : QString();
}

QFuture<bool> SharedPreference::setString(const QString &key, const QString &value)
{
    if (!s_instance)
        return QtFuture::makeReadyFuture(false);
    s_instance->insert(key, value);
    try {
        return Services::preferences().setString(key, value);
    } catch (const std::exception &error) {
        Log::unhandled(QStringLiteral("SharedPreference.setString - ") + QString::fromUtf8(error.what()));
        return QtFuture::makeReadyFuture(false);
    }
}

void SharedPreference::reset()
{
    s_instance.reset();
}
