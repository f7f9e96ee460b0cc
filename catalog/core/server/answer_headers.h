#pragma once

#include <QByteArray>
#include <QDateTime>

#include <ctime>
#include <optional>

// The caching side of an answer: dates as HTTP writes them, entity tags, and the conditional
// request headers a proxy or browser sends back.
namespace AnswerHeaders {

// "Sun, 06 Nov 1994 08:49:37 GMT", whatever the process locale.
QByteArray httpDate(std::time_t time);
// The date of an If-Modified-Since field, or nothing when it is not one.
std::optional<std::time_t> parseHttpDate(const QByteArray &text);

// A strong entity tag derived from the bytes alone, so every instance serving the same
// catalogue hands out the same tag.
QByteArray strongEtag(const QByteArray &body);
// Whether an If-None-Match field names this tag (weak comparison, as that field asks).
bool noneMatchHits(const QByteArray &ifNoneMatch, const QByteArray &etag);

// Pictures never change under their address; lists do, as the catalogue grows.
QByteArray cacheControl(int status, const QByteArray &contentType);

} // namespace AnswerHeaders
