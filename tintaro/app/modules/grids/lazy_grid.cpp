#include "app/modules/grids/lazy_grid.h"

#include "app/modules/grids/tap_card.h"
#include "framework/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {
constexpr int spacing = 8;
// Cells are 0.8 times as wide as they are tall.
constexpr double widthToHeight = 0.8;
constexpr int footerHeight = 48;
} // namespace

LazyGrid::LazyGrid(CellBuilder builder, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_builder(std::move(builder))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void LazyGrid::setColumns(int columns)
{
    setColumns(GridColumns::fixed(columns));
}

void LazyGrid::setColumns(GridColumns::Fewest fewest)
{
    m_fewestColumns = std::move(fewest);
    updateScrollRange();
    placeCells();
}

void LazyGrid::setCount(qsizetype count)
{
    if (count < m_cells.size())
        return reset(count);
    m_cells.resize(count, nullptr);
    if (m_current < 0 && count > 0 && hasFocus())
        m_current = m_shownFirst;
    updateScrollRange();
    placeCells();
}

void LazyGrid::reset(qsizetype count)
{
    qDeleteAll(m_cells);
    m_cells = QList<QWidget *>(count, nullptr);
    m_spares.clear();
    m_shownFirst = m_shownLast = 0;
    m_current = count > 0 && hasFocus() ? 0 : -1;
    verticalScrollBar()->setValue(0);
    m_anchor = 0;
    updateScrollRange();
    placeCells();
}

QWidget *LazyGrid::cell(qsizetype index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

qsizetype LazyGrid::builtCount() const
{
    return std::count_if(m_cells.cbegin(), m_cells.cend(), [](const QWidget *cell) { return cell != nullptr; });
}

void LazyGrid::setSpareCells(qsizetype count)
{
    m_spareLimit = std::max<qsizetype>(0, count);
    dropSurplusSpares();
}

QRect LazyGrid::cellRect(qsizetype index) const
{
    const QSize size = cellSize();
    const int row = int(index / columns());
    const int column = int(index % columns());
    return {spacing + column * (size.width() + spacing), spacing + row * (size.height() + spacing) - verticalScrollBar()->value(),
            size.width(), size.height()};
}

qsizetype LazyGrid::firstShownIndex() const
{
    if (m_cells.isEmpty())
        return 0;
    const int rowHeight = cellSize().height() + spacing;
    const int row = (verticalScrollBar()->value() + rowHeight / 2) / rowHeight;
    return std::min<qsizetype>(qsizetype(row) * columns(), m_cells.size() - 1);
}

bool LazyGrid::scrollToTop(qsizetype index)
{
    if (m_cells.isEmpty())
        return index <= 0;
    const QScopedValueRollback keep(m_keepAnchor, true);
    m_anchor = std::clamp<qsizetype>(index, 0, m_cells.size() - 1);
    const int offset = int(m_anchor / columns()) * (cellSize().height() + spacing);
    verticalScrollBar()->setValue(offset);
    return index < m_cells.size() && verticalScrollBar()->value() == offset;
}

void LazyGrid::setFooter(QWidget *footer)
{
    m_footer = footer;
    m_footer->setParent(viewport());
    m_footer->setVisible(m_footerVisible);
    placeCells();
}

void LazyGrid::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    updateScrollRange();
    placeCells();
}

void LazyGrid::resizeEvent(QResizeEvent *event)
{
    // The cell at the top stays in the top row when the cells change size or the columns change
    // with the width: the anchor is kept across resizes, so they do not make it drift.
    const QScopedValueRollback keep(m_keepAnchor, true);
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    if (m_anchor > 0)
        scrollToTop(m_anchor);
    placeCells();
}

void LazyGrid::setCurrentIndex(qsizetype index)
{
    if (m_cells.isEmpty())
        return;
    m_current = std::clamp<qsizetype>(index, 0, m_cells.size() - 1);
    scrollToShow(m_current);
    viewport()->update();
}

void LazyGrid::scrollToShow(qsizetype index)
{
    // The cell with the spacing around it, so its focus ring shows whole.
    const QRect area = cellRect(index).adjusted(0, -spacing, 0, spacing);
    QScrollBar *bar = verticalScrollBar();
    if (area.top() < 0)
        bar->setValue(bar->value() + area.top());
    else if (area.bottom() >= viewport()->height())
        bar->setValue(bar->value() + area.bottom() - viewport()->height() + 1);
}

void LazyGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_cells.isEmpty())
        return;
    // Coming back, the keyboard finds the cell it left, or else the first one wholly in view, so
    // that taking the focus (a click does) does not scroll.
    const bool inView = m_current >= m_shownFirst && m_current < m_shownLast;
    qsizetype firstWhole = m_shownFirst;
    while (firstWhole + columns() < m_shownLast && cellRect(firstWhole).top() < 0)
        firstWhole += columns();
    setCurrentIndex(m_current >= 0 && m_current < m_cells.size() && inView ? m_current : firstWhole);
}

void LazyGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LazyGrid::paintEvent(QPaintEvent *)
{
    if (m_current < 0 || m_current >= m_cells.size() || !FocusRing::shownOn(this))
        return;
    QPainter painter(viewport());
    const double around = spacing / 2.0;
    FocusRing::paint(painter, this, QRectF(cellRect(m_current)).adjusted(-around, -around, around, around), 12 + around);
}

void LazyGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_cells.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QAbstractScrollArea::keyPressEvent(event);
    const qsizetype last = m_cells.size() - 1;
    const qsizetype current = std::clamp<qsizetype>(m_current, 0, last);
    const qsizetype pageCells = qsizetype(std::max(1, viewport()->height() / (cellSize().height() + spacing))) * columns();
    qsizetype to;
    switch (event->key()) {
    case Qt::Key_Left:
        to = current - 1;
        break;
    case Qt::Key_Right:
        to = current + 1;
        break;
    case Qt::Key_Up:
        to = current - columns();
        break;
    case Qt::Key_Down:
        // From the row above the last, down lands on the last cell even when its column is empty.
        to = current / columns() == last / columns() ? current : std::min(current + columns(), last);
        break;
    case Qt::Key_PageUp:
        to = current - pageCells;
        break;
    case Qt::Key_PageDown:
        to = std::min(current + pageCells, last);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return activateCurrent(event);
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // Up from the first row keeps the cell; the others stop at the ends.
    if (to < 0)
        to = event->key() == Qt::Key_Up ? current : 0;
    setCurrentIndex(to);
    // On the last row the grid shows its footer too, where the next page's spinner turns.
    if (m_current / columns() == last / columns())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    FocusRing::keyboardMoved(this);
}

void LazyGrid::activateCurrent(QKeyEvent *event)
{
    if (m_current < 0 || m_current >= m_cells.size())
        return;
    event->accept();
    scrollToShow(m_current);
    // Built, since it is in view now.
    if (auto *card = qobject_cast<TapCard *>(m_cells.at(m_current)))
        card->activate();
    else
        emit activated(m_current);
}

void LazyGrid::scrollContentsBy(int, int)
{
    if (!m_keepAnchor)
        m_anchor = firstShownIndex();
    placeCells();
}

QSize LazyGrid::cellSize() const
{
    const int width = std::max(1, (viewport()->width() - (columns() + 1) * spacing) / columns());
    return {width, int(width / widthToHeight)};
}

int LazyGrid::columns() const
{
    return GridColumns::forWidth(viewport()->width(), m_fewestColumns(*this));
}

int LazyGrid::rowCount() const
{
    return int((m_cells.size() + columns() - 1) / columns());
}

int LazyGrid::contentHeight() const
{
    const int rows = rowCount();
    const int grid = rows == 0 ? 0 : spacing + rows * (cellSize().height() + spacing);
    return grid + (m_footerVisible && m_footer ? footerHeight : 0);
}

void LazyGrid::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void LazyGrid::placeCells()
{
    const int top = verticalScrollBar()->value();
    // Row r covers [spacing + r * rowHeight, spacing + r * rowHeight + cellHeight) of the content.
    const int cellHeight = cellSize().height();
    const int rowHeight = cellHeight + spacing;
    const int hiddenAbove = top - spacing - cellHeight;
    const int firstRow = hiddenAbove < 0 ? 0 : hiddenAbove / rowHeight + 1;
    const int lastRow = std::min(rowCount() - 1, (top + viewport()->height() - 1 - spacing) / rowHeight);
    const qsizetype first = qsizetype(firstRow) * columns();
    const qsizetype last = std::min(m_cells.size(), qsizetype(lastRow + 1) * columns());

    // Only the cells shown last time can need hiding. Those farthest from the new view become
    // spares first, so they are the first to go.
    const qsizetype shownLast = std::min(m_shownLast, m_cells.size());
    for (qsizetype index = m_shownFirst; index < std::min(first, shownLast); ++index)
        hideCell(index);
    for (qsizetype index = shownLast - 1; index >= std::max(last, m_shownFirst); --index)
        hideCell(index);
    for (qsizetype index = first; index < last; ++index) {
        QWidget *&cell = m_cells[index];
        if (!cell) {
            cell = m_builder(index);
            cell->setParent(viewport());
        } else if (index < m_shownFirst || index >= m_shownLast) {
            m_spares.removeOne(index);
        }
        cell->setGeometry(cellRect(index));
        cell->show();
    }
    m_shownFirst = first;
    m_shownLast = last;
    dropSurplusSpares();

    if (m_footer) {
        const int gridBottom = contentHeight() - (m_footerVisible ? footerHeight : 0) - top;
        m_footer->setGeometry(0, gridBottom, viewport()->width(), footerHeight);
        m_footer->setVisible(m_footerVisible);
    }
}

void LazyGrid::hideCell(qsizetype index)
{
    if (QWidget *cell = m_cells.at(index)) {
        cell->hide();
        m_spares.append(index);
    }
}

void LazyGrid::dropSurplusSpares()
{
    // Deleted later: the event being handled may be on its way through the cell.
    while (m_spares.size() > m_spareLimit)
        std::exchange(m_cells[m_spares.takeFirst()], nullptr)->deleteLater();
}
