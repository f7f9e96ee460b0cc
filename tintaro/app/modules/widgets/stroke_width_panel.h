#pragma once

#include <scribbo.h>

#include <QWidget>

class QLabel;
class StrokeWidthSlider;

// The stroke width row above the tool bar: shown while drawing or erasing, hidden in mode none and
// while filling, which has no width.
// One width serves both.
class StrokeWidthPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StrokeWidthPanel(QWidget *parent = nullptr);

    void showState(scribbo::FreeStyleMode mode, double strokeWidth);
    StrokeWidthSlider *slider() const { return m_slider; }

    QSize sizeHint() const override;

signals:
    void strokeWidthChanged(double width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void showValue(double width);

    QLabel *m_title;
    StrokeWidthSlider *m_slider;
    QLabel *m_value;
};
