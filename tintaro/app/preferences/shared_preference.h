#pragma once

#include <QFuture>
#include <QHash>
#include <QString>

#include <optional>

// The application's preferences ("language_code", and the "recent_colors" of RecentColors). The
// store is prepared once, without anyone waiting for it: until then reads see nothing and writes
// store nothing.
class SharedPreference
{
public:
    // Starts preparing the store on the next event-loop turn, once the host's services are in.
    static QFuture<void> init();
    static bool isReady();

    // The text stored under key; empty before the store is ready or when nothing is stored.
    static QString getString(const QString &key);
    // Stores value under key. Readers see it at once; completes with whether the platform store
    // kept it, and with false (storing nothing) before the store is ready.
    static QFuture<bool> setString(const QString &key, const QString &value);

    // Forgets the prepared store, as at start (tests).
    static void reset();

private:
    static std::optional<QHash<QString, QString>> s_instance;
};
