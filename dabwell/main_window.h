#pragma once

#include <QMainWindow>

class AppShell;

// The application's one window. It starts the application library inside itself and registers
// the platform services the library reaches through the service registry.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    AppShell *shell() const { return m_shell; }

    // Registers the host's services, in the order the library expects them.
    static void registerServices();

private:
    void retitle();

    AppShell *m_shell;
};
