#pragma once

#include "framework/locale.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

using TranslationTable = QHash<QString, QString>;
// Table name ("en_US", "vi_VN") to its texts by key.
using TranslationKeys = QHash<QString, TranslationTable>;

// Looks texts up by key in the current locale. Every screen builds its texts through here, and
// rebuilds them when localeChanged fires, so a change of language reaches every screen on the stack.
class Translations : public QObject
{
    Q_OBJECT
public:
    static Translations &instance();

    void setKeys(TranslationKeys keys);
    void setFallbackLocale(const Locale &locale);

    std::optional<Locale> currentLocale() const;
    // Makes locale current and has every screen rebuild its texts.
    void updateLocale(const Locale &locale);
    // Back to "no locale yet", as before start-up.
    void resetLocale();

    QString text(const QString &key) const;

signals:
    void localeChanged();

private:
    TranslationKeys m_keys;
    std::optional<Locale> m_current;
    Locale m_fallback{QStringLiteral("en"), {}, QStringLiteral("US")};
};

// The text for key in the current language.
QString translate(const QString &key);
