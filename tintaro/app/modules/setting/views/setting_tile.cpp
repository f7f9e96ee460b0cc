/*
 * Draws a settings entry by hand on top of QAbstractButton, which supplies the clicks and the
 * pressed state. setTexts stores the strings and asks for a repaint; paintEvent then draws card,
 * icon and texts in that order, later ones over earlier. Colours are taken from the palette at
 * each paint, so none are kept here.
 */
#include "app/modules/setting/views/setting_tile.h"

#include "app/modules/widgets/keyboard_button.h"
#include "framework/core/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int tileHeight = 72;
constexpr int glyphSize = 28;
} // namespace

SettingTile::SettingTile(char32_t icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KeyboardButton::prepare(this, 12);
}

void SettingTile::setTexts(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
    // The title is only painted and never set as the button's text, so screen readers need it
    // given separately.
    setAccessibleName(title);
    update();
}

QSize SettingTile::sizeHint() const
{
    return {320, tileHeight};
}

void SettingTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The inset of half a pixel centres the one-pixel outline on whole pixels; on the bare
    // rectangle its outer half would be cut off.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, isDown() ? palette().color(QPalette::AlternateBase) : palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawPath(card);

    const QColor text = palette().color(QPalette::WindowText);
    // In a tile 72 high the icon starts at (72 - 28) / 2 = 22, which centres it.
    const QRect iconArea(16, (height() - glyphSize) / 2, glyphSize, glyphSize);
    painter.drawPixmap(iconArea, Icons::pixmap(m_icon, text, glyphSize, devicePixelRatioF()));

    // The text starts at 16 + 28 + 16 = 60, past the icon and its margins. Title and subtitle
    // share this one area, 48 high in a tile of 72, and stay apart by being aligned to its top and
    // bottom.
    const QRect textArea = rect().adjusted(16 + glyphSize + 16, 12, -16, -12);
    QFont titleFont = font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(textArea, Qt::AlignTop | Qt::AlignLeft, m_title);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(13);
    painter.setFont(subtitleFont);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(textArea, Qt::AlignBottom | Qt::AlignLeft, m_subtitle);
}
