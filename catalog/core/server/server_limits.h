#pragma once

#include <chrono>
#include <cstddef>

// What one client may cost the server. Every limit ends in a short answer or a closed
// connection, never in waiting or memory without end.
struct ServerLimits
{
    // Request line and header fields together; more is answered 431 and the connection closed.
    std::size_t headerBytes = 16 * 1024;
    // To finish sending a request once it has begun, to complete the TLS handshake, and to take
    // each answer: a client that stops reading stops being served.
    std::chrono::milliseconds requestTimeout{10'000};
    // A kept-alive connection with no request under way.
    std::chrono::milliseconds idleTimeout{15'000};
    // The whole life of a connection, however busy.
    std::chrono::milliseconds connectionTimeout{300'000};
    // Open connections. When all are taken, the one idle the longest is closed to make room;
    // with none idle, a new connection is closed unanswered, before its handshake.
    int maxConnections = 512;
    // Open connections from one address, so that no client takes every place; one more is
    // closed unanswered. Behind a proxy every connection comes from the proxy: raise it to
    // maxConnections there.
    int maxConnectionsPerAddress = 64;
};
