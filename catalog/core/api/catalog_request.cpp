/*
 * Splits a parsed URL into a router request, keeping its path percent-encoded.
 */
#include "catalog_request.h"

CatalogRequest CatalogRequest::fromUrl(QByteArray method, const QUrl &url, QString origin)
{
    return {std::move(method), url.path(QUrl::FullyEncoded), QUrlQuery(url), std::move(origin)};
}
