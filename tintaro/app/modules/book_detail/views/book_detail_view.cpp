/*
 * Builds a book's page from the route's arguments: a picture grid fed by the registered
 * controller, set inside a titled frame. The grid both restores the scroll place from those
 * arguments and reports it through place().
 */
#include "app/modules/book_detail/views/book_detail_view.h"

#include "app/modules/book_detail/controllers/book_detail_controller.h"
#include "app/modules/grids/book_page_frame.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QVBoxLayout>

// m_body must stay declared before m_frame, because members are initialised in declaration order
// and the frame receives the grid.
BookDetailView::BookDetailView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_body(new PagedPictureGrid(frame.controllers().find<BookDetailController>(), GridColumns::fixed(4), frame.pictures()))
    , m_frame(new BookPageFrame(m_body, frame.navigator().arguments().value(QStringLiteral("book_title")).toString(), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_body->returnTo(frame.navigator().arguments());
}

QVariantMap BookDetailView::place() const
{
    return m_body->place();
}
