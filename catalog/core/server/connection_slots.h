#pragma once

#include <boost/asio/ip/address.hpp>

#include <atomic>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class ConnectionSlots;

// A connection that can be asked to close while it waits for its next request. Whether it waits
// is kept in an atomic, so marking it costs a request no lock.
class IdleConnection
{
public:
    virtual ~IdleConnection() = default;
    // Called from any thread; the connection closes on its own strand.
    virtual void closeWhileIdle() = 0;

    void markIdle() { m_idleSince.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed); }
    void markBusy() { m_idleSince.store(busy, std::memory_order_relaxed); }

private:
    friend class ConnectionSlots;
    static constexpr std::chrono::steady_clock::rep busy = -1;
    struct Entry
    {
        IdleConnection *connection;
        std::weak_ptr<IdleConnection> owner;
    };
    std::atomic<std::chrono::steady_clock::rep> m_idleSince{busy};
    // Where it stands among its slots' connections, kept under their lock.
    std::optional<std::list<Entry>::iterator> m_place;
};

// Who may hold a connection. Each address holds at most its share, so one client cannot take
// every slot; when the server is full, the connection idle the longest makes room, since a
// kept-alive connection with nothing to ask costs its client only a new handshake. Safe to call
// from every thread of the server; a request costs it nothing, a connection two short locks.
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

    // A served connection, which may be chosen to make room while it is marked idle; it leaves
    // before it is gone.
    void enter(const std::shared_ptr<IdleConnection> &connection);
    void leave(IdleConnection &connection);

private:
    // The connection idle the longest, marked busy so no other newcomer picks it too; or none.
    std::shared_ptr<IdleConnection> longestIdle();

    std::mutex m_lock;
    std::map<boost::asio::ip::address, int> m_perAddress;
    std::list<IdleConnection::Entry> m_connections;
    int m_count = 0;
    const int m_maxConnections;
    const int m_maxPerAddress;
};
