/*
 * Shows one of three stacked pages, placeholder, failure line or book grid, according to the
 * controller's two flags. The grid's count follows the controller's list, and its cards are made
 * from the entry at their index. Both F5 and the failure line call the controller's retry.
 */
#include "app/modules/coloring_book/views/coloring_book_view.h"

#include "app/modules/coloring_book/controllers/coloring_book_controller.h"
#include "app/modules/grids/book_card.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/load_failed_line.h"
#include "app/modules/grids/shimmer_load_widget.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/frame.h"

#include <QShortcut>
#include <QStackedLayout>

ColoringBookView::ColoringBookView(Frame &frame, QWidget *parent)
    : QWidget(parent)
    , m_controller(frame.controllers().find<ColoringBookController>())
    , m_stack(new QStackedLayout(this))
    , m_placeholder(new ShimmerLoadWidget)
    , m_failure(new LoadFailedLine([this] { m_controller.retry(); }))
    , m_grid(new LazyGrid([this, &frame](qsizetype index) { return new BookCard(frame.pictures(), m_controller.items().at(index), QStringLiteral("/coloring-book-detail")); }))
{
    m_grid->setColumns(4);
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_failure);
    m_stack->addWidget(m_grid);

    // F5 reads the books again while they are on screen; the failure line has its own.
    auto *refresh = new QShortcut(QKeySequence::Refresh, m_grid);
    // Pressed during a load this does nothing, as retry returns early.
    connect(refresh, &QShortcut::activated, this, [this] { m_controller.retry(); });
    observe(m_controller.isLoading(), this, [this] { showState(); });
    observe(m_controller.loadFailed(), this, [this] { showState(); });
    // The books arrive one by one and are dropped only by a retry.
    observe(m_controller.items(), this, [this] { m_grid->setCount(m_controller.items().size()); });
}

void ColoringBookView::showState()
{
    // Loading is asked first: the controller raises it before clearing an old failure, and sets a
    // new failure before lowering it. So neither change lets the empty grid flash up in between.
    if (m_controller.isLoading().value())
        m_stack->setCurrentWidget(m_placeholder);
    else if (m_controller.loadFailed().value())
        m_stack->setCurrentWidget(m_failure);
    else
        m_stack->setCurrentWidget(m_grid);
}
