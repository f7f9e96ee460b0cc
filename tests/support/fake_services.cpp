/*
 * Answers service calls with futures that are finished at once, failed, or held until a test
 * releases them. FakePreferenceStore keeps the promises behind its load and writes, and a write
 * reaches m_stored only on a successful release.
 */
#include "fake_services.h"

#include <QException>

QFuture<Connectivity::ConnectionType> FakeConnectivity::checkConnectivity()
{
    ++m_checks;
    return QtFuture::makeReadyFuture(m_type);
}

QFuture<QHash<QString, QString>> FakePreferenceStore::load()
{
    m_load = std::make_shared<QPromise<QHash<QString, QString>>>();
    m_load->start();
    return m_load->future();
}

QFuture<bool> FakePreferenceStore::setString(const QString &key, const QString &value)
{
    // QPromise cannot be copied, so a shared pointer lets the copyable Write hold it.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    m_writes.append({key, value, promise});
    return promise->future();
}

bool FakePreferenceStore::releaseLoad()
{
    if (!m_load)
        return false;
    m_load->addResult(m_stored);
    m_load->finish();
    // Dropping the promise makes a second release return false until load() is called again.
    m_load.reset();
    return true;
}

bool FakePreferenceStore::releaseWrite(bool succeeded)
{
    if (m_writes.isEmpty())
        return false;
    // Taken off the list and stored before the promise finishes, so code resumed by the future
    // sees the final state.
    const Write write = m_writes.takeFirst();
    if (succeeded)
        m_stored.insert(write.key, write.value);
    write.promise->addResult(succeeded);
    write.promise->finish();
    return true;
}

QFuture<bool> FakeUrlOpener::openUrl(const QUrl &url)
{
    asked.append(url);
    return QtFuture::makeReadyFuture(m_accepts);
}

QFuture<QVariantMap> FailingGallery::saveImage(const QByteArray &, int, const QString &)
{
    QPromise<QVariantMap> promise;
    promise.start();
    promise.setException(QException());
    promise.finish();
    return promise.future();
}

QFuture<PackageInformation> FixedPackageInfo::info()
{
    return QtFuture::makeReadyFuture(PackageInformation{QStringLiteral("Tintaro"), QStringLiteral("app.tintaro.test"), QStringLiteral("1.2.3"), {}});
}
