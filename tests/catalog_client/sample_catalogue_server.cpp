/*
 * Serves generated sample books over loopback TLS, then points the application's settings at the
 * port, known only once the server has started.
 */
#include "sample_catalogue_server.h"

#include "config/app_config.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "server/tls_credentials.h"

#include <QHostAddress>

// m_pictures must stay declared before m_store, which takes its path during initialisation.
SampleCatalogueServer::SampleCatalogueServer()
    : m_store(m_pictures.path())
{
    const TlsCredentials credentials = TlsCredentials::fromPemFiles(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY));
    m_server = std::make_unique<CatalogServer>(
            std::make_shared<CatalogRouter>(CatalogGenerator::generate(SampleBooks::outlines()), m_store),
            credentials.configuration);
    // Port 0 lets the system choose a free one; isListening() takes a returned 0 as failure.
    m_port = m_server->start(QHostAddress::LocalHost, 0);
    AppConfig config = AppConfig::current();
    config.serverAddress = QStringLiteral("127.0.0.1:%1").arg(m_port);
    AppConfig::setCurrent(config);
}
