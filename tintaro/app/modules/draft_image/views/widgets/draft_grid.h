#pragma once

#include "app/data/models/draft_image.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <optional>

class DraftCard;
class QTimer;

// The drafts in rows of four cells, each a card four parts wide and five high. A click on a card
// is a tap; holding the button on it is a long press (as is a right click).
class DraftGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columns = 4;
    static constexpr double cellAspectRatio = 0.8;

    explicit DraftGrid(QWidget *parent = nullptr);

    // Builds one card per draft, in list order, each decoding its own picture.
    void showDrafts(const QList<DraftImage> &drafts);
    QList<DraftCard *> cards() const { return m_cards; }
    // The picture bytes of a draft's stored text; empty for text that is not a picture's bytes.
    static QByteArray pictureBytes(const DraftImage &draft);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void tapped(qint64 id);
    void longPressed(qint64 id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect cellRect(int index, int width) const;
    DraftCard *cardAt(const QPoint &position) const;
    void placeCards();

    QList<DraftCard *> m_cards;
    QTimer *m_hold;
    DraftCard *m_pressed = nullptr;
    QPoint m_pressPosition;
};
