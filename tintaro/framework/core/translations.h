#pragma once

#include "framework/core/locale.h"

#include <QHash>
#include <QString>
#include <QTranslator>

#include <optional>

using TranslationTable = QHash<QString, QString>;
// Table name ("en_US", "vi_VN") to its texts by key.
using TranslationKeys = QHash<QString, TranslationTable>;

// Looks texts up by key in the current locale. It is the application's translator while it lives,
// so translate() reaches it from anywhere, as Qt's own tr() reaches installed translators. Every
// screen builds its texts through it and rebuilds them when the language changes (see
// whenLanguageChanges), so a change of language reaches every screen on the stack.
class Translations : public QTranslator
{
    Q_OBJECT
public:
    // Installs itself as the application's translator; the one made last answers.
    Translations();

    void setKeys(TranslationKeys keys);
    void setFallbackLocale(const Locale &locale);

    std::optional<Locale> currentLocale() const;
    // Makes locale current and has every screen rebuild its texts.
    void updateLocale(const Locale &locale);
    // Back to "no locale yet", as before start-up.
    void resetLocale();

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

signals:
    void localeChanged();

private:
    std::optional<QString> find(const QString &key) const;

    TranslationKeys m_keys;
    std::optional<Locale> m_current;
    Locale m_fallback{QStringLiteral("en"), {}, QStringLiteral("US")};
};

// The text for key in the current language of the application's translations; the key itself when
// there is none.
QString translate(const QString &key);
// The language code of the application's current locale ("vi"), or empty before one is chosen.
QString currentLanguage();
