#pragma once

#include <QStringList>

class AppShell;

namespace App {
// The application's entry: prepares the preference store, starts the application frame with the
// route table, the translations, the theme and the device's locale inside shell, and opens "/home"
// on the next event-loop turn. Returns at once.
void main(AppShell &shell);
// Opens the first of files, pictures of the user's own, once the start has restored any unsaved
// painting; a file that cannot be opened gets a notice naming it.
void openFiles(AppShell &shell, const QStringList &files);
} // namespace App
