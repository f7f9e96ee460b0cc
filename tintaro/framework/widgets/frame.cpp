/*
 * Builds the services of one shell, takes them down in a fixed order and finds the frame of a
 * widget through the AppShell above it. A language change starts in Translations, whose signal
 * becomes a LanguageChange event for the host's window; widgets hand it on to their children,
 * where texts are rebuilt.
 */
#include "framework/widgets/frame.h"

#include "framework/core/controller_registry.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/pending_work.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_lifecycle.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>


// The registry and the navigator receive this frame while it is still being built, so their
// constructors can rely only on the members declared before them.
Frame::Frame(Surfaces surfaces)
    : m_translations(std::make_unique<Translations>())
    , m_pictures(std::make_unique<NetworkImageLoader>())
    , m_pendingWork(std::make_unique<PendingWork>())
    , m_lifecycle(std::make_unique<AppLifecycle>())
    , m_notices(std::make_unique<NoticeQueue>(surfaces.host))
    , m_controllers(std::make_unique<ControllerRegistry>(*this))
    , m_navigator(std::make_unique<Navigator>(*this, surfaces.routeArea, surfaces.dialogs))
    , m_loading(surfaces.loading)
{
    // At once, so every screen shows the new language before it next paints.
    QObject::connect(m_translations.get(), &Translations::localeChanged, m_translations.get(), [host = QPointer<QWidget>(surfaces.host)] {
        // The host is held by QPointer, so a locale change after its end does nothing.
        if (!host)
            return;
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(host->window(), &changed);
    });
}

Frame::~Frame()
{
    m_navigator->reset();
    m_controllers->clear();
    m_notices->clear();
}

Frame &Frame::of(const QWidget *widget)
{
    // The walk starts at the widget itself, so a shell finds its own frame; a null widget goes
    // straight to the fatal message.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *shell = qobject_cast<const AppShell *>(w))
            return shell->frame();
    }
    qFatal("%s asked for its frame outside every shell", widget ? widget->metaObject()->className() : "A null widget");
}
