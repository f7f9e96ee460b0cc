#pragma once

#include <QWidget>

class AppBar;

// The frame of a page inside a book: a header with a back button and the route's "book_title"
// centred, over a light grey body.
class BookPageFrame : public QWidget
{
    Q_OBJECT
public:
    BookPageFrame(QWidget *body, const QString &title, QWidget *parent = nullptr);

    AppBar *bar() const { return m_bar; }

private:
    AppBar *m_bar;
};
