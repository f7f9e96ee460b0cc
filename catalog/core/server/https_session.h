#pragma once

#include "connection_slots.h"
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
    SessionShared(boost::asio::ssl::context &tls, const ServerLimits &limits)
        : tls(tls)
        , limits(limits)
        , connections(limits.maxConnections, limits.maxConnectionsPerAddress)
    {
    }

    boost::asio::ssl::context &tls;
    const ServerLimits limits;
    ConnectionSlots connections;
    // The edition served: set before the first connection is served, replaced when the
    // catalogue changes. Each request takes the one current when it is read.
    std::atomic<std::shared_ptr<const RequestAnswering>> answering;
    std::function<void(const QString &)> log;
};

// Serves one accepted connection, which holds a slot taken for its address, until it ends or
// breaks a limit: reads requests, writes what RequestAnswering makes of them, and keeps the time
// limits. The slot is given back when the connection is gone.
void serveConnection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address &from, SessionShared &shared);
