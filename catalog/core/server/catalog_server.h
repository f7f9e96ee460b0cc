#pragma once

#include "server_limits.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>

#include <memory>

class CatalogRouter;
class OpenTally;
class RequestAnswering;

// The HTTPS front of the catalogue: every request goes to the router, whatever its path or method.
// Connections are served on the server's own threads, each within ServerLimits; the router and
// its picture source are called from those threads. The server keeps no state between requests.
class CatalogServer : public QObject
{
    Q_OBJECT

public:
    CatalogServer(std::shared_ptr<const CatalogRouter> router, const QSslConfiguration &tls, QObject *parent = nullptr);
    // Stops serving, as stop() does.
    ~CatalogServer() override;

    // Both take effect at the next start().
    void setLimits(const ServerLimits &limits) { m_limits = limits; }
    // "https://host[:port]" to put before the addresses in answers, for a server behind a proxy;
    // empty: this server's own address.
    void setPublicOrigin(const QString &origin) { m_publicOrigin = origin; }
    // Where each line art sent whole is counted as an open of its picture; null: nowhere.
    void setOpenTally(std::shared_ptr<OpenTally> opens) { m_opens = std::move(opens); }

    // Serves a new edition of the catalogue from now on: requests already read finish with the
    // edition they began with, and answers kept for the old one are dropped with it.
    void publish(std::shared_ptr<const CatalogRouter> router);

    // Listens on the address; port 0 picks a free one. Returns the port, or 0 on failure
    // (errorString() says why).
    quint16 start(const QHostAddress &address, quint16 port);
    // Stops listening, drops every connection and waits for the server's threads to end.
    void stop();
    QString errorString() const { return m_error; }

signals:
    // One short line per answered request, for the server's log. Emitted on the server's threads.
    void requestServed(const QString &line);

private:
    struct Running;

    std::shared_ptr<const RequestAnswering> answering() const;

    std::shared_ptr<const CatalogRouter> m_router;
    std::shared_ptr<OpenTally> m_opens;
    QSslConfiguration m_tls;
    ServerLimits m_limits;
    QString m_publicOrigin;
    QString m_origin; // the prefix of the addresses handed out, once started
    QString m_error;
    std::unique_ptr<Running> m_running;
};
