#pragma once

#include <QWidget>

class PictureView;

// One draft in the drafts grid: a white rounded card showing the draft's picture. Input goes to
// the grid beneath it.
class DraftCard : public QWidget
{
    Q_OBJECT
public:
    DraftCard(qint64 id, const QByteArray &png, QWidget *parent = nullptr);

    qint64 id() const { return m_id; }
    PictureView *picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 m_id;
    PictureView *m_picture;
};
