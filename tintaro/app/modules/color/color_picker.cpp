/*
 * Holds one colour and keeps a red-green square, two sliders, text readouts and swatches in step
 * with it. Each input builds a full colour and hands it to setColor(), which drops an unchanged
 * one, stores a new one, refreshes the parts through showColor() and then emits colorChanged().
 * Arranging is separate from the colour: arrangeFor() sizes the square and places the controls for
 * a given room.
 */
#include "app/modules/color/color_picker.h"

#include "app/modules/color/color_area.h"
#include "app/modules/color/color_channel_slider.h"
#include "app/modules/color/color_swatch.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Qt gives greys a hue of -1, which is shown as 0°.
QString degrees(int hue)
{
    return QStringLiteral("%1°").arg(qMax(0, hue));
}

// Maps 0 to 255 onto 0 to 100: 128 / 2.55 is 50.2, shown as 50%.
QString percent(int value)
{
    return QStringLiteral("%1%").arg(qRound(value / 2.55));
}
} // namespace

ColorPicker::ColorPicker(const QColor &initial, QWidget *parent)
    : QWidget(parent)
    , m_color(initial)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_controls(new QWidget(this))
    , m_area(new ColorArea(this))
    , m_blue(new ColorChannelSlider(ColorChannelSlider::Channel::blue, m_controls))
    , m_alpha(new ColorChannelSlider(ColorChannelSlider::Channel::alpha, m_controls))
    , m_preview(new ColorSwatch(initial.rgba(), m_controls))
    , m_recentCaption(new QLabel(m_controls))
    , m_recentRow(new QHBoxLayout)
{
    m_area->setObjectName(QStringLiteral("colorArea"));
    m_blue->setObjectName(QStringLiteral("blueSlider"));
    m_alpha->setObjectName(QStringLiteral("alphaSlider"));
    m_preview->setFixedSize(48, 48);
    // The preview is a swatch, and so a button, but only for show: it takes neither clicks nor
    // focus.
    m_preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_preview->setFocusPolicy(Qt::NoFocus);

    auto *sliders = new QVBoxLayout;
    sliders->setSpacing(8);
    sliders->addWidget(m_blue);
    sliders->addWidget(m_alpha);
    auto *sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(12);
    sliderRow->addWidget(m_preview);
    sliderRow->addLayout(sliders, 1);

    auto *readouts = new QGridLayout;
    readouts->setHorizontalSpacing(16);
    readouts->setVerticalSpacing(2);
    m_rgb = addReadout(QStringLiteral("RGB"), 0, readouts);
    m_hsv = addReadout(QStringLiteral("HSV"), 1, readouts);
    m_hsl = addReadout(QStringLiteral("HSL"), 2, readouts);
    readouts->setColumnStretch(1, 1);

    auto *swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(4);
    // The stretch goes in before any swatch, because addSwatch() inserts ahead of the row's last
    // item; m_recentRow gets its stretch first for the same reason.
    swatchRow->addStretch(1);
    for (QRgb swatchColor : swatchColors())
        m_swatches.append(addSwatch(swatchColor, swatchRow));

    m_recentCaption->setObjectName(QStringLiteral("recentCaption"));
    m_recentCaption->hide();
    m_recentRow->setSpacing(4);
    m_recentRow->addStretch(1);
    auto *swatches = new QVBoxLayout;
    swatches->setSpacing(4);
    swatches->addLayout(swatchRow);
    swatches->addWidget(m_recentCaption);
    swatches->addLayout(m_recentRow);

    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addLayout(sliderRow);
    controls->addLayout(readouts);
    controls->addLayout(swatches);
    controls->addStretch(1);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(m_area, 0, Qt::AlignHCenter);
    m_layout->addWidget(m_controls, 1);

    // Starts from the current colour, so that blue and opacity survive a pick in the square; the
    // sliders likewise replace just their own channel.
    connect(m_area, &ColorArea::picked, this, [this](int red, int green) {
        QColor picked = m_color;
        picked.setRed(red);
        picked.setGreen(green);
        setColor(picked);
    });
    connect(m_blue, &ColorChannelSlider::moved, this, [this](int blue) {
        QColor picked = m_color;
        picked.setBlue(blue);
        setColor(picked);
    });
    connect(m_alpha, &ColorChannelSlider::moved, this, [this](int alpha) {
        QColor picked = m_color;
        picked.setAlpha(alpha);
        setColor(picked);
    });
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
    // Has to wait for the readouts, whose labels are null until addReadout() has run. The initial
    // colour is shown without colorChanged().
    showColor();
}

