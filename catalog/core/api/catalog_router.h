#pragma once

#include "art/localized_name.h"
#include "catalog_request.h"
#include "model/catalog.h"

class PictureSource;
class RecordWriter;

// What a request asks for, worked out from its method, path and query alone, without making
// the answer.
struct CatalogRoute
{
    enum class Kind {
        NotFound,
        NoSuchBook,
        BadPage,
        SearchTooLong,
        OtherMethod,
        Newest,
        Popular,
        Search,
        Books,
        BookEntries,
        Placeholder,
        Preview,
        LineArt,
        Cover,
    };

    Kind kind = Kind::NotFound;
    CatalogLanguage language = CatalogLanguage::English;
    qint64 id = 0;
    int page = 1;
    QString searchText;
    // For something found, the one spelling of the target that names it: the path as matched,
    // and the query items the answer reads, in a fixed order and encoding. Every spelling of the
    // same request has it, so answers are kept under it alone. Empty for everything else.
    QByteArray canonicalTarget;

    // The kinds from Newest on name something that exists.
    bool found() const { return kind >= Kind::Newest; }
};

// Answers every request of the content interface, under "/api/v1/" and "/vi/api/v1/", and the
// pictures the records point at, for one edition of the catalogue. Knows nothing of sockets, so
// it can be exercised directly.
class CatalogRouter
{
public:
    // pictures: outlives the router.
    CatalogRouter(Catalog catalog, PictureSource &pictures);

    // Both safe to call from several threads at once.
    CatalogRoute resolve(const CatalogRequest &request) const;
    // origin: "https://host:port", the prefix of every address in the answer.
    CatalogReply answer(const CatalogRoute &route, const QString &origin) const;
    CatalogReply route(const CatalogRequest &request) const { return answer(resolve(request), request.origin); }

    QDateTime lastModified() const { return m_catalog.lastChange(); }

private:
    CatalogRoute resolveApi(const QStringList &segments, const QUrlQuery &query) const;
    CatalogRoute resolvePicture(const QStringList &segments) const;

    CatalogReply pictureList(const QList<const CatalogPicture *> &pictures, const RecordWriter &writer, int page) const;
    CatalogReply bookEntries(const CatalogBook &book, const RecordWriter &writer, int page) const;

    CatalogReply png(const QByteArray &bytes) const;

    const Catalog m_catalog;
    PictureSource &m_pictures;
};
