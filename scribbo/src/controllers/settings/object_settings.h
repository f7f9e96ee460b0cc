#pragma once

#include "haptic_feedback_settings.h"

#include <functional>

namespace scribbo {

// How objects snap to layout assist lines. Carried unchanged; the canvas has no object tools.
struct ObjectLayoutAssistSettings
{
    bool enabled = true;
    HapticFeedbackSettings hapticFeedback = HapticFeedbackSettings::medium;
    double positionalEnterDistance = 1.0;
    double positionalExitDistance = 10.0;
    double rotationalEnterAngle = 0.039269908169872414; // pi / 80
    double rotationalExitAngle = 0.19634954084936207; // pi / 16
};

// Settings of objects. Immutable; carried unchanged from value to value.
struct ObjectSettings
{
    ObjectLayoutAssistSettings layoutAssist;
    // Touch-first platforms get larger object controls; desktops show scale and rotation handles.
    std::function<bool()> enlargeControlsResolver = isTouchFirstPlatform;
    std::function<bool()> showScaleRotationControlsResolver = [] { return !isTouchFirstPlatform(); };

    static bool isTouchFirstPlatform();
};

} // namespace scribbo
