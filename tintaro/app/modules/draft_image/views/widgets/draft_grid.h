#pragma once

#include "app/data/models/draft_image.h"
#include "app/modules/grids/lazy_grid.h"

#include <QList>
#include <QPoint>

#include <optional>

class DraftCard;
class QTimer;

// The drafts in rows of four cells, each a card four parts wide and five high, built only for the
// rows near the view. A click on a card is a tap; holding the button on it, or a right click, is a
// long press; dragging scrolls, as do the wheel, the scroll bar and the keyboard. On the keyboard,
// Enter is a tap on the current card and Delete a long press.
class DraftGrid : public LazyGrid
{
    Q_OBJECT
public:
    static constexpr int columns = 4;

    explicit DraftGrid(QWidget *parent = nullptr);

    // Shows drafts in list order. The same drafts (ids and times) change nothing on screen; other
    // drafts rebuild the cards at the same scroll position.
    void showDrafts(const QList<DraftImage> &drafts);
    const QList<DraftImage> &drafts() const { return m_drafts; }
    // The cards built now, in list order.
    QList<DraftCard *> cards() const;
    // Forgets the press in progress without a tap or a long press (a swipe took the pointer over).
    void cancelPress();
    // Whether a press on a card may still become a tap or a long press.
    bool isPressing() const { return m_pressed.has_value(); }

signals:
    void tapped(qint64 id);
    void longPressed(qint64 id);

protected:
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The index of the draft whose card lies at position (viewport coordinates), or -1.
    qsizetype indexAt(const QPoint &position) const;
    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void release(QMouseEvent *event);

    QList<DraftImage> m_drafts;
    QTimer *m_hold;
    // The card under a press, until the press becomes a drag, a long press or a tap.
    std::optional<qsizetype> m_pressed;
    std::optional<QPoint> m_pressAt;
    int m_scrollAtPress = 0;
    bool m_dragging = false;
};
