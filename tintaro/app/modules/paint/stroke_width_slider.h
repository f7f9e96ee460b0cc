#pragma once

#include <QSlider>

// A horizontal slider for stroke widths from 2 to 40 in steps of 2. It can show a width between
// two steps (the screen's first width, 5.0) until the user moves it; every user change lands on
// a step.
class StrokeWidthSlider : public QSlider
{
    Q_OBJECT
public:
    static constexpr double minimumWidth = 2;
    static constexpr double maximumWidth = 40;
    static constexpr double step = 2;

    explicit StrokeWidthSlider(QWidget *parent = nullptr);

    double strokeWidth() const;
    // Shows width without announcing it.
    void showWidth(double width);

signals:
    void widthChosen(double width);

private:
    void snap(int action);
};
