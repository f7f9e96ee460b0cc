#pragma once

#include <QWidget>

class ColoringBookController;
class LazyGrid;
class QStackedLayout;
class ShimmerLoadWidget;

// The coloring books as book cards in 4 columns: the "book" tab of the home screen and the page of
// its route. The placeholder grid shows while the books load; a tap opens the book's entries.
class ColoringBookView : public QWidget
{
    Q_OBJECT
public:
    explicit ColoringBookView(QWidget *parent = nullptr);

    ShimmerLoadWidget *placeholder() const { return m_placeholder; }
    LazyGrid *grid() const { return m_grid; }

private:
    ColoringBookController &m_controller;
    QStackedLayout *m_stack;
    ShimmerLoadWidget *m_placeholder;
    LazyGrid *m_grid;
};
