/*
 * Shows one of three stacked pages for a paged list and feeds the list's entries to a lazily built
 * grid. The controller holds the state: its observed flags choose the page and toggle the footer,
 * its items set the grid's cell count. In the other direction, scroll offsets and retries go back
 * to the controller, which is held by reference and must outlive this widget.
 */
#include "app/modules/widgets/paged_picture_grid.h"

#include "app/common/controllers/paged_list_controller.h"
#include "app/modules/widgets/image_item_widget.h"
#include "app/modules/widgets/lazy_grid.h"
#include "app/modules/widgets/load_failed_line.h"
#include "app/modules/widgets/shimmer_load_widget.h"
#include "framework/spinner.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>

PagedPictureGrid::PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, QWidget *parent)
    : PagedPictureGrid(controller, std::move(columns), [](const ColoringImage &entry) { return new ImageItemWidget(entry); }, parent)
{
}

// The grid's builder looks the entry up by index when a cell is first needed, not when the count
// is set. The grid's count must therefore not exceed the controller's list.
PagedPictureGrid::PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, Cell cell, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_stack(new QStackedLayout(this))
    , m_placeholder(new ShimmerLoadWidget)
    , m_failure(new LoadFailedLine([this] { m_controller.retry(); }))
    , m_grid(new LazyGrid([this, cell = std::move(cell)](qsizetype index) { return cell(m_controller.items().at(index)); }))
    , m_moreSpinner(new Spinner(24))
{
    m_grid->setColumns(columns);
    m_placeholder->setColumns(columns);
    auto *footer = new QWidget;
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->addWidget(m_moreSpinner, 0, Qt::AlignCenter);
    m_grid->setFooter(footer);
    // The pages are created without a parent; adding them to the stack makes them children of this
    // widget.
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_failure);
    m_stack->addWidget(m_grid);

    // F5 reads the list again while it is on screen; the failure line has its own.
    auto *refresh = new QShortcut(QKeySequence::Refresh, m_grid);
    connect(refresh, &QShortcut::activated, this, [this] { m_controller.retry(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int offset) { m_controller.scrollController().setOffset(offset); });
    observe(controller.isLoading(), this, [this] { showState(); });
    observe(controller.firstPageFailed(), this, [this] { showState(); });
    observe(controller.isLoadingMore(), this, [this] { m_grid->setFooterVisible(m_controller.isLoadingMore().value()); });
    observe(controller.items(), this, [this] { showItems(); });
}

void PagedPictureGrid::showItems()
{
    // Lists only grow, except when a new search empties them.
    const qsizetype count = m_controller.items().size();
    // A drop from 40 entries to 20 rebuilds the grid, as the built cells belong to other entries.
    // A rise from 20 to 40 keeps the first 20.
    if (count < m_grid->count() || count == 0)
        m_grid->reset(count);
    else
        m_grid->setCount(count);
}

void PagedPictureGrid::showState()
{
    // Loading is tested before failure, so the placeholder wins when both flags are set.
    if (m_controller.isLoading().value())
        m_stack->setCurrentWidget(m_placeholder);
    else if (m_controller.firstPageFailed().value())
        m_stack->setCurrentWidget(m_failure);
    else
        m_stack->setCurrentWidget(m_grid);
}
