#pragma once

#include <QWidget>

class Frame;
class PagedPictureGrid;

// The popular pictures as a grid of 4 columns: the "popular" tab of the home screen and the page of its route.
class PopularImageView : public QWidget
{
    Q_OBJECT
public:
    explicit PopularImageView(Frame &frame, QWidget *parent = nullptr);

    PagedPictureGrid *body() const { return m_body; }

private:
    PagedPictureGrid *m_body;
};
