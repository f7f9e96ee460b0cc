/*
 * Converts Qt's locale names into separate codes and back, and reports the device's locale, which
 * a process-wide override replaces until it is cleared.
 */
#include "framework/core/locale.h"

#include <QLocale>

#include <optional>

namespace {
std::optional<Locale> s_deviceOverride;
}

QString Locale::name() const
{
    // The script code is left out, so locales that differ only in script share a name.
    return countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
}

Locale Locale::fromQLocale(const QLocale &locale)
{
    // QLocale::name() holds only what the locale was named with: no implied script.
    const QString name = locale.name();
    const qsizetype separator = name.indexOf(QLatin1Char('_'));
    if (separator < 0)
        return {name, {}, {}};
    // "vi_VN" splits into "vi" and "VN".
    return {name.left(separator), {}, name.mid(separator + 1)};
}

Locale Locale::device()
{
    return s_deviceOverride ? *s_deviceOverride : fromQLocale(QLocale::system());
}

void Locale::setDeviceOverride(const Locale &locale)
{
    s_deviceOverride = locale;
}

void Locale::clearDeviceOverride()
{
    s_deviceOverride.reset();
}
