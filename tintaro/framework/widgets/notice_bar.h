#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
struct Notice;

// The floating bar of one notice: icon, message and its detail line on the notice's colour. Dragging it sideways
// past a third of its width swipes it away, unless it rests above a floor (see restAbove).
class NoticeBar : public QWidget
{
    Q_OBJECT
public:
    NoticeBar(const Notice &notice, QWidget *parent);

    QString message() const;
    // The detail line; hidden when the notice has none.
    QLabel *detailLine() const { return m_detail; }

    // Where the bar rests inside its host, and where it waits hidden below the host's bottom edge.
    QPoint restingPosition() const;
    QPoint hiddenPosition() const;
    void fitToHost();
    // Rests the bar just above floor (a height in the host) instead of at the host's bottom.
    // Nothing: the bottom.
    void restAbove(std::optional<int> floor);
    // Over a screen's working area (a canvas) pointer input goes through the bar to it.
    void letPointerThrough(bool through);

signals:
    void swipedAway();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_background;
    QLabel *m_text;
    QLabel *m_detail;
    std::optional<int> m_floor;
    std::optional<QPointF> m_dragStart;
    QPoint m_positionAtPress;
};
