#include "catalog_server.h"

#include "api/catalog_router.h"
#include "https_session.h"
#include "open_tally.h"
#include "server_origin.h"
#include "tls_context.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <QSslCertificate>
#include <QSslKey>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

namespace net = boost::asio;
using net::ip::tcp;

namespace {
constexpr qsizetype answerCacheBytes = 64 * 1024 * 1024;
} // namespace

struct CatalogServer::Running
{
    Running(std::unique_ptr<net::ssl::context> context, const ServerLimits &limits, unsigned threadCount)
        : tls(std::move(context))
        , shared(*tls, limits)
        , loops(makeLoops(threadCount))
        , acceptor(*loops.front())
        , acceptRetry(*loops.front())
    {
        for (const std::unique_ptr<net::io_context> &loop : loops)
            keepRunning.push_back(net::make_work_guard(*loop));
    }

    // One event loop per thread, each serving its own connections from start to end, as the
    // connections are handed out in turn: a connection's steps never wait to wake another thread.
    // Each loop sets up its reactor (a few descriptors of its own) here, not with its first
    // connection, which may come when the descriptors have run out: the failure would be thrown
    // out of the loop and end the server.
    static std::vector<std::unique_ptr<net::io_context>> makeLoops(unsigned count)
    {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (unsigned i = 0; i < count; ++i) {
            made.push_back(std::make_unique<net::io_context>(1));
            const net::steady_timer reactorUser(*made.back());
        }
        return made;
    }

    void accept()
    {
        net::io_context &loop = *loops[nextLoop];
        nextLoop = (nextLoop + 1) % loops.size();
        acceptor.async_accept(loop.get_executor(), [this](boost::system::error_code error, tcp::socket socket) {
            if (error == net::error::operation_aborted)
                return;
            if (isShortOfResources(error))
                return pauseAccepting(error);
            shortOfResources = false;
            if (!error)
                admit(std::move(socket));
            accept();
        });
    }

    // Out of descriptors or memory, accepting again at once only fails again, as fast as it
    // can: the server waits a moment for connections to end instead.
    static bool isShortOfResources(const boost::system::error_code &error)
    {
        if (error.category() != boost::system::system_category())
            return false;
        switch (error.value()) {
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            return true;
        default:
            return false;
        }
    }

    void pauseAccepting(const boost::system::error_code &error)
    {
        if (!shortOfResources && shared.log)
            shared.log(QStringLiteral("- - accept failed: %1; accepting again every %2 ms")
                               .arg(QString::fromStdString(error.message()))
                               .arg(acceptPause.count()));
        shortOfResources = true;
        acceptRetry.expires_after(acceptPause);
        acceptRetry.async_wait([this](boost::system::error_code waitError) {
            if (!waitError)
                accept();
        });
    }

    void admit(tcp::socket socket)
    {
        boost::system::error_code error;
        const tcp::endpoint from = socket.remote_endpoint(error);
        // A connection without a place is closed as it is: a handshake, the costly part, is
        // spent only on connections that will be served.
        if (error || !shared.connections.take(from.address()))
            return;
        // Answers go out as soon as they are written, not after the client's next ACK.
        socket.set_option(tcp::no_delay(true), error);
        const auto loop = socket.get_executor();
        net::post(loop, [this, socket = std::move(socket), from = from.address()]() mutable {
            serveConnection(std::move(socket), from, shared);
        });
    }

    static constexpr std::chrono::milliseconds acceptPause{100};

    // Destroyed from the bottom up: the threads are joined and the connections dropped with the
    // I/O context before what they use goes away.
    std::unique_ptr<net::ssl::context> tls;
    SessionShared shared;
    std::vector<std::unique_ptr<net::io_context>> loops;
    // A loop without connections waits for the next one instead of ending.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    std::size_t nextLoop = 0; // touched by the accepting chain only
    tcp::acceptor acceptor;
    net::steady_timer acceptRetry;
    bool shortOfResources = false; // touched by the accepting chain only, one step at a time
    std::vector<std::thread> threads;
};

CatalogServer::CatalogServer(std::shared_ptr<const CatalogRouter> router, const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
    , m_router(std::move(router))
    , m_tls(tls)
{
}

CatalogServer::~CatalogServer()
{
    stop();
}

quint16 CatalogServer::start(const QHostAddress &address, quint16 port)
{
    stop();
    QByteArray chain;
    for (const QSslCertificate &certificate : m_tls.localCertificateChain())
        chain += certificate.toPem();
    auto context = makeServerTlsContext(chain, m_tls.privateKey().toPem(), m_error);
    if (!context)
        return 0;

    // As many threads as processors this process may run on (a service limited to some, or a
    // container, gets that many), and two at least.
    const unsigned threadCount = unsigned(std::max(2, QThread::idealThreadCount()));
    auto running = std::make_unique<Running>(std::move(context), m_limits, threadCount);
    running->shared.log = [this](const QString &line) { emit requestServed(line); };

    boost::system::error_code error;
    const tcp::endpoint endpoint(net::ip::make_address(address.toString().toStdString(), error), port);
    if (!error)
        running->acceptor.open(endpoint.protocol(), error);
    if (!error)
        running->acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        running->acceptor.bind(endpoint, error);
    if (!error)
        running->acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        m_error = QString::fromStdString(error.message());
        return 0;
    }
    const quint16 listening = running->acceptor.local_endpoint().port();
    m_origin = m_publicOrigin.isEmpty() ? serverOrigin(address, listening) : m_publicOrigin;
    running->shared.answering = answering();

    running->accept();
    for (unsigned i = 0; i < threadCount; ++i)
        running->threads.emplace_back([loop = running->loops[i].get()] { loop->run(); });
    m_running = std::move(running);
    return listening;
}

std::shared_ptr<const RequestAnswering> CatalogServer::answering() const
{
    return std::make_shared<const RequestAnswering>(m_router, m_origin, std::time_t(m_router->lastModified().toSecsSinceEpoch()),
                                                    answerCacheBytes, m_opens.get());
}

void CatalogServer::publish(std::shared_ptr<const CatalogRouter> router)
{
    m_router = std::move(router);
    if (m_running)
        m_running->shared.answering = answering();
}

void CatalogServer::stop()
{
    if (!m_running)
        return;
    for (const std::unique_ptr<net::io_context> &loop : m_running->loops)
        loop->stop();
    for (std::thread &thread : m_running->threads)
        thread.join();
    m_running.reset();
}
