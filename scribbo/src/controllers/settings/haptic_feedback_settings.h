#pragma once

#include <QString>

namespace scribbo {

enum class HapticFeedbackSettings { none, light, medium, heavy };

// "HapticFeedbackSettings." followed by the value's name.
QString toString(HapticFeedbackSettings settings);

} // namespace scribbo
