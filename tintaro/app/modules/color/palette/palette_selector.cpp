/*
 * A combo box listing the named palettes, each with a disc icon of its colours, that can shrink to
 * the disc and arrow. The constructor adds an entry per palette with an empty text, and
 * retranslate fills in the names by index, then and at each language change. The look comes from a
 * style sheet built out of the current theme, rebuilt when the palette changes. Painting is taken
 * over so that the compact form can drop the name and the arrow can be drawn as an icon glyph.
 */
#include "app/modules/color/palette/palette_selector.h"

#include "config/theme/app_theme.h"

#include "app/modules/color/palette/named_palettes.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/focus_ring.h"
#include "framework/widgets/language_change.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {
constexpr int discSize = 22;
constexpr int compactWidth = 64;
constexpr int arrowSize = 20;
constexpr char32_t menuDownGlyph = 0xF35D;

// Four of the palette's colours, spread over it, as the quarters of a disc.
QIcon preview(const QList<QRgb> &colors)
{
    // Drawn at twice the size, 44 by 44 pixels for a 22 unit disc, so it stays sharp on dense
    // screens; the painter still works in the 22 units.
    constexpr qreal ratio = 2;
    QPixmap pixmap(QSize(discSize, discSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF disc(1, 1, discSize - 2, discSize - 2);
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The list must not be empty. Ten colours give the indices 0, 2, 5 and 7; two give 0, 0, 1
        // and 1.
        painter.setBrush(QColor::fromRgba(colors.at(colors.size() * quarter / 4)));
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so the
        // first quarter starts at the top.
        painter.drawPie(disc, (90 + quarter * 90) * 16, 90 * 16);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
    // Half a unit inwards keeps the whole one unit outline within the disc.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    return QIcon(pixmap);
}
} // namespace

PaletteSelector::PaletteSelector(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("paletteSelector"));
    setIconSize({discSize, discSize});
    setCursor(Qt::PointingHandCursor);
    // Clicked, it opens its list without taking the focus from the screen.
    setFocusPolicy(Qt::TabFocus);
    FocusRing::attach(this, 8);
    showTheme();
    // Entries keep the order of NamedPalettes::all(), which retranslate relies on; the palette's
    // id travels as the item data.
    for (const NamedPalettes::Palette &palette : NamedPalettes::all())
        addItem(preview(palette.colors), QString(), palette.id);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

void PaletteSelector::setCompact(bool compact)
{
    m_compact = compact;
    updateGeometry();
    update();
}

QSize PaletteSelector::sizeHint() const
{
    const QSize hint = QComboBox::sizeHint();
    return m_compact ? QSize(compactWidth, hint.height()) : hint;
}

// The combo box's own minimum could be wider than the compact width and would keep a layout from
// shrinking it.
QSize PaletteSelector::minimumSizeHint() const
{
    return m_compact ? sizeHint() : QComboBox::minimumSizeHint();
}

void PaletteSelector::showTheme()
{
    const Theme &theme = AppTheme::current();
    setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                                 " padding: 4px 8px; min-height: 30px; }"
                                 "QComboBox:hover { border-color: %4; }"
                                 "QComboBox::drop-down { border: none; width: 20px; }")
                          .arg(theme.panel.name(), theme.onSurface.name(), theme.outline.name(), theme.onSurfaceMuted.name()));
}

void PaletteSelector::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // Its own style sheet change is a palette change too; only the theme's calls for another one.
    if (event->type() == QEvent::PaletteChange && !m_showingTheme) {
        // setStyleSheet brings the change event back while it runs, so without the flag this would
        // call itself again and again.
        m_showingTheme = true;
        showTheme();
        m_showingTheme = false;
    }
}

void PaletteSelector::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (m_compact)
        option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    // Placed 6 from the right edge and centred in height: a compact box 64 wide has it from x 38.
    const QRect arrow(width() - arrowSize - 6, (height() - arrowSize) / 2, arrowSize, arrowSize);
    painter.drawPixmap(arrow, Icons::pixmap(menuDownGlyph, AppTheme::current().onSurfaceMuted, arrowSize, devicePixelRatio()));
}

void PaletteSelector::retranslate()
{
    const QList<NamedPalettes::Palette> &palettes = NamedPalettes::all();
    for (int index = 0; index < palettes.size(); ++index)
        setItemText(index, translate(palettes.at(index).nameKey));
    setToolTip(translate(QStringLiteral("choosePalette")));
    setAccessibleName(toolTip());
    // The names have new widths, so the layout must ask for the size again.
    updateGeometry();
}
