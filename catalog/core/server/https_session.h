#pragma once

#include "request_answer.h"
#include "server_limits.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// What every connection of one server shares; it outlives them all.
struct SessionShared
{
    explicit SessionShared(boost::asio::ssl::context &tls)
        : tls(tls)
    {
    }

    boost::asio::ssl::context &tls;
    ServerLimits limits;
    // Set before the first connection is served.
    std::unique_ptr<const RequestAnswering> answering;
    std::function<void(const QString &)> log;
    std::atomic<int> connections{0};
};

// Serves one accepted connection until it ends or breaks a limit: reads requests, writes what
// RequestAnswering makes of them, and keeps the time limits. A refused connection gets one 503
// answer and is closed.
void serveConnection(boost::asio::ip::tcp::socket socket, SessionShared &shared, bool refused);
