#include "app/modules/home/controllers/home_controller.h"

#include "app/helper/device_helper.h"
#include "framework/tab_controller.h"
#include "framework/translations.h"

HomeController::HomeController()
    : m_tabs{translate(QStringLiteral("newest")), translate(QStringLiteral("popular")), translate(QStringLiteral("book")),
             translate(QStringLiteral("draft"))}
{
}

void HomeController::onInit()
{
    m_tabController = new TabController(int(m_tabs.size()), 0, this);
}

void HomeController::onReady()
{
    Translations::instance().updateLocale(DeviceHelper::getCurrentLocale());
}

void HomeController::onClose()
{
    delete m_tabController;
    m_tabController = nullptr;
}
