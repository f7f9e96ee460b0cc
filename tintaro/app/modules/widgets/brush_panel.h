#pragma once

#include <scribbo.h>

#include <QWidget>

class BrushKindBar;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class StrokeWidthSlider;

// The brush row above the tool bar: the brush kinds, shown while drawing, beside the stroke width
// (or above it in a narrow window), shown while drawing or erasing. Hidden in mode none and while filling or picking a colour,
// which have no width. One width serves every kind and the eraser.
class BrushPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrushPanel(QWidget *parent = nullptr);

    void showState(const scribbo::FreeStyleSettings &settings);
    StrokeWidthSlider *slider() const { return m_slider; }
    BrushKindBar *kinds() const { return m_kinds; }

    QSize sizeHint() const override;

signals:
    void strokeWidthChanged(double width);
    void brushKindPressed(scribbo::BrushKind kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();
    void showValue(double width);

    QBoxLayout *m_rows;
    QHBoxLayout *m_widthRow;
    BrushKindBar *m_kinds;
    QLabel *m_title;
    StrokeWidthSlider *m_slider;
    QLabel *m_value;
};
