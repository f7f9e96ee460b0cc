#include "catalog_router.h"

#include "pagination.h"
#include "picture_paths.h"
#include "query_values.h"
#include "record_writer.h"
#include "render/picture_store.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray jsonType = QByteArrayLiteral("application/json");
const QByteArray pngType = QByteArrayLiteral("image/png");

CatalogReply jsonReply(const QJsonObject &body, int status = 200)
{
    return {status, jsonType, QJsonDocument(body).toJson(QJsonDocument::Compact), {}};
}

CatalogReply errorReply(int status, const QString &message)
{
    return jsonReply({{QStringLiteral("error"), message}}, status);
}

CatalogReply notFound()
{
    return errorReply(404, QStringLiteral("not found"));
}

// The query of a list page as the app spells it.
QByteArray pageQuery(int page)
{
    return "?page=" + QByteArray::number(page);
}

CatalogReply badPage()
{
    return errorReply(400, QStringLiteral("page must be a whole number from 1"));
}

// The API prefix in segments: "api", "v1", optionally led by a language segment.
std::optional<CatalogLanguage> apiLanguage(QStringList &segments)
{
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

} // namespace

CatalogRouter::CatalogRouter(const Catalog &catalog, PictureStore &pictures)
    : m_catalog(catalog)
    , m_pictures(pictures)
{
}

CatalogReply CatalogRouter::route(const CatalogRequest &request) const
{
    if (request.method != "GET")
        return errorReply(405, QStringLiteral("only GET is served"));

    // Segments stay percent-encoded: an encoded slash or dot never matches a route.
    QStringList segments = request.path.split(QLatin1Char('/'));
    if (segments.isEmpty() || !segments.first().isEmpty())
        return notFound();
    segments.removeFirst();

    CatalogReply reply = notFound();
    if (!segments.isEmpty() && segments.first() == QLatin1String("static"))
        reply = routePicture(segments.mid(1));
    else if (const std::optional<CatalogLanguage> language = apiLanguage(segments))
        reply = routeApi(segments, RecordWriter(request.origin, *language), request.query);
    // Found paths were matched segment by segment against fixed names and canonical ids, so
    // the path as sent is already the one spelling; the handlers gave the query's.
    if (reply.status == 200)
        reply.canonicalTarget.prepend(request.path.toUtf8());
    else
        reply.canonicalTarget.clear();
    return reply;
}

CatalogReply CatalogRouter::routeApi(const QStringList &segments, const RecordWriter &writer,
                                     const QUrlQuery &query) const
{
    const QString resource = segments.value(0);
    if (resource == QLatin1String("coloring_images")) {
        if (segments.size() == 1)
            return pictureList(m_catalog.newestPictures(), writer, query);
        if (segments.size() == 2 && segments[1] == QLatin1String("popular"))
            return pictureList(m_catalog.popularPictures(), writer, query);
        if (segments.size() == 2 && segments[1] == QLatin1String("search")) {
            const QString text = QueryValues::text(query, QStringLiteral("q"));
            if (text.size() > QueryValues::maxSearchLength)
                return errorReply(400, QStringLiteral("search text is too long"));
            return pictureList(m_catalog.searchPictures(text), writer, query, text);
        }
    } else if (resource == QLatin1String("coloring_books")) {
        if (segments.size() == 1)
            return bookList(writer);
        if (segments.size() == 2)
            return bookEntries(segments[1], writer, query);
    }
    return notFound();
}

CatalogReply CatalogRouter::routePicture(const QStringList &segments) const
{
    if (segments.size() == 1 && segments[0] == PicturePaths::placeholderFile)
        return {200, pngType, m_pictures.placeholderPng(), {}};
    if (segments.size() != 3)
        return notFound();

    const std::optional<qint64> id = QueryValues::id(segments[1]);
    if (!id)
        return notFound();
    if (segments[0] == QLatin1String("pictures")) {
        const CatalogPicture *picture = m_catalog.picture(*id);
        if (picture && segments[2] == PicturePaths::previewFile)
            return {200, pngType, m_pictures.previewPng(*picture), {}};
        if (picture && segments[2] == PicturePaths::lineArtFile)
            return {200, pngType, m_pictures.lineArtPng(*picture), {}};
    } else if (segments[0] == QLatin1String("books") && segments[2] == PicturePaths::coverFile) {
        const CatalogBook *book = m_catalog.book(*id);
        const CatalogPicture *coverPicture = book && book->hasCover ? m_catalog.picture(book->coverPictureId) : nullptr;
        if (coverPicture)
            return {200, pngType, m_pictures.coverPng(*book, *coverPicture), {}};
    }
    return notFound();
}

CatalogReply CatalogRouter::pictureList(const QList<const CatalogPicture *> &pictures, const RecordWriter &writer,
                                        const QUrlQuery &query, const QString &searchText) const
{
    const std::optional<int> page = QueryValues::page(query);
    if (!page)
        return badPage();
    CatalogReply reply = jsonReply({
        {QStringLiteral("coloring_images"), writer.pictures(Pagination::slice(pictures, *page))},
        {QStringLiteral("pagination"), Pagination::describe(*page, pictures.size())},
    });
    reply.canonicalTarget = pageQuery(*page);
    if (query.hasQueryItem(QStringLiteral("q")))
        reply.canonicalTarget += "&q=" + QUrl::toPercentEncoding(searchText);
    return reply;
}

CatalogReply CatalogRouter::bookEntries(const QString &idSegment, const RecordWriter &writer,
                                        const QUrlQuery &query) const
{
    const std::optional<qint64> id = QueryValues::id(idSegment);
    const CatalogBook *book = id ? m_catalog.book(*id) : nullptr;
    if (!book)
        return errorReply(404, QStringLiteral("no such coloring book"));
    const std::optional<int> page = QueryValues::page(query);
    if (!page)
        return badPage();

    CatalogReply reply;
    if (!book->subBookIds.isEmpty()) {
        const QList<const CatalogBook *> subBooks = m_catalog.books(book->subBookIds);
        reply = jsonReply({
            {QStringLiteral("coloring_books"), writer.books(Pagination::slice(subBooks, *page))},
            {QStringLiteral("pagination"), Pagination::describe(*page, subBooks.size())},
        });
    } else {
        const QList<const CatalogPicture *> pictures = m_catalog.pictures(book->pictureIds);
        reply = jsonReply({
            {QStringLiteral("coloring_books"), QJsonValue::Null},
            {QStringLiteral("coloring_images"), writer.pictures(Pagination::slice(pictures, *page))},
            {QStringLiteral("pagination"), Pagination::describe(*page, pictures.size())},
        });
    }
    reply.canonicalTarget = pageQuery(*page);
    return reply;
}

CatalogReply CatalogRouter::bookList(const RecordWriter &writer) const
{
    return jsonReply({{QStringLiteral("coloring_books"), writer.books(m_catalog.topLevelBooks())}});
}
