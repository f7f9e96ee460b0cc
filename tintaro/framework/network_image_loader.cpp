/*
 * Loads pictures from memory, or else through a network session with a disk cache, and decodes
 * them on a background pool. The finished reply hands its bytes to the pool, and the result comes
 * back to the loader's thread, where it enters the memory cache and completes the caller's future.
 * Failures travel through the same future as PictureLoadError.
 */
#include "framework/network_image_loader.h"

#include "framework/background_work.h"
#include "framework/picture_decoder.h"
#include "platform/service_registry.h"
#include "platform/services.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPromise>
#include <QtConcurrent>

namespace {
// A stalled server must not leave a picture loading forever.
constexpr int transferTimeoutMs = 30000;
// About 96 MB of decoded pictures, counted in kilobytes.
constexpr int memoryBudgetKb = 96 * 1024;

// Gives a future that has already finished with the error, so a caller handles a bad address just
// as it does a failed transfer.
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
    // Costs are in kilobytes. QCache starts with a limit of 100, which would hold hardly any
    // picture.
    m_decoded.setMaxCost(memoryBudgetKb);
}

NetworkImageLoader &NetworkImageLoader::instance()
{
    static NetworkImageLoader loader;
    return loader;
}

QNetworkAccessManager &NetworkImageLoader::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setTransferTimeout(transferTimeoutMs);
        if (auto *paths = qobject_cast<PathProvider *>(ServiceRegistry::instance().find(ServiceNames::paths))) {
            // A child of the manager, so deleting the manager in reset() takes the disk cache
            // object with it.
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
    if (const QImage *image = m_decoded.object(url))
        return QtFuture::makeReadyFuture(*image);

    QNetworkRequest request(url);
    // A copy on disk is used even if it is stale; the network is asked when there is none.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    QNetworkReply *reply = network().get(request);

    // A QPromise can only be moved, so the two nested handlers share it through a pointer.
    auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, promise] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            promise->setException(PictureLoadError(QStringLiteral("%1: %2").arg(url.toString(), reply->errorString())));
            promise->finish();
            return;
        }
        // The bytes are read here, on the loader's thread, before the task starts, so the worker
        // never touches the reply.
        QtConcurrent::run(BackgroundWork::pool(), [bytes = reply->readAll()] { return PictureDecoder::decode(bytes); })
            .then(this, [this, url, promise](const QImage &image) {
                if (image.isNull()) {
                    promise->setException(PictureLoadError(QStringLiteral("%1: not a picture").arg(url.toString())));
                } else {
                    // A 1080 x 1350 picture at 4 bytes a pixel costs 5695, so 17 fit in the budget
                    // of 98304. A picture dearer than the whole budget is not kept, but the caller
                    // still gets it. The floor of 1 makes tiny pictures count too.
                    m_decoded.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
                    promise->addResult(image);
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
    // Cleared so that the next network() call builds a new session and asks for the cache
    // directory again.
    m_network = nullptr;
}
