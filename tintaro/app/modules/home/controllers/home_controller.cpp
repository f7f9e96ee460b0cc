/*
 * Holds the tab selection of the home screen from onInit, which creates the TabController, to
 * onClose, which deletes it. HomeView hands tabController() to its strip and pages while it is
 * being constructed, so onInit must have run by then.
 */
#include "app/modules/home/controllers/home_controller.h"

#include "app/preferences/device_helper.h"
#include "framework/core/tab_controller.h"
#include "framework/core/translations.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

HomeController::HomeController()
    : m_tabs{translate(QStringLiteral("newest")), translate(QStringLiteral("popular")), translate(QStringLiteral("book")),
             translate(QStringLiteral("draft"))}
{
}

void HomeController::onInit()
{
    // Opened again where the user left it, on the tab they were on.
    const int tab = frame().navigator().arguments().value(tabArgument, 0).toInt();
    m_tabController = new TabController(int(m_tabs.size()), tab, this);
}

void HomeController::onReady()
{
    frame().translations().updateLocale(DeviceHelper::getCurrentLocale());
}

void HomeController::onClose()
{
    delete m_tabController;
    // Cleared so that tabController() gives null again and a second onClose deletes nothing.
    m_tabController = nullptr;
}
