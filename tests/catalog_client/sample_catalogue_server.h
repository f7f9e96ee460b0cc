#pragma once

#include "api/catalog_router.h"
#include "model/catalog.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"

#include <QTemporaryDir>

#include <memory>

// The generated sample catalogue served in-process over loopback HTTPS with the test certificate,
// with the application pointed at it (AppConfig's server address).
class SampleCatalogueServer
{
public:
    SampleCatalogueServer();

    // False when the server could not listen.
    bool isListening() const { return m_port != 0; }
    // The server goes away: it stops listening and drops the connections it had.
    void stop() { m_server.reset(); }

private:
    QTemporaryDir m_pictures;
    PictureStore m_store;
    std::unique_ptr<CatalogServer> m_server;
    quint16 m_port = 0;
};
