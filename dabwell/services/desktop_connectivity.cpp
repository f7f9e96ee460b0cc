/*
 * Answers which kind of connection the machine has, from one of two sources. checkConnectivity()
 * first asks Qt's network information; when no backend was loaded or its reachability is unknown,
 * it lists the machine's interfaces and lets classify() choose. The work is done during the call,
 * so the returned future is already finished. Whether the server is on loopback matters in both
 * routes, because such a server stays reachable without a network.
 */
#include "services/desktop_connectivity.h"

#include <QNetworkInformation>

namespace {
using ConnectionType = Connectivity::ConnectionType;

ConnectionType fromInterfaceType(QNetworkInterface::InterfaceType type)
{
    switch (type) {
    case QNetworkInterface::Wifi:
        return ConnectionType::Wifi;
    case QNetworkInterface::Ethernet:
        return ConnectionType::Ethernet;
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN:
        return ConnectionType::Mobile;
    case QNetworkInterface::Virtual:
    case QNetworkInterface::Ppp:
        return ConnectionType::Vpn;
    default:
        return ConnectionType::Other;
    }
}

// The backend was chosen for reachability alone and may not know the medium; an unknown medium
// comes out as Other, which still means connected.
ConnectionType fromTransportMedium(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectionType::Wifi;
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectionType::Ethernet;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectionType::Mobile;
    default:
        return ConnectionType::Other;
    }
}

QList<DesktopConnectivity::InterfaceState> machineInterfaces()
{
    QList<DesktopConnectivity::InterfaceState> states;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // An interface can be enabled yet have no link, so it must be running as well as up to
        // count.
        states.append({interface.type(), flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning),
                       flags.testFlag(QNetworkInterface::IsLoopBack), !interface.addressEntries().isEmpty()});
    }
    return states;
}
} // namespace

DesktopConnectivity::DesktopConnectivity(bool serverIsLoopback, QObject *parent)
    : Connectivity(parent)
    , m_serverIsLoopback(serverIsLoopback)
    , m_backendLoaded(QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
{
}

// The first usable interface in list order decides. With loopback up, Ethernet down and Wi-Fi up
// with an address, the result is Wifi; with loopback alone it is Other for a local server and None
// for a remote one.
Connectivity::ConnectionType DesktopConnectivity::classify(const QList<InterfaceState> &interfaces, bool serverIsLoopback)
{
    bool loopbackUp = false;
    for (const InterfaceState &state : interfaces) {
        if (!state.up || !state.hasAddress)
            continue;
        if (state.loopback) {
            loopbackUp = true;
            // Only noted, not returned, since loopback is often listed first and would hide a real
            // connection after it.
            continue;
        }
        return fromInterfaceType(state.type);
    }
    return serverIsLoopback && loopbackUp ? ConnectionType::Other : ConnectionType::None;
}

QFuture<Connectivity::ConnectionType> DesktopConnectivity::checkConnectivity()
{
    const QNetworkInformation *information = m_backendLoaded ? QNetworkInformation::instance() : nullptr;
    if (information && information->reachability() != QNetworkInformation::Reachability::Unknown) {
        // Local and Site reachability count as connected too; only Disconnected does not.
        if (information->reachability() != QNetworkInformation::Reachability::Disconnected)
            return QtFuture::makeReadyFuture(fromTransportMedium(information->transportMedium()));
        // With a local server, being disconnected settles nothing, so control falls through to the
        // interfaces, where loopback can count.
        if (!m_serverIsLoopback)
            return QtFuture::makeReadyFuture(ConnectionType::None);
    }
    return QtFuture::makeReadyFuture(classify(machineInterfaces(), m_serverIsLoopback));
}
