#pragma once

#include <QWidget>

class Frame;
class ColoringBookController;
class LazyGrid;
class LoadFailedLine;
class QStackedLayout;
class ShimmerLoadWidget;

// The coloring books as book cards in 4 columns: the "book" tab of the home screen and the page of
// its route. The placeholder grid shows while the books load, the failure line with its retry when
// the load failed and left no book; a tap opens the book's entries.
class ColoringBookView : public QWidget
{
    Q_OBJECT
public:
    explicit ColoringBookView(Frame &frame, QWidget *parent = nullptr);

    ShimmerLoadWidget *placeholder() const { return m_placeholder; }
    LoadFailedLine *failure() const { return m_failure; }
    LazyGrid *grid() const { return m_grid; }

private:
    void showState();

    ColoringBookController &m_controller;
    QStackedLayout *m_stack;
    ShimmerLoadWidget *m_placeholder;
    LoadFailedLine *m_failure;
    LazyGrid *m_grid;
};
