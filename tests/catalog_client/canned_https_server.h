#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QStringList>

#include <optional>

class QSslSocket;

// One answer of the test server. A held answer waits until the test releases it, so answers can
// be made to arrive in any order, or never (a stalled server).
struct CannedAnswer
{
    // How the answer goes out: whole, or as a broken or hostile server sends it.
    enum class Delivery {
        Whole,
        // The head announces the whole body; half of it goes out, then the connection is reset.
        ResetMidway,
        // Bytes that are not HTTP at all, then the connection closes.
        Garbage,
        // A head without a length, then body bytes as fast as the client takes them, until it
        // closes the connection.
        Endless,
        // A head without a length, then one body byte every 20 ms until the client closes.
        Trickle,
    };

    int status = 200;
    QByteArray body;
    bool held = false;
    Delivery delivery = Delivery::Whole;
    // A whole answer that leaves the connection open for the client's next request, which then
    // needs no new handshake.
    bool keepAlive = false;
};

// An HTTPS server on loopback, with the shared test certificate unless given another one,
// answering each request target (path and query exactly as sent) with the answer the test set for
// it, then with the answer set for every target, and 404 otherwise.
class CannedHttpsServer : public QObject
{
    Q_OBJECT
public:
    CannedHttpsServer();
    CannedHttpsServer(const QString &certificateFile, const QString &keyFile);

    // "127.0.0.1:<port>", the content server address for the application's settings.
    QString address() const;

    void setAnswer(const QString &target, const CannedAnswer &answer) { m_answers.insert(target, answer); }
    void setAnswerForAll(const CannedAnswer &answer) { m_answerForAll = answer; }
    // Every request target, in the order of arrival.
    const QStringList &requests() const { return m_requests; }
    // Sends the held answer of target; false when no request for it is waiting.
    bool release(const QString &target);

signals:
    void requested(const QString &target);
    // A client closed a connection whose answer was still held.
    void heldConnectionClosed(const QString &target);
    // A client closed a connection whose endless or trickling body was still going out, after
    // bodyBytes of it had been handed to the connection.
    void streamClosed(const QString &target, qint64 bodyBytes);

private:
    struct Waiting
    {
        QString target;
        QPointer<QSslSocket> socket;
    };

    void accept();
    void readRequest(QSslSocket *socket);
    void respond(QSslSocket *socket, const CannedAnswer &answer);
    void resetMidway(QSslSocket *socket, const CannedAnswer &answer);
    void stream(QSslSocket *socket, const CannedAnswer &answer);

    QSslServer m_server;
    QHash<QString, CannedAnswer> m_answers;
    std::optional<CannedAnswer> m_answerForAll;
    QStringList m_requests;
    QList<Waiting> m_waiting;
};
