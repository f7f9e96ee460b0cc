#include "framework/core/translations.h"

#include <QCoreApplication>

namespace {
// The context of the application's texts, and the one through which the current language is read.
constexpr char textContext[] = "Tintaro";
constexpr char languageContext[] = "Tintaro language";
} // namespace

Translations::Translations()
{
    QCoreApplication::installTranslator(this);
}

void Translations::setKeys(TranslationKeys keys)
{
    m_keys = std::move(keys);
}

void Translations::setFallbackLocale(const Locale &locale)
{
    m_fallback = locale;
}

std::optional<Locale> Translations::currentLocale() const
{
    return m_current;
}

void Translations::updateLocale(const Locale &locale)
{
    m_current = locale;
    emit localeChanged();
}

void Translations::resetLocale()
{
    m_current.reset();
    emit localeChanged();
}

std::optional<QString> Translations::find(const QString &key) const
{
    if (!m_current)
        return std::nullopt;

    const QString exactName = m_current->languageCode + QLatin1Char('_') + m_current->countryCode;
    if (const auto exact = m_keys.constFind(exactName); exact != m_keys.constEnd() && exact->contains(key))
        return exact->value(key);

    // Any table of the same language, e.g. "en_US" for en_GB.
    for (auto table = m_keys.constBegin(); table != m_keys.constEnd(); ++table) {
        if (table.key().startsWith(m_current->languageCode) && table->contains(key))
            return table->value(key);
    }

    const QString fallbackName = m_fallback.languageCode + QLatin1Char('_') + m_fallback.countryCode;
    if (const auto fallback = m_keys.constFind(fallbackName); fallback != m_keys.constEnd() && fallback->contains(key))
        return fallback->value(key);

    return std::nullopt;
}

// An empty answer hands the lookup on to the translators installed before, and in the end gives
// the key back.
QString Translations::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, languageContext) == 0)
        return m_current ? m_current->languageCode : QString();
    if (qstrcmp(context, textContext) != 0)
        return {};
    return find(QString::fromUtf8(sourceText)).value_or(QString());
}

QString translate(const QString &key)
{
    return QCoreApplication::translate(textContext, key.toUtf8().constData());
}

QString currentLanguage()
{
    const QString language = QCoreApplication::translate(languageContext, "code");
    return language == QLatin1String("code") ? QString() : language;
}
