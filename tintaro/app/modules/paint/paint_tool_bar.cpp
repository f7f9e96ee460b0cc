/*
 * Builds eight tool buttons, repeats their clicks as signals and draws their icons from the
 * controller's state. showState() sets undo and redo at each call, but draws the icons again only
 * when the mode, colour, brush or inside-lines flag differs from what was last shown. A palette
 * change empties that memory, so the next call draws them afresh. arrangeButtons() refills one box
 * layout for either direction, and the constructor has to create that layout before calling it.
 */
#include "app/modules/paint/paint_tool_bar.h"

#include "app/modules/paint/brush_kind_bar.h"
#include "app/modules/paint/paint_tool_tips.h"
#include "app/modules/widgets/keyboard_button.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <scribbo.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// The bar's thickness: its height as a row, its width as a column.
constexpr int barHeight = 64;
constexpr int iconSize = 28;
constexpr int activeEraserSize = 32;

// A tool wearing the painting colour keeps it, unless the colour would vanish on the bar.
QColor shownOn(const QColor &color, const QColor &bar, const QColor &fallback)
{
    // Only lightness is compared, on a scale from 0 to 1. On a white bar (1.0) pure yellow at 0.5
    // differs by 0.5 and stays, while a pale tint at 0.9 differs by 0.1 and gives way to the
    // fallback.
    const double difference = qAbs(color.lightnessF() - bar.lightnessF());
    return difference < 0.2 ? fallback : color;
}
} // namespace

// The members' order of declaration decides the order in which the buttons are created, and with
// it the default Tab order; it matches the order arrangeButtons() shows them in.
PaintToolBar::PaintToolBar(QWidget *parent)
    : QWidget(parent)
    , m_undo(addButton(QStringLiteral("undo")))
    , m_redo(addButton(QStringLiteral("redo")))
    , m_erase(addButton(QStringLiteral("erase")))
    , m_fill(addButton(QStringLiteral("fill")))
    , m_draw(addButton(QStringLiteral("draw")))
    , m_pick(addButton(QStringLiteral("pick")))
    , m_insideLines(addButton(QStringLiteral("insideLines")))
    , m_color(addButton(QStringLiteral("color")))
{
    auto *row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    arrangeButtons();

    m_color->setIcon(QIcon(QStringLiteral(":/assets/images/colour_picker_icon.png")));
    m_insideLines->setCheckable(true);

    connect(m_undo, &QToolButton::clicked, this, &PaintToolBar::undoPressed);
    connect(m_redo, &QToolButton::clicked, this, &PaintToolBar::redoPressed);
    connect(m_erase, &QToolButton::clicked, this, &PaintToolBar::erasePressed);
    connect(m_fill, &QToolButton::clicked, this, &PaintToolBar::fillPressed);
    connect(m_draw, &QToolButton::clicked, this, &PaintToolBar::drawPressed);
    connect(m_color, &QToolButton::clicked, this, &PaintToolBar::colorPressed);
    connect(m_pick, &QToolButton::clicked, this, &PaintToolBar::pickPressed);
    connect(m_insideLines, &QToolButton::toggled, this, &PaintToolBar::insideLinesToggled);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
}

void PaintToolBar::setVertical(bool vertical)
{
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    arrangeButtons();
    // paintEvent() picks the edge to draw from m_vertical, so the bar has to be painted again.
    update();
}

