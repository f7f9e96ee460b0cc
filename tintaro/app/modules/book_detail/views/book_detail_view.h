#pragma once

#include "framework/core/place_keeping.h"

#include <QWidget>

class Frame;
class BookPageFrame;
class PagedPictureGrid;

// The pictures of one book as picture cells in 4 columns, page by page.
class BookDetailView : public QWidget, public PlaceKeeping
{
    Q_OBJECT
public:
    explicit BookDetailView(Frame &frame, QWidget *parent = nullptr);

    // How far the entries are scrolled.
    QVariantMap place() const override;

    BookPageFrame *frame() const { return m_frame; }
    PagedPictureGrid *body() const { return m_body; }

private:
    PagedPictureGrid *m_body;
    BookPageFrame *m_frame;
};
