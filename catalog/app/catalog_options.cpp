#include "catalog_options.h"

#include <QCommandLineParser>

namespace {

CatalogOptions invalid(const QString &message)
{
    CatalogOptions options;
    options.outcome = CatalogOptions::Outcome::Invalid;
    options.message = message;
    return options;
}

} // namespace

CatalogOptions CatalogOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a generated sample catalogue of coloring pictures and books over HTTPS."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Directory that keeps the drawn pictures (default: a temporary one)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption cert(QStringLiteral("cert"), QStringLiteral("PEM certificate (chain) of the server."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("PEM private key of the server."),
                                 QStringLiteral("FILE"));
    parser.addOptions({help, port, bind, data, cert, key});

    if (!parser.parse(arguments))
        return invalid(parser.errorText());
    if (parser.isSet(help)) {
        CatalogOptions options;
        options.outcome = Outcome::ShowHelp;
        options.message = parser.helpText();
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        return invalid(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));

    CatalogOptions options;
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535)
        return invalid(QStringLiteral("--port must be a number from 0 to 65535"));
    options.port = quint16(portNumber);
    if (!options.bindAddress.setAddress(parser.value(bind)))
        return invalid(QStringLiteral("--bind must be an IP address"));
    if (!parser.isSet(cert) || !parser.isSet(key))
        return invalid(QStringLiteral("--cert and --key are required: the catalogue is served over HTTPS only"));
    options.certificateFile = parser.value(cert);
    options.keyFile = parser.value(key);
    options.dataDirectory = parser.value(data);
    return options;
}
