/*
 * Fetches https addresses and reports each outcome through a future: an HttpResponse on success,
 * an HttpFailure otherwise. A refused address completes its future before get() returns; other
 * requests complete when the reply's finished signal arrives.
 */
#include "app/helper/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>

#include <memory>

namespace {

std::exception_ptr failure(const QString &description)
{
    return std::make_exception_ptr(HttpFailure(description.toStdString()));
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

QFuture<HttpResponse> HttpClient::get(const QUrl &url)
{
    // QPromise cannot be copied, so this function and the finished handler share one, which
    // outlives the return from get().
    auto promise = std::make_shared<QPromise<HttpResponse>>();
    promise->start();
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        promise->setException(failure(QStringLiteral("refused to fetch %1: only https addresses are fetched").arg(url.toDisplayString())));
        promise->finish();
        return promise->future();
    }

    QNetworkRequest request(url);
    // Qt applies this limit to a stalled transfer, so a slow download that keeps receiving bytes
    // is not cut off.
    request.setTransferTimeout(int(m_transferTimeout.count()));
    QNetworkReply *reply = m_network->get(request);
    const int timeoutMs = int(m_transferTimeout.count());
    connect(reply, &QNetworkReply::finished, this, [reply, promise, timeoutMs] {
        // Deletion waits for the event loop, so the reply can still be read below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested before the status, because a transfer cut off by the timeout may already have
        // delivered a 200.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            promise->setException(failure(QStringLiteral("no answer within %1 ms").arg(timeoutMs)));
        else if (status != 0 && (status < 200 || status > 299))
            promise->setException(failure(QStringLiteral("the server answered with status %1").arg(status)));
        else if (reply->error() != QNetworkReply::NoError)
            promise->setException(failure(QStringLiteral("request failed: %1").arg(reply->errorString())));
        else
            promise->addResult(HttpResponse{status, reply->readAll()});
        promise->finish();
    });
    return promise->future();
}
