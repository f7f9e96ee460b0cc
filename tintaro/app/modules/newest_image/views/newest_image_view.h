#pragma once

#include <QWidget>

class Frame;
class PagedPictureGrid;

// The newest pictures as a grid of 4 columns: the "newest" tab of the home screen and the page of its route.
class NewestImageView : public QWidget
{
    Q_OBJECT
public:
    explicit NewestImageView(Frame &frame, QWidget *parent = nullptr);

    PagedPictureGrid *body() const { return m_body; }

private:
    PagedPictureGrid *m_body;
};
