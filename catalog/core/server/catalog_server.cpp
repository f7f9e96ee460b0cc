#include "catalog_server.h"

#include "api/catalog_router.h"
#include "server_origin.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QSslConfiguration>

namespace {

QByteArray methodName(QHttpServerRequest::Method method)
{
    const char *name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return name ? QByteArray(name).toUpper() : QByteArrayLiteral("UNKNOWN");
}

} // namespace

CatalogServer::CatalogServer(const CatalogRouter &router, const QSslConfiguration &tls, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_router(router)
{
    sslSetup(tls);
}

quint16 CatalogServer::start(const QHostAddress &address, quint16 port)
{
    const quint16 listening = listen(address, port);
    if (listening != 0)
        m_origin = serverOrigin(address, listening);
    return listening;
}

bool CatalogServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QUrl url = request.url();
    const CatalogRequest routed = CatalogRequest::fromUrl(methodName(request.method()), url, m_origin);
    const CatalogReply reply = m_router.route(routed);

    QHttpServerResponder responder = makeResponder(request, socket);
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    // A 405 answer has to name the methods that are allowed.
    if (reply.status == 405)
        responder.write(reply.body, {{"Content-Type", reply.contentType}, {"Allow", "GET"}}, status);
    else
        responder.write(reply.body, reply.contentType, status);

    // Joined, not formatted: the target is client text and may hold "%1"-like sequences.
    const QString target = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
    emit requestServed(QString::fromLatin1(routed.method) + u' ' + target + u' ' + QString::number(reply.status) + u' '
                       + QString::number(reply.body.size()) + QStringLiteral(" bytes"));
    return true;
}

void CatalogServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
