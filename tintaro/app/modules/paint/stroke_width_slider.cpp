#include "app/modules/paint/stroke_width_slider.h"

#include <QProxyStyle>
#include <QSignalBlocker>

#include <cmath>

namespace {
// The slider counts in tenths, so the first width 5.0 has a position of its own.
constexpr int tenths = 10;
constexpr int stepTenths = int(StrokeWidthSlider::step * tenths);

// A press on the groove moves the handle there and drags it from there, as on touch screens,
// instead of paging towards the pointer.
class JumpToPressStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

StrokeWidthSlider::StrokeWidthSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setRange(int(minimumWidth * tenths), int(maximumWidth * tenths));
    setSingleStep(stepTenths);
    setPageStep(stepTenths * 4);
    setTickInterval(stepTenths);
    setCursor(Qt::PointingHandCursor);
    auto *style = new JumpToPressStyle;
    style->setParent(this);
    setStyle(style);
    connect(this, &QAbstractSlider::actionTriggered, this, &StrokeWidthSlider::snap);
    connect(this, &QAbstractSlider::valueChanged, this, [this] { emit widthChosen(strokeWidth()); });
}

double StrokeWidthSlider::strokeWidth() const
{
    return double(value()) / tenths;
}

void StrokeWidthSlider::showWidth(double width)
{
    const QSignalBlocker quiet(this);
    setValue(int(std::lround(width * tenths)));
}

// Lands every user change on a step: a drag on the nearest one, a step from between two steps on
// the next one in its direction.
void StrokeWidthSlider::snap(int action)
{
    const double wanted = double(sliderPosition()) / stepTenths;
    double snapped = std::round(wanted);
    if (action != SliderMove && action != SliderNoAction)
        snapped = sliderPosition() > value() ? std::floor(wanted) : std::ceil(wanted);
    setSliderPosition(qBound(minimum(), int(snapped) * stepTenths, maximum()));
}
