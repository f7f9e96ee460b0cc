#pragma once

#include <QColor>

namespace scribbo {

struct TextStyle
{
    QColor color = Qt::black;
    double fontSize = 14;
    bool inherit = true;
};

// Settings of text objects. Immutable; carried unchanged from value to value.
struct TextSettings
{
    TextStyle textStyle;
};

} // namespace scribbo
