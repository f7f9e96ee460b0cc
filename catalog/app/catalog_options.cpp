/*
 * Turns the command line into one CatalogOptions value, whose outcome tells the caller whether to
 * go on, show a text or report an error. Parsing stops at the first problem found. Help and
 * version are answered first, then the commands that work on a catalogue, and what is left is a
 * request to serve, which alone has its port, address, certificate and limits checked. Defaults of
 * the limits are given to the parser as text and read back through the same checks as typed
 * values.
 */
#include "catalog_options.h"

#include <QCommandLineParser>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// Starts from a fresh object, so values read before the error was found do not reach the caller.
CatalogOptions invalid(const QString &message)
{
    CatalogOptions options;
    options.outcome = CatalogOptions::Outcome::Invalid;
    options.message = message;
    return options;
}

// Seconds, fractions allowed, from a millisecond to a day.
std::optional<std::chrono::milliseconds> duration(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= 0.001 && seconds <= 86400))
        return std::nullopt;
    // Rounds rather than truncates, since 1.005 * 1000 comes out just under 1005 in binary and
    // would lose a millisecond.
    return std::chrono::milliseconds(qRound64(seconds * 1000));
}

// An https origin without path, query or credentials, as clients reach the server.
std::optional<QString> readPublicOrigin(const QString &text)
{
    // Strict mode refuses malformed text that the default tolerant mode would repair.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return url.toString(QUrl::RemovePath | QUrl::FullyEncoded);
}

} // namespace

