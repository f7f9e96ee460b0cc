#pragma once

#include "app/data/models/draft_image.h"

#include <QSize>
#include <QWidget>

class PictureView;

// One draft in the drafts grid: a white rounded card showing a thumbnail of the draft's picture,
// made for the card's size once it is laid out. Input goes to the grid beneath it.
class DraftCard : public QWidget
{
    Q_OBJECT
public:
    explicit DraftCard(const DraftImage &draft, QWidget *parent = nullptr);

    qint64 id() const { return m_draft.id; }
    PictureView *picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestThumbnail();

    const DraftImage m_draft;
    PictureView *m_picture;
    QSize m_requested;
};