// A row spreads the buttons evenly over its width; a column stacks them from the top, as the
// tool columns of desktop paint programs do.
void PaintToolBar::arrangeButtons()
{
    // The constructor installs a QBoxLayout, which is what makes this cast valid.
    auto *line = static_cast<QBoxLayout *>(layout());
    // Deleting an item frees the spacer or the wrapper around a button, not the button: that is a
    // child of the bar and is added again below.
    while (QLayoutItem *item = line->takeAt(0))
        delete item;
    line->setDirection(m_vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (QToolButton *button : {m_undo, m_redo, m_erase, m_fill, m_draw, m_pick, m_insideLines, m_color}) {
        if (m_vertical)
            line->addSpacing(8);
        else
            line->addStretch(1);
        line->addWidget(button, 0, Qt::AlignCenter);
    }
    // In a row this ninth stretch makes the outer gaps equal to the inner ones: 405 wide, less 8
    // of margins and 352 of buttons, leaves 45, so 5 for each gap. In a column it is the only
    // stretch and holds the buttons at the top.
    line->addStretch(1);
    if (m_vertical) {
        // Fixing a side sets both its minimum and its maximum, so the limits left by the other
        // direction are lifted first; otherwise the bar would stay fixed both ways.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(barHeight);
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(barHeight);
    }
}

QToolButton *PaintToolBar::addButton(const QString &name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // Eight buttons fit a phone's width side by side.
    button->setFixedSize(44, 48);
    button->setIconSize({iconSize, iconSize});
    button->setCursor(Qt::PointingHandCursor);
    KeyboardButton::prepareIcon(button);
    return button;
}

void PaintToolBar::showState(const scribbo::PainterController &controller)
{
    // Set ahead of the early return below, because the history can change while the settings stay
    // the same.
    m_undo->setEnabled(controller.canUndo());
    m_redo->setEnabled(controller.canRedo());

    // The value changes at every pointer move of a stroke; the icons only with the settings.
    const scribbo::FreeStyleSettings &settings = scribbo::freeStyleSettings(controller);
    const scribbo::FreeStyleMode mode = settings.mode();
    const QRgb color = settings.color();
    const Shown shown {mode, color, settings.brush(), settings.insideLines()};
    if (m_shown == shown)
        return;
    m_shown = shown;
    const QColor ink = palette().color(QPalette::Text);
    const QColor dimmedColor = palette().color(QPalette::PlaceholderText);
    m_undo->setIcon(Icons::icon(Icons::undo, ink, iconSize));
    m_redo->setIcon(Icons::icon(Icons::redo, ink, iconSize));
    const bool erasing = mode == scribbo::FreeStyleMode::erase;
    m_erase->setIcon(erasing ? Icons::icon(Icons::eraser, ink, activeEraserSize)
                             : Icons::icon(Icons::eraserVariant, dimmedColor, iconSize));
    // The size follows the icon: with 28 left in place, the larger eraser would not be shown at
    // its 32.
    m_erase->setIconSize(erasing ? QSize(activeEraserSize, activeEraserSize) : QSize(iconSize, iconSize));

    // The icon wears the colour without its transparency, so a see-through colour cannot make
    // the selected tool vanish.
    const QColor opaque = shownOn(QColor::fromRgb(qRed(color), qGreen(color), qBlue(color)), palette().color(QPalette::Base), ink);
    const bool filling = mode == scribbo::FreeStyleMode::fill;
    m_fill->setIcon(Icons::icon(Icons::formatColorFill, filling ? opaque : dimmedColor, iconSize));

    const bool drawing = mode == scribbo::FreeStyleMode::draw;
    m_draw->setIcon(Icons::icon(BrushKindBar::glyphOf(settings.brush()), drawing ? opaque : dimmedColor, iconSize));

    const bool picking = mode == scribbo::FreeStyleMode::pick;
    m_pick->setIcon(Icons::icon(Icons::eyedropper, picking ? ink : dimmedColor, iconSize));

    // setChecked() emits toggled when the state changes, which would send a value just read from
    // the controller back as if the user had pressed. The blocker holds until the method ends.
    const QSignalBlocker quiet(m_insideLines);
    m_insideLines->setChecked(settings.insideLines());
    m_insideLines->setIcon(Icons::icon(Icons::pencilLock, settings.insideLines() ? ink : dimmedColor, iconSize));
}

void PaintToolBar::retranslate()
{
    using PaintToolTips::Tool;
    m_undo->setToolTip(PaintToolTips::text(Tool::undo));
    m_redo->setToolTip(PaintToolTips::text(Tool::redo));
    m_erase->setToolTip(PaintToolTips::text(Tool::erase));
    m_fill->setToolTip(PaintToolTips::text(Tool::fill));
    m_draw->setToolTip(PaintToolTips::text(Tool::draw));
    m_color->setToolTip(PaintToolTips::text(Tool::color));
    m_pick->setToolTip(PaintToolTips::text(Tool::pick));
    m_insideLines->setToolTip(PaintToolTips::text(Tool::insideLines));
}

void PaintToolBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another theme: the icons are drawn again in its colours at the next state.
    if (event->type() == QEvent::PaletteChange)
        m_shown.reset();
}

void PaintToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // The edge that faces the canvas.
    const QRect edge = m_vertical ? QRect(width() - 1, 0, 1, height()) : QRect(0, 0, width(), 1);
    // Painted after the background, which would otherwise cover it.
    painter.fillRect(edge, palette().color(QPalette::Midlight));
}
