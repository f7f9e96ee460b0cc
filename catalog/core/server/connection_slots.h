#pragma once

#include <boost/asio/ip/address.hpp>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class ConnectionSlots;

// A connection that can be asked to close while it waits for its next request.
class IdleConnection
{
public:
    virtual ~IdleConnection() = default;
    // Called from any thread; the connection closes on its own strand.
    virtual void closeWhileIdle() = 0;

private:
    friend class ConnectionSlots;
    struct Entry
    {
        IdleConnection *connection;
        std::weak_ptr<IdleConnection> owner;
    };
    // Where it stands in its slots' idle order, kept under their lock.
    std::optional<std::list<Entry>::iterator> m_idlePlace;
};

// Who may hold a connection. Each address holds at most its share, so one client cannot take
// every slot; when the server is full, the connection idle the longest makes room, since a
// kept-alive connection with nothing to ask costs its client only a new handshake. Safe to call
// from every thread of the server.
class ConnectionSlots
{
public:
    ConnectionSlots(int maxConnections, int maxPerAddress)
        : m_maxConnections(maxConnections)
        , m_maxPerAddress(maxPerAddress)
    {
    }

    // A slot for a new connection from the address, or false: then the socket is closed as it
    // is, before any handshake is spent on it.
    bool take(const boost::asio::ip::address &address);
    void give(const boost::asio::ip::address &address);

    // A connection waiting for its next request, and again busy (or ending: a connection calls
    // busy() before it is gone).
    void idle(const std::shared_ptr<IdleConnection> &connection);
    void busy(IdleConnection &connection);

private:
    mutable std::mutex m_lock;
    std::map<boost::asio::ip::address, int> m_perAddress;
    std::list<IdleConnection::Entry> m_idle; // longest idle first
    int m_connections = 0;
    const int m_maxConnections;
    const int m_maxPerAddress;
};
