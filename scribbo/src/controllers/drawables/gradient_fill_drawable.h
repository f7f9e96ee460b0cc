#pragma once

#include "fill_gradient.h"
#include "masked_fill_drawable.h"

namespace scribbo {

// A region of the line art filled with a gradient. The gradient is laid out in content
// coordinates and painted at the mask's resolution, so the fill shows alike at every zoom.
class GradientFillDrawable : public MaskedFillDrawable
{
public:
    // mask is a QImage::Format_MonoLSB picture whose set pixels are filled; rect is where it lies
    // in content coordinates.
    GradientFillDrawable(QImage mask, const QRectF &rect, const FillGradient &gradient, bool hidden = false);

    const FillGradient &gradient() const { return m_gradient; }

protected:
    QImage painted() const override;

private:
    const FillGradient m_gradient;
};

using GradientFillDrawablePtr = std::shared_ptr<const GradientFillDrawable>;

} // namespace scribbo
