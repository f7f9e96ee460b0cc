#pragma once

#include "app/common/mixin/error_handling_mixin.h"
#include "framework/core/controller.h"

#include <QStringList>

class TabController;

// Owns the home screen's tab selection and applies the stored language once the screen is ready.
class HomeController : public Controller, public ErrorHandlingMixin
{
    Q_OBJECT
public:
    HomeController();

    // The route argument that opens the screen on a tab other than the first.
    static inline const QString tabArgument = QStringLiteral("tab");

    // Null before onInit and after onClose.
    TabController *tabController() const { return m_tabController; }
    const QStringList &tabs() const { return m_tabs; }

    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    QStringList m_tabs;
    TabController *m_tabController = nullptr;
};
