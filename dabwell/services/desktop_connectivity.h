#pragma once

#include "platform/services.h"

#include <QList>
#include <QNetworkInterface>

// Reports the kind of network connection the machine has. Qt's network-information backends need a
// desktop bus that may be missing, so when none answers the machine's interfaces decide.
class DesktopConnectivity : public Connectivity
{
    Q_OBJECT
public:
    // serverIsLoopback: the content server runs on this machine, so loopback counts as a connection.
    explicit DesktopConnectivity(bool serverIsLoopback, QObject *parent = nullptr);

    QFuture<ConnectionType> checkConnectivity() override;

    struct InterfaceState
    {
        QNetworkInterface::InterfaceType type;
        bool up;
        bool loopback;
        bool hasAddress;
    };
    // An interface that is up, has an address and is not loopback is a connection; loopback too
    // when the server is local.
    static ConnectionType classify(const QList<InterfaceState> &interfaces, bool serverIsLoopback);

private:
    bool m_serverIsLoopback;
    bool m_backendLoaded = false;
};
