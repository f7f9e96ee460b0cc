#include "https_session.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// Longest time a closing connection waits for the client's TLS close.
constexpr std::chrono::milliseconds closingTime{1000};

// The most a TLS record carries.
constexpr std::size_t recordBytes = 16 * 1024;

// The status line and fields of a response as they go on the wire, after what out holds.
void appendHead(std::string &out, const http::response_header<> &head)
{
    const auto append = [&out](beast::string_view text) { out.append(text.data(), text.size()); };
    out += "HTTP/";
    out += char('0' + head.version() / 10);
    out += '.';
    out += char('0' + head.version() % 10);
    out += ' ';
    out += std::to_string(head.result_int());
    out += ' ';
    append(head.reason());
    out += "\r\n";
    for (const auto &field : head) {
        append(field.name_string());
        out += ": ";
        append(field.value());
        out += "\r\n";
    }
    out += "\r\n";
}

// Parse errors of the request itself, as opposed to a connection that broke or ended.
bool isMalformed(const beast::error_code &error)
{
    // Beast's HTTP errors share one category, and bad_method merely names it here. end_of_stream
    // and partial_message belong to it too but mean that the client stopped sending, so they are
    // left to ended().
    return error.category() == http::make_error_code(http::error::bad_method).category()
        && error != http::error::end_of_stream && error != http::error::partial_message;
}

class Session : public IdleConnection, public std::enable_shared_from_this<Session>
{
public:
    Session(net::ip::tcp::socket socket, const net::ip::address &from, SessionShared &shared)
        : m_timer(socket.get_executor())
        , m_stream(std::move(socket), shared.tls)
        , m_from(from)
        , m_shared(shared)
        , m_deadline(Clock::now() + shared.limits.connectionTimeout)
    {
        m_buffer.max_size(shared.limits.headerBytes + 4096);
    }

    ~Session() override
    {
        // The slots' list holds a plain pointer to this object and reads its idle mark under the
        // lock, so the entry has to go before the base class does.
        m_shared.connections.leave(*this);
        m_shared.connections.give(m_from);
    }

    void start()
    {
        // shared_from_this() does not work in a constructor, hence this separate step. The session
        // enters marked busy, so it cannot be picked to make room before its first wait.
        m_shared.connections.enter(shared_from_this());
        expireIn(m_shared.limits.requestTimeout);
        m_stream.async_handshake(net::ssl::stream_base::server, [self = shared_from_this()](beast::error_code error) {
            if (error)
                return self->ended("handshake", error);
            self->readRequest();
        });
    }

    void closeWhileIdle() override
    {
        net::post(m_stream.get_executor(), [self = shared_from_this()] {
            // A request may have begun since it was chosen to make room; it is answered.
            beast::error_code ignored;
            if (self->m_waitingForRequest)
                beast::get_lowest_layer(self->m_stream).close(ignored);
        });
    }

private:
    // Every wait ends at its own limit or at the end of the connection's life, whichever is first:
    // then the connection is closed, which ends whatever it was waiting for. One timer serves the
    // connection, set again only when it fires before the limit or the limit comes sooner, so a
    // request moves its limits without a system call.
    void expireIn(std::chrono::milliseconds limit)
    {
        m_expiry = std::min(Clock::now() + limit, m_deadline);
        if (!m_timerSet || m_expiry < m_timer.expiry())
            setTimer();
    }

    void setTimer()
    {
        m_timerSet = true;
        // A wait already under way ends as cancelled, and leaves the timer to this one. The
        // timer does not keep the connection: one that ends takes its timer with it.
        m_timer.expires_at(m_expiry);
        m_timer.async_wait([weak = weak_from_this()](beast::error_code error) {
            const std::shared_ptr<Session> self = weak.lock();
            if (error || !self)
                return;
            if (Clock::now() < self->m_expiry)
                return self->setTimer();
            self->m_timerSet = false;
            self->m_timedOut = true;
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_stream).close(ignored);
        });
    }

    // An idle connection waits for the first byte of its next request under the idle limit;
    // from there the whole request has to arrive under the request limit.
    void readRequest()
    {
        // Bytes left over from the last read are the start of a pipelined request; waiting for
        // more could time out on a request that is already here.
        if (m_buffer.size() > 0)
            return readHeader();
        expireIn(m_shared.limits.idleTimeout);
        m_waitingForRequest = true;
        markIdle();
        m_stream.async_read_some(m_buffer.prepare(4096),
                                 [self = shared_from_this()](beast::error_code error, std::size_t read) {
                                     self->m_waitingForRequest = false;
                                     self->markBusy();
                                     if (error)
                                         return self->ended("read", error);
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
            return ended("read", error);
        send(m_shared.answering.load()->answer(m_parser->get(), std::time(nullptr)));
    }

    void refuse(http::status status, const char *message)
    {
        send(RequestAnswering::refusal(status, message, std::time(nullptr)));
    }

    void send(RequestAnswer answer)
    {
        // async_write keeps a reference to the response, whose body points into the prepared
        // answer, so both stay in the member until the write ends.
        m_answer = std::move(answer);
        log(m_answer.logLine);
        write();
    }

    // The head goes out in one record with as much of the body as fills it, the rest of the body
    // in records of its own: an answer takes as many records (each a send) as its bytes need,
    // not one more for the head, and only the first record's share of the body is copied.
    void write()
    {
        expireIn(m_shared.limits.requestTimeout);
        const http::span_body<const char>::value_type body = m_answer.response.body();
        m_head.clear();
        appendHead(m_head, m_answer.response.base());
        const std::size_t joined = std::min(body.size(), recordBytes - std::min(recordBytes, m_head.size()));
        m_head.append(body.data(), joined);
        m_out = {net::buffer(m_head), net::buffer(body.data() + joined, body.size() - joined)};
        // A sequence with an empty second part would be copied whole into one buffer first.
        const std::span<const net::const_buffer> out(m_out.data(), joined < body.size() ? 2 : 1);
        net::async_write(m_stream, out, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->ended("write", error);
            if (!self->m_answer.keepAlive)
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
            beast::get_lowest_layer(self->m_stream).shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        });
    }

    // The one place where a connection that failed says so. A client that closes between
    // requests, or a connection closed because a limit ran out, is no failure.
    void ended(const char *stage, const beast::error_code &error) const
    {
        if (m_timedOut || error == http::error::end_of_stream || error == net::error::eof
            || error == net::ssl::error::stream_truncated || error == net::error::operation_aborted)
            return;
        log(QStringLiteral("- - %1 failed: %2").arg(QLatin1String(stage), QString::fromStdString(error.message())));
    }

    void log(const QString &line) const
    {
        if (m_shared.log)
            m_shared.log(line);
    }

    net::steady_timer m_timer;
    Clock::time_point m_expiry;
    bool m_timerSet = false;
    bool m_timedOut = false;
    beast::ssl_stream<net::ip::tcp::socket> m_stream;
    const net::ip::address m_from;
    SessionShared &m_shared;
    bool m_waitingForRequest = false;
    const Clock::time_point m_deadline;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    RequestAnswer m_answer;
    std::string m_head; // the head and the body's first part, kept from answer to answer
    std::array<net::const_buffer, 2> m_out;
};

} // namespace

void serveConnection(net::ip::tcp::socket socket, const net::ip::address &from, SessionShared &shared)
{
    // The handshake's handler takes over ownership; this pointer ends with the statement.
    std::make_shared<Session>(std::move(socket), from, shared)->start();
}
