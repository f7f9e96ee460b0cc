#pragma once

#include <QImage>
#include <QWidget>

// A square of colours with a fixed blue: red grows from left to right, green from bottom to top.
// A press or drag picks the colour under the pointer.
class ColorArea : public QWidget
{
    Q_OBJECT
public:
    // The square's side where the window has room for it, and the least it shrinks to where not.
    static constexpr int side = 300;
    static constexpr int smallestSide = 120;

    explicit ColorArea(QWidget *parent = nullptr);

    void showColor(const QColor &color);
    void setSide(int side);

signals:
    void picked(int red, int green);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The red and green under a point of the area, each 0 to 255.
    static QPoint channelsAt(const QPointF &position, const QSizeF &areaSize);
    void pickAt(const QPointF &position);

    QColor m_color;
    QImage m_square;
    int m_squareBlue = -1;
};
