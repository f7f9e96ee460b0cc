#pragma once

#include "app/modules/widgets/grid_columns.h"

#include "app/data/models/coloring_model.h"

#include <QWidget>

#include <functional>

class LazyGrid;
class LoadFailedLine;
class PagedListController;
class QStackedLayout;
class ShimmerLoadWidget;
class Spinner;

// The body of a catalogue list: the placeholder grid while the first page loads, the failure line
// with its retry when the first page failed and left the list empty, otherwise a grid of cells
// (picture cells unless another cell is given) with a spinner below it while a further page loads.
// Every change of the scroll position goes to the controller's scroll position
// holder, which asks for further pages. F5 reads the list again from its first page.
class PagedPictureGrid : public QWidget
{
    Q_OBJECT
public:
    using Cell = std::function<QWidget *(const ColoringImage &entry)>;

    PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, QWidget *parent = nullptr);
    PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, Cell cell, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }
    ShimmerLoadWidget *placeholder() const { return m_placeholder; }
    LoadFailedLine *failure() const { return m_failure; }
    Spinner *moreSpinner() const { return m_moreSpinner; }

private:
    void showItems();
    void showState();

    PagedListController &m_controller;
    QStackedLayout *m_stack;
    ShimmerLoadWidget *m_placeholder;
    LoadFailedLine *m_failure;
    LazyGrid *m_grid;
    Spinner *m_moreSpinner;
};
