/*
 * Starts the catalogue server and runs it until a stop signal arrives. Startup goes from options
 * through signal handling, TLS credentials and the data directory to the catalogue, the router and
 * the listening server, and ends with a message and a non-zero status at the first failure. Later
 * objects use earlier ones by reference, so the order of declaration in main is also what makes
 * the teardown order right.
 */
#include "api/catalog_router.h"
#include "catalog_options.h"
#include "data_directory.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"
#include "server/server_origin.h"
#include "server/tls_credentials.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Global because a signal handler gets no context argument. The handler writes to the second end
// and the event loop watches the first.
int signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    // A handler may call only async-signal-safe functions, and write is one; quitting the
    // application from here would not be. If the non-blocking pipe is full the byte is lost, but
    // the notifier already has something to read.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop instead of the process, so everything is torn down in
// order: connections dropped, then a temporary data directory removed.
bool quitOnStopSignals(QCoreApplication &app)
{
    // The pipe must exist before the handlers are installed, or an early signal would write to
    // descriptor -1.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tintaro-catalog"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const CatalogOptions options = CatalogOptions::parse(QCoreApplication::arguments());
    if (options.outcome == CatalogOptions::Outcome::ShowHelp || options.outcome == CatalogOptions::Outcome::ShowVersion) {
        out << options.message << Qt::flush;
        return 0;
    }
    if (options.outcome == CatalogOptions::Outcome::Invalid) {
        err << "tintaro-catalog: " << options.message << "\nTry --help.\n" << Qt::flush;
        // Status 2 marks a mistake on the command line; the later startup failures return 1.
        return 2;
    }
    // Done before a temporary directory exists. A signal during startup leaves its byte in the
    // pipe, and the event loop sees it once it runs.
    if (!quitOnStopSignals(app)) {
        err << "tintaro-catalog: cannot handle stop signals" << Qt::endl;
        return 1;
    }

    const TlsCredentials tls = TlsCredentials::fromPemFiles(options.certificateFile, options.keyFile);
    if (!tls.error.isEmpty()) {
        err << "tintaro-catalog: " << tls.error << Qt::endl;
        return 1;
    }

    // Declared before the store and the server, so it is destroyed after them and the directory
    // outlives its users.
    std::optional<QTemporaryDir> temporaryData;
    QString dataDirectory = options.dataDirectory;
    if (dataDirectory.isEmpty()) {
        temporaryData.emplace();
        dataDirectory = temporaryData->path();
    }
    // QTemporaryDir gives an empty path when it could not be created, and that becomes an ordinary
    // error here.
    const DataDirectory data = dataDirectory.isEmpty() ? DataDirectory{-1, QStringLiteral("no temporary directory")}
                                                       : DataDirectory::prepare(dataDirectory);
    if (!data.error.isEmpty()) {
        err << "tintaro-catalog: cannot use the data directory: " << data.error << Qt::endl;
        return 1;
    }
    const Catalog catalog = CatalogGenerator::generate(SampleBooks::outlines());
    PictureStore pictures(data.descriptor);
    const CatalogRouter router(catalog, pictures);
    CatalogServer server(router, tls.configuration);
    // Limits and origin are set before start(), so they are in place for the first connection.
    server.setLimits(options.limits);
    server.setPublicOrigin(options.publicOrigin);
    // Lines come from the server's threads; each is written whole by one call.
    QObject::connect(&server, &CatalogServer::requestServed, &server, [](const QString &line) {
        const QByteArray text = line.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    }, Qt::DirectConnection);

    // Returns the port in use, or 0 on failure. With --port 0 this is how the chosen port reaches
    // the line printed below.
    const quint16 port = server.start(options.bindAddress, options.port);
    if (port == 0) {
        err << "tintaro-catalog: cannot listen on " << options.bindAddress.toString() << " port " << options.port
            << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    out << "tintaro-catalog serving " << serverOrigin(options.bindAddress, port) << Qt::endl;
    return app.exec();
}
