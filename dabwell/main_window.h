#pragma once

#include <QMainWindow>

class AppShell;

// The application's one window. It starts the application library inside itself and registers
// the platform services the library reaches through the service registry. It comes back where it
// was when it last closed; Ctrl+Q closes it as the window's close button does (asking first about
// unsaved strokes), and F11 turns full screen on and off.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    AppShell *shell() const { return m_shell; }

    // Registers the host's services, in the order the library expects them.
    static void registerServices();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Shown for the first time, with its frame known: fitted to the screen once more.
    void showEvent(QShowEvent *event) override;

private:
    void retitle();
    void toggleFullScreen();

    AppShell *m_shell;
    bool m_fitted = false;
};
