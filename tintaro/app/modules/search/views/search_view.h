#pragma once

#include "framework/core/place_keeping.h"

#include <QWidget>

class Frame;
class AppBar;
class PagedPictureGrid;
class QLabel;
class QLineEdit;

// The search page: a search field as the title of its bar, and the pictures found for its text in
// 2 columns on phone-sized screens and 3 otherwise. Every change of the text searches; the text
// holds at most what the catalogue searches for, and a line says so once it is full.
class SearchView : public QWidget, public PlaceKeeping
{
    Q_OBJECT
public:
    explicit SearchView(Frame &frame, QWidget *parent = nullptr);

    // The search text and how far its pictures are scrolled.
    QVariantMap place() const override;

    QLineEdit *field() const { return m_field; }
    PagedPictureGrid *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppBar *m_bar;
    QLineEdit *m_field;
    // Says that the field holds no more, once it is full.
    QLabel *m_limitNote;
    PagedPictureGrid *m_body;
};
