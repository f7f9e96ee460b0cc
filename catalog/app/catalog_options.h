#pragma once

#include "server/server_limits.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

// The command line of tintaro-catalog.
struct CatalogOptions
{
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
