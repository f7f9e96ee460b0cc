#pragma once

#include <QWidget>

class QStackedWidget;
class DialogLayer;
class LoadingOverlay;

// The window's content: the screen of the top route, with the dialog layer, the notices and the
// loading overlay above it, in that order from bottom to top.
class AppShell : public QWidget
{
    Q_OBJECT
public:
    explicit AppShell(QWidget *parent = nullptr);
    ~AppShell() override;

    QStackedWidget *routeArea() const { return m_routeArea; }
    DialogLayer *dialogLayer() const { return m_dialogs; }
    LoadingOverlay *loadingOverlay() const { return m_loading; }

    // The shell of the running application, or null before one exists.
    static AppShell *current();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStackedWidget *m_routeArea;
    DialogLayer *m_dialogs;
    LoadingOverlay *m_loading;
};
