#pragma once

#include <scribbo.h>

#include <QWidget>

#include <optional>

class BrushKindBar;
class QLabel;
class StrokeWidthSlider;

// The brush rows above the tool bar: the brush kinds, shown while drawing, over the stroke width,
// shown while drawing or erasing. Hidden in mode none and while filling or picking a colour,
// which have no width. One width serves every kind and the eraser.
class BrushPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrushPanel(QWidget *parent = nullptr);

    void showState(const scribbo::FreeStyleSettings &settings);
    StrokeWidthSlider *slider() const { return m_slider; }
    BrushKindBar *kinds() const { return m_kinds; }

    // Exactly width wide, in a column of tools; nothing: as wide as it likes under the canvas.
    void setColumnWidth(std::optional<int> width);

    QSize sizeHint() const override;

signals:
    void strokeWidthChanged(double width);
    void brushKindPressed(scribbo::BrushKind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void showValue(double width);

    BrushKindBar *m_kinds;
    QLabel *m_title;
    StrokeWidthSlider *m_slider;
    QLabel *m_value;
};
