/*
 * Reads a page number, an id and free text from a request; the two numeric readers share one digit
 * check and answer nullopt on bad input.
 */
#include "query_values.h"

#include <QUrl>

namespace {

// Accepts ASCII digits only, so signs, spaces and empty text fail.
bool isDigits(QStringView text, qsizetype maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

namespace QueryValues {

std::optional<int> page(const QUrlQuery &query)
{
    const QString key = QStringLiteral("page");
    if (!query.hasQueryItem(key))
        return 1;
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
    if (!isDigits(value, 10))
        return std::nullopt;
    // Ten digits can still exceed an int, as 9999999999 does, so ok must be tested.
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 1)
        return std::nullopt;
    return number;
}

std::optional<qint64> id(QStringView segment)
{
    // One spelling per id: "01001" would be a second address for picture 1001, cached and
    // counted apart.
    if (!isDigits(segment, 18) || (segment.size() > 1 && segment.front() == QLatin1Char('0')))
        return std::nullopt;
    // Eighteen digits fit in a qint64, so this cannot overflow.
    return segment.toLongLong();
}

QString text(const QUrlQuery &query, const QString &key)
{
    QByteArray encoded = query.queryItemValue(key, QUrl::FullyEncoded).toLatin1();
    // Must run before percent-decoding, so that an encoded "%2B" stays a plus.
    encoded.replace('+', ' ');
    return QUrl::fromPercentEncoding(encoded);
}

} // namespace QueryValues
