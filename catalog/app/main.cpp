/*
 * Takes one run of the program from its arguments to its exit status: help, version and bad
 * options end at once, a managing command goes to StoreCommands, and Serve runs until a stop
 * signal. Serving is built up in order: signal handling, TLS credentials, the catalogue with its
 * pictures, then the server and its port. ServedCatalog owns what the routers and the server's
 * connections refer to, so it is declared before the server and destroyed after it. For a stored
 * catalogue, a follower announces new editions, and each is published as a new router over the
 * same picture source.
 */
#include "api/catalog_router.h"
#include "catalog_follower.h"
#include "catalog_options.h"
#include "data_directory.h"
#include "model/catalog_generator.h"
#include "model/sample_books.h"
#include "render/picture_store.h"
#include "server/catalog_server.h"
#include "server/open_tally.h"
#include "server/server_origin.h"
#include "server/tls_credentials.h"
#include "store/catalog_store.h"
#include "store/stored_pictures.h"
#include "store_commands.h"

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

// Read end, then write end. At file scope because a signal handler receives nothing but the signal
// number and has to find the write end by itself.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where POSIX permits few calls: write() is among them,
// QCoreApplication::quit() is not. Hence the detour through the pipe.
void onStopSignal(int)
{
    const char byte = 1;
    // The value of the byte means nothing. If the pipe is full, the write fails at once instead of
    // blocking, and nothing is lost, since the bytes already waiting wake the event loop.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop instead of the process, so everything is torn down in
// order: connections dropped, then a temporary data directory removed.
bool quitOnStopSignals(QCoreApplication &app)
{
    // The pipe has to exist before the handlers are installed below, as the handler writes to it
    // without a check.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Nothing reads the byte back, so a signal that arrives before exec() stays pending and ends
    // the loop once it runs. The notifier belongs to app and is deleted with it.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that the handler interrupts resume where the platform supports it, rather
    // than fail with EINTR somewhere unrelated.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

// What the server answers from: the drawn sample, or a stored catalogue it follows as other
// programs change it.
struct ServedCatalog
{
    // Members are destroyed from last to first, and the order relies on it: follower and pictures
    // are given the store by reference and go before it, and the temporary directory is removed
    // last.
    std::optional<QTemporaryDir> temporaryData;
    std::unique_ptr<CatalogStore> store;
    std::unique_ptr<PictureSource> pictures;
    // Shared, because the server receives it too. Null for the drawn sample, where opens are not
    // counted.
    std::shared_ptr<OpenTally> opens;
    // Null for the drawn sample; main tells the two sources apart by this.
    std::unique_ptr<CatalogFollower> follower;
    // Set by whichever open method succeeds. main moves the value out, so its content is not to be
    // used after that.
    std::optional<Catalog> first; // the edition served first

    bool openSample(QString dataDirectory, QTextStream &err)
    {
        if (dataDirectory.isEmpty()) {
            temporaryData.emplace();
            dataDirectory = temporaryData->path();
        }
        // QTemporaryDir::path() is empty when the directory could not be created, so an empty name
        // at this point means that failure and must not reach prepare().
        const DataDirectory data = dataDirectory.isEmpty() ? DataDirectory{-1, QStringLiteral("no temporary directory")}
                                                           : DataDirectory::prepare(dataDirectory);
        if (!data.error.isEmpty()) {
            err << "tintaro-catalog: cannot use the data directory: " << data.error << Qt::endl;
            return false;
        }
        first = CatalogGenerator::generate(SampleBooks::outlines());
        pictures = std::make_unique<PictureStore>(data.descriptor);
        return true;
    }

    bool openStored(const QString &location, QTextStream &err)
    {
        QString error;
        store = CatalogStore::open(location, error);
        if (!store) {
            err << "tintaro-catalog: cannot open the catalogue: " << error << Qt::endl;
            return false;
        }
        pictures = std::make_unique<StoredPictures>(*store);
        opens = std::make_shared<OpenTally>();
        follower = std::make_unique<CatalogFollower>(*store, *opens);
        // Read here and not on the first tick, so an edition is ready before the port opens;
        // without one, serving does not begin.
        first = follower->read();
        return first.has_value();
    }
};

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
        return 2;
    }
    // Returns before the handlers are installed, so SIGINT and SIGTERM keep the action they had
    // when the program started.
    if (options.command != CatalogOptions::Command::Serve)
        return StoreCommands::run(options, out, err);
    if (!quitOnStopSignals(app)) {
        err << "tintaro-catalog: cannot handle stop signals" << Qt::endl;
        return 1;
    }

    const TlsCredentials tls = TlsCredentials::fromPemFiles(options.certificateFile, options.keyFile);
    if (!tls.error.isEmpty()) {
        err << "tintaro-catalog: " << tls.error << Qt::endl;
        return 1;
    }

    ServedCatalog served;
    if (!(options.catalog.isEmpty() ? served.openSample(options.dataDirectory, err) : served.openStored(options.catalog, err)))
        return 1;
    // The router keeps a reference to the pictures, which stays valid because served is declared
    // above the server.
    CatalogServer server(std::make_shared<CatalogRouter>(std::move(*served.first), *served.pictures), tls.configuration);
    if (served.follower) {
        server.setOpenTally(served.opens);
        // A router's catalogue is const, so an edition is never patched in place: a whole new
        // router replaces the one being served.
        QObject::connect(served.follower.get(), &CatalogFollower::editionChanged, &server,
                         [&server, &served](const Catalog &edition) {
                             server.publish(std::make_shared<CatalogRouter>(edition, *served.pictures));
                         });
    }
    server.setLimits(options.limits);
    server.setPublicOrigin(options.publicOrigin);
    // Lines come from the server's threads; each is written whole by one system call, which
    // keeps lines apart without the lock of a stdio stream that every thread would wait on.
    QObject::connect(&server, &CatalogServer::requestServed, &server, [](const QString &line) {
        // The direct connection runs this in the emitting thread, possibly in several at once, so
        // it uses only its argument and locals and stays away from the err stream.
        const QByteArray text = line.toLocal8Bit() + '\n';
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.constData(), std::size_t(text.size()));
    }, Qt::DirectConnection);

    const quint16 port = server.start(options.bindAddress, options.port);
    if (port == 0) {
        err << "tintaro-catalog: cannot listen on " << options.bindAddress.toString() << " port " << options.port
            << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    // Printed only once the port is open, with the port that start() returned and not the one
    // asked for. Qt::endl flushes, so a program reading this through a pipe gets the line straight
    // away.
    out << "tintaro-catalog serving " << serverOrigin(options.bindAddress, port) << Qt::endl;
    if (served.follower)
        served.follower->start();
    const int status = app.exec();
    // Opens counted since the last tick are written before the store closes.
    server.stop();
    // Has to follow stop(), so that opens from the last requests are in the tally when it is
    // written.
    if (served.follower)
        served.follower->writeOpens();
    return status;
}
