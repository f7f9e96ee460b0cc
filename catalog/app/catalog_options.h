#pragma once

#include "server/server_limits.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The command line of tintaro-catalog: serving, or managing a stored catalogue.
struct CatalogOptions
{
    enum class Command { Serve, Import, List, Remove };
    Command command = Command::Serve;
    QString catalog; // a SQLite file or a postgresql:// address; empty: serve the drawn sample
    QString importFolder;
    qint64 removeId = 0;

    QHostAddress bindAddress{QHostAddress::LocalHost};
    quint16 port = 0;
    QString dataDirectory; // empty: a temporary directory for this run
    QString certificateFile;
    QString keyFile;
    QString publicOrigin; // "https://host[:port]" clients reach this server by; empty: its own address
    ServerLimits limits;

    enum class Outcome { Run, ShowHelp, ShowVersion, Invalid };
    Outcome outcome = Outcome::Run;
    QString message; // the help text or what was wrong

    static CatalogOptions parse(const QStringList &arguments);
};
