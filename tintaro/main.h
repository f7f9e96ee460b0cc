#pragma once

class AppShell;

namespace App {
// The application's entry: prepares the preference store, starts the application frame with the
// route table, the translations, the theme and the device's locale inside shell, and opens "/home"
// on the next event-loop turn. Returns at once.
void main(AppShell &shell);
} // namespace App
