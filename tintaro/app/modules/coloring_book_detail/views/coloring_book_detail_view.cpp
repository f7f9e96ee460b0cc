/*
 * Puts a paged grid of book cards inside a page frame and fills the widget with it. The route's
 * arguments supply the title and are also handed to the grid through returnTo(), while place()
 * reports the grid's position.
 */
#include "app/modules/coloring_book_detail/views/coloring_book_detail_view.h"

#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"
#include "app/modules/grids/book_card.h"
#include "app/modules/grids/book_page_frame.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QVBoxLayout>

// The body is built first because the page frame takes it, so m_body must stay declared before
// m_frame. The card builder keeps a reference to frame, which therefore has to outlive the grid.
ColoringBookDetailView::ColoringBookDetailView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_body(new PagedPictureGrid(frame.controllers().find<ColoringBookDetailController>(), GridColumns::fixed(4),
                                  [&frame](const ColoringImage &entry) { return new BookCard(frame.pictures(), entry, QStringLiteral("/book-detail")); }))
    , m_frame(new BookPageFrame(m_body, frame.navigator().arguments().value(QStringLiteral("book_title")).toString(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_body->returnTo(frame.navigator().arguments());
}

QVariantMap ColoringBookDetailView::place() const
{
    return m_body->place();
}
