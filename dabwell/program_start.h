#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The program's start once its application object exists (no window system is needed): its
// names, its settings from the command line and environment, and the extra certificate
// authorities. Gives the exit status when the program ends here (help, version, an invalid
// setting, each printed), nothing when the window should open; then files, when given, receives the
// pictures to open.
namespace ProgramStart {
std::optional<int> prepare(const QStringList &arguments, const QHash<QString, QString> &environment, QStringList *files = nullptr);
// The process's environment as a table.
QHash<QString, QString> environment();
} // namespace ProgramStart
