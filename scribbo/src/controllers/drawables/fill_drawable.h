#pragma once

#include "masked_fill_drawable.h"

namespace scribbo {

// A region of the line art filled with one colour.
class FillDrawable : public MaskedFillDrawable
{
public:
    // mask is a QImage::Format_MonoLSB picture whose set pixels are filled; rect is where it lies
    // in content coordinates.
    FillDrawable(QImage mask, const QRectF &rect, QRgb color, bool hidden = false);

    QRgb color() const { return m_color; }

protected:
    QImage painted() const override;

private:
    const QRgb m_color;
};

using FillDrawablePtr = std::shared_ptr<const FillDrawable>;

} // namespace scribbo
