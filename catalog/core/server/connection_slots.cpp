#include "connection_slots.h"

bool ConnectionSlots::take(const boost::asio::ip::address &address)
{
    std::shared_ptr<IdleConnection> makingRoom;
    {
        const std::lock_guard lock(m_lock);
        const auto fromAddress = m_perAddress.try_emplace(address, 0).first;
        const auto refuse = [&] {
            if (fromAddress->second == 0)
                m_perAddress.erase(fromAddress);
            return false;
        };
        if (fromAddress->second >= m_maxPerAddress)
            return refuse();
        // The room is made while the newcomer is served: the count stays over the limit only
        // until the idle connection has closed, and never by more than were idle.
        while (m_connections >= m_maxConnections && !makingRoom && !m_idle.empty()) {
            IdleConnection::Entry longest = m_idle.front();
            m_idle.pop_front();
            longest.connection->m_idlePlace.reset();
            makingRoom = longest.owner.lock();
        }
        if (m_connections >= m_maxConnections && !makingRoom)
            return refuse();
        ++fromAddress->second;
        ++m_connections;
    }
    if (makingRoom)
        makingRoom->closeWhileIdle();
    return true;
}

void ConnectionSlots::give(const boost::asio::ip::address &address)
{
    const std::lock_guard lock(m_lock);
    --m_connections;
    const auto found = m_perAddress.find(address);
    if (found != m_perAddress.end() && --found->second <= 0)
        m_perAddress.erase(found);
}

void ConnectionSlots::idle(const std::shared_ptr<IdleConnection> &connection)
{
    const std::lock_guard lock(m_lock);
    if (!connection->m_idlePlace)
        connection->m_idlePlace = m_idle.insert(m_idle.end(), {connection.get(), connection});
}

void ConnectionSlots::busy(IdleConnection &connection)
{
    const std::lock_guard lock(m_lock);
    if (connection.m_idlePlace) {
        m_idle.erase(*connection.m_idlePlace);
        connection.m_idlePlace.reset();
    }
}
