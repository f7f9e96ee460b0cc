#pragma once

#include "framework/core/place_keeping.h"

#include <QWidget>

class Frame;
class BookPageFrame;
class PagedPictureGrid;

// The entries of one book as book cards in 4 columns, page by page; a tap opens the entry's pictures.
class ColoringBookDetailView : public QWidget, public PlaceKeeping
{
    Q_OBJECT
public:
    explicit ColoringBookDetailView(Frame &frame, QWidget *parent = nullptr);

    // How far the entries are scrolled.
    QVariantMap place() const override;

    BookPageFrame *frame() const { return m_frame; }
    PagedPictureGrid *body() const { return m_body; }

private:
    PagedPictureGrid *m_body;
    BookPageFrame *m_frame;
};
