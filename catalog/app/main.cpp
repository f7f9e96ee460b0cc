#include "api/catalog_router.h"
#include "catalog_options.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"
#include "server/server_origin.h"
#include "server/tls_credentials.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tintaro-catalog"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const CatalogOptions options = CatalogOptions::parse(QCoreApplication::arguments());
    if (options.outcome == CatalogOptions::Outcome::ShowHelp) {
        out << options.message << Qt::flush;
        return 0;
    }
    if (options.outcome == CatalogOptions::Outcome::Invalid) {
        err << "tintaro-catalog: " << options.message << "\nTry --help.\n" << Qt::flush;
        return 2;
    }

    const TlsCredentials tls = TlsCredentials::fromPemFiles(options.certificateFile, options.keyFile);
    if (!tls.error.isEmpty()) {
        err << "tintaro-catalog: " << tls.error << Qt::endl;
        return 1;
    }

    std::optional<QTemporaryDir> temporaryData;
    QString dataDirectory = options.dataDirectory;
    if (dataDirectory.isEmpty()) {
        temporaryData.emplace();
        dataDirectory = temporaryData->path();
    }
    if (dataDirectory.isEmpty() || !QDir().mkpath(dataDirectory)) {
        err << "tintaro-catalog: cannot use the data directory " << options.dataDirectory << Qt::endl;
        return 1;
    }
    const Catalog catalog = CatalogGenerator::generate(SampleBooks::outlines());
    PictureStore pictures(dataDirectory);
    const CatalogRouter router(catalog, pictures);
    CatalogServer server(router, tls.configuration);
    QObject::connect(&server, &CatalogServer::requestServed, &server, [&err](const QString &line) {
        err << line << Qt::endl;
    });

    const quint16 port = server.start(options.bindAddress, options.port);
    if (port == 0) {
        err << "tintaro-catalog: cannot listen on " << options.bindAddress.toString() << " port " << options.port
            << Qt::endl;
        return 1;
    }
    out << "tintaro-catalog serving " << serverOrigin(options.bindAddress, port) << Qt::endl;
    return app.exec();
}
