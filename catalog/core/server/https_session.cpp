#include "https_session.h"

#include "answer_headers.h"
#include "api/catalog_router.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// Longest request target a log line repeats; the rest is cut, so a huge target cannot flood the log.
constexpr qsizetype loggedTargetBytes = 200;
// Longest time a closing connection waits for the client's TLS close.
constexpr std::chrono::milliseconds closingTime{1000};

QByteArray errorBody(const char *message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), QLatin1String(message)}}).toJson(QJsonDocument::Compact);
}

QByteArray bytes(beast::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

beast::string_view view(const QByteArray &text)
{
    return {text.constData(), std::size_t(text.size())};
}

std::shared_ptr<const PreparedAnswer> prepare(const CatalogReply &reply)
{
    return std::make_shared<const PreparedAnswer>(PreparedAnswer{
        reply.status, reply.contentType, reply.body,
        reply.status == 200 ? AnswerHeaders::strongEtag(reply.body) : QByteArray(),
        AnswerHeaders::cacheControl(reply.status, reply.contentType)});
}

QString loggable(beast::string_view text)
{
    const QByteArray whole = bytes(text);
    if (whole.size() <= loggedTargetBytes)
        return QString::fromLatin1(whole);
    return QString::fromLatin1(whole.left(loggedTargetBytes)) + QStringLiteral("...(%1 bytes)").arg(whole.size());
}

// The target as the router reads it: path and query, percent-encoding kept, fragment dropped.
QUrl targetUrl(beast::string_view target)
{
    QByteArray text = bytes(target);
    text.truncate(text.indexOf('#') < 0 ? text.size() : text.indexOf('#'));
    const qsizetype mark = text.indexOf('?');
    QUrl url;
    url.setPath(QString::fromUtf8(mark < 0 ? text : text.left(mark)), QUrl::TolerantMode);
    if (mark >= 0)
        url.setQuery(QString::fromUtf8(text.mid(mark + 1)), QUrl::TolerantMode);
    return url;
}

// Parse errors of the request itself, as opposed to a connection that broke or ended.
bool isMalformed(const beast::error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_method).category()
        && error != http::error::end_of_stream && error != http::error::partial_message;
}

class Session : public std::enable_shared_from_this<Session>
{
public:
    Session(net::ip::tcp::socket socket, SessionShared &shared, bool refused)
        : m_stream(std::move(socket), shared.tls)
        , m_shared(shared)
        , m_refused(refused)
        , m_deadline(Clock::now() + shared.limits.connectionTimeout)
    {
        m_buffer.max_size(shared.limits.headerBytes + 4096);
    }

    ~Session()
    {
        if (!m_refused)
            --m_shared.connections;
    }

    void start()
    {
        expireIn(m_shared.limits.requestTimeout);
        m_stream.async_handshake(net::ssl::stream_base::server, [self = shared_from_this()](beast::error_code error) {
            if (error)
                return;
            if (self->m_refused)
                self->refuse(http::status::service_unavailable, "the server is busy, try again later");
            else
                self->readRequest();
        });
    }

private:
    // Every wait ends at its own limit or at the end of the connection's life, whichever is first.
    void expireIn(std::chrono::milliseconds limit)
    {
        beast::get_lowest_layer(m_stream).expires_at(std::min(Clock::now() + limit, m_deadline));
    }

