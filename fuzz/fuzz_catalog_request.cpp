// The sample server's request handling below the HTTP library: a request target (path and query,
// as on the request line) made into the address an HTTP server hands over, then routed against the
// sample catalogue. Besides crashes, checks that every answer is one the interface allows.
#include "api/catalog_request.h"
#include "api/catalog_router.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Server
{
    QTemporaryDir pictureCache;
    Catalog catalog = CatalogGenerator::generate(SampleBooks::outlines());
    PictureStore pictures{pictureCache.path()};
    CatalogRouter router{catalog, pictures};
};

Server *server = nullptr;

// The target split the way HTTP request-line parsers split it, each part set as the text it was.
QUrl targetUrl(const QByteArray &target)
{
    QByteArray rest = target;
    QUrl url;
    if (const qsizetype hash = rest.indexOf('#'); hash >= 0) {
        url.setFragment(QString::fromUtf8(rest.mid(hash + 1)));
        rest.truncate(hash);
    }
    if (const qsizetype question = rest.indexOf('?'); question >= 0) {
        url.setQuery(QString::fromUtf8(rest.mid(question + 1)));
        rest.truncate(question);
    }
    url.setPath(QString::fromUtf8(rest), QUrl::TolerantMode);
    return url;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    server = new Server;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray target(reinterpret_cast<const char *>(data), qsizetype(size));
    const CatalogRequest request = CatalogRequest::fromUrl("GET", targetUrl(target), QStringLiteral("https://127.0.0.1:8443"));
    const CatalogReply reply = server->router.route(request);

    check(reply.status == 200 || reply.status == 400 || reply.status == 404);
    if (reply.contentType == "image/png") {
        check(reply.status == 200 && reply.body.startsWith("\x89PNG"));
        return 0;
    }
    check(reply.contentType == "application/json");
    QJsonParseError error;
    const QJsonObject body = QJsonDocument::fromJson(reply.body, &error).object();
    check(error.error == QJsonParseError::NoError && !body.isEmpty());
    if (reply.status != 200) {
        check(body.value(QStringLiteral("error")).isString());
        return 0;
    }
    // A page answered is the page asked for, counted from 1, and never longer than a page.
    if (body.contains(QStringLiteral("pagination"))) {
        const QString page = QStringLiteral("page");
        const qint64 asked = request.query.hasQueryItem(page) ? request.query.queryItemValue(page, QUrl::FullyDecoded).toLongLong() : 1;
        check(asked >= 1 && body.value(QStringLiteral("pagination")).toObject().value(QStringLiteral("current_page")).toInteger() == asked);
        check(body.value(QStringLiteral("coloring_images")).toArray().size() <= 24);
        check(body.value(QStringLiteral("coloring_books")).toArray().size() <= 24);
    }
    return 0;
}
