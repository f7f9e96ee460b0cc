#pragma once

#include <QAbstractScrollArea>
#include <QList>

#include <functional>

// A vertically scrolling grid of equal cells that builds a cell only when its row first comes
// into view. Built cells are kept (hidden while out of view) until the grid is reset, so scrolling
// costs only the rows on screen, whatever the number of entries. An optional footer widget sits
// centred below the last row.
class LazyGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using CellBuilder = std::function<QWidget *(qsizetype index)>;

    explicit LazyGrid(CellBuilder builder, QWidget *parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    // Grows to count cells, keeping those built.
    void setCount(qsizetype count);
    // Drops every built cell and starts again with count cells.
    void reset(qsizetype count);
    qsizetype count() const { return m_cells.size(); }

    // The cell at index, or null while it has not been built.
    QWidget *cell(qsizetype index) const;
    qsizetype builtCount() const;
    // Where the cell at index lies, in viewport coordinates.
    QRect cellRect(qsizetype index) const;

    // Takes footer into the viewport; it is shown below the last row while footerVisible is true.
    void setFooter(QWidget *footer);
    void setFooterVisible(bool visible);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize cellSize() const;
    int rowCount() const;
    int contentHeight() const;
    void updateScrollRange();
    void placeCells();

    CellBuilder m_builder;
    QList<QWidget *> m_cells;
    QWidget *m_footer = nullptr;
    bool m_footerVisible = false;
    int m_columns = 4;
    // The index range of the cells on screen, last exclusive.
    qsizetype m_shownFirst = 0;
    qsizetype m_shownLast = 0;
};
