#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

// A request as the router sees it, free of any HTTP server type.
struct CatalogRequest
{
    QByteArray method;
    QString path; // percent-encoded, as it came on the wire
    QUrlQuery query;
    QString origin; // "https://host:port" of this server, the prefix of every address handed out
};

struct CatalogReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};
