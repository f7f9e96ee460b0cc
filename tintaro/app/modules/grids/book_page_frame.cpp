/*
 * Stacks a header bar over a body that fills the rest of the page, and adopts the body through its
 * layouts.
 */
#include "app/modules/grids/book_page_frame.h"

#include "app/modules/widgets/app_bar.h"

#include <QVBoxLayout>

BookPageFrame::BookPageFrame(QWidget *body, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_bar(new AppBar(this))
{
    setBackgroundRole(QPalette::Mid);
    // Without this the background role above would not be painted.
    setAutoFillBackground(true);

    m_bar->addBackButton();
    m_bar->setCenteredTitle(true);
    m_bar->setTitle(title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    auto *margins = new QVBoxLayout;
    // No bottom margin, so the body reaches the page's lower edge.
    margins->setContentsMargins(8, 8, 8, 0);
    margins->addWidget(body);
    layout->addLayout(margins, 1);
}
