/*
 * Looks a key up in the table of the exact locale, then in another table of the same language,
 * then in the fallback locale's, and returns the key itself when none has it. Changing or
 * resetting the locale stores the new value before emitting localeChanged, so a receiver that
 * reads its texts at once gets the new ones.
 */
#include "framework/translations.h"

Translations &Translations::instance()
{
    static Translations translations;
    return translations;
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

QString Translations::text(const QString &key) const
{
    // Until a locale is set the fallback table is not asked either.
    if (!m_current)
        return key;

    const QString exactName = m_current->languageCode + QLatin1Char('_') + m_current->countryCode;
    // A table that exists but lacks the key does not end the search.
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

    return key;
}

QString translate(const QString &key)
{
    return Translations::instance().text(key);
}
