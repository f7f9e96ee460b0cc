/*
 * Swaps a wildcard bind address for loopback, then formats the result as an https origin.
 */
#include "server_origin.h"

QString serverOrigin(const QHostAddress &address, quint16 port)
{
    QHostAddress shown = address;
    if (address == QHostAddress::AnyIPv4 || address == QHostAddress::Any)
        shown = QHostAddress(QHostAddress::LocalHost);
    else if (address == QHostAddress::AnyIPv6)
        shown = QHostAddress(QHostAddress::LocalHostIPv6);

    // Brackets keep the colons of an IPv6 address apart from the one before the port, as in
    // [::1]:8443.
    const QString host = shown.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(shown.toString())
                             : shown.toString();
    return QStringLiteral("https://%1:%2").arg(host).arg(port);
}
