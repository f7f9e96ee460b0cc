/*
 * Turns a parsed request into a complete response, leaving the reading and sending to the caller.
 * A request whose framing announces a body is refused first; for the rest, status, body and cache
 * fields come from a prepared answer, found in the cache or built through the router. That
 * prepared answer is shared and constant, so whatever varies per request (date, version, 304,
 * HEAD, keep-alive) is set on a response made afresh each time. The response body only points into
 * the prepared bytes, so the two must travel together.
 */
#include "request_answer.h"

#include "answer_headers.h"
#include "api/catalog_router.h"
#include "open_tally.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <optional>

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Longest request text a log line repeats.
constexpr qsizetype loggedBytes = 200;

QByteArray errorBody(const char *message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), QLatin1String(message)}}).toJson(QJsonDocument::Compact);
}

QByteArray bytes(beast::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Copies nothing, so text must outlive the view; setting a header field copies the value, which
// makes it fine for that use.
beast::string_view view(const QByteArray &text)
{
    return {text.constData(), std::size_t(text.size())};
}

std::shared_ptr<const PreparedAnswer> prepare(const CatalogReply &reply)
{
    // Only a 200 gets a tag. For other statuses the empty tag is what tells answer() to leave out
    // the validators and never turn the reply into a 304.
    return std::make_shared<const PreparedAnswer>(PreparedAnswer{
        reply.status, reply.contentType, reply.body,
        reply.status == 200 ? AnswerHeaders::strongEtag(reply.body) : QByteArray(),
        AnswerHeaders::cacheControl(reply.status, reply.contentType), reply.openedPicture});
}

// The target as the router reads it: path and query, percent-encoding kept, fragment dropped.
QUrl targetUrl(beast::string_view target)
{
    QByteArray text = bytes(target);
    // The fragment goes before the '?' is looked for, so a '?' inside it starts no query: "/a#b?c"
    // becomes the path "/a" alone.
    text.truncate(text.indexOf('#') < 0 ? text.size() : text.indexOf('#'));
    const qsizetype mark = text.indexOf('?');
    QUrl url;
    url.setPath(QString::fromUtf8(mark < 0 ? text : text.left(mark)), QUrl::TolerantMode);
    if (mark >= 0)
        url.setQuery(QString::fromUtf8(text.mid(mark + 1)), QUrl::TolerantMode);
    return url;
}

// A response carrying answer, with the fields every answer has.
RequestAnswer start(std::shared_ptr<const PreparedAnswer> answer, unsigned version, std::time_t now)
{
    RequestAnswer made;
    // From here on the fields are read through made.prepared, because answer has been moved from.
    made.prepared = std::move(answer);
    made.response.version(version);
    made.response.result(unsigned(made.prepared->status));
    made.response.set(http::field::content_type, view(made.prepared->contentType));
    made.response.set(http::field::date, AnswerHeaders::httpDate(now).toStdString());
    made.response.set(http::field::cache_control, view(made.prepared->cacheControl));
    made.response.set("X-Content-Type-Options", "nosniff");
    return made;
}

// Comes last, once status and keepAlive are final, since both decide which fields are written. For
// HEAD the length is still that of the body a GET would get, while the body itself stays empty.
void setBody(RequestAnswer &made, bool withBody)
{
    if (made.response.result() != http::status::not_modified)
        made.response.content_length(std::uint64_t(made.prepared->body.size()));
    if (withBody)
        made.response.body() = {made.prepared->body.constData(), std::size_t(made.prepared->body.size())};
    made.response.keep_alive(made.keepAlive);
}

} // namespace

QString loggableRequestText(const QByteArray &text)
{
    QString shown;
    for (const char byte : text.left(loggedBytes)) {
        // Without the cast, a byte from 0x80 up could be negative where char is signed, and would
        // not print as two hex digits.
        const auto code = static_cast<unsigned char>(byte);
        // The backslash is escaped too, so an escape in the log always stands for a real byte: a
        // newline shows as \x0a, while a typed "\x0a" shows as \x5cx0a.
        if (code >= 0x20 && code < 0x7F && code != '\\')
            shown += QLatin1Char(byte);
        else
            shown += QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    }
    if (text.size() > loggedBytes)
        shown += QStringLiteral("...(%1 bytes)").arg(text.size());
    return shown;
}

// opens is not owned and must outlive this object. The Last-Modified text is formatted once here,
// as it is the same for every answer.
RequestAnswering::RequestAnswering(std::shared_ptr<const CatalogRouter> router, QString origin, std::time_t lastModified,
                                   qsizetype cacheBytes, OpenTally *opens)
    : m_router(std::move(router))
    , m_opens(opens)
    , m_origin(std::move(origin))
    , m_lastModified(lastModified)
    , m_lastModifiedText(AnswerHeaders::httpDate(lastModified))
    , m_answers(cacheBytes)
{
}

