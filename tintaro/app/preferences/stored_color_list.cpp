/*
 * Keeps a colour list as one text in SharedPreference. Colours are not cached here: add and remove
 * load the text, change the list and pass it to store, which writes it and emits changed. Entries
 * that load skips are therefore gone from the text after the next write.
 */
#include "app/preferences/stored_color_list.h"

#include "app/preferences/shared_preference.h"
#include "framework/core/log.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {
// The digits are checked first because toUInt gives 0 on failure, which is also the valid colour
// #00000000.
std::optional<QRgb> parse(const QString &text)
{
    const QStringView digits = QStringView(text).mid(1);
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    if (text.size() != 9 || !text.startsWith(QLatin1Char('#')) || !std::all_of(digits.begin(), digits.end(), isHex))
        return std::nullopt;
    return QRgb(digits.toUInt(nullptr, 16));
}
} // namespace

StoredColorList::StoredColorList(QString key, qsizetype capacity, QString name)
    : m_key(std::move(key))
    , m_capacity(capacity)
    , m_name(std::move(name))
{
}

QList<QRgb> StoredColorList::load() const
{
    const QString stored = SharedPreference::getString(m_key);
    QList<QRgb> colors;
    if (stored.isEmpty())
        return colors;
    for (const QString &text : stored.split(QLatin1Char(','))) {
        const std::optional<QRgb> color = parse(text.trimmed());
        if (!color) {
            Log::error(nullptr, m_name + QStringLiteral(".load - ignored: ") + Log::excerpt(text, 40));
            continue;
        }
        if (!colors.contains(*color) && colors.size() < m_capacity)
            colors.append(*color);
    }
    return colors;
}

QFuture<bool> StoredColorList::add(QRgb color)
{
    QList<QRgb> colors = load();
    colors.removeAll(color);
    colors.prepend(color);
    // Drops the oldest colour when the list was full; the min keeps a shorter list from being
    // padded.
    colors.resize(std::min(colors.size(), m_capacity));
    return store(colors);
}

QFuture<bool> StoredColorList::remove(QRgb color)
{
    QList<QRgb> colors = load();
    if (colors.removeAll(color) == 0)
        return QtFuture::makeReadyFuture(true);
    return store(colors);
}

QString StoredColorList::format(QRgb color)
{
    // Padding to eight digits matters, since parse accepts exactly nine characters: 0x00112233
    // becomes "#00112233".
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QFuture<bool> StoredColorList::store(const QList<QRgb> &colors)
{
    QStringList texts;
    for (QRgb each : colors)
        texts.append(format(each));
    QFuture<bool> stored = SharedPreference::setString(m_key, texts.join(QLatin1Char(',')));
    // A prepared store already holds the new text in memory, so a listener that calls load sees
    // the change before the write completes.
    emit changed();
    return stored;
}
