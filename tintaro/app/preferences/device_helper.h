#pragma once

#include "framework/core/locale.h"

#include <QSizeF>

class QWidget;

class DeviceHelper
{
public:
    // The stored language ("vi" or "en") when there is one, otherwise the device's locale.
    static Locale getCurrentLocale();
    // Whether the window that shows widget is phone-sized: its shorter side is under 600 logical
    // pixels.
    static bool isMobile(const QWidget &widget);
    static bool isMobile(const QSizeF &screenArea);
};