RequestAnswer RequestAnswering::refusal(http::status status, const char *message, std::time_t now)
{
    RequestAnswer made = start(prepare({int(status), QByteArrayLiteral("application/json"), errorBody(message)}), 11, now);
    // Set before setBody(), which writes it into the response.
    made.keepAlive = false;
    setBody(made, true);
    made.logLine = QStringLiteral("- - %1 %2").arg(made.response.result_int()).arg(QLatin1String(message));
    return made;
}

RequestAnswer RequestAnswering::answer(const CatalogHttpRequest &request, std::time_t now) const
{
    // One message length, stated once: anything else is read differently by a proxy in front.
    const bool chunked = request.chunked();
    if (request.count(http::field::content_length) > 1 || (request.count(http::field::transfer_encoding) > 0 && !chunked))
        return refusal(http::status::bad_request, "ambiguous message length", now);
    // Nothing here takes a body; it is refused unread rather than drained.
    const auto length = request.find(http::field::content_length);
    // "Content-Length: 0" passes, since it announces no body.
    if (chunked || (length != request.end() && bytes(length->value()).trimmed().toULongLong() > 0))
        return refusal(http::status::payload_too_large, "requests carry no body here", now);

    const bool head = request.method() == http::verb::head;
    RequestAnswer made = start(prepared(request), request.version(), now);
    made.keepAlive = request.keep_alive();
    if (made.prepared->status == 405)
        made.response.set(http::field::allow, "GET, HEAD");

    bool withBody = !head;
    if (!made.prepared->etag.isEmpty()) {
        made.response.set(http::field::etag, view(made.prepared->etag));
        made.response.set(http::field::last_modified, view(m_lastModifiedText));
        // A 304 keeps the tag, dates and cache rules already set, and loses the content type, the
        // length and the body.
        if (notModified(request, made.prepared->etag)) {
            made.response.result(http::status::not_modified);
            made.response.erase(http::field::content_type);
            withBody = false;
        }
    }
    setBody(made, withBody);
    // Counted for cached answers as well, because the picture's id is kept in the prepared answer.
    // HEAD and 304 send no picture and do not count.
    if (withBody && m_opens && made.prepared->openedPicture > 0)
        m_opens->count(made.prepared->openedPicture);
    made.logLine = loggableRequestText(bytes(request.method_string())) + u' ' + loggableRequestText(bytes(request.target())) + u' '
            + QString::number(made.response.result_int()) + u' ' + QString::number(withBody ? made.prepared->body.size() : 0)
            + QStringLiteral(" bytes");
    return made;
}

// Looks in the cache up to twice: under the target as sent, then, once routed, under its canonical
// spelling. Only when both miss does the router build the answer.
std::shared_ptr<const PreparedAnswer> RequestAnswering::prepared(const CatalogHttpRequest &request) const
{
    const bool get = request.method() == http::verb::get || request.method() == http::verb::head;
    const QByteArray target = bytes(request.target());
    // Clients ask by the one spelling, which is what the answers are kept under: found at once,
    // before the target is even read.
    if (get) {
        if (std::shared_ptr<const PreparedAnswer> cached = m_answers.find(target))
            return cached;
    }
    // HEAD is routed as GET, so both share one cache entry, with the same tag and length.
    const QByteArray method = get ? QByteArrayLiteral("GET") : bytes(request.method_string());
    const CatalogRoute route = m_router->resolve(CatalogRequest::fromUrl(method, targetUrl(request.target()), m_origin));
    // Answers are kept under their one spelling only: any other key is one a client can vary
    // without end, and each would take a place of its own.
    const bool keep = route.found();
    if (keep && route.canonicalTarget != target) {
        if (std::shared_ptr<const PreparedAnswer> cached = m_answers.find(route.canonicalTarget))
            return cached;
    }
    const CatalogReply reply = m_router->answer(route, m_origin);
    std::shared_ptr<const PreparedAnswer> made = prepare(reply);
    // A found route can still yield another status; such a reply is built again each time.
    if (keep && reply.status == 200)
        m_answers.insert(route.canonicalTarget, made);
    return made;
}

// If-None-Match decides alone when present: a tag that does not match means a full answer, even if
// If-Modified-Since would have allowed a 304.
bool RequestAnswering::notModified(const CatalogHttpRequest &request, const QByteArray &etag) const
{
    const auto ifNoneMatch = request.find(http::field::if_none_match);
    if (ifNoneMatch != request.end())
        return AnswerHeaders::noneMatchHits(bytes(ifNoneMatch->value()), etag);
    const auto ifModifiedSince = request.find(http::field::if_modified_since);
    if (ifModifiedSince == request.end())
        return false;
    const std::optional<std::time_t> since = AnswerHeaders::parseHttpDate(bytes(ifModifiedSince->value()));
    // An unreadable date gives the full answer. Equal times count as unmodified: with a last
    // change at 1000, a client naming 1000 gets a 304 and one naming 999 the whole body.
    return since && m_lastModified <= *since;
}
