/*
 * Derives contrast from relative luminance, and uses it to choose or shift a colour until it reads
 * well enough.
 */
#include "framework/core/contrast.h"

#include <algorithm>
#include <cmath>

namespace Contrast {
namespace {
// Relative luminance after sRGB linearisation.
double luminance(const QColor &color)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}
} // namespace

double ratio(const QColor &a, const QColor &b)
{
    const double first = luminance(a), second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// At luminance 0.179 white gives 1.05 / 0.229 and black 0.229 / 0.05, both about 4.58, so the
// better of the two reaches 4.5 on any opaque background.
QColor textOn(const QColor &background)
{
    // The 0.179 threshold balances both contrasts.
    return luminance(background) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor readableOn(const QColor &color, const QColor &background, double wanted)
{
    const QColor away = textOn(background);
    QColor shown = color;
    // Each step mixes from the original colour, not the last result, so step 20 is pure black or
    // white. That is returned even if wanted is higher still; a colour that already reads well
    // comes back unchanged.
    for (int step = 1; step <= 20 && ratio(shown, background) < wanted; ++step) {
        const double amount = step / 20.0;
        shown = QColor::fromRgbF(color.redF() + (away.redF() - color.redF()) * amount, color.greenF() + (away.greenF() - color.greenF()) * amount,
                                 color.blueF() + (away.blueF() - color.blueF()) * amount);
    }
    return shown;
}
} // namespace Contrast
