#pragma once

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

    enum class Outcome { Run, ShowHelp, Invalid };
    Outcome outcome = Outcome::Run;
    QString message; // the help text or what was wrong

    static CatalogOptions parse(const QStringList &arguments);
};
