#include "answer_headers.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

// Indexed directly by tm_wday and tm_mon, which count from Sunday and January as 0, so the order
// is fixed.
constexpr std::array<const char *, 7> dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char *, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CivilDate
{
    int year;
    int month; // 1 to 12
    int day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01, by eras of 400 years.
CivilDate civilFromDays(std::int64_t days)
{
    days += 719468; // from 0000-03-01, so that a leap day ends its year
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

} // namespace

namespace AnswerHeaders {

QByteArray httpDate(std::time_t time)
{
    // Worked out from the count of days rather than with gmtime_r, which takes the process's time
    // zone lock: every answer carries a date, on every server thread at once.
    const std::int64_t seconds = std::int64_t(time);
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const std::int64_t ofDay = seconds - days * 86400;
    const CivilDate date = civilFromDays(days);
    const int weekday = int((days % 7 + 11) % 7); // 1970-01-01 was a Thursday
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", dayNames[weekday], date.day,
                                     monthNames[date.month - 1], date.year, int(ofDay / 3600), int(ofDay / 60 % 60),
                                     int(ofDay % 60));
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
