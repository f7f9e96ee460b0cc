/*
 * Defines the supported languages and builds server addresses from the configured host, with a
 * language segment where the matching member has one.
 */
#include "app/data/enums/locale_enum.h"

#include "config/app_config.h"

const LocaleEnum LocaleEnum::en(QStringLiteral("en"), {QStringLiteral("en"), {}, QStringLiteral("US")}, {});
const LocaleEnum LocaleEnum::vi(QStringLiteral("vi"), {QStringLiteral("vi"), {}, QStringLiteral("VN")}, QStringLiteral("vi"));

LocaleEnum::LocaleEnum(QString name, Locale locale, QString pathSegment)
    : m_name(std::move(name))
    , m_locale(std::move(locale))
    , m_pathSegment(std::move(pathSegment))
{
}

QList<LocaleEnum> LocaleEnum::values()
{
    // Copies the two static members, so it must not be called before this file's statics have been
    // constructed.
    return {en, vi};
}

QString LocaleEnum::toString() const
{
    return QStringLiteral("LocaleEnum.") + m_name;
}

QString LocaleEnum::commonBaseUrl()
{
    return QStringLiteral("https://%1/api/v1/").arg(AppConfig::current().serverAddress);
}

QString LocaleEnum::getBaseUrlLocalization(const Locale &locale)
{
    for (const LocaleEnum &member : values()) {
        if (member.locale() != locale)
            continue;
        if (member.pathSegment().isEmpty())
            break;
        return QStringLiteral("https://%1/%2/api/v1/").arg(AppConfig::current().serverAddress, member.pathSegment());
    }
    return commonBaseUrl();
}
