/*
 * Builds one checkable button per brush kind and recolours them all when the state changes. The
 * buttons sit in m_buttons at the numeric value of their kind, which is how showState, retranslate
 * and the header's accessor reach them. A click is reported through kindPressed, and the new icons
 * come when the owner calls showState.
 */
#include "app/modules/paint/brush_kind_bar.h"

#include "app/modules/paint/paint_tool_tips.h"
#include "app/modules/widgets/keyboard_button.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr int iconSize = 24;
} // namespace

BrushKindBar::BrushKindBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const scribbo::BrushKind kind : scribbo::allBrushKinds) {
        auto *button = new QToolButton(this);
        // Keeps what follows the first dot, so a name of the form a.b gives b as the object name.
        button->setObjectName(scribbo::toString(kind).section(QLatin1Char('.'), 1));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setFixedSize(40, 40);
        button->setIconSize({iconSize, iconSize});
        button->setCursor(Qt::PointingHandCursor);
        KeyboardButton::prepareIcon(button);
        connect(button, &QToolButton::clicked, this, [this, kind] { emit kindPressed(kind); });
        row->addWidget(button);
        // The array has one slot per entry of allBrushKinds, so the values of the kinds must run
        // from 0 without gaps.
        m_buttons[std::size_t(kind)] = button;
    }
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
    // Gives the buttons their first icons. m_shown is still empty, so this call is not skipped as
    // a repeat, and it must follow the loop that fills m_buttons.
    showState(scribbo::BrushKind::pen, 0xFF000000);
}

char32_t BrushKindBar::glyphOf(scribbo::BrushKind kind)
{
    using scribbo::BrushKind;
    // With no default case, compilers can warn about a kind that is not listed; such a kind gets
    // the brush glyph from the last line.
    switch (kind) {
    case BrushKind::pen:
        return Icons::brush;
    case BrushKind::marker:
        return Icons::marker;
    case BrushKind::crayon:
        return Icons::greasePencil;
    case BrushKind::pencil:
        return Icons::leadPencil;
    case BrushKind::watercolor:
        return Icons::water;
    case BrushKind::airbrush:
        return Icons::spray;
    }
    return Icons::brush;
}

// On a white panel, 0x80FF0000 is shown as opaque red: its lightness of 0.5 is far enough from the
// panel's 1.0. Pale yellow 0xFFFFFFCC has lightness 0.9, closer than 0.2, so the chosen kind takes
// the text colour instead.
void BrushKindBar::showState(scribbo::BrushKind kind, QRgb color)
{
    if (m_shown == std::pair(kind, color))
        return;
    m_shown = std::pair(kind, color);
    // The chosen kind wears the colour without its transparency, so it never vanishes.
    QColor shown = QColor::fromRgb(qRed(color), qGreen(color), qBlue(color));
    // Nor does a colour as dark or light as the panel: the kind then wears the panel's ink.
    if (qAbs(shown.lightnessF() - palette().color(QPalette::Base).lightnessF()) < 0.2)
        shown = palette().color(QPalette::Text);
    const QColor dimmedColor = palette().color(QPalette::PlaceholderText);
    for (const scribbo::BrushKind each : scribbo::allBrushKinds) {
        QToolButton *button = m_buttons[std::size_t(each)];
        button->setChecked(each == kind);
        button->setIcon(Icons::icon(glyphOf(each), each == kind ? shown : dimmedColor, iconSize));
    }
}

void BrushKindBar::retranslate()
{
    for (const scribbo::BrushKind kind : scribbo::allBrushKinds)
        m_buttons[std::size_t(kind)]->setToolTip(PaintToolTips::text(kind));
}
