#pragma once

#include "app/modules/grids/grid_columns.h"

#include "app/data/models/coloring_model.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class HintLine;
class LazyGrid;
class LoadFailedLine;
class NetworkImageLoader;
class PagedListController;
class QStackedLayout;
class ShimmerLoadWidget;
class QLabel;
class QPushButton;
class Spinner;

// The body of a catalogue list: the placeholder grid while the first page loads, the failure line
// with its retry when the first page failed and left the list empty, otherwise a grid of cells
// (picture cells unless another cell is given) with a spinner below it while a further page loads,
// or a line with "Try again" when one failed. Every change of the scroll position goes to the controller's scroll position
// holder, which asks for further pages. F5 reads the list again from its first page.
class PagedPictureGrid : public QWidget
{
    Q_OBJECT
public:
    using Cell = std::function<QWidget *(const ColoringImage &entry)>;

    // Picture cells, their previews fetched through pictures.
    PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, NetworkImageLoader &pictures, QWidget *parent = nullptr);
    PagedPictureGrid(PagedListController &controller, GridColumns::Fewest columns, Cell cell, QWidget *parent = nullptr);

    LazyGrid *grid() const { return m_grid; }
    ShimmerLoadWidget *placeholder() const { return m_placeholder; }
    LoadFailedLine *failure() const { return m_failure; }
    Spinner *moreSpinner() const { return m_moreSpinner; }
    QLabel *moreFailedLine() const { return m_moreFailed; }
    QPushButton *moreRetryButton() const { return m_moreRetry; }
    HintLine *hint() const { return m_hint; }

    // What an empty list that has loaded says instead of an empty grid; an empty text keeps the
    // empty grid. Asked again whenever the list or the language changes.
    void setEmptyHint(std::function<QString()> hint);

    // How far the list is scrolled, as route arguments (see PlaceKeeping).
    QVariantMap place() const;
    // Scrolls back to the place in arguments, if they hold one, once the list has loaded that
    // far: further pages are asked for until then.
    void returnTo(const QVariantMap &arguments);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showItems();
    void showState();
    void showFooter();
    void askToFill();
    // Asks for the next page while the rows do not fill the grid, which then has nothing to scroll,
    // or while the place to return to is not loaded yet.
    void fillGrid();

    PagedListController &m_controller;
    QStackedLayout *m_stack;
    ShimmerLoadWidget *m_placeholder;
    LoadFailedLine *m_failure;
    LazyGrid *m_grid;
    Spinner *m_moreSpinner;
    QLabel *m_moreFailed;
    QPushButton *m_moreRetry;
    std::function<QString()> m_emptyHint;
    HintLine *m_hint;
    // The picture to show in the top row once the list has it; -1 when there is none.
    qsizetype m_returnTo = -1;
    bool m_fillAsked = false;
};
