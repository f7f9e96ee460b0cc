#include "framework/core/network_image_loader.h"

#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/picture_decoder.h"
#include "framework/core/when_finished.h"
#include "platform/service_registry.h"
#include "platform/services.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

namespace {
// A stalled server must not leave a picture loading forever.
constexpr int transferTimeoutMs = 30000;
// About 96 MB of decoded pictures, counted in kilobytes.
constexpr int memoryBudgetKb = 96 * 1024;

QFuture<QImage> failed(const QString &message)
{
    QPromise<QImage> promise;
    promise.start();
    promise.setException(PictureLoadError(message));
    promise.finish();
    return promise.future();
}
} // namespace

NetworkImageLoader::NetworkImageLoader()
{
    m_decoded.setMaxCost(memoryBudgetKb);
}

QNetworkAccessManager &NetworkImageLoader::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setTransferTimeout(transferTimeoutMs);
        if (auto *paths = qobject_cast<PathProvider *>(ServiceRegistry::instance().find(ServiceNames::paths))) {
            auto *cache = new QNetworkDiskCache(m_network);
            cache->setCacheDirectory(paths->cacheDirectory() + QStringLiteral("/pictures"));
            m_network->setCache(cache);
        }
    }
    return *m_network;
}

QImage NetworkImageLoader::cached(const QUrl &url) const
{
    const QImage *image = m_decoded.object(url);
    return image ? *image : QImage();
}

QFuture<QImage> NetworkImageLoader::load(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid())
        return failed(QStringLiteral("no picture address"));
    // Addresses come from the catalogue's answers: anything but a server over TLS would read
    // pictures in the clear, or local files and devices.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return failed(QStringLiteral("%1: only https addresses with a host are fetched").arg(url.toString()));
    if (const QImage *image = m_decoded.object(url))
        return QtFuture::makeReadyFuture(*image);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = network().get(request);
    // The network thread stops reading once one byte past the cap waits, so a fast server cannot
    // make the reply hold more before the check below cuts it off.
    reply->setReadBufferSize(m_maxBytes + 1);

    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    // Why the download was cut off, once it was; aborting ends the reply without reading on.
    auto refusal = std::make_shared<QString>();
    const qint64 maxBytes = m_maxBytes;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, refusal, maxBytes](qint64 received, qint64 total) {
        if (refusal->isEmpty() && (received > maxBytes || total > maxBytes)) {
            *refusal = QStringLiteral("more than %1 bytes").arg(maxBytes);
            reply->abort();
        }
    });
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, refusal, ms = m_deadline.count()] {
        *refusal = QStringLiteral("no complete picture within %1 ms").arg(ms);
        reply->abort();
    });
    deadline->start(m_deadline);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, promise, refusal] {
        reply->deleteLater();
        if (!refusal->isEmpty() || reply->error() != QNetworkReply::NoError) {
            promise->setException(PictureLoadError(QStringLiteral("%1: %2").arg(url.toString(), refusal->isEmpty() ? reply->errorString() : *refusal)));
            promise->finish();
            return;
        }
        // Bound to the loader: one gone while a picture is decoded leaves its load cancelled.
        const QFuture<PictureDecoder::Decoded> decoding =
                QtConcurrent::run(BackgroundWork::pool(), [bytes = reply->readAll()] { return PictureDecoder::decode(bytes); });
        whenFinished(this, decoding, [this, url, promise](QFuture<PictureDecoder::Decoded> done) {
            if (const QString failure = futureFailure(done); !failure.isEmpty()) {
                promise->setException(PictureLoadError(QStringLiteral("%1: %2").arg(url.toString(), failure)));
                promise->finish();
                return;
            }
            const PictureDecoder::Decoded decoded = done.result();
            if (decoded.image.isNull()) {
                promise->setException(PictureLoadError(QStringLiteral("%1: %2").arg(url.toString(), decoded.failure)));
            } else {
                m_decoded.insert(url, new QImage(decoded.image), qMax<qsizetype>(1, decoded.image.sizeInBytes() / 1024));
                promise->addResult(decoded.image);
            }
            promise->finish();
        });
    });
    return promise->future();
}

void NetworkImageLoader::reset()
{
    m_decoded.clear();
    delete m_network;
    m_network = nullptr;
}
