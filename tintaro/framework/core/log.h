#pragma once

#include <QString>

class QObject;

// The developer log. A failure is one line on the error log:
//   "Error: <type name> <text form> <operation> - error: <failure>"
// where the text form of an object is "Instance of '<type name>'". Information lines have the same
// shape with "Info: " and go to the information log, which start-up switches off.
namespace Log {
QString typeName(const QObject *reporter);
QString textForm(const QObject *reporter);

void error(const QObject *reporter, const QString &message);
void info(const QObject *reporter, const QString &message);

// Text from outside the application (a server's answer, an error text that quotes one) made fit
// for one log line: control characters are escaped, so it can neither break the line nor steer a
// terminal, and past maxLength characters it is cut, with a marker saying how much was left out.
QString excerpt(const QString &text, qsizetype maxLength = 200);

// A failure that nothing caught: its own line, so it is never mistaken for a handled one.
void unhandled(const QString &message);

void setInfoEnabled(bool enabled);
bool infoEnabled();
} // namespace Log
