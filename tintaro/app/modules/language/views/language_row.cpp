/*
 * Paints one row of the language list: the name, a check mark if marked, and a divider along the
 * bottom. Clicks come from QAbstractButton, and the mark changes only through setMarked, so a
 * click alone does not move it.
 */
#include "app/modules/language/views/language_row.h"

#include "app/modules/widgets/keyboard_button.h"
#include "framework/core/icons.h"

#include <QPainter>

namespace {
constexpr int rowHeight = 56;
constexpr int sidePadding = 20;
constexpr int checkSize = 24;
} // namespace

LanguageRow::LanguageRow(const QString &name, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KeyboardButton::prepare(this, 0);
}

void LanguageRow::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

QSize LanguageRow::sizeHint() const
{
    return {320, rowHeight};
}

void LanguageRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown() || underMouse())
        painter.fillRect(rect(), palette().color(QPalette::AlternateBase));
    QFont label = font();
    label.setPixelSize(16);
    painter.setFont(label);
    painter.setPen(palette().color(QPalette::WindowText));
    // Room for the check mark is kept even when it is not shown: in a row 320 wide the text ends
    // at 320 - 20 - 24 = 276, where the mark begins.
    painter.drawText(rect().adjusted(sidePadding, 0, -sidePadding - checkSize, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_marked) {
        const QRect mark(width() - sidePadding - checkSize, (height() - checkSize) / 2, checkSize, checkSize);
        painter.drawPixmap(mark, Icons::pixmap(Icons::check, QColor::fromRgba(0xFF4CAF50), checkSize, devicePixelRatioF()));
    }
    painter.setPen(palette().color(QPalette::Mid));
    // Rows of pixels count from 0, so height() - 1 is the last one inside the widget.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
