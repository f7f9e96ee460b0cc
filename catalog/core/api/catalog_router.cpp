/*
 * Answers a request in two steps: resolve() turns method, path and query into a route, and
 * answer() turns the route into JSON or PNG bytes. The ids in a found route have been looked up in
 * m_catalog, and answer() dereferences the same lookups without testing them again, so a route has
 * to be answered by a router of the same edition. The catalogue is const and both steps only read
 * it, which lets threads share a router. Failures are routes as well, and become JSON errors with
 * a matching status.
 */
#include "catalog_router.h"

#include "pagination.h"
#include "picture_paths.h"
#include "query_values.h"
#include "record_writer.h"
#include "render/picture_source.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray jsonType = QByteArrayLiteral("application/json");
const QByteArray pngType = QByteArrayLiteral("image/png");

// openedPicture is left at its default of 0, so a JSON reply never counts as an open.
CatalogReply jsonReply(const QJsonObject &body, int status = 200)
{
    return {status, jsonType, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

CatalogReply errorReply(int status, const QString &message)
{
    return jsonReply({{QStringLiteral("error"), message}}, status);
}

CatalogReply notFound()
{
    return errorReply(404, QStringLiteral("not found"));
}

// The API prefix in segments: "api", "v1", optionally led by a language segment.
std::optional<CatalogLanguage> apiLanguage(QStringList &segments)
{
    // Consumes what it recognises: "vi", "api", "v1", "coloring_books" gives Vietnamese and leaves
    // "coloring_books". The size test below comes first because it guards the two index reads.
    CatalogLanguage language = CatalogLanguage::English;
    if (!segments.isEmpty() && segments.first() == QLatin1String("vi")) {
        language = CatalogLanguage::Vietnamese;
        segments.removeFirst();
    }
    if (segments.size() < 2 || segments[0] != QLatin1String("api") || segments[1] != QLatin1String("v1"))
        return std::nullopt;
    segments.remove(0, 2);
    return language;
}

// Everything but the kind keeps its default: English, page 1, no id and an empty target.
CatalogRoute routeOf(CatalogRoute::Kind kind)
{
    CatalogRoute route;
    route.kind = kind;
    return route;
}

// A list page: the page from the query, or why there is none.
CatalogRoute listPage(CatalogRoute::Kind kind, const QUrlQuery &query)
{
    const std::optional<int> page = QueryValues::page(query);
    if (!page)
        return routeOf(CatalogRoute::Kind::BadPage);
    CatalogRoute route = routeOf(kind);
    route.page = *page;
    // Only the query part; resolve() puts the path in front. The number is written anew from the
    // parsed value and unread items are dropped, so "?x=1&page=2" ends as "?page=2".
    route.canonicalTarget = "?page=" + QByteArray::number(*page);
    return route;
}

} // namespace

CatalogRouter::CatalogRouter(Catalog catalog, PictureSource &pictures)
    : m_catalog(std::move(catalog))
    , m_pictures(pictures)
{
}

CatalogRoute CatalogRouter::resolve(const CatalogRequest &request) const
{
    // Tested before the path, so a POST to an unknown address gets 405 and not 404.
    if (request.method != "GET")
        return routeOf(CatalogRoute::Kind::OtherMethod);

    // Segments stay percent-encoded: an encoded slash or dot never matches a route.
    QStringList segments = request.path.split(QLatin1Char('/'));
    // A path that starts with a slash splits into an empty first segment:
    // "/static/placeholder.png" gives "", "static", "placeholder.png". Anything else in front
    // means the path was not absolute.
    if (segments.isEmpty() || !segments.first().isEmpty())
        return routeOf(CatalogRoute::Kind::NotFound);
    segments.removeFirst();

    CatalogRoute route;
    // Picture addresses carry no language, so "/vi/static/..." is not matched here and fails the
    // API prefix test too.
    if (!segments.isEmpty() && segments.first() == QLatin1String("static")) {
        route = resolvePicture(segments.mid(1));
    } else if (const std::optional<CatalogLanguage> language = apiLanguage(segments)) {
        // apiLanguage() has already removed the prefix, so resolveApi() sees the resource first.
        // The language is set afterwards because the assignment replaces the whole route.
        route = resolveApi(segments, request.query);
        route.language = *language;
    }
    // Found paths were matched segment by segment against fixed names and canonical ids, so the
    // path as sent is already the one spelling; the query's came with the route.
    if (route.found())
        route.canonicalTarget.prepend(request.path.toUtf8());
    return route;
}

CatalogRoute CatalogRouter::resolveApi(const QStringList &segments, const QUrlQuery &query) const
{
    using Kind = CatalogRoute::Kind;
    // value(0) gives an empty string when nothing follows the prefix, which matches no resource
    // and ends as NotFound.
    const QString resource = segments.value(0);
    if (resource == QLatin1String("coloring_images")) {
        if (segments.size() == 1)
            return listPage(Kind::Newest, query);
        if (segments.size() == 2 && segments[1] == QLatin1String("popular"))
            return listPage(Kind::Popular, query);
        if (segments.size() == 2 && segments[1] == QLatin1String("search")) {
            const QString text = QueryValues::text(query, QStringLiteral("q"));
            // Checked before the page, so a request wrong in both ways is told about the search
            // text.
            if (text.size() > QueryValues::maxSearchLength)
                return routeOf(Kind::SearchTooLong);
            CatalogRoute route = listPage(Kind::Search, query);
            route.searchText = text;
            // The kind is tested because listPage() may have returned BadPage. Encoding keeps "&"
            // and "=" in the text from reading as separators: "a&b" on page 1 gives
            // "?page=1&q=a%26b". The item is added only when it was sent.
            if (route.kind == Kind::Search && query.hasQueryItem(QStringLiteral("q")))
                route.canonicalTarget += "&q=" + QUrl::toPercentEncoding(text);
            return route;
        }
    } else if (resource == QLatin1String("coloring_books")) {
        if (segments.size() == 1)
            return routeOf(Kind::Books);
        if (segments.size() == 2) {
            const std::optional<qint64> id = QueryValues::id(segments[1]);
            // The book is looked up before the page is read, so an unknown book is a 404 whatever
            // its page. This test is also what allows answer() to dereference the book.
            if (!id || !m_catalog.book(*id))
                return routeOf(Kind::NoSuchBook);
            CatalogRoute route = listPage(Kind::BookEntries, query);
            route.id = *id;
            return route;
        }
    }
    return routeOf(Kind::NotFound);
}

CatalogRoute CatalogRouter::resolvePicture(const QStringList &segments) const
{
    using Kind = CatalogRoute::Kind;
    CatalogRoute route;
    // Two shapes are accepted: the placeholder file alone, or folder, id and file name. The size
    // is checked inside the second condition, so shorter paths never reach the index reads.
    // Whatever matches neither keeps the default kind, NotFound.
    if (segments.size() == 1 && segments[0] == PicturePaths::placeholderFile) {
        route.kind = Kind::Placeholder;
    } else if (const std::optional<qint64> id = segments.size() == 3 ? QueryValues::id(segments[1]) : std::nullopt) {
        route.id = *id;
        // At most one of the two pointers is set, since the folder cannot equal both names. The id
        // is looked up only in the list that its folder stands for.
        const CatalogPicture *picture = segments[0] == QLatin1String("pictures") ? m_catalog.picture(*id) : nullptr;
        const CatalogBook *book = segments[0] == QLatin1String("books") ? m_catalog.book(*id) : nullptr;
        if (picture) {
            if (segments[2] == PicturePaths::previewFile)
                route.kind = Kind::Preview;
            else if (segments[2] == PicturePaths::lineArtFile)
                route.kind = Kind::LineArt;
            // Taken from the catalogue and not from the request: with the picture at revision 5,
            // "?v=3", "?v=5" and no query all get the target ending in "?v=5". Revision 0 adds
            // nothing.
            route.canonicalTarget = PicturePaths::revisionQuery(picture->revision).toUtf8();
        } else if (book && book->hasCover && segments[2] == PicturePaths::coverFile) {
            route.kind = Kind::Cover;
            route.canonicalTarget = PicturePaths::revisionQuery(book->revision).toUtf8();
        }
    }
    return route;
}

CatalogReply CatalogRouter::answer(const CatalogRoute &route, const QString &origin) const
{
    using Kind = CatalogRoute::Kind;
    const RecordWriter writer(origin, route.language);
    switch (route.kind) {
    case Kind::NotFound:
        return notFound();
    case Kind::NoSuchBook:
        return errorReply(404, QStringLiteral("no such coloring book"));
    case Kind::BadPage:
        return errorReply(400, QStringLiteral("page must be a whole number from 1"));
    case Kind::SearchTooLong:
        return errorReply(400, QStringLiteral("search text is too long"));
    case Kind::OtherMethod:
        return errorReply(405, QStringLiteral("only GET is served"));
    case Kind::Newest:
        return pictureList(m_catalog.newestPictures(), writer, route.page);
    case Kind::Popular:
        return pictureList(m_catalog.popularPictures(), writer, route.page);
    case Kind::Search: {
        const SearchNames names = route.language == CatalogLanguage::Vietnamese ? SearchNames::Vietnamese : SearchNames::Every;
        return pictureList(m_catalog.searchPictures(route.searchText, names), writer, route.page);
    }
    case Kind::Books:
        return jsonReply({{QStringLiteral("coloring_books"), writer.books(m_catalog.topLevelBooks())}});
    case Kind::BookEntries:
        // Not null here: resolve() yields BookEntries only for a book it found, and the catalogue
        // does not change.
        return bookEntries(*m_catalog.book(route.id), writer, route.page);
    case Kind::Placeholder:
        return png(m_pictures.placeholderPng());
    case Kind::Preview:
        return png(m_pictures.previewPng(*m_catalog.picture(route.id)));
    case Kind::LineArt: {
        CatalogReply reply = png(m_pictures.lineArtPng(*m_catalog.picture(route.id)));
        // Counts as an open only if the picture was really sent; when the source had no bytes,
        // png() has made this a 404 and the id stays 0.
        reply.openedPicture = reply.status == 200 ? route.id : 0;
        return reply;
    }
    case Kind::Cover: {
        const CatalogBook &book = *m_catalog.book(route.id);
        return png(m_pictures.coverPng(book, m_catalog.picture(book.coverPictureId)));
    }
    }
    // Each kind has its case above, so this serves only to give the function a value on every
    // path.
    return notFound();
}

// A picture that went missing after this edition was made (removed from the store) is not found.
CatalogReply CatalogRouter::png(const QByteArray &bytes) const
{
    // Empty bytes are how a picture source's failure shows up here; without the test a client
    // would get a 200 with an empty PNG.
    return bytes.isEmpty() ? notFound() : CatalogReply{200, pngType, bytes};
}

CatalogReply CatalogRouter::pictureList(const QList<const CatalogPicture *> &pictures, const RecordWriter &writer, int page) const
{
    // The records are one slice but the pagination describes the full count. With 50 pictures,
    // page 3 starts at index 48 and holds 2; page 4 starts at 72 and is an empty list, still with
    // status 200.
    return jsonReply({
        {QStringLiteral("coloring_images"), writer.pictures(Pagination::slice(pictures, page))},
        {QStringLiteral("pagination"), Pagination::describe(page, pictures.size())},
    });
}

CatalogReply CatalogRouter::bookEntries(const CatalogBook &book, const RecordWriter &writer, int page) const
{
    // A book with sub-books lists only those, even if it has pictures of its own. The page applies
    // to whichever list is shown.
    if (!book.subBookIds.isEmpty()) {
        const QList<const CatalogBook *> subBooks = m_catalog.books(book.subBookIds);
        return jsonReply({
            {QStringLiteral("coloring_books"), writer.books(Pagination::slice(subBooks, page))},
            {QStringLiteral("pagination"), Pagination::describe(page, subBooks.size())},
        });
    }
    // Pages are counted over the pictures that the catalogue returned, not over the ids in the
    // book. The null "coloring_books" below marks the reply as a list of pictures, where the
    // branch above leaves "coloring_images" out.
    const QList<const CatalogPicture *> pictures = m_catalog.pictures(book.pictureIds);
    return jsonReply({
        {QStringLiteral("coloring_books"), QJsonValue::Null},
        {QStringLiteral("coloring_images"), writer.pictures(Pagination::slice(pictures, page))},
        {QStringLiteral("pagination"), Pagination::describe(page, pictures.size())},
    });
}
