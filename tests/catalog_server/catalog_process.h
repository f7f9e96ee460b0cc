#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QSslCipher>
#include <QSslSocket>
#include <QStringList>

#include <memory>

// The real tintaro-catalog program with the test certificate, on a free loopback port.
class CatalogProcess
{
public:
    ~CatalogProcess();

    // Starts the program and waits for its "serving" line; false (with the output kept) when it
    // ends or says something else first.
    bool start(const QStringList &extraArguments = {}, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    quint16 port() const { return m_port; }
    QString origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    qint64 pid() const { return m_process.processId(); }
    // Resident memory of the program in kilobytes, from /proc.
    qint64 residentKb() const;
    // Processor time the program has spent, user and system, in clock ticks, from /proc.
    qint64 processorTicks() const;
    // Open file descriptors of the program, from /proc.
    int openDescriptors() const;
    // Everything the program wrote to standard error so far.
    QByteArray log();
    QProcess &process() { return m_process; }

    static QStringList tlsArguments();
    static QString program();

private:
    QProcess m_process;
    QByteArray m_log;
    quint16 m_port = 0;
};

// One answer read off a raw connection.
struct RawAnswer
{
    int status = 0; // 0: no complete answer
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A TLS connection that speaks HTTP by hand, so requests can be as broken as an attacker makes them.
class RawClient
{
public:
    // Connects and completes the handshake, trusting the test certificate.
    bool connectTo(quint16 port, const QList<QSslCipher> &ciphers = {}, QSsl::SslProtocol protocol = QSsl::SecureProtocols);
    // The same from another loopback address (127.0.0.0/8 is all loopback), as another client.
    bool connectFrom(const QHostAddress &from, quint16 port);
    QSslSocket &socket() { return *m_socket; }
    void send(const QByteArray &bytes);
    // Reads one answer; a HEAD or 304 answer has no body whatever its Content-Length says.
    RawAnswer read(bool headRequest = false, int timeoutMs = 30000);
    // Whether the server closes the connection within the time (which only bounds a failing test).
    bool closedByServer(int timeoutMs = 30000);
    // Bytes that arrived beyond the answers read so far.
    QByteArray leftover() const { return m_pending; }

private:
    bool fill(int timeoutMs);

    std::unique_ptr<QSslSocket> m_socket = std::make_unique<QSslSocket>();
    QByteArray m_pending;
};

QByteArray getRequest(const QByteArray &target, const QByteArray &extraHeaders = {});