CatalogOptions CatalogOptions::parse(const QStringList &arguments)
{
    const ServerLimits defaults;
    // Limits are held in milliseconds but typed in seconds: 1500 ms is shown as "1.5".
    // QString::number keeps six significant digits, so a default needing more would be read back
    // rounded.
    const auto seconds = [](std::chrono::milliseconds limit) { return QString::number(double(limit.count()) / 1000); };

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a catalogue of coloring pictures and books over HTTPS: a publisher's own, kept in a SQLite file or a\n"
        "PostgreSQL database (--catalog), or else a generated sample.\n"
        "\n"
        "  tintaro-catalog --cert FILE --key FILE [--catalog PATH] [options]   serve\n"
        "  tintaro-catalog import --catalog PATH DIR   import a folder of pictures (again: only what changed)\n"
        "  tintaro-catalog list --catalog PATH         list the books and pictures with their ids\n"
        "  tintaro-catalog remove --catalog PATH ID    remove a picture, or a book with all it holds"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Directory that keeps the drawn pictures (default: a temporary one). "
                                                 "Created private; refused when others may write to it."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("PEM certificate (chain) of the server."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("PEM private key of the server."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption publicUrl(QStringLiteral("public-url"),
                                       QStringLiteral("https://HOST[:PORT] clients reach this server by, put before the "
                                                      "addresses in answers (behind a proxy). Default: the bind address."),
                                       QStringLiteral("URL"));
    const QCommandLineOption requestTimeout(QStringLiteral("request-timeout"),
                                            QStringLiteral("Seconds to complete the TLS handshake, to send a request "
                                                           "once begun, and to take each answer."),
                                            QStringLiteral("SECONDS"), seconds(defaults.requestTimeout));
    const QCommandLineOption idleTimeout(QStringLiteral("idle-timeout"),
                                         QStringLiteral("Seconds a kept-alive connection may wait between requests."),
                                         QStringLiteral("SECONDS"), seconds(defaults.idleTimeout));
    const QCommandLineOption connectionTimeout(QStringLiteral("connection-timeout"),
                                               QStringLiteral("Seconds a connection may last, however busy."),
                                               QStringLiteral("SECONDS"), seconds(defaults.connectionTimeout));
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"),
                                            QStringLiteral("Open connections served at once. When all are taken, the one idle "
                                                           "the longest is closed to make room; with none idle, a new "
                                                           "connection is closed unanswered."),
                                            QStringLiteral("N"), QString::number(defaults.maxConnections));
    const QCommandLineOption maxPerAddress(QStringLiteral("max-connections-per-address"),
                                           QStringLiteral("Open connections from one client address; more are closed "
                                                          "unanswered. Behind a proxy, or for many users behind one "
                                                          "address, set it to --max-connections."),
                                           QStringLiteral("N"), QString::number(defaults.maxConnectionsPerAddress));
    const QCommandLineOption catalog(QStringLiteral("catalog"),
                                     QStringLiteral("The catalogue: a SQLite file (created when missing) or a "
                                                    "postgresql://HOST/DATABASE address, shared by every server given it "
                                                    "(give its password in ~/.pgpass or PGPASSWORD, not in the address). "
                                                    "Default when serving: a generated sample."),
                                     QStringLiteral("PATH"));
    parser.addOptions({help, version, catalog, port, bind, data, cert, key, publicUrl, requestTimeout, idleTimeout,
                       connectionTimeout, maxConnections, maxPerAddress});

    // parse() only reports errors, where process() would print them and exit the program itself.
    // It skips the first argument as the program's name. An unknown option is refused here even
    // when --help is also given.
    if (!parser.parse(arguments))
        return invalid(parser.errorText());
    // Comes before the checks for required options, so --help works without a certificate or a
    // catalogue.
    if (parser.isSet(help)) {
        CatalogOptions options;
        options.outcome = Outcome::ShowHelp;
        options.message = parser.helpText();
        return options;
    }
    if (parser.isSet(version)) {
        CatalogOptions options;
        options.outcome = Outcome::ShowVersion;
        options.message = QStringLiteral("tintaro-catalog %1\n").arg(QStringLiteral(TINTARO_CATALOG_VERSION));
        return options;
    }
    CatalogOptions options;
    options.catalog = parser.value(catalog);
    const QStringList positional = parser.positionalArguments();
    // value(0) gives an empty string when there is no positional argument, which selects serving
    // below.
    const QString command = positional.value(0);
    const QStringList commandArguments = positional.mid(1);
    if (!command.isEmpty()) {
        const std::pair<const char *, Command> commands[] = {
            {"import", Command::Import}, {"list", Command::List}, {"remove", Command::Remove}};
        // The match is exact and case-sensitive: "list" is found, "List" is refused as unexpected.
        const auto known = std::find_if(std::cbegin(commands), std::cend(commands),
                                        [&command](const auto &entry) { return command == QLatin1String(entry.first); });
        if (known == std::cend(commands))
            return invalid(QStringLiteral("unexpected argument: %1").arg(command));
        options.command = known->second;
        // Looks at the value rather than at isSet(), so an empty --catalog is refused as well.
        // Only serving can do without one.
        if (options.catalog.isEmpty())
            return invalid(QStringLiteral("%1 needs --catalog").arg(command));
        // The exact count is required, which makes the first() calls below valid for import and
        // remove.
        const int wanted = options.command == Command::List ? 0 : 1;
        if (commandArguments.size() != wanted) {
            return invalid(options.command == Command::Import ? QStringLiteral("import takes one folder")
                           : options.command == Command::Remove ? QStringLiteral("remove takes one id")
                                                                : QStringLiteral("list takes no argument"));
        }
        if (options.command == Command::Import)
            options.importFolder = commandArguments.first();
        if (options.command == Command::Remove) {
            bool idOk = false;
            options.removeId = commandArguments.first().toLongLong(&idOk);
            // The flag catches text that is no number or does not fit 64 bits; the comparison then
            // refuses 0.
            if (!idOk || options.removeId < 1)
                return invalid(QStringLiteral("remove takes a whole number from 1, the id that list shows"));
        }
        // Commands leave here, so they need no certificate and the values of the serving options
        // are not looked at.
        return options;
    }

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // The range is checked before narrowing to 16 bits, where 65536 would wrap to 0 and quietly
    // ask for a free port. A negative number already fails in toUInt.
    if (!portOk || portNumber > 65535)
        return invalid(QStringLiteral("--port must be a number from 0 to 65535"));
    options.port = quint16(portNumber);
    // Takes a literal address only; no name is looked up, so "localhost" is refused.
    if (!options.bindAddress.setAddress(parser.value(bind)))
        return invalid(QStringLiteral("--bind must be an IP address"));
    // Checks only that both options were given; the files are not opened here.
    if (!parser.isSet(cert) || !parser.isSet(key))
        return invalid(QStringLiteral("--cert and --key are required: the catalogue is served over HTTPS only"));
    options.certificateFile = parser.value(cert);
    options.keyFile = parser.value(key);
    options.dataDirectory = parser.value(data);
    if (parser.isSet(publicUrl)) {
        const std::optional<QString> origin = readPublicOrigin(parser.value(publicUrl));
        if (!origin)
            return invalid(QStringLiteral("--public-url must be https://HOST or https://HOST:PORT"));
        options.publicOrigin = *origin;
    }

    // Pairs each option with a reference to its field in options. The reference stays writable
    // though the pair is const, so assigning to limit in the loop fills options.limits.
    const std::pair<const QCommandLineOption &, std::chrono::milliseconds &> timeouts[] = {
        {requestTimeout, options.limits.requestTimeout},
        {idleTimeout, options.limits.idleTimeout},
        {connectionTimeout, options.limits.connectionTimeout},
    };
    for (const auto &[option, limit] : timeouts) {
        // value() returns the default text when the option was not typed, so every limit is
        // assigned here either way.
        const std::optional<std::chrono::milliseconds> value = duration(parser.value(option));
        if (!value)
            return invalid(QStringLiteral("--%1 must be seconds from 0.001 to 86400").arg(option.names().first()));
        limit = *value;
    }
    const std::pair<const QCommandLineOption &, int &> counts[] = {
        {maxConnections, options.limits.maxConnections},
        {maxPerAddress, options.limits.maxConnectionsPerAddress},
    };
    for (const auto &[option, count] : counts) {
        bool countOk = false;
        // Writes into options before the check, which is harmless because invalid() returns a
        // different object. Text that is no whole number, such as "2.5", clears the flag.
        count = parser.value(option).toInt(&countOk);
        if (!countOk || count < 1)
            return invalid(QStringLiteral("--%1 must be a whole number from 1").arg(option.names().first()));
    }
    // The outcome and the command keep their initial values on this path, which is how the caller
    // recognises a request to serve.
    return options;
}
