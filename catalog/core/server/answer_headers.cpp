/*
 * Produces and reads the HTTP header values that let clients reuse answers. httpDate and
 * parseHttpDate convert in opposite directions over the same month table, and strongEtag makes the
 * quoted tag that noneMatchHits later looks for. The functions keep no shared mutable state.
 */
#include "answer_headers.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace {

// Indexed directly by tm_wday and tm_mon, which count from Sunday and January as 0, so the order
// is fixed.
constexpr std::array<const char *, 7> dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char *, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

namespace AnswerHeaders {

QByteArray httpDate(std::time_t time)
{
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", dayNames[parts.tm_wday],
                                     parts.tm_mday, monthNames[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                                     parts.tm_min, parts.tm_sec);
    return QByteArray(text, length);
}

std::optional<std::time_t> parseHttpDate(const QByteArray &text)
{
    char day[4] = {};
    char month[4] = {};
    int dayOfMonth = 0, year = 0, hour = 0, minute = 0, second = 0;
    char zone[4] = {};
    // The widths of 3 leave room for the terminator in the 4-byte buffers. Only the fixed-length
    // form passes: "Sunday, 06-Nov-94" fails at the comma. The day name is read but not compared
    // with the date.
    if (std::sscanf(text.constData(), "%3s, %d %3s %d %d:%d:%d %3s", day, &dayOfMonth, month, &year, &hour, &minute,
                    &second, zone)
            != 8
        || qstrcmp(zone, "GMT") != 0)
        return std::nullopt;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i) {
        if (qstrcmp(month, monthNames[i]) == 0)
            monthIndex = i;
    }
    if (monthIndex < 0)
        return std::nullopt;
    // "Nov" has index 10 and becomes month 11. Impossible values such as 31 February or second 60
    // make the moment invalid and yield nothing.
    const QDateTime moment(QDate(year, monthIndex + 1, dayOfMonth), QTime(hour, minute, second), Qt::UTC);
    if (!moment.isValid())
        return std::nullopt;
    return std::time_t(moment.toSecsSinceEpoch());
}

QByteArray strongEtag(const QByteArray &body)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The 16 bytes kept become 32 hex digits, and the quotes belong to the tag.
    EVP_Digest(body.constData(), std::size_t(body.size()), digest, &length, EVP_sha256(), nullptr);
    // Half a SHA-256 is plenty to tell two answers apart and keeps the header short.
    return '"' + QByteArray(reinterpret_cast<const char *>(digest), 16).toHex() + '"';
}

// Expects etag with its quotes, as strongEtag returns it. For the field W/"ab", "cd" the tag "ab"
// matches once the weak prefix is dropped.
bool noneMatchHits(const QByteArray &ifNoneMatch, const QByteArray &etag)
{
    for (const QByteArray &part : ifNoneMatch.split(',')) {
        QByteArray tag = part.trimmed();
        if (tag == "*")
            return true;
        if (tag.startsWith("W/"))
            tag = tag.mid(2);
        if (tag == etag)
            return true;
    }
    return false;
}

QByteArray cacheControl(int status, const QByteArray &contentType)
{
    // Status is tested first, so a failed picture request is never stored for the 365 days a PNG
    // gets.
    if (status != 200)
        return QByteArrayLiteral("no-store");
    if (contentType == "image/png")
        return QByteArrayLiteral("public, max-age=31536000, immutable");
    return QByteArrayLiteral("public, max-age=60");
}

} // namespace AnswerHeaders
