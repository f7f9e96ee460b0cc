#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>

class CatalogRouter;
class QSslConfiguration;

// The HTTPS front of the catalogue: every request goes to the router, whatever its path or method.
class CatalogServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    CatalogServer(const CatalogRouter &router, const QSslConfiguration &tls, QObject *parent = nullptr);

    // Listens on the address; port 0 picks a free one. Returns the port, or 0 on failure.
    quint16 start(const QHostAddress &address, quint16 port);

signals:
    // One short line per answered request, for the server's log.
    void requestServed(const QString &line);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    const CatalogRouter &m_router;
    QString m_origin;
};
