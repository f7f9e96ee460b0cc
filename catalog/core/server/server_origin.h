#pragma once

#include <QHostAddress>
#include <QString>

// The "https://host:port" prefix of every address this server hands out. A wildcard bind
// address is named by its loopback form, which is where the sample catalogue is meant to run.
QString serverOrigin(const QHostAddress &address, quint16 port);
