/*
 * Hands the shell to the navigator and the notice queue on construction, and on each resize
 * stretches its three overlapping layers by hand, since no layout manages them.
 */
#include "framework/app_shell.h"

#include "framework/dialog_layer.h"
#include "framework/loading_overlay.h"
#include "framework/navigator.h"
#include "framework/notice_queue.h"

#include <QPointer>
#include <QStackedWidget>

namespace {
// Turns null by itself once the shell is destroyed, so current() cannot return a dangling pointer.
QPointer<AppShell> s_current;
}

AppShell::AppShell(QWidget *parent)
    : QWidget(parent)
    , m_routeArea(new QStackedWidget(this))
    , m_dialogs(new DialogLayer(this))
    , m_loading(new LoadingOverlay(this))
{
    s_current = this;
    setMinimumSize(320, 480);
    Navigator::instance().attach(this);
    NoticeQueue::instance().setHost(this);
}

AppShell::~AppShell()
{
    Navigator::instance().detach(this);
}

AppShell *AppShell::current()
{
    return s_current;
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_routeArea->setGeometry(rect());
    m_dialogs->setGeometry(rect());
    m_loading->setGeometry(rect());
    NoticeQueue::instance().relayout();
}
