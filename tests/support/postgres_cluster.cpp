/*
 * Runs a throwaway PostgreSQL server by calling its command-line tools. start() finds the
 * binaries, prepares the temporary folder, runs initdb and then starts the server;
 * createDatabase() and address() are of use only after that. The tools all go through runTool(),
 * which waits for the exit and turns a failure into false plus a text in m_error. m_running
 * records the outcome of the last pg_ctl call and decides whether restart(), stop() and
 * createDatabase() do anything.
 */
#include "postgres_cluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QVersionNumber>

#include <atomic>

#include <pwd.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString debianServers = QStringLiteral("/usr/lib/postgresql");
const QString superuser = QStringLiteral("tintaro");
const QString serverUser = QStringLiteral("nobody");
// initdb and a server start take a few seconds; this only bounds a tool that hangs.
constexpr int toolTimeoutMs = 120'000;

// Debian installs each major version side by side, as /usr/lib/postgresql/<version>/bin.
QString newestServerBinaries()
{
    // Stays empty when no version directory holds all four tools, which start() reports as a
    // missing server.
    QString newest;
    QVersionNumber newestVersion;
    const QDir servers(debianServers);
    for (const QString &version : servers.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = servers.filePath(version + QStringLiteral("/bin"));
        bool complete = true;
        for (const char *tool : {"initdb", "pg_ctl", "postgres", "createdb"})
            complete = complete && QFileInfo(bin + u'/' + QLatin1String(tool)).isExecutable();
        const QVersionNumber number = QVersionNumber::fromString(version);
        // Versions compare as numbers, not as text: 15 beats 9.6, although "9.6" sorts after "15".
        // A directory whose name does not begin with a number gives a null version and is passed
        // over.
        if (complete && !number.isNull() && number > newestVersion) {
            newest = bin;
            newestVersion = number;
        }
    }
    return newest;
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// Hands a path to the user the server runs as.
bool giveToServerUser(const QString &path)
{
    // getpwnam gives null for an unknown user, which counts as failure here. The chown covers only
    // the path itself, not what lies in it.
    const passwd *user = ::getpwnam(serverUser.toLatin1().constData());
    return user && ::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

// Clusters of one test program take distinct ports, so the servers' shared memory keys, which
// PostgreSQL derives from the port, seldom meet.
int freshPort()
{
    // Ports lie in 40000 to 59999, and the serial counts the clusters of this process. With
    // process id 1234 the first is 40000 + 19744 = 59744 and the next 59745. Process ids that
    // differ by 1250 start at the same port.
    static std::atomic<int> serial{0};
    return 40000 + int((QCoreApplication::applicationPid() * 16 + serial++) % 20000);
}

} // namespace

PostgresCluster::PostgresCluster()
    : m_folder(QDir::tempPath() + QStringLiteral("/pg-XXXXXX"))
    , m_port(freshPort())
{
}

PostgresCluster::~PostgresCluster()
{
    // Has to run in the destructor's body: m_folder is destroyed afterwards and deletes the data
    // directory the server works on.
    stop();
}

bool PostgresCluster::start()
{
    if (m_running)
        return true;
    m_binaries = newestServerBinaries();
    if (m_binaries.isEmpty()) {
        m_error = QStringLiteral("no PostgreSQL server under %1 (Debian's package postgresql; scripts/install-deps.sh "
                                 "installs it)")
                      .arg(debianServers);
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder for the cluster: %1").arg(m_folder.errorString());
        return false;
    }
    const QByteArray socketFile = QFile::encodeName(socketDirectory() + QStringLiteral("/.s.PGSQL.%1").arg(m_port));
    // The path needs room for its terminating zero, hence >=. It is measured in encoded bytes, not
    // characters: /tmp/pg-AbCdEf/socket/.s.PGSQL.40000 takes 36.
    if (socketFile.size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        m_error = QStringLiteral("the temporary folder's path is too long for a Unix socket: %1")
                      .arg(QString::fromLocal8Bit(socketFile));
        return false;
    }
    // mkdir fails if the folder exists, so one object gets through this step once; restart() is
    // the way to start the same cluster again.
    if (!QDir(m_folder.path()).mkdir(QStringLiteral("socket"))) {
        m_error = QStringLiteral("cannot make the socket folder in %1").arg(m_folder.path());
        return false;
    }
    // QTemporaryDir opens its folder to the owner alone, so without this the server user could
    // neither enter it nor create the data directory and log there. The socket folder must exist
    // by now, as it is handed over separately.
    if (runsAsRoot() && !(giveToServerUser(m_folder.path()) && giveToServerUser(socketDirectory()))) {
        m_error = QStringLiteral("cannot hand %1 to the user %2, which the server runs as")
                      .arg(m_folder.path(), serverUser);
        return false;
    }
    // C locale and no syncing: the cluster lives for one test run.
    const QStringList initdb{QStringLiteral("--pgdata=") + dataDirectory(), QStringLiteral("--auth=trust"),
                             QStringLiteral("--username=") + superuser, QStringLiteral("--encoding=UTF8"),
                             QStringLiteral("--locale=C"), QStringLiteral("--no-sync")};
    return runTool(QStringLiteral("initdb"), initdb, true) && startServer();
}

bool PostgresCluster::restart()
{
    // "fast" disconnects the clients but shuts down in order, so the data is there after the
    // start. If the stop fails, no start is tried and the server still counts as running.
    return m_running && stopServer(QStringLiteral("fast")) && startServer();
}

void PostgresCluster::stop()
{
    // "immediate" skips the orderly shutdown, which would need crash recovery at a next start;
    // here the data is no longer wanted.
    if (m_running)
        stopServer(QStringLiteral("immediate"));
}

bool PostgresCluster::isRunning() const
{
    return m_running;
}

bool PostgresCluster::createDatabase(const QString &name)
{
    // The "--" lets a name that begins with a dash pass as a name, not an option. createdb is only
    // a client, so it runs as the test's own user.
    return m_running
        && runTool(QStringLiteral("createdb"),
                   {QStringLiteral("--host=") + socketDirectory(), QStringLiteral("--port=%1").arg(m_port),
                    QStringLiteral("--username=") + superuser, QStringLiteral("--"), name},
                   false);
}

QString PostgresCluster::address(const QString &database) const
{
    // In one arg(): the encoded parts hold '%' signs that a later one would take for markers.
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
        .arg(superuser, QString::fromLatin1(QUrl::toPercentEncoding(database)),
             QString::fromLatin1(QUrl::toPercentEncoding(socketDirectory())), QString::number(m_port));
}

QString PostgresCluster::error() const
{
    return m_error;
}

bool PostgresCluster::startServer()
{
    // pg_ctl hands these to a shell: the folder's path is quoted, and listen_addresses='' turns
    // TCP off.
    const QString options = QStringLiteral("-k '%1' -p %2 -c listen_addresses='' -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(socketDirectory(), QString::number(m_port));
    // -w: pg_ctl returns once the server accepts connections.
    m_running = runTool(QStringLiteral("pg_ctl"),
                        {QStringLiteral("--pgdata=") + dataDirectory(), QStringLiteral("--log=") + logFile(),
                         QStringLiteral("--wait"), QStringLiteral("--timeout=60"), QStringLiteral("--options=") + options,
                         QStringLiteral("start")},
                        true);
    if (!m_running) {
        // The server writes its reasons to its log, not to pg_ctl's output, so the log is appended
        // to the error runTool() has just set.
        QFile log(logFile());
        if (log.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\nserver log:\n") + QString::fromLocal8Bit(log.readAll()).trimmed();
    }
    return m_running;
}

bool PostgresCluster::stopServer(const QString &mode)
{
    // A failed stop leaves m_running true, so a later stop(), or the destructor, tries again.
    m_running = !runTool(QStringLiteral("pg_ctl"),
                         {QStringLiteral("--pgdata=") + dataDirectory(), QStringLiteral("--mode=") + mode,
                          QStringLiteral("--wait"), QStringLiteral("stop")},
                         true);
    return !m_running;
}

bool PostgresCluster::runTool(const QString &tool, const QStringList &arguments, bool asServerUser)
{
    QProcess process;
    QString program = m_binaries + u'/' + tool;
    QStringList programArguments = arguments;
    // Gives "runuser -u nobody -- <program> <arguments>"; the "--" keeps runuser from reading the
    // tool's options as its own.
    if (asServerUser && runsAsRoot()) {
        programArguments = QStringList{QStringLiteral("-u"), serverUser, QStringLiteral("--"), program} + arguments;
        program = QStringLiteral("runuser");
    }
    // The caller's PG* variables would point the tools at some other server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QLatin1String("PG")))
            environment.remove(name);
    }
    // Keeps the tools' messages untranslated, whatever the caller's locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    // The server user may not enter the test's own working directory.
    process.setWorkingDirectory(m_folder.path());
    // Error output joins standard output, so the readAll() below catches both for the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, programArguments);
    if (!process.waitForStarted()) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        m_error = QStringLiteral("%1 did not finish within %2 seconds").arg(tool).arg(toolTimeoutMs / 1000);
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is checked for first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed (exit code %2): %3")
                      .arg(tool)
                      .arg(process.exitCode())
                      .arg(QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

QString PostgresCluster::dataDirectory() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

QString PostgresCluster::socketDirectory() const
{
    return m_folder.filePath(QStringLiteral("socket"));
}

QString PostgresCluster::logFile() const
{
    return m_folder.filePath(QStringLiteral("server.log"));
}
