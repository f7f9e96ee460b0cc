#include "connection_slots.h"

bool ConnectionSlots::take(const boost::asio::ip::address &address)
{
    std::shared_ptr<IdleConnection> makingRoom;
    {
        const std::lock_guard lock(m_lock);
        const auto fromAddress = m_perAddress.try_emplace(address, 0).first;
        // The room is made while the newcomer is served: the count stays over the limit only
        // until the idle connection has closed, and never by more than were idle.
        if (fromAddress->second < m_maxPerAddress && m_count >= m_maxConnections)
            makingRoom = longestIdle();
        if (fromAddress->second >= m_maxPerAddress || (m_count >= m_maxConnections && !makingRoom)) {
            if (fromAddress->second == 0)
                m_perAddress.erase(fromAddress);
            return false;
        }
        ++fromAddress->second;
        ++m_count;
    }
    if (makingRoom)
        makingRoom->closeWhileIdle();
    return true;
}

std::shared_ptr<IdleConnection> ConnectionSlots::longestIdle()
{
    // Only a full server looks, and it has at most as many connections as it allows.
    std::shared_ptr<IdleConnection> longest;
    auto since = IdleConnection::busy;
    for (const IdleConnection::Entry &entry : m_connections) {
        const auto idleSince = entry.connection->m_idleSince.load(std::memory_order_relaxed);
        if (idleSince == IdleConnection::busy || (longest && idleSince >= since))
            continue;
        if (std::shared_ptr<IdleConnection> owner = entry.owner.lock()) {
            longest = std::move(owner);
            since = idleSince;
        }
    }
    if (longest)
        longest->markBusy();
    return longest;
}

void ConnectionSlots::give(const boost::asio::ip::address &address)
{
    const std::lock_guard lock(m_lock);
    --m_count;
    const auto found = m_perAddress.find(address);
    if (found != m_perAddress.end() && --found->second <= 0)
        m_perAddress.erase(found);
}

void ConnectionSlots::enter(const std::shared_ptr<IdleConnection> &connection)
{
    const std::lock_guard lock(m_lock);
    if (!connection->m_place)
        connection->m_place = m_connections.insert(m_connections.end(), {connection.get(), connection});
}

void ConnectionSlots::leave(IdleConnection &connection)
{
    const std::lock_guard lock(m_lock);
    if (connection.m_place) {
        m_connections.erase(*connection.m_place);
        connection.m_place.reset();
    }
}
