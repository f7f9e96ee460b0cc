#pragma once

#include "app/data/models/coloring_model.h"
#include "app/modules/grids/tap_card.h"

#include <QString>

class NetworkImageLoader;
class PictureView;

// The card of one book: a white rounded card with the cover above a thin divider and the name on
// one line below it. A tap pushes nextRoute with the book's id and name as "book_id" and
// "book_title".
class BookCard : public TapCard
{
    Q_OBJECT
public:
    // The cover comes through pictures.
    BookCard(NetworkImageLoader &pictures, const ColoringImage &book, const QString &nextRoute, QWidget *parent = nullptr);

    const ColoringImage &book() const { return m_book; }
    PictureView *cover() const { return m_cover; }
    // The name as drawn: cut with an ellipsis when it does not fit the card's width.
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tapped() override;

private:
    QRect nameRect() const;
    QFont nameFont() const;

    ColoringImage m_book;
    QString m_nextRoute;
    PictureView *m_cover;
};
