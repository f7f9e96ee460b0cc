/*
 * Carries out the part of the start that needs no window: names, settings and certificate
 * authorities. prepare() parses the given arguments and environment, and either prints a message
 * and returns an exit status, or publishes the configuration through AppConfig::setCurrent and
 * returns nothing. It changes process-wide state, so it belongs before code that reads the current
 * configuration or opens TLS connections.
 */
#include "program_start.h"

#include "command_line.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cstdio>

namespace {
// Extra certificate authorities join the system's for every TLS connection of the process.
void trustExtraCertificates(const QString &file)
{
    if (file.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(file, QSsl::Pem));
    // The new default reaches only connections set up afterwards; those already open keep their
    // configuration.
    QSslConfiguration::setDefaultConfiguration(configuration);
}
} // namespace

namespace ProgramStart {

QHash<QString, QString> environment()
{
    QHash<QString, QString> variables;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        variables.insert(name, system.value(name));
    return variables;
}

std::optional<int> prepare(const QStringList &arguments, const QHash<QString, QString> &environment, QStringList *files)
{
    // QStandardPaths builds the per-application folders from this name, so it must be set before
    // those paths are asked for.
    QApplication::setApplicationName(QStringLiteral("tintaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tintaro"));
    QApplication::setDesktopFileName(QStringLiteral("app.tintaro.dabwell"));

    const CommandLine commandLine = CommandLine::parse(arguments, environment);
    // Requested text goes to standard output with status 0, a complaint to standard error with
    // status 2.
    switch (commandLine.outcome) {
    case CommandLine::Outcome::ExitSuccess:
        std::fputs(qPrintable(commandLine.message + QLatin1Char('\n')), stdout);
        return 0;
    case CommandLine::Outcome::ExitInvalid:
        std::fputs(qPrintable(commandLine.message + QLatin1Char('\n')), stderr);
        return 2;
    case CommandLine::Outcome::Run:
        break;
    }
    AppConfig::setCurrent(commandLine.config);
    if (files)
        *files = commandLine.files;
    trustExtraCertificates(commandLine.config.caCertificatesFile);
    return std::nullopt;
}

} // namespace ProgramStart
