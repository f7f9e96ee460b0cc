/*
 * Answers HTTPS requests on loopback from a table of prepared answers. An accepted connection
 * collects bytes until a request head is complete; the head's target then picks the answer, which
 * goes out at once or is parked in a waiting list until release() is called with the same target.
 * Both ways end in respond(), which writes a whole answer itself and passes the reset, endless and
 * trickling ones on. What belongs to a single connection, its partial head and its latest target,
 * is kept in dynamic properties of the socket.
 */
#include "canned_https_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, not an error; the certificate or key built
    // from them is then null.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

CannedHttpsServer::CannedHttpsServer()
    : CannedHttpsServer(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY))
{
}

CannedHttpsServer::CannedHttpsServer(const QString &certificateFile, const QString &keyFile)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(certificateFile), QSsl::Pem));
    tls.setPrivateKey(QSslKey(readFile(keyFile), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey));
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, &CannedHttpsServer::accept);
    // Port 0 lets the system pick a free port, which address() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString CannedHttpsServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

bool CannedHttpsServer::release(const QString &target)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).target != target)
            continue;
        // The oldest waiting request for the target is taken; a second one stays for the next
        // call. The entry goes even when its client has left, and that call returns false.
        const Waiting waiting = m_waiting.takeAt(i);
        if (!waiting.socket || waiting.socket->state() != QAbstractSocket::ConnectedState)
            return false;
        respond(waiting.socket, m_answers.value(target));
        return true;
    }
    return false;
}

void CannedHttpsServer::accept()
{
    while (QTcpSocket *connection = m_server.nextPendingConnection()) {
        auto *socket = static_cast<QSslSocket *>(connection);
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            for (const Waiting &waiting : std::as_const(m_waiting)) {
                if (waiting.socket == socket)
                    emit heldConnectionClosed(waiting.target);
            }
            // The socket is the sender of this signal, so it may not be deleted until control is
            // back in the event loop.
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected raise no new signal, so they are read
        // here.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void CannedHttpsServer::readRequest(QSslSocket *socket)
{
    // GET requests carry no body: the head ends the request.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A head can arrive in pieces: the part so far is parked on the socket and grows with each
    // readyRead until the blank line is there.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // A request line such as "GET /a?b=1 HTTP/1.1" has three parts. With any other shape the
    // target is empty, and is still recorded and answered.
    const QString target = requestLine.size() == 3 ? QString::fromLatin1(requestLine.at(1)) : QString();
    socket->setProperty("head", QByteArray());
    m_requests.append(target);

    socket->setProperty("target", target);
    const auto canned = m_answers.constFind(target);
    const std::optional<CannedAnswer> answer = canned != m_answers.constEnd() ? std::optional(*canned) : m_answerForAll;
    if (!answer)
        respond(socket, {404, "no canned answer", false});
    else if (answer->held)
        m_waiting.append({target, socket});
    else
        respond(socket, *answer);
    // Emitted last, so that a listener finds a held request already in the waiting list and can
    // release it at once.
    emit requested(target);
}

void CannedHttpsServer::respond(QSslSocket *socket, const CannedAnswer &answer)
{
    switch (answer.delivery) {
    case CannedAnswer::Delivery::Whole:
        break;
    case CannedAnswer::Delivery::ResetMidway:
        return resetMidway(socket, answer);
    case CannedAnswer::Delivery::Garbage:
        socket->write("\x01\x02 this is no HTTP answer \xff\xfe\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case CannedAnswer::Delivery::Endless:
    case CannedAnswer::Delivery::Trickle:
        return stream(socket, answer);
    }
    QByteArray message = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    message += answer.keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    // A 204 answer has no body by definition, so a body set for it is left out, along with its
    // type and length.
    if (answer.status != 204) {
        message += "Content-Type: application/json\r\n";
        message += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
    } else {
        message += "\r\n";
    }
    socket->write(message);
    // The queued bytes are still sent before the connection closes.
    if (!answer.keepAlive)
        socket->disconnectFromHost();
}

void CannedHttpsServer::resetMidway(QSslSocket *socket, const CannedAnswer &answer)
{
    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body.left(answer.body.size() / 2));
    // Once the half is on the wire, close with a reset (no lingering) instead of an orderly end.
    connect(socket, &QSslSocket::encryptedBytesWritten, this, [socket] {
        // Bytes wait in two buffers, plain and encrypted. Both must be empty, or the reset would
        // discard part of the promised half.
        if (socket->bytesToWrite() > 0 || socket->encryptedBytesToWrite() > 0)
            return;
        const linger reset{1, 0};
        setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->abort();
    });
}

void CannedHttpsServer::stream(QSslSocket *socket, const CannedAnswer &answer)
{
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status)
                  + "\r\nConnection: close\r\nContent-Type: application/json\r\n\r\n");
    // Shared by the writers and the closing handler, so the count outlives this call.
    auto sent = std::make_shared<qint64>(0);
    const QString target = socket->property("target").toString();
    connect(socket, &QSslSocket::disconnected, this, [this, target, sent] { emit streamClosed(target, *sent); });
    if (answer.delivery == CannedAnswer::Delivery::Trickle) {
        auto *tick = new QTimer(socket);
        connect(tick, &QTimer::timeout, socket, [socket, sent] {
            socket->write("x");
            ++*sent;
        });
        tick->start(20);
        return;
    }
    // Keeps a megabyte queued: the body goes out in large bursts, as fast as the client reads it.
    constexpr qint64 chunk = 64 * 1024;
    auto topUp = [socket, sent] {
        // Both buffers count towards the limit: from empty, sixteen chunks of 65536 bytes reach
        // 1048576 and the loop ends.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() + socket->encryptedBytesToWrite() < 16 * chunk) {
            socket->write(QByteArray(chunk, ' '));
            *sent += chunk;
        }
    };
    connect(socket, &QSslSocket::encryptedBytesWritten, this, topUp);
    // The first burst is started by hand; after it, encryptedBytesWritten keeps the queue filled.
    topUp();
}
