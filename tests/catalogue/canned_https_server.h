#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QStringList>

class QSslSocket;

// One answer of the test server. A held answer waits until the test releases it, so answers can
// be made to arrive in any order, or never (a stalled server).
struct CannedAnswer
{
    int status = 200;
    QByteArray body;
    bool held = false;
};

// An HTTPS server on loopback with the shared test certificate, answering each request target
// (path and query exactly as sent) with the answer the test set for it, and 404 otherwise.
class CannedHttpsServer : public QObject
{
    Q_OBJECT
public:
    CannedHttpsServer();

    // "127.0.0.1:<port>", the content server address for the application's settings.
    QString address() const;

    void setAnswer(const QString &target, const CannedAnswer &answer) { m_answers.insert(target, answer); }
    // Every request target, in the order of arrival.
    const QStringList &requests() const { return m_requests; }
    // Sends the held answer of target; false when no request for it is waiting.
    bool release(const QString &target);

signals:
    void requested(const QString &target);
    // A client closed a connection whose answer was still held.
    void heldConnectionClosed(const QString &target);

private:
    struct Waiting
    {
        QString target;
        QPointer<QSslSocket> socket;
    };

    void accept();
    void readRequest(QSslSocket *socket);
    void respond(QSslSocket *socket, const CannedAnswer &answer);

    QSslServer m_server;
    QHash<QString, CannedAnswer> m_answers;
    QStringList m_requests;
    QList<Waiting> m_waiting;
};
