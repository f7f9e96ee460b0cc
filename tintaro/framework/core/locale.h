#pragma once

#include <QString>

class QLocale;

// A locale as the application compares it: language, script and country codes, each possibly empty.
// Unlike QLocale it never fills in a default country, so "vi" stays apart from "vi_VN".
struct Locale
{
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    // "vi_VN", or "vi" without a country.
    QString name() const;

    static Locale fromQLocale(const QLocale &locale);
    // The device's preferred locale at this moment (tests may substitute one).
    static Locale device();
    static void setDeviceOverride(const Locale &locale);
    static void clearDeviceOverride();

    friend bool operator==(const Locale &, const Locale &) = default;
};
