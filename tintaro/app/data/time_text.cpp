/*
 * Formats a time point as local time text, splitting it into milliseconds for QDateTime, which
 * holds nothing finer, and a microsecond remainder.
 */
#include "app/data/time_text.h"

#include <QDateTime>

namespace TimeText {
QString format(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // floor, not a cast: times before 1970 must still give microseconds from 0 to 999.
    const auto milliseconds = floor<std::chrono::milliseconds>(time);
    const auto microseconds = duration_cast<std::chrono::microseconds>(time - milliseconds).count();
    QString text = QDateTime::fromMSecsSinceEpoch(milliseconds.time_since_epoch().count())
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Padded to three digits: 45 microseconds after .512 give .512045, where unpadded digits would
    // read as .51245.
    if (microseconds != 0)
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    return text;
}

QString now()
{
    return format(std::chrono::system_clock::now());
}
} // namespace TimeText
