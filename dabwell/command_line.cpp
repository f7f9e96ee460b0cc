/*
 * Turns the arguments and the environment into a CommandLine that says whether to run or exit, and
 * with which text. parse() declares its options from the settings() table, answers help and
 * version, collects the pictures, then looks up each setting and checks it before storing it in
 * the configuration. An absent setting leaves the AppConfig default in place, and the first bad
 * one ends the parse with a complaint. Nothing is printed here and the process is not ended; both
 * are left to the caller.
 */
#include "command_line.h"

#include "package_version.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QUrl>

namespace SettingRules {
std::optional<QString> checkHostAndPort(const QString &setting, const QString &value)
{
    // The value has no scheme of its own, so one is put in front to let QUrl split it:
    // "localhost:8443" gives host "localhost" and port 8443.
    const QUrl url(QStringLiteral("https://") + value, QUrl::StrictMode);
    // Only a host and a port: no user, path, query or fragment may ride along.
    const bool onlyAuthority = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && url.path().isEmpty()
        && !url.hasQuery() && !url.hasFragment() && !value.contains(QLatin1Char('/'));
    // Each dot-separated label must begin and end with a letter or digit, with hyphens only
    // inside: "a-b.org" passes, "-a.org" does not.
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // QUrl gives an IPv6 host without its brackets, so "[::1]:8443" fails the name pattern as
    // "::1" but passes as a QHostAddress.
    const bool goodHost = onlyAuthority && (hostName.match(url.host()).hasMatch() || !QHostAddress(url.host()).isNull());
    // QUrl reports -1 when no port was given, which is allowed; an explicit port 0 is refused.
    const bool goodPort = url.port() == -1 || (url.port() >= 1 && url.port() <= 65535);
    // A bare trailing colon, as in "localhost:", also reads as port -1, so it needs a test of its
    // own.
    if (goodHost && goodPort && !value.endsWith(QLatin1Char(':')))
        return std::nullopt;
    return QStringLiteral("%1: \"%2\" is not a host name with an optional port (HOST[:PORT])").arg(setting, value);
}

std::optional<QString> checkHttpsUrl(const QString &setting, const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return std::nullopt;
    return QStringLiteral("%1: \"%2\" is not an https address").arg(setting, value);
}

std::optional<QString> checkCertificateFile(const QString &setting, const QString &path)
{
    // Tested first because fromPath gives the same empty list for an unreadable file as for one
    // without certificates.
    if (!QFileInfo(path).isReadable())
        return QStringLiteral("%1: cannot read \"%2\"").arg(setting, path);
    if (QSslCertificate::fromPath(path, QSsl::Pem).isEmpty())
        return QStringLiteral("%1: \"%2\" holds no PEM certificate").arg(setting, path);
    return std::nullopt;
}
} // namespace SettingRules

namespace {
// One row of the settings table: it feeds both the option declared to the parser and the
// environment lookup.
struct Setting
{
    QString option;
    QString variable;
    QString valueName;
    QString description;
};

// A new row here brings an option and its help text, but parse() also needs a block that looks the
// setting up and stores it.
QList<Setting> settings()
{
    // Built only so that the help text quotes the defaults that really apply.
    const AppConfig defaults;
    return {
        {"server", "TINTARO_SERVER", "HOST[:PORT]", QStringLiteral("Content server, reached over https (default %1).").arg(defaults.serverAddress)},
        {"site", "TINTARO_SITE", "HOST", QStringLiteral("Product web site for the privacy page (default %1).").arg(defaults.siteAddress)},
        {"placeholder", "TINTARO_PLACEHOLDER", "URL", "Background picture of the paint screen (default https://SERVER/static/placeholder.png)."},
        {"ca-certificates", "TINTARO_CA_CERTIFICATES", "FILE", "PEM file of extra certificate authorities to trust, e.g. for a local content server."},
        {"theme", "TINTARO_THEME", "light|dark|system", "Colour theme; system follows the desktop (default system)."},
    };
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, const QHash<QString, QString> &environment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tintaro, coloring pictures and coloring books.\n"
                                                    "Each setting may also come from the environment variable named in brackets."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const Setting &setting : settings())
        parser.addOption({setting.option, setting.description + QStringLiteral(" [%1]").arg(setting.variable), setting.valueName});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A picture of your own to color (PNG, JPEG, WebP, BMP, GIF or SVG)."),
                                 QStringLiteral("[FILE...]"));

    CommandLine result;
    // Returns a copy of the result as filled so far, so files and config may be partly set;
    // callers must look at the outcome first.
    auto invalid = [&result](const QString &message) {
        result.outcome = Outcome::ExitInvalid;
        result.message = QStringLiteral("dabwell: ") + message;
        return result;
    };
    // parse() only reports an error, whereas process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return invalid(parser.errorText());
    // Answered before the settings are checked, so "--help --theme blue" still shows the help; an
    // unknown option has already been refused above.
    if (parser.isSet(help)) {
        result.outcome = Outcome::ExitSuccess;
        result.message = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = Outcome::ExitSuccess;
        result.message = QStringLiteral("dabwell %1").arg(QStringLiteral(DABWELL_PACKAGE_VERSION));
        return result;
    }

    for (const QString &file : parser.positionalArguments()) {
        // File managers may pass file: addresses; anything else names a file.
        const QUrl url(file);
        result.files.append(QFileInfo(url.isLocalFile() ? url.toLocalFile() : file).absoluteFilePath());
    }

    const QList<Setting> all = settings();
    // The option must be one of the table's, since the search result is dereferenced without a
    // test for the end.
    auto value = [&](const QString &option) -> std::optional<QString> {
        const Setting &setting = *std::find_if(all.cbegin(), all.cend(), [&](const Setting &s) { return s.option == option; });
        if (parser.isSet(setting.option))
            return parser.value(setting.option);
        // A variable that is set but empty counts as given, and the checks below then refuse the
        // empty value rather than fall back to the default.
        if (environment.contains(setting.variable))
            return environment.value(setting.variable);
        return std::nullopt;
    };

    AppConfig &config = result.config;
    if (const auto server = value(QStringLiteral("server"))) {
        if (const auto complaint = SettingRules::checkHostAndPort(QStringLiteral("--server"), *server))
            return invalid(*complaint);
        config.serverAddress = *server;
    }
    if (const auto site = value(QStringLiteral("site"))) {
        if (const auto complaint = SettingRules::checkHostAndPort(QStringLiteral("--site"), *site))
            return invalid(*complaint);
        config.siteAddress = *site;
    }
    if (const auto placeholder = value(QStringLiteral("placeholder"))) {
        if (const auto complaint = SettingRules::checkHttpsUrl(QStringLiteral("--placeholder"), *placeholder))
            return invalid(*complaint);
        config.placeholderUrl = QUrl(*placeholder);
    }
    if (const auto certificates = value(QStringLiteral("ca-certificates"))) {
        if (const auto complaint = SettingRules::checkCertificateFile(QStringLiteral("--ca-certificates"), *certificates))
            return invalid(*complaint);
        config.caCertificatesFile = *certificates;
    }
    if (const auto theme = value(QStringLiteral("theme"))) {
        if (*theme == QLatin1String("light"))
            config.themeMode = AppConfig::ThemeMode::Light;
        else if (*theme == QLatin1String("dark"))
            config.themeMode = AppConfig::ThemeMode::Dark;
        else if (*theme == QLatin1String("system"))
            config.themeMode = AppConfig::ThemeMode::System;
        else
            return invalid(QStringLiteral("--theme: \"%1\" is not light, dark or system").arg(*theme));
    }
    return result;
}
