/*
 * Stacks a header with a back button over a stretch that keeps it at the top of the page.
 */
#include "app/modules/widgets/empty_view.h"

#include "app/modules/widgets/app_bar.h"

#include <QVBoxLayout>

EmptyView::EmptyView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addStretch(1);
}
