#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <stdexcept>

class QNetworkAccessManager;

// An answer with a status from 200 to 299.
struct HttpResponse
{
    int statusCode = 0;
    QByteArray body;
};

// A request that brought no answer to deliver: a transport failure, a status outside 200 to 299,
// no answer within the transfer timeout or the deadline, an answer over the size cap, or an
// address that is not https.
class HttpFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The HTTP client of one list controller. GET only, https only; certificates are checked against
// the default SSL configuration (which the host extends with any extra authorities) and their
// errors are never ignored. Replies belong to the client, so they end with it.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);

    // Completes with the answer, or fails with HttpFailure.
    QFuture<HttpResponse> get(const QUrl &url);

    // A stalled server fails the request once no data has moved for this long.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    // A server that keeps trickling data fails the request once it has run this long in all.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }
    // An answer announced or received beyond this many bytes fails the request, and the rest is
    // not read. A catalogue page is a few kilobytes; the default leaves room for a thousandfold.
    void setMaxAnswerBytes(qint64 bytes) { m_maxAnswerBytes = bytes; }

private:
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_transferTimeout = std::chrono::seconds(30);
    std::chrono::milliseconds m_deadline = std::chrono::seconds(60);
    qint64 m_maxAnswerBytes = 4 * 1024 * 1024;
};
