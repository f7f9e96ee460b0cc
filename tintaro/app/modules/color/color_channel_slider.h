#pragma once

#include <QColor>
#include <QWidget>

// A slider over one channel (0 to 255) of a colour, drawn as the gradient that the channel makes
// of the current colour: blue from none to full, or opacity from clear to opaque over a checker.
class ColorChannelSlider : public QWidget
{
    Q_OBJECT
public:
    enum class Channel { blue, alpha };

    explicit ColorChannelSlider(Channel channel, QWidget *parent = nullptr);

    void showColor(const QColor &color);
    int value() const;

    QSize sizeHint() const override;

signals:
    void moved(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF track() const;
    void moveTo(int value);
    void pickAt(qreal x);

    Channel m_channel;
    QColor m_color;
};
