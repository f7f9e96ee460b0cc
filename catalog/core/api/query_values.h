#pragma once

#include <QStringView>
#include <QUrlQuery>

#include <optional>

// Strict readers for the values a client controls; anything doubtful is refused, not guessed.
namespace QueryValues {

constexpr qsizetype maxSearchLength = 200;

// "page": absent means 1; otherwise plain decimal digits naming a page from 1 up.
std::optional<int> page(const QUrlQuery &query);

// A path segment holding an id: plain decimal digits, no sign, no leading zero, at most 18 of them.
std::optional<qint64> id(QStringView segment);

// A decoded text value ("+" stands for a space, as in form encoding); absent gives empty.
QString text(const QUrlQuery &query, const QString &key);

} // namespace QueryValues
