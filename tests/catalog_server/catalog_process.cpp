/*
 * Runs the server program as a child process and talks to it over hand-driven TLS sockets. start()
 * comes first: it passes port 0 and learns the real port from the program's first line of output,
 * which a RawClient then needs to connect. The client gathers incoming bytes in one buffer, and
 * read() cuts a complete answer off its front, so answers that arrive together can be read one
 * after another.
 */
#include "catalog_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTest>

CatalogProcess::~CatalogProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QStringList CatalogProcess::tlsArguments()
{
    return {QStringLiteral("--cert"), QStringLiteral(TINTARO_TEST_CERT), QStringLiteral("--key"), QStringLiteral(TINTARO_TEST_KEY)};
}

QString CatalogProcess::program()
{
    return QStringLiteral(TINTARO_CATALOG_PROGRAM);
}

bool CatalogProcess::start(const QStringList &extraArguments, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    QStringList arguments = {QStringLiteral("--port"), QStringLiteral("0")};
    // A caller that passes its own --cert gets no default --key either, so it has to bring both.
    if (!extraArguments.contains(QStringLiteral("--cert")))
        arguments += tlsArguments();
    m_process.start(program(), arguments + extraArguments);
    if (!m_process.waitForStarted())
        return false;
    // Each wait may take 60 seconds, and it ends early with false when the program exits.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000))
            return false;
    }
    const QString line = QString::fromUtf8(m_process.readLine());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^tintaro-catalog serving https://127\\.0\\.0\\.1:(\\d+)\n$")).match(line);
    m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
    return m_port != 0;
}

qint64 CatalogProcess::residentKb() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   5124 kB" becomes 5124; with no such line the result is -1.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 CatalogProcess::processorTicks() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The name in parentheses may hold spaces; the fields after it are counted from its end.
    const QByteArray line = stat.readAll();
    // Skipping the parenthesis and the space makes the process state index 0, so fields 14 and 15
    // of the line, user and system time, are at 11 and 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

int CatalogProcess::openDescriptors() const
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(m_process.processId())).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

QByteArray CatalogProcess::log()
{
    // Reading drains the process's buffer, so earlier output survives only in m_log.
    m_log += m_process.readAllStandardError();
    return m_log;
}

bool RawClient::connectTo(quint16 port, const QList<QSslCipher> &ciphers, QSsl::SslProtocol protocol)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QStringLiteral(TINTARO_TEST_CERT));
    tls.setProtocol(protocol);
    if (!ciphers.isEmpty())
        tls.setCiphers(ciphers);
    m_socket->setSslConfiguration(tls);
    m_socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    return m_socket->waitForEncrypted(30000);
}

bool RawClient::connectFrom(const QHostAddress &from, quint16 port)
{
    // Binding has to come before connecting, as it fixes the source address of the connection.
    return m_socket->bind(from) && connectTo(port);
}

void RawClient::send(const QByteArray &bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

bool RawClient::fill(int timeoutMs)
{
    // Bytes already buffered are taken first, since waitForReadyRead() waits for new ones.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(timeoutMs))
        return false;
    m_pending += m_socket->readAll();
    return true;
}

RawAnswer RawClient::read(bool headRequest, int timeoutMs)
{
    // One deadline covers headers and body together.
    const QDeadlineTimer deadline(timeoutMs);
    RawAnswer answer;
    qsizetype headerEnd = -1;
    while ((headerEnd = m_pending.indexOf("\r\n\r\n")) < 0) {
        if (!fill(int(deadline.remainingTime())))
            return answer;
    }
    const QList<QByteArray> lines = m_pending.left(headerEnd).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int status = lines.value(0).split(' ').value(1).toInt();
    const qsizetype length = headRequest || status == 304 ? 0 : answer.headers.value("content-length").toLongLong();
    while (m_pending.size() < headerEnd + 4 + length) {
        if (!fill(int(deadline.remainingTime())))
            return answer;
    }
    answer.body = m_pending.mid(headerEnd + 4, length);
    // Only this answer goes: with headerEnd 120 and a body of 30, 154 bytes are removed and the
    // next answer starts the buffer.
    m_pending.remove(0, headerEnd + 4 + length);
    // Set last, so an answer cut short keeps status 0 even when its headers were read.
    answer.status = status;
    return answer;
}

bool RawClient::closedByServer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Reading before the checks keeps the server's last bytes for leftover().
        m_pending += m_socket->readAll();
        if (m_socket->state() == QAbstractSocket::UnconnectedState || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
            return true;
        if (deadline.hasExpired())
            return false;
        m_socket->waitForReadyRead(int(deadline.remainingTime()));
    }
}

QByteArray getRequest(const QByteArray &target, const QByteArray &extraHeaders)
{
    // Each extra header must bring its own line end, because the blank line follows directly.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}
