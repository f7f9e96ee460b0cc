#pragma once

#include "catalog_request.h"
#include "model/catalog.h"

class PictureStore;
class RecordWriter;

// Answers every request of the content interface, under "/api/v1/" and "/vi/api/v1/", and the
// pictures the records point at. Knows nothing of sockets, so it can be exercised directly.
class CatalogRouter
{
public:
    CatalogRouter(const Catalog &catalog, PictureStore &pictures);

    // Safe to call from several threads at once.
    CatalogReply route(const CatalogRequest &request) const;
    QDateTime lastModified() const { return m_catalog.lastChange(); }

private:
    CatalogReply routeApi(const QStringList &segments, const RecordWriter &writer, const QUrlQuery &query) const;
    CatalogReply routePicture(const QStringList &segments) const;

    CatalogReply pictureList(const QList<const CatalogPicture *> &pictures, const RecordWriter &writer,
                             const QUrlQuery &query, const QString &searchText = {}) const;
    CatalogReply bookEntries(const QString &idSegment, const RecordWriter &writer, const QUrlQuery &query) const;
    CatalogReply bookList(const RecordWriter &writer) const;

    const Catalog &m_catalog;
    PictureStore &m_pictures;
};
