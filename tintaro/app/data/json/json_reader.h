#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

// A decoded JSON value that breaks the rule of its key.
class TypeError : public std::runtime_error
{
public:
    // subject names what was read, e.g. "\"id\"" or "the answer".
    TypeError(const QString &subject, const QString &expected, const QVariant *found);
};

// Typed reads from decoded JSON (see JsonDecoder). Each throws a TypeError naming the key when the
// value is missing or of another kind.
namespace JsonReader {
// An absent key and a null value count alike for the optional keys of the catalogue.
bool isAbsentOrNull(const QVariantMap &object, const QString &key);

qint64 integer(const QVariantMap &object, const QString &key);
QString string(const QVariantMap &object, const QString &key);
// The empty text for a missing or null key, otherwise the string.
QString optionalString(const QVariantMap &object, const QString &key);
QVariantMap object(const QVariantMap &object, const QString &key);
QVariantList array(const QVariantMap &object, const QString &key);

// A whole document or an array element that must be an object.
QVariantMap asObject(const QVariant &value, const QString &subject);
} // namespace JsonReader
