#pragma once

#include <boost/asio/ssl/context.hpp>

#include <QByteArray>
#include <QString>

#include <memory>

// The server side of TLS: TLS 1.2 with forward-secret AEAD suites only, or TLS 1.3.
// Returns nothing and says why when the certificate and key cannot serve together.
std::unique_ptr<boost::asio::ssl::context> makeServerTlsContext(const QByteArray &certificateChainPem,
                                                                const QByteArray &privateKeyPem, QString &error);
