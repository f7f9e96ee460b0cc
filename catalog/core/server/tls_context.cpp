#include "tls_context.h"

#include <openssl/ssl.h>

namespace ssl = boost::asio::ssl;

std::unique_ptr<ssl::context> makeServerTlsContext(const QByteArray &certificateChainPem,
                                                   const QByteArray &privateKeyPem, QString &error)
{
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    SSL_CTX *native = context->native_handle();
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    // Client-started renegotiation costs the server a handshake per request line.
    SSL_CTX_set_options(native, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_COMPRESSION);
    // Idle connections give their TLS buffers back.
    SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);
    // A client picks the key exchange among the groups offered; finite-field groups cost the
    // server up to fifty times an X25519 handshake, so only the cheap, strong curves are offered.
    if (SSL_CTX_set1_groups_list(native, "X25519:P-256:P-384") != 1) {
        error = QStringLiteral("the TLS library offers none of X25519, P-256 and P-384");
        return nullptr;
    }
    if (SSL_CTX_set_cipher_list(native, "ECDHE+AESGCM:ECDHE+CHACHA20") != 1) {
        error = QStringLiteral("the TLS library offers no ECDHE suite with AEAD");
        return nullptr;
    }

    // The key goes first: a certificate that does not match it then drops it, and the check
    // below names the mismatch.
    boost::system::error_code failure;
    context->use_private_key(boost::asio::buffer(privateKeyPem.constData(), std::size_t(privateKeyPem.size())),
                             ssl::context::pem, failure);
    if (failure) {
        error = QStringLiteral("the private key is not usable: %1").arg(QString::fromStdString(failure.message()));
        return nullptr;
    }
    context->use_certificate_chain(boost::asio::buffer(certificateChainPem.constData(), std::size_t(certificateChainPem.size())),
                                   failure);
    if (failure) {
        error = QStringLiteral("the certificate is not usable: %1").arg(QString::fromStdString(failure.message()));
        return nullptr;
    }
    if (SSL_CTX_check_private_key(native) != 1) {
        error = QStringLiteral("the private key does not match the certificate");
        return nullptr;
    }
    return context;
}
