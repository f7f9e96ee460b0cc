#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// Interfaces of the platform services that the host registers, in the order it registers them,
// with their registration names. Every call that waits answers with a QFuture that completes on
// the caller's thread of choice (continue it with .then(context, ...)).

namespace ServiceNames {
inline const QString connectivity = QStringLiteral("tintaro.connectivity");
inline const QString packageInfo = QStringLiteral("tintaro.package_info");
inline const QString paths = QStringLiteral("tintaro.paths");
inline const QString preferences = QStringLiteral("tintaro.preferences");
inline const QString sqlite = QStringLiteral("tintaro.sqlite");
inline const QString urlOpener = QStringLiteral("tintaro.url_opener");
inline const QString gallery = QStringLiteral("tintaro.gallery");
} // namespace ServiceNames

class Connectivity : public QObject
{
    Q_OBJECT
public:
    enum class ConnectionType { None, Wifi, Ethernet, Mobile, Vpn, Other };
    Q_ENUM(ConnectionType)

    using QObject::QObject;
    virtual QFuture<ConnectionType> checkConnectivity() = 0;
};

struct PackageInformation
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;
};

class PackageInfo : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QFuture<PackageInformation> info() = 0;
};

class PathProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString temporaryDirectory() const = 0;
    virtual QString applicationSupportDirectory() const = 0;
    // Where the network picture loader keeps its disk cache.
    virtual QString cacheDirectory() const = 0;
    // Where videos the user saves go.
    virtual QString videosDirectory() const = 0;
};

class PreferenceStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Every stored entry; the store loads them once, off the calling thread.
    virtual QFuture<QHash<QString, QString>> load() = 0;
    // Completes with whether the value reached persistent storage.
    virtual QFuture<bool> setString(const QString &key, const QString &value) = 0;
};

class UrlOpener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Completes with whether a handler (the web browser) accepted the address.
    virtual QFuture<bool> openUrl(const QUrl &url) = 0;
};

class GallerySaver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Stores PNG bytes in the user's picture gallery under name; answers {"isSuccess": bool, ...}.
    virtual QFuture<QVariantMap> saveImage(const QByteArray &png, int quality, const QString &name) = 0;
};

namespace Services {
Connectivity &connectivity();
PackageInfo &packageInfo();
PathProvider &paths();
PreferenceStore &preferences();
UrlOpener &urlOpener();
GallerySaver &gallery();
} // namespace Services
