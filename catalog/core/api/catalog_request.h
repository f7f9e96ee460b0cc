#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// A request as the router sees it, free of any HTTP server type.
struct CatalogRequest
{
    QByteArray method;
    QString path; // percent-encoded, as it came on the wire
    QUrlQuery query;
    QString origin; // "https://host:port" of this server, the prefix of every address handed out

    // The request for a target address as an HTTP server hands it over, whichever library parsed
    // the request line.
    static CatalogRequest fromUrl(QByteArray method, const QUrl &url, QString origin);
};

struct CatalogReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    qint64 openedPicture = 0; // the picture whose line art this is: each one sent is an open
};
