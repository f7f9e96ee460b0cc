#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// A PostgreSQL server of the test's own, from Debian's server binaries: a fresh cluster in a
// temporary folder, reached only over a Unix socket in that folder (no TCP), with one superuser
// that needs no password. PostgreSQL will not run as root, so when the test does, the server runs
// as "nobody" and the folder is handed to that user. The server is stopped when this goes.
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    Q_DISABLE_COPY_MOVE(PostgresCluster)

    // Makes the cluster and starts its server, ready for connections when this returns true.
    bool start();
    // Stops the server (ending every connection) and starts it again on the same socket.
    bool restart();
    void stop();
    bool isRunning() const;

    bool createDatabase(const QString &name);
    // A libpq URI that reaches the database as the superuser.
    QString address(const QString &database) const;
    // Why the last call that failed did.
    QString error() const;

private:
    bool startServer();
    bool stopServer(const QString &mode);
    bool runTool(const QString &tool, const QStringList &arguments, bool asServerUser);
    QString dataDirectory() const;
    QString socketDirectory() const;
    QString logFile() const;

    QTemporaryDir m_folder;
    QString m_binaries; // the newest installed version's bin directory
    int m_port;         // with no TCP, only names the socket file
    bool m_running = false;
    QString m_error;
};
