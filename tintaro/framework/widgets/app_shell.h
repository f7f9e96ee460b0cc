#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class Frame;
class QStackedWidget;
class DialogLayer;
class LoadingOverlay;
class StrayClickGuard;

// The window's content: the screen of the top route, with the dialog layer, the notices and the
// loading overlay above it, in that order from bottom to top. It owns the frame that runs them. It watches its window: a close
// request waits for work still being written, and while the screen on top settles unsaved work
// with the user; the second click of a double click never reaches a screen the first one opened.
class AppShell : public QWidget
{
    Q_OBJECT
public:
    explicit AppShell(QWidget *parent = nullptr);
    ~AppShell() override;

    QStackedWidget *routeArea() const { return m_routeArea; }
    DialogLayer *dialogLayer() const { return m_dialogs; }
    LoadingOverlay *loadingOverlay() const { return m_loading; }
    Frame &frame() const { return *m_frame; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchWindow();
    bool mayClose();

    QStackedWidget *m_routeArea;
    DialogLayer *m_dialogs;
    LoadingOverlay *m_loading;
    std::unique_ptr<Frame> m_frame;
    QPointer<QWidget> m_watchedWindow;
    QPointer<StrayClickGuard> m_strayClicks;
    // Set once the screen on top has settled its work, so the close it then asks for goes through.
    bool m_closeSettled = false;
    bool m_closeWaitsForWork = false;
};
