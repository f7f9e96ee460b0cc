#pragma once

#include "platform/services.h"

#include <QHash>
#include <QList>
#include <QPromise>

#include <memory>

// A connectivity query answering whatever the test sets.
class FakeConnectivity : public Connectivity
{
    Q_OBJECT
public:
    explicit FakeConnectivity(ConnectionType type = ConnectionType::Wifi) : m_type(type) {}
    void setType(ConnectionType type) { m_type = type; }
    int checks() const { return m_checks; }
    QFuture<ConnectionType> checkConnectivity() override;

private:
    ConnectionType m_type;
    int m_checks = 0;
};

// A preference store in memory. Its load and writes stay pending until the test releases them, so
// the moments "not ready yet" and "written in memory, not yet on disk" can be observed.
class FakePreferenceStore : public PreferenceStore
{
    Q_OBJECT
public:
    explicit FakePreferenceStore(QHash<QString, QString> stored = {}) : m_stored(std::move(stored)) {}

    QFuture<QHash<QString, QString>> load() override;
    QFuture<bool> setString(const QString &key, const QString &value) override;

    bool loadRequested() const { return bool(m_load); }
    // Completes the pending load (false if none was asked for).
    bool releaseLoad();
    // Completes the oldest pending write with its outcome.
    bool releaseWrite(bool succeeded = true);
    qsizetype pendingWrites() const { return m_writes.size(); }
    const QHash<QString, QString> &stored() const { return m_stored; }

private:
    struct Write
    {
        QString key;
        QString value;
        std::shared_ptr<QPromise<bool>> promise;
    };
    QHash<QString, QString> m_stored;
    std::shared_ptr<QPromise<QHash<QString, QString>>> m_load;
    QList<Write> m_writes;
};

// A URL opener that records what it is asked to open. By default it refuses every address, as on
// a machine without a browser.
class FakeUrlOpener : public UrlOpener
{
    Q_OBJECT
public:
    explicit FakeUrlOpener(bool accepts = false) : m_accepts(accepts) {}
    QFuture<bool> openUrl(const QUrl &url) override;
    QList<QUrl> asked;

private:
    bool m_accepts;
};

// A gallery that fails with an error instead of answering.
class FailingGallery : public GallerySaver
{
    Q_OBJECT
public:
    QFuture<QVariantMap> saveImage(const QByteArray &png, int quality, const QString &name) override;
};

class FixedPackageInfo : public PackageInfo
{
    Q_OBJECT
public:
    QFuture<PackageInformation> info() override;
};
