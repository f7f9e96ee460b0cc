#pragma once

#include "framework/core/locale.h"

#include <QList>
#include <QString>

// The two languages the application speaks, each with its locale and the path segment of its
// content-server address.
class LocaleEnum
{
public:
    static const LocaleEnum en;
    static const LocaleEnum vi;
    static QList<LocaleEnum> values();

    const QString &name() const { return m_name; }
    const Locale &locale() const { return m_locale; }
    const QString &pathSegment() const { return m_pathSegment; }
    // "LocaleEnum.en", "LocaleEnum.vi".
    QString toString() const;

    // "https://<server>/api/v1/".
    static QString commonBaseUrl();
    // The content server's base address for locale: the language's own segment when it has one,
    // otherwise the common base address.
    static QString getBaseUrlLocalization(const Locale &locale);

private:
    LocaleEnum(QString name, Locale locale, QString pathSegment);

    QString m_name;
    Locale m_locale;
    QString m_pathSegment;
};
