/*
 * Picks the interface locale from the stored language and tells phone-sized windows by their
 * shorter side, so turning a device does not change the answer.
 */
#include "app/preferences/device_helper.h"

#include "app/data/enums/locale_enum.h"
#include "app/preferences/shared_preference.h"

#include <QWidget>

Locale DeviceHelper::getCurrentLocale()
{
    const QString stored = SharedPreference::getString(QStringLiteral("language_code"));
    if (stored == QLatin1String("vi"))
        return LocaleEnum::vi.locale();
    if (stored == QLatin1String("en"))
        return LocaleEnum::en.locale();
    // Also reached while the preference store is not ready, as getString is empty then.
    return Locale::device();
}

bool DeviceHelper::isMobile(const QWidget &widget)
{
    return isMobile(QSizeF(widget.window()->size()));
}

bool DeviceHelper::isMobile(const QSizeF &screenArea)
{
    return qMin(screenArea.width(), screenArea.height()) < 600.0;
}
