#pragma once

#include "config/app_config.h"

#include <QString>
#include <QStringList>

#include <optional>

// The host's settings, from its command line, else its environment, else the built-in defaults.
struct CommandLine
{
    enum class Outcome { Run, ExitSuccess, ExitInvalid };

    Outcome outcome = Outcome::Run;
    AppConfig config;
    // Pictures to open, as absolute paths (a running program they are handed to has its own
    // working folder).
    QStringList files;
    // What to print before exiting: the help or version text, or a one-line complaint.
    QString message;

    static CommandLine parse(const QStringList &arguments, const QHash<QString, QString> &environment);
};

// Validators of the individual settings; each gives the complaint, or nothing when value is fine.
namespace SettingRules {
std::optional<QString> checkHostAndPort(const QString &setting, const QString &value);
std::optional<QString> checkHttpsUrl(const QString &setting, const QString &value);
std::optional<QString> checkCertificateFile(const QString &setting, const QString &path);
} // namespace SettingRules
