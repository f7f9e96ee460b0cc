#include "app/modules/coloring_book_detail/views/coloring_book_detail_view.h"

#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"
#include "app/modules/grids/book_card.h"
#include "app/modules/grids/book_page_frame.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "framework/controller_registry.h"
#include "framework/navigator.h"

#include <QVBoxLayout>

ColoringBookDetailView::ColoringBookDetailView(QWidget *parent)
    : QWidget(parent)
    , m_body(new PagedPictureGrid(findController<ColoringBookDetailController>(), GridColumns::fixed(4),
                                  [](const ColoringImage &entry) { return new BookCard(entry, QStringLiteral("/book-detail")); }))
    , m_frame(new BookPageFrame(m_body, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_body->returnTo(Navigator::instance().arguments());
}

QVariantMap ColoringBookDetailView::place() const
{
    return m_body->place();
}
