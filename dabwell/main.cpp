#include "command_line.h"
#include "main_window.h"
#include "services/file_size_limit.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <cstdio>

namespace {
QHash<QString, QString> environment()
{
    QHash<QString, QString> variables;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString &name : system.keys())
        variables.insert(name, system.value(name));
    return variables;
}

// Extra certificate authorities join the system's for every TLS connection of the process.
void trustExtraCertificates(const QString &file)
{
    if (file.isEmpty())
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(file, QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(configuration);
}
} // namespace

int main(int argc, char *argv[])
{
    FileSizeLimit::failWritesInsteadOfStopping();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tintaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tintaro"));
    QApplication::setDesktopFileName(QStringLiteral("app.tintaro.dabwell"));

    const CommandLine commandLine = CommandLine::parse(QApplication::arguments(), environment());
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
    trustExtraCertificates(commandLine.config.caCertificatesFile);

    MainWindow window;
    window.show();
    // The program ends when its last window closes.
    return application.exec();
}
