#pragma once

#include "answer_cache.h"
#include "server_limits.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <QString>

#include <atomic>
#include <ctime>
#include <functional>

class CatalogRouter;

// What every connection of one server shares; it outlives them all.
struct SessionShared
{
    SessionShared(const CatalogRouter &router, boost::asio::ssl::context &tls)
        : router(router)
        , tls(tls)
    {
    }

    const CatalogRouter &router;
    boost::asio::ssl::context &tls;
    ServerLimits limits;
    QString origin;               // prefix of every address handed out
    std::time_t lastModified = 0; // when the catalogue last changed
    QByteArray lastModifiedText;  // the same as HTTP writes it
    AnswerCache answers{64 * 1024 * 1024};
    std::function<void(const QString &)> log;
    std::atomic<int> connections{0};
};

// Serves one accepted connection until it ends or breaks a limit. A refused connection gets
// one 503 answer and is closed.
void serveConnection(boost::asio::ip::tcp::socket socket, SessionShared &shared, bool refused);
