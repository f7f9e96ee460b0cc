/*
 * Turns the controller's observed state into one of four stacked pages and a footer under the
 * grid. New items resize the grid, choose the page and queue a fill, while scroll offsets go the
 * other way, from the scroll bar to the controller. The fill asks for a page while the grid cannot
 * scroll or a remembered place is out of reach, and the items that arrive queue the next fill. The
 * controller and the picture loader are held by reference and must outlive the widget.
 */
#include "app/modules/grids/paged_picture_grid.h"

#include "app/common/controllers/paged_list_controller.h"
#include "app/modules/grids/hint_line.h"
#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/load_failed_line.h"
#include "app/modules/grids/shimmer_load_widget.h"
#include "app/modules/widgets/filled_button.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"
#include "framework/widgets/spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>

PagedPictureGrid::PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, NetworkImageLoader &pictures, QWidget *parent)
    : PagedPictureGrid(controller, std::move(columns), [&pictures](const ColoringImage &entry) { return new ImageItemWidget(pictures, entry); }, parent)
{
}

// m_emptyHint must stay declared before m_hint: HintLine asks for its text while it is
// constructed, and the function given to it reads m_emptyHint.
PagedPictureGrid::PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, Cell cell, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_stack(new QStackedLayout(this))
    , m_placeholder(new ShimmerLoadWidget)
    , m_failure(new LoadFailedLine([this] { m_controller.retry(); }))
    , m_grid(new LazyGrid([this, cell = std::move(cell)](qsizetype index) { return cell(m_controller.items().at(index)); }))
    , m_moreSpinner(new Spinner(24))
    , m_moreFailed(new QLabel)
    , m_moreRetry(new FilledButton(QColor::fromRgba(0xFF0284C7)))
    , m_hint(new HintLine([this] { return m_emptyHint ? m_emptyHint() : QString(); }))
{
    m_grid->setColumns(columns);
    m_placeholder->setColumns(columns);
    auto *footer = new QWidget;
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setSpacing(16);
    footerLayout->addStretch(1);
    footerLayout->addWidget(m_moreSpinner, 0, Qt::AlignCenter);
    footerLayout->addWidget(m_moreFailed, 0, Qt::AlignVCenter);
    footerLayout->addWidget(m_moreRetry, 0, Qt::AlignVCenter);
    footerLayout->addStretch(1);
    m_moreFailed->setWordWrap(true);
    m_grid->setFooter(footer);
    connect(m_moreRetry, &QPushButton::clicked, this, [this] { m_controller.loadMoreAgain(); });
    const auto retranslate = [this] {
        m_moreFailed->setText(translate(QStringLiteral("morePagesFailed")));
        m_moreRetry->setText(translate(QStringLiteral("retry")));
    };
    whenLanguageChanges(this, retranslate);
    retranslate();
    // The pages were made without a parent; adding them to the stack hands them to this widget.
    // The first one added is current until showState picks another.
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_failure);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_hint);

    // F5 reads the list again while it is on screen; the failure line has its own.
    auto *refresh = new QShortcut(QKeySequence::Refresh, m_grid);
    connect(refresh, &QShortcut::activated, this, [this] { m_controller.retry(); });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int offset) { m_controller.scrollController().setOffset(offset); });
    observe(controller.isLoading(), this, [this] { showState(); });
    observe(controller.firstPageFailed(), this, [this] { showState(); });
    observe(controller.isLoadingMore(), this, [this] { showFooter(); });
    observe(controller.laterPageFailed(), this, [this] { showFooter(); });
    observe(controller.items(), this, [this] {
        showItems();
        showState();
        askToFill();
    });
    m_grid->viewport()->installEventFilter(this);
}

bool PagedPictureGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A taller view can leave the rows too short to scroll without any change to the items. The
    // filter sees the resize before the grid does, so the fill has to be queued, not run here.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        askToFill();
    return QWidget::eventFilter(watched, event);
}

namespace {
const QString firstShownKey = QStringLiteral("first_shown");
} // namespace

QVariantMap PagedPictureGrid::place() const
{
    // A return still under way reports its target, so leaving early does not lose the place:
    // waiting for 120 with 40 entries loaded gives 120, not the row now on top.
    return {{firstShownKey, m_returnTo >= 0 ? m_returnTo : m_grid->firstShownIndex()}};
}

void PagedPictureGrid::returnTo(const QVariantMap &arguments)
{
    bool valid = false;
    const qsizetype index = arguments.value(firstShownKey).toLongLong(&valid);
    if (!valid || index <= 0)
        return;
    m_returnTo = index;
    askToFill();
}

void PagedPictureGrid::askToFill()
{
    // Once the grid has laid its rows out; once for all the entries a page appends.
    if (m_fillAsked)
        return;
    m_fillAsked = true;
    QMetaObject::invokeMethod(this, &PagedPictureGrid::fillGrid, Qt::QueuedConnection);
}

void PagedPictureGrid::fillGrid()
{
    // Cleared first, so that changes caused by the requests below can queue another fill.
    m_fillAsked = false;
    if (!m_grid->isVisible() || m_grid->count() == 0)
        return;
    // For place 120 with 40 entries loaded, scrollToTop goes as far as it can and returns false,
    // so a page is asked for and its items bring the fill back here. Once canLoadMoreToFill says
    // no, the place is given up and the list stays where it got to.
    if (m_returnTo >= 0) {
        // Scrolled as far as the rows loaded go until the picture's row can reach the top.
        if (!m_grid->scrollToTop(m_returnTo) && m_controller.canLoadMoreToFill()) {
            m_controller.loadMoreToFill();
            return;
        }
        m_returnTo = -1;
    }
    // A page that was skipped or failed leaves the items as they were, so this asks once per page.
    if (m_grid->verticalScrollBar()->maximum() == 0)
        m_controller.loadMoreToFill();
}

void PagedPictureGrid::setEmptyHint(std::function<QString()> hint)
{
    m_emptyHint = std::move(hint);
    showState();
}

// The grid builds a cell by looking up the item at its index, so its count must not exceed the
// controller's.
void PagedPictureGrid::showItems()
{
    // Lists only grow, except when a new search empties them.
    const qsizetype count = m_controller.items().size();
    if (count < m_grid->count() || count == 0)
        m_grid->reset(count);
    else
        m_grid->setCount(count);
}

void PagedPictureGrid::showState()
{
    // Refreshed first, because whether the hint's text is empty decides below between the hint and
    // the grid.
    m_hint->refresh();
    // The order matters: a failed first page also leaves the list empty, and would show the hint
    // if that were tested earlier.
    if (m_controller.isLoading().value())
        m_stack->setCurrentWidget(m_placeholder);
    else if (m_controller.firstPageFailed().value())
        m_stack->setCurrentWidget(m_failure);
    else if (m_controller.items().isEmpty() && !m_hint->text().isEmpty())
        m_stack->setCurrentWidget(m_hint);
    else
        m_stack->setCurrentWidget(m_grid);
}

void PagedPictureGrid::showFooter()
{
    const bool loading = m_controller.isLoadingMore().value();
    const bool failed = m_controller.laterPageFailed().value();
    m_moreSpinner->setVisible(loading);
    // Loading takes precedence when both flags are set, so the spinner and the failure line never
    // show together.
    m_moreFailed->setVisible(failed && !loading);
    m_moreRetry->setVisible(failed && !loading);
    m_grid->setFooterVisible(loading || failed);
}
