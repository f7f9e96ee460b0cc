#pragma once

#include <memory>

class AppLifecycle;
class ControllerRegistry;
class DialogLayer;
class LoadingOverlay;
class Navigator;
class NetworkImageLoader;
class NoticeQueue;
class PendingWork;
class Translations;
class QStackedWidget;
class QWidget;

// The application frame of one shell: it owns the navigation stack, the controllers the routes
// registered, the notice queue, the translations, the picture loader, the work the window waits for
// before it closes and the lifecycle of the window, and hands them to whoever is given the frame. Screens get it when they are built,
// controllers from the registry that builds them, and any widget shown in a shell finds it with of().
class Frame
{
public:
    struct Surfaces
    {
        // Where the screens of the routes are stacked.
        QStackedWidget *routeArea;
        DialogLayer *dialogs;
        // The widget the others lie in: notices slide over it, and its window is told when the
        // language changes.
        QWidget *host;
        LoadingOverlay *loading;
    };

    explicit Frame(Surfaces surfaces);
    // Routes and controllers go first, while the notices and the surfaces they use still exist.
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    Navigator &navigator() const { return *m_navigator; }
    ControllerRegistry &controllers() const { return *m_controllers; }
    NoticeQueue &notices() const { return *m_notices; }
    PendingWork &pendingWork() const { return *m_pendingWork; }
    AppLifecycle &lifecycle() const { return *m_lifecycle; }
    Translations &translations() const { return *m_translations; }
    NetworkImageLoader &pictures() const { return *m_pictures; }
    LoadingOverlay &loading() const { return *m_loading; }

    // The frame of the shell that widget is shown in. Asking for it outside every shell is a
    // programming error and ends the program with the widget's type in the message.
    static Frame &of(const QWidget *widget);

private:
    std::unique_ptr<Translations> m_translations;
    std::unique_ptr<NetworkImageLoader> m_pictures;
    std::unique_ptr<PendingWork> m_pendingWork;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<NoticeQueue> m_notices;
    std::unique_ptr<ControllerRegistry> m_controllers;
    std::unique_ptr<Navigator> m_navigator;
    LoadingOverlay *m_loading;
};