    // An idle connection waits for the first byte of its next request under the idle limit;
    // from there the whole request has to arrive under the request limit.
    void readRequest()
    {
        if (m_buffer.size() > 0)
            return readHeader();
        expireIn(m_shared.limits.idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](beast::error_code error, std::size_t read) {
                                     if (error)
                                         return;
                                     self->m_buffer.commit(read);
                                     self->readHeader();
                                 });
    }

    void readHeader()
    {
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(m_shared.limits.headerBytes));
        expireIn(m_shared.limits.requestTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->onHeader(error);
                                });
    }

    void onHeader(const beast::error_code &error)
    {
        if (error == http::error::header_limit || error == http::error::buffer_overflow)
            return refuse(http::status::request_header_fields_too_large, "request header too large");
        if (error == http::error::body_limit)
            return refuse(http::status::payload_too_large, "requests carry no body here");
        if (isMalformed(error))
            return refuse(http::status::bad_request, "malformed request");
        if (error)
            return;

        const auto &request = m_parser->get();
        // One message length, stated once: anything else is read differently by a proxy in front.
        if (request.count(http::field::content_length) > 1
            || (request.count(http::field::transfer_encoding) > 0 && !m_parser->chunked()))
            return refuse(http::status::bad_request, "ambiguous message length");
        // Nothing here takes a body; it is refused unread rather than drained.
        if (m_parser->chunked() || m_parser->content_length().value_or(0) > 0)
            return refuse(http::status::payload_too_large, "requests carry no body here");
        answer(request);
    }

    void answer(const http::request<http::empty_body> &request)
    {
        const bool head = request.method() == http::verb::head;
        const bool get = head || request.method() == http::verb::get;
        const QByteArray target = bytes(request.target());
        m_answer = get ? m_shared.answers.find(target) : nullptr;
        if (!m_answer) {
            const QByteArray method = get ? QByteArrayLiteral("GET") : bytes(request.method_string());
            m_answer = prepare(m_shared.router.route(CatalogRequest::fromUrl(method, targetUrl(request.target()), m_shared.origin)));
            if (get)
                m_shared.answers.insert(target, m_answer);
        }

        m_keepAlive = request.keep_alive();
        m_response = {};
        m_response.version(request.version());
        m_response.result(unsigned(m_answer->status));
        m_response.set(http::field::content_type, view(m_answer->contentType));
        setCommonFields(*m_answer);
        if (m_answer->status == 405)
            m_response.set(http::field::allow, "GET, HEAD");

        bool withBody = !head;
        if (!m_answer->etag.isEmpty()) {
            m_response.set(http::field::etag, view(m_answer->etag));
            m_response.set(http::field::last_modified, view(m_shared.lastModifiedText));
            if (notModified(request, m_answer->etag)) {
                m_response.result(http::status::not_modified);
                m_response.erase(http::field::content_type);
                withBody = false;
            }
        }
        if (m_response.result() != http::status::not_modified)
            m_response.content_length(std::uint64_t(m_answer->body.size()));
        if (withBody)
            m_response.body() = {m_answer->body.constData(), std::size_t(m_answer->body.size())};
        m_response.keep_alive(m_keepAlive);

        log(loggable(request.method_string()) + u' ' + loggable(request.target()) + u' '
            + QString::number(m_response.result_int()) + u' ' + QString::number(withBody ? m_answer->body.size() : 0)
            + QStringLiteral(" bytes"));
        write();
    }

    bool notModified(const http::request<http::empty_body> &request, const QByteArray &etag) const
    {
        const auto ifNoneMatch = request.find(http::field::if_none_match);
        if (ifNoneMatch != request.end())
            return AnswerHeaders::noneMatchHits(bytes(ifNoneMatch->value()), etag);
        const auto ifModifiedSince = request.find(http::field::if_modified_since);
        if (ifModifiedSince == request.end())
            return false;
        const std::optional<std::time_t> since = AnswerHeaders::parseHttpDate(bytes(ifModifiedSince->value()));
        return since && m_shared.lastModified <= *since;
    }

    void setCommonFields(const PreparedAnswer &answer)
    {
        m_response.set(http::field::date, AnswerHeaders::httpDate(std::time(nullptr)).toStdString());
        m_response.set(http::field::cache_control, view(answer.cacheControl));
        m_response.set("X-Content-Type-Options", "nosniff");
    }

    // A short answer, then the connection closes: what follows on it cannot be trusted.
    void refuse(http::status status, const char *message)
    {
        m_keepAlive = false;
        m_answer = prepare({int(status), QByteArrayLiteral("application/json"), errorBody(message)});
        m_response = {};
        m_response.version(11);
        m_response.result(status);
        m_response.set(http::field::content_type, view(m_answer->contentType));
        setCommonFields(*m_answer);
        m_response.content_length(std::uint64_t(m_answer->body.size()));
        m_response.body() = {m_answer->body.constData(), std::size_t(m_answer->body.size())};
        m_response.keep_alive(false);
        log(QStringLiteral("- - %1 %2").arg(m_response.result_int()).arg(QLatin1String(message)));
        write();
    }

    void write()
    {
        expireIn(m_shared.limits.requestTimeout);
        http::async_write(m_stream, m_response, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return;
            if (!self->m_keepAlive)
                return self->close();
            self->m_parser.reset();
            self->readRequest();
        });
    }

    void close()
    {
        expireIn(closingTime);
        m_stream.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_stream).socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        });
    }

    void log(const QString &line) const
    {
        if (m_shared.log)
            m_shared.log(line);
    }

    beast::ssl_stream<beast::tcp_stream> m_stream;
    SessionShared &m_shared;
    const bool m_refused;
    const Clock::time_point m_deadline;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    http::response<http::span_body<const char>> m_response;
    std::shared_ptr<const PreparedAnswer> m_answer; // what m_response's body points into
    bool m_keepAlive = false;
};

} // namespace

void serveConnection(net::ip::tcp::socket socket, SessionShared &shared, bool refused)
{
    std::make_shared<Session>(std::move(socket), shared, refused)->start();
}
