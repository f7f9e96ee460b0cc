#include "free_style_settings.h"

namespace scribbo {

QString toString(FreeStyleMode mode)
{
    switch (mode) {
    case FreeStyleMode::none:
        return QStringLiteral("FreeStyleMode.none");
    case FreeStyleMode::draw:
        return QStringLiteral("FreeStyleMode.draw");
    case FreeStyleMode::fill:
        return QStringLiteral("FreeStyleMode.fill");
    case FreeStyleMode::erase:
        return QStringLiteral("FreeStyleMode.erase");
    }
    return {};
}

} // namespace scribbo
