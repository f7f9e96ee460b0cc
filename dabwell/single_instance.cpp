#include "single_instance.h"

#include "framework/core/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QWidget>
#include <QtEndian>

#include <cstdio>

namespace {
// Off unless asked for (QT_LOGGING_RULES), like the information log the program switches off.
Q_LOGGING_CATEGORY(lcSingleInstance, "tintaro.single-instance", QtWarningMsg)

constexpr int protocolVersion = 1;
constexpr qint64 headerSize = sizeof(quint32);
// A later start gives the running program this long to start listening (it may be starting too)
// and to answer.
constexpr int answerWaitMs = 5000;
// How long a later start waits for the lock between its attempts to reach the holder.
constexpr int retryPauseMs = 100;

QByteArray frame(const QJsonObject &message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray framed(headerSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), framed.data());
    return framed + body;
}

enum class Frame { Incomplete, Complete, TooLarge };

// Takes one frame's body off device once all of it has arrived; a length above the bound is
// refused before any of its body is waited for.
Frame takeFrame(QIODevice &device, QByteArray &body)
{
    if (device.bytesAvailable() < headerSize)
        return Frame::Incomplete;
    const quint32 size = qFromBigEndian<quint32>(device.peek(headerSize).constData());
    if (size > quint32(SingleInstance::maxRequestSize))
        return Frame::TooLarge;
    if (device.bytesAvailable() < headerSize + qint64(size))
        return Frame::Incomplete;
    device.skip(headerSize);
    body = device.read(size);
    return Frame::Complete;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}
} // namespace

SingleInstance::SingleInstance(const QString &dataDirectory, QObject *parent)
    : QObject(parent)
    , m_lock(lockFileName(dataDirectory))
{
    QDir().mkpath(dataDirectory);
    m_serverName = serverName(dataDirectory);
    // The lock is held for as long as the program runs, so its age says nothing; only a holder
    // that no longer exists leaves it stale.
    m_lock.setStaleLockTime(0);
}

QString SingleInstance::standardDataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString SingleInstance::serverName(const QString &dataDirectory)
{
    const QFileInfo folder(dataDirectory);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    // A hash keeps the name within the socket address's hundred-odd bytes however deep the home.
    // The runtime folder is the user's alone, so nobody else can take the name first.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("tintaro-%1.socket").arg(QString::fromLatin1(hash)));
}

QString SingleInstance::lockFileName(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("dabwell.lock"));
}

std::optional<int> SingleInstance::start(const QStringList &files)
{
    const QDeadlineTimer deadline(answerWaitMs);
    do {
        // A lock whose holder is gone (killed, crashed) is taken over here. A holder whose lock
        // file went away (removed by hand, or its process unseen from here) still answers on the
        // socket, and keeps the data.
        if (m_lock.tryLock(retryPauseMs))
            return handOver(files, deadline) ? std::optional(0) : std::nullopt;
        if (m_lock.error() != QLockFile::LockFailedError) {
            // A folder that takes no lock file takes no drafts either; the program still opens,
            // to say so where it fails.
            Log::error(this, QStringLiteral("start - error: cannot make the lock file %1").arg(m_lock.fileName()));
            return std::nullopt;
        }
        if (handOver(files, deadline))
            return 0;
    } while (!deadline.hasExpired());
    std::fputs("Tintaro is already running for this user data, but does not answer.\n", stderr);
    return 1;
}

bool SingleInstance::handOver(const QStringList &files, const QDeadlineTimer &deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return false;
    socket.write(frame({{QStringLiteral("version"), protocolVersion},
                        {QStringLiteral("command"), QStringLiteral("raise")},
                        {QStringLiteral("files"), QJsonArray::fromStringList(files)}}));
    QByteArray reply;
    Frame state;
    while ((state = takeFrame(socket, reply)) == Frame::Incomplete) {
        // Sends what is still unsent while it waits.
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    return state == Frame::Complete && QJsonDocument::fromJson(reply).object().value(QStringLiteral("accepted")).toBool();
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // Whatever is at the name answered nobody when this program took the lock: a socket left by a
    // program that ended without closing it (killed, crashed), in the way of listening.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        Log::error(this, QStringLiteral("listen - error: %1: %2").arg(m_serverName, m_server->errorString()));
        return false;
    }
    qCInfo(lcSingleInstance).noquote() << "listening at" << m_serverName;
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *connection = m_server->nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] { readRequest(connection); });
    }
}

void SingleInstance::readRequest(QLocalSocket *connection)
{
    QByteArray body;
    switch (takeFrame(*connection, body)) {
    case Frame::Incomplete:
        return;
    case Frame::TooLarge:
        return drop(connection, QStringLiteral("the request is longer than %1 bytes").arg(maxRequestSize));
    case Frame::Complete:
        break;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (!document.isObject()) {
        const QString why = parse.error == QJsonParseError::NoError ? QStringLiteral("it holds no object") : parse.errorString();
        return drop(connection, QStringLiteral("the request is not a JSON object: ") + why);
    }
    const QJsonObject request = document.object();
    if (request.value(QStringLiteral("version")).toInt(-1) != protocolVersion)
        return drop(connection, QStringLiteral("the request is not of version %1").arg(protocolVersion));
    const QString command = request.value(QStringLiteral("command")).toString();
    if (command != QLatin1String("raise"))
        return drop(connection, QStringLiteral("the request's command \"%1\" is unknown").arg(Log::excerpt(command, 40)));
    const QJsonValue listed = request.value(QStringLiteral("files"));
    if (!listed.isUndefined() && !listed.isArray())
        return drop(connection, QStringLiteral("the request's files are not a list"));
    QStringList files;
    for (const QJsonValue &file : listed.toArray()) {
        if (!file.isString())
            return drop(connection, QStringLiteral("the request's files are not all file names"));
        files.append(file.toString());
    }

    // Answered before it is carried out: nothing a slot does can keep the later start waiting.
    connection->write(frame({{QStringLiteral("version"), protocolVersion}, {QStringLiteral("accepted"), true}}));
    connection->disconnectFromServer();
    emit raiseRequested();
    if (!files.isEmpty())
        emit filesRequested(files);
}

void SingleInstance::drop(QLocalSocket *connection, const QString &why)
{
    Log::error(this, QStringLiteral("readRequest - error: ") + why);
    connection->abort();
    connection->deleteLater();
}

void SingleInstance::bringForward(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    qCInfo(lcSingleInstance) << "brought the window forward";
}
