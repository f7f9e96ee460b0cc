#include "app/network/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 readChunkBytes = 64 * 1024;

std::exception_ptr failure(const QString &description)
{
    return std::make_exception_ptr(HttpFailure(description.toStdString()));
}

// What one request has read so far, and why it stopped reading before the end, if it did.
struct Transfer
{
    QByteArray body;
    QString refusal;
};

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

QFuture<HttpResponse> HttpClient::get(const QUrl &url)
{
    auto promise = std::make_shared<QPromise<HttpResponse>>();
    promise->start();
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        promise->setException(failure(QStringLiteral("refused to fetch %1: only https addresses are fetched").arg(url.toDisplayString())));
        promise->finish();
        return promise->future();
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_transferTimeout.count()));
    QNetworkReply *reply = m_network->get(request);
    // The network thread stops reading once this much waits for us, so a fast server cannot push
    // more than this past the cap.
    reply->setReadBufferSize(readChunkBytes);
    const int timeoutMs = int(m_transferTimeout.count());
    const qint64 maxBytes = m_maxAnswerBytes;
    auto transfer = std::make_shared<Transfer>();

    // Aborting ends the reply at once (finished follows), so nothing more is read or buffered.
    auto refuse = [reply, transfer](const QString &why) {
        if (!transfer->refusal.isEmpty())
            return;
        transfer->refusal = why;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, maxBytes, refuse] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > maxBytes)
            refuse(QStringLiteral("the answer is larger than %1 bytes (%2 bytes announced)").arg(maxBytes).arg(announced));
    });
    // The body is taken as it comes, so the reply never holds more than one network read.
    connect(reply, &QNetworkReply::readyRead, this, [reply, transfer, maxBytes, refuse] {
        transfer->body += reply->readAll();
        if (transfer->body.size() > maxBytes)
            refuse(QStringLiteral("the answer is larger than %1 bytes (%2 bytes received)").arg(maxBytes).arg(transfer->body.size()));
    });
    // The transfer timeout only sees a server that stops; this one also ends a server that trickles.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    const qint64 deadlineMs = m_deadline.count();
    connect(deadline, &QTimer::timeout, this, [deadlineMs, refuse] { refuse(QStringLiteral("no complete answer within %1 ms").arg(deadlineMs)); });
    deadline->start(m_deadline);

    connect(reply, &QNetworkReply::finished, this, [reply, deadline, promise, timeoutMs, transfer] {
        deadline->stop();
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!transfer->refusal.isEmpty())
            promise->setException(failure(transfer->refusal));
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            promise->setException(failure(QStringLiteral("no answer within %1 ms").arg(timeoutMs)));
        else if (status != 0 && (status < 200 || status > 299))
            promise->setException(failure(QStringLiteral("the server answered with status %1").arg(status)));
        else if (reply->error() != QNetworkReply::NoError)
            promise->setException(failure(QStringLiteral("request failed: %1").arg(reply->errorString())));
        else
            promise->addResult(HttpResponse{status, transfer->body + reply->readAll()});
        promise->finish();
    });
    return promise->future();
}
