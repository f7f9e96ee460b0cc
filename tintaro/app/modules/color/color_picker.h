#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class ColorArea;
class ColorChannelSlider;
class ColorSwatch;
class QLabel;

// Picks a colour: a red-green square with a blue slider, an opacity slider, the colour's RGB, HSV
// and HSL values, a fixed row of swatches and, below it, the recent colours. Every change is
// announced at once. The controls sit under the square, or beside it where the room is wide but
// short; the square shrinks to what the room leaves.
class ColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColorPicker(const QColor &initial, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // Red, yellow, teal, green, blue and brown, in this order.
    static const QList<QRgb> &swatchColors();

    // Shows colors, most recent first, as a second row of swatches under a caption; none hides it.
    void setRecentColors(const QList<QRgb> &colors);
    QList<QRgb> recentColors() const;

    // The largest arrangement that fits in room: the square's side, and whether the controls sit
    // beside it. Applies it and returns the picker's size.
    QSize arrangeFor(const QSize &room);
    bool controlsBeside() const;

signals:
    void colorChanged(const QColor &color);

private:
    QLabel *addReadout(const QString &name, int row, class QGridLayout *grid);
    ColorSwatch *addSwatch(QRgb color, class QHBoxLayout *row);
    void showColor();
    void retranslate();

    QColor m_color;
    class QBoxLayout *m_layout;
    QWidget *m_controls;
    ColorArea *m_area;
    ColorChannelSlider *m_blue;
    ColorChannelSlider *m_alpha;
    ColorSwatch *m_preview;
    QLabel *m_rgb = nullptr;
    QLabel *m_hsv = nullptr;
    QLabel *m_hsl = nullptr;
    QList<ColorSwatch *> m_swatches;
    QLabel *m_recentCaption;
    class QHBoxLayout *m_recentRow;
    QList<ColorSwatch *> m_recent;
};
