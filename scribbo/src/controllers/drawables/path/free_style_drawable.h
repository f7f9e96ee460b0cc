/*
 * Declares a stroke defined by its points, one colour and a width, whose overrides tell the
 * pen-drawing base class what pen and blending to use.
 */
#pragma once

#include "pen_path_drawable.h"

#include <QRgb>

namespace scribbo {

// A coloured free-hand stroke.
class FreeStyleDrawable : public PenPathDrawable
{
public:
    FreeStyleDrawable(PointList points, QRgb color, double strokeWidth, bool hidden = false);

    QRgb color() const { return m_color; }

    PathDrawablePtr withPoints(PointList points) const override;

protected:
    QPen pen() const override;
    QPainter::CompositionMode compositionMode() const override;

private:
    const QRgb m_color;
};

} // namespace scribbo
