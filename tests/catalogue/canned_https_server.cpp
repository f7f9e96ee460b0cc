/*
 * Listens on a free loopback port and answers HTTPS requests from a table of canned answers.
 * accept() takes over a connection, and readRequest() collects the request head, records its
 * target and then answers it, holds it, or sends a 404. A held request stays in m_waiting until
 * release() takes it out. A connection carries one answer and is then closed. Everything is driven
 * by signals, so the test has to keep its event loop running.
 */
#include "canned_https_server.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {

QByteArray readFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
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
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readFile(TINTARO_TEST_CERT), QSsl::Pem));
    tls.setPrivateKey(QSslKey(readFile(TINTARO_TEST_KEY), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey));
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, &CannedHttpsServer::accept);
    // Port 0 lets the system pick a free one; address() reports which.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString CannedHttpsServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

// Takes out the first waiting request for the target, so two held requests need two calls. If its
// client has gone, the entry is dropped and the result is false.
bool CannedHttpsServer::release(const QString &target)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting.at(i).target != target)
            continue;
        const Waiting waiting = m_waiting.takeAt(i);
        if (!waiting.socket || waiting.socket->state() != QAbstractSocket::ConnectedState)
            return false;
        // The answer is looked up now, so a setAnswer() made since the request arrived decides
        // what is sent.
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
            // release() removes an entry before answering, so a normal close after an answer
            // reports nothing here.
            for (const Waiting &waiting : std::as_const(m_waiting)) {
                if (waiting.socket == socket)
                    emit heldConnectionClosed(waiting.target);
            }
            socket->deleteLater();
        });
        // Data that came in before readyRead was connected raises no further signal, so it is read
        // now.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void CannedHttpsServer::readRequest(QSslSocket *socket)
{
    // GET requests carry no body: the head ends the request.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A head may arrive in pieces; what has come so far is kept on the socket until the blank line
    // ends it.
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() == 3 ? QString::fromLatin1(requestLine.at(1)) : QString();
    socket->setProperty("head", QByteArray());
    m_requests.append(target);

    const auto canned = m_answers.constFind(target);
    if (canned == m_answers.constEnd())
        respond(socket, {404, "no canned answer", false});
    else if (canned->held)
        m_waiting.append({target, socket});
    else
        respond(socket, *canned);
    // Emitted after the request is in m_waiting, so a test woken by it can call release() straight
    // away.
    emit requested(target);
}

void CannedHttpsServer::respond(QSslSocket *socket, const CannedAnswer &answer)
{
    QByteArray message = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
    message += "Connection: close\r\n";
    if (answer.status != 204) {
        message += "Content-Type: application/json\r\n";
        message += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
    } else {
        message += "\r\n";
    }
    socket->write(message);
    // Closes once the written bytes have been sent.
    socket->disconnectFromHost();
}