QSize ColorPicker::arrangeFor(const QSize &room)
{
    const QSize controls = m_controls->sizeHint().expandedTo(m_controls->minimumSizeHint());
    const int gap = m_layout->spacing();
    // Under the square, the square takes the height the controls leave; beside it, the width.
    const int under = qMin(room.width(), room.height() - controls.height() - gap);
    // In a room of 600 by 400, with controls of 280 by 260 and a gap of 12, the square could be
    // 128 under and 308 beside.
    const int beside = qMin(room.height(), room.width() - controls.width() - gap);
    // A square that reaches its full side above the controls stays there, even if there is room
    // beside them; so does a tie.
    const bool sideBySide = under < ColorArea::side && beside > under;
    // The lower bound holds even when the room leaves less, or a negative side, so the result can
    // be larger than the room.
    const int side = qBound(ColorArea::smallestSide, sideBySide ? beside : under, ColorArea::side);
    m_area->setSide(side);
    m_layout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setAlignment(m_area, sideBySide ? Qt::AlignTop : Qt::AlignHCenter);
    // Beside the square the controls keep their full width; under it the limit is lifted, or the
    // width from an earlier arrangement would stick.
    m_controls->setMinimumWidth(sideBySide ? controls.width() : 0);
    // Lays out now, not when the posted layout request is handled, so the returned size belongs to
    // the new arrangement.
    m_layout->activate();
    return sizeHint();
}

bool ColorPicker::controlsBeside() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

// Adds a swatch for color at the end of row, before its closing stretch.
ColorSwatch *ColorPicker::addSwatch(QRgb color, QHBoxLayout *row)
{
    // The click hands over the colour captured here, opacity included, so picking an opaque swatch
    // also makes a see-through colour opaque.
    auto *swatch = new ColorSwatch(color, m_controls);
    connect(swatch, &ColorSwatch::clicked, this, [this, color] { setColor(QColor::fromRgba(color)); });
    row->insertWidget(row->count() - 1, swatch);
    return swatch;
}

void ColorPicker::setRecentColors(const QList<QRgb> &colors)
{
    // Deleting a swatch also takes it out of m_recentRow, which leaves the closing stretch in
    // place for addSwatch().
    qDeleteAll(m_recent);
    m_recent.clear();
    for (QRgb color : colors) {
        ColorSwatch *swatch = addSwatch(color, m_recentRow);
        swatch->setObjectName(QStringLiteral("recentColor"));
        m_recent.append(swatch);
    }
    m_recentCaption->setVisible(!colors.isEmpty());
    // New swatches start without a ring; this gives one to the swatch that matches the current
    // colour.
    showColor();
}

QList<QRgb> ColorPicker::recentColors() const
{
    QList<QRgb> colors;
    for (const ColorSwatch *swatch : m_recent)
        colors.append(swatch->color());
    return colors;
}

void ColorPicker::retranslate()
{
    m_recentCaption->setText(translate(QStringLiteral("recentColors")));
}

const QList<QRgb> &ColorPicker::swatchColors()
{
    static const QList<QRgb> colors{0xFFF44336, 0xFFFFEB3B, 0xFF009688, 0xFF4CAF50, 0xFF2196F3, 0xFF795548};
    return colors;
}

// The value label is returned empty for showColor() to fill, and is named after the title in lower
// case, such as "rgb".
QLabel *ColorPicker::addReadout(const QString &name, int row, QGridLayout *grid)
{
    auto *title = new QLabel(name, m_controls);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    auto *value = new QLabel(m_controls);
    value->setObjectName(name.toLower());
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(title, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

void ColorPicker::setColor(const QColor &color)
{
    // Converted first, so that m_color is kept as RGB whatever form the caller used.
    const QColor picked = color.toRgb();
    // Compares red, green, blue and opacity as bytes. A slider pushed on at its end sends the same
    // value again, and that stops here without a signal.
    if (picked.rgba() == m_color.rgba())
        return;
    // Stored and shown before the signal, so a slot that reads color() gets the new one.
    m_color = picked;
    showColor();
    emit colorChanged(m_color);
}

void ColorPicker::showColor()
{
    m_area->showColor(m_color);
    m_blue->showColor(m_color);
    m_alpha->showColor(m_color);
    m_preview->showColorOf(m_color.rgba());
    m_rgb->setText(QStringLiteral("%1, %2, %3").arg(m_color.red()).arg(m_color.green()).arg(m_color.blue()));
    // The texts go into a single arg() call, which fills the places in one pass, so their own
    // percent signs are not taken for places. 0xFFF44336 reads 4°, 78%, 96%.
    m_hsv->setText(QStringLiteral("%1, %2, %3").arg(degrees(m_color.hsvHue()), percent(m_color.hsvSaturation()), percent(m_color.value())));
    m_hsl->setText(QStringLiteral("%1, %2, %3").arg(degrees(m_color.hslHue()), percent(m_color.hslSaturation()), percent(m_color.lightness())));
    // Opacity counts in the match: a half see-through red puts no ring on the opaque red swatch.
    for (ColorSwatch *swatch : std::as_const(m_swatches))
        swatch->setCurrent(swatch->color() == m_color.rgba());
    for (ColorSwatch *swatch : std::as_const(m_recent))
        swatch->setCurrent(swatch->color() == m_color.rgba());
}
