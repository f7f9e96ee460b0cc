#pragma once

#include <QAbstractButton>
#include <QBrush>

// A round button of one colour; a ring marks it while it is the current colour. A hairline edge
// keeps a white or pale swatch visible on a white ground.
class ColorSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ColorSwatch(QRgb color, QWidget *parent = nullptr);

    QRgb color() const { return m_color; }
    void showColorOf(QRgb color);
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QBrush checkerboard();

    QRgb m_color;
    bool m_current = false;
};
