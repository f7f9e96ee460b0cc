#pragma once

#include "app/modules/grids/grid_columns.h"

#include <QAbstractScrollArea>
#include <QList>

#include <functional>

// A vertically scrolling grid of equal cells that builds a cell only when its row comes into view.
// A cell that leaves the view is hidden and kept as a spare, so scrolling back a little finds it as
// it was; beyond spareCells the cells hidden longest are deleted, and built again should their rows
// come back. Scrolling so costs only the rows on screen, and the cells held stay bounded however
// far the list is scrolled. Resized, the grid keeps the row at its top there. An optional footer
// widget sits centred below the last row.
//
// The grid takes the keyboard focus as one stop of the Tab chain. It keeps a current cell: the
// arrows move it by one cell or one row, Page Up and Page Down by a screenful, Home and End to the
// ends, and the grid scrolls to show it (which asks for further pages where the list has them).
// Enter, Return and Space tap the current cell when it is a tap card, and else activate it.
// The current cell wears the focus ring while the grid has the keyboard's focus.
class LazyGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using CellBuilder = std::function<QWidget *(qsizetype index)>;

    // About four screenfuls of the 4-column grids in the default window.
    static constexpr qsizetype defaultSpareCells = 96;

    explicit LazyGrid(CellBuilder builder, QWidget *parent = nullptr);

    // The columns at phone width; a wider grid shows more (see GridColumns), as many as fit
    // whenever its width changes.
    void setColumns(int columns);
    void setColumns(GridColumns::Fewest fewest);
    int columns() const;
    // Grows to count cells, keeping those built.
    void setCount(qsizetype count);
    // Drops every built cell and starts again with count cells.
    void reset(qsizetype count);
    qsizetype count() const { return m_cells.size(); }

    // The cell at index, or null while it is not built.
    QWidget *cell(qsizetype index) const;
    qsizetype builtCount() const;
    // How many built cells out of view are kept; the ones hidden longest go first.
    void setSpareCells(qsizetype count);
    qsizetype spareCells() const { return m_spareLimit; }
    // Where the cell at index lies, in viewport coordinates.
    QRect cellRect(qsizetype index) const;

    // The first cell of the row nearest the top of the view.
    qsizetype firstShownIndex() const;
    // Scrolls the row of the cell at index (clamped to the cells) to the top, as far as the
    // scroll range goes; false when the range stopped it short (the rows below are too few).
    bool scrollToTop(qsizetype index);

    // The cell the keyboard is on; -1 while the grid is empty.
    qsizetype currentIndex() const { return m_current; }
    // Makes the cell at index (clamped to the cells) the current one and scrolls it into view.
    void setCurrentIndex(qsizetype index);

    // Takes footer into the viewport; it is shown below the last row while footerVisible is true.
    void setFooter(QWidget *footer);
    void setFooterVisible(bool visible);

signals:
    // Enter, Return or Space on the current cell, which is not a tap card.
    void activated(qsizetype index);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize cellSize() const;
    int rowCount() const;
    int contentHeight() const;
    void updateScrollRange();
    void placeCells();
    void hideCell(qsizetype index);
    void dropSurplusSpares();
    void scrollToShow(qsizetype index);
    void activateCurrent(QKeyEvent *event);

    CellBuilder m_builder;
    QList<QWidget *> m_cells;
    QWidget *m_footer = nullptr;
    bool m_footerVisible = false;
    GridColumns::Fewest m_fewestColumns = GridColumns::fixed(4);
    // The index range of the cells on screen, last exclusive.
    qsizetype m_shownFirst = 0;
    qsizetype m_shownLast = 0;
    // The indices of the built cells out of view, hidden longest first.
    QList<qsizetype> m_spares;
    qsizetype m_spareLimit = defaultSpareCells;
    qsizetype m_current = -1;
    // The cell to keep in the top row when the grid is resized: the first of the row nearest
    // the top after the user's scrolling, or the cell scrolled to by scrollToTop.
    qsizetype m_anchor = 0;
    bool m_keepAnchor = false;
};
