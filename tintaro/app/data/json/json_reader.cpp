/*
 * Reads values out of decoded JSON by exact type, without converting between kinds. The keyed
 * reads go through require, which finds the key, compares the type and throws a TypeError; kindOf
 * supplies the words for what was found instead. isAbsentOrNull is the exception: it only tests,
 * and optionalString uses it to let a missing or null key through before the strict read.
 */
#include "app/data/json/json_reader.h"

#include <QVariantList>
#include <QVariantMap>

namespace {

QString kindOf(const QVariant *value)
{
    if (!value)
        return QStringLiteral("missing");
    // Names the types JsonDecoder produces; a kind added there needs a case here. Other types, a
    // plain int among them, fall to the default.
    switch (value->typeId()) {
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return QStringLiteral("a boolean");
    case QMetaType::LongLong:
        return QStringLiteral("an integer");
    case QMetaType::Double:
        return QStringLiteral("a non-integer number");
    case QMetaType::QString:
        return QStringLiteral("a string");
    case QMetaType::QVariantList:
        return QStringLiteral("an array");
    case QMetaType::QVariantMap:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("of an unknown kind");
    }
}

QString quoted(const QString &key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// The value under key when it has the wanted type; otherwise a TypeError.
const QVariant &require(const QVariantMap &object, const QString &key, QMetaType::Type type, const char *expected)
{
    const auto found = object.constFind(key);
    const QVariant *value = found == object.constEnd() ? nullptr : &found.value();
    if (!value || value->typeId() != type)
        throw TypeError(quoted(key), QLatin1String(expected), value);
    // Refers into the caller's map, so it is valid only while that map lives unchanged; the
    // readers below return a value made from it at once.
    return *value;
}

} // namespace

// A typical text is: type error: "total_pages" should be an integer but is a string.
TypeError::TypeError(const QString &subject, const QString &expected, const QVariant *found)
    : std::runtime_error(QStringLiteral("type error: %1 should be %2 but is %3").arg(subject, expected, kindOf(found)).toStdString())
{
}

namespace JsonReader {

bool isAbsentOrNull(const QVariantMap &object, const QString &key)
{
    const auto found = object.constFind(key);
    return found == object.constEnd() || found->typeId() == QMetaType::Nullptr;
}

qint64 integer(const QVariantMap &object, const QString &key)
{
    // Accepts only what was decoded as qint64: 3.0 and "3" are both refused, not converted.
    return require(object, key, QMetaType::LongLong, "an integer").toLongLong();
}

QString string(const QVariantMap &object, const QString &key)
{
    return require(object, key, QMetaType::QString, "a string").toString();
}

QString optionalString(const QVariantMap &object, const QString &key)
{
    if (isAbsentOrNull(object, key))
        return QString();
    // Being optional covers absence and null only; a number under the key still throws.
    return string(object, key);
}

QVariantMap object(const QVariantMap &object, const QString &key)
{
    return require(object, key, QMetaType::QVariantMap, "an object").toMap();
}

QVariantList array(const QVariantMap &object, const QString &key)
{
    return require(object, key, QMetaType::QVariantList, "an array").toList();
}

QVariantMap asObject(const QVariant &value, const QString &subject)
{
    if (value.typeId() != QMetaType::QVariantMap)
        throw TypeError(subject, QStringLiteral("an object"), &value);
    return value.toMap();
}

} // namespace JsonReader
