/*
 * Maps each haptic feedback strength to its qualified name through a switch over the enumerators.
 */
#include "haptic_feedback_settings.h"

namespace scribbo {

QString toString(HapticFeedbackSettings settings)
{
    switch (settings) {
    case HapticFeedbackSettings::none:
        return QStringLiteral("HapticFeedbackSettings.none");
    case HapticFeedbackSettings::light:
        return QStringLiteral("HapticFeedbackSettings.light");
    case HapticFeedbackSettings::medium:
        return QStringLiteral("HapticFeedbackSettings.medium");
    case HapticFeedbackSettings::heavy:
        return QStringLiteral("HapticFeedbackSettings.heavy");
    }
    // A value cast from a number outside the enumerators ends here and gives a null string.
    return {};
}

} // namespace scribbo
