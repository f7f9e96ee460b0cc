#pragma once

#include <QByteArray>
#include <QVariant>

#include <stdexcept>

// JSON text that cannot be read.
class JsonFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes JSON text into maps and lists, keeping what the text said about its numbers: a number
// written without fraction or exponent becomes a qint64 (exactly, also beyond 2^53), any other
// number a double. Objects become QVariantMap, arrays QVariantList, strings QString, true and false
// bool, and null a QVariant holding std::nullptr_t. An integer text outside the qint64 range is
// kept as a double, so it is never taken for an exact integer.
class JsonDecoder
{
public:
    static QVariant decode(const QByteArray &text);
};
