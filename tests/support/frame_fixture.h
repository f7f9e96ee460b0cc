#pragma once

#include "fake_services.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class AppShell;
class ControllerRegistry;
class Frame;
class Navigator;
class NoticeQueue;
class Translations;

// The application frame as the tests meet it: a shell of phone size, with a frame of its own (routes,
// controllers, notices), the translations loaded, fake platform services registered, the host's
// SQLite on a database folder of its own, short notice timings, and nothing left over from the test
// before (preferences, locale, the draft database).
class FrameFixture
{
public:
    FrameFixture();
    ~FrameFixture();

    AppShell &shell() { return *m_shell; }
    Frame &frame() const;
    Navigator &navigator() const;
    NoticeQueue &notices() const;
    ControllerRegistry &controllers() const;
    Translations &translations() const;

    std::shared_ptr<FakeConnectivity> connectivity = std::make_shared<FakeConnectivity>();
    std::shared_ptr<FakePreferenceStore> preferences = std::make_shared<FakePreferenceStore>();
    std::shared_ptr<FakeUrlOpener> urlOpener = std::make_shared<FakeUrlOpener>();

    // Registers the fakes above (after a test has replaced any of them).
    void registerServices();
    // Runs the event loop until the navigator has shown route on top.
    bool waitForRoute(const QString &route);
    // Opens the named route and gives its screen.
    template<class View>
    View &openRoute(const QString &route)
    {
        openNamed(route);
        return *qobject_cast<View *>(currentPage());
    }
    // A preference store holding entries, prepared as at start-up.
    bool prepareStore(const QHash<QString, QString> &entries);

private:
    void openNamed(const QString &route);
    QWidget *currentPage() const;

    QTemporaryDir m_databases;
    std::unique_ptr<AppShell> m_shell;
};
