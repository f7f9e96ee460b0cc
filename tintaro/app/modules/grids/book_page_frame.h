#pragma once

#include <QWidget>

class AppBar;

// The frame of a page inside a book: a header with a back button and the route's "book_title"
// centred, over a light grey body.
class BookPageFrame : public QWidget
{
    Q_OBJECT
public:
    explicit BookPageFrame(QWidget *body, QWidget *parent = nullptr);

    AppBar *bar() const { return m_bar; }

private:
    AppBar *m_bar;
};
