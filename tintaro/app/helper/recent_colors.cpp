/*
 * Keeps a short list of recent colours as one comma-joined preference text. load() parses and
 * filters that text, and add() loads the list, changes it and writes it back whole, so entries
 * that load() left out disappear from the store at the next add().
 */
#include "app/helper/recent_colors.h"

#include "app/helper/shared_preference.h"
#include "framework/log.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {
const QString key = QStringLiteral("recent_colors");

std::optional<QRgb> parse(const QString &text)
{
    const QStringView digits = QStringView(text).mid(1);
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    // The digit check also shuts out forms that toUInt would accept, such as a 0x prefix. Eight
    // hex digits always fit a QRgb.
    if (text.size() != 9 || !text.startsWith(QLatin1Char('#')) || !std::all_of(digits.begin(), digits.end(), isHex))
        return std::nullopt;
    return QRgb(digits.toUInt(nullptr, 16));
}

QString format(QRgb color)
{
    // The padding keeps leading zeros: 0x000000FF becomes "#000000FF", while "#FF" would be
    // refused by parse().
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}
} // namespace

namespace RecentColors {

QList<QRgb> load()
{
    const QString stored = SharedPreference::getString(key);
    QList<QRgb> colors;
    if (stored.isEmpty())
        return colors;
    for (const QString &text : stored.split(QLatin1Char(','))) {
        const std::optional<QRgb> color = parse(text.trimmed());
        if (!color) {
            Log::error(nullptr, QStringLiteral("RecentColors.load - ignored: ") + Log::excerpt(text, 40));
            continue;
        }
        // The first of two equal entries wins, which keeps the more recent position.
        if (!colors.contains(*color) && colors.size() < capacity)
            colors.append(*color);
    }
    return colors;
}

QFuture<bool> add(QRgb color)
{
    QList<QRgb> colors = load();
    colors.removeAll(color);
    colors.prepend(color);
    // The minimum keeps resize() from lengthening a shorter list with zero colours.
    colors.resize(std::min(colors.size(), capacity));
    QStringList texts;
    for (QRgb each : std::as_const(colors))
        texts.append(format(each));
    return SharedPreference::setString(key, texts.join(QLatin1Char(',')));
}

} // namespace RecentColors
