/*
 * Lays out six icon buttons, passes their clicks on as signals and paints itself to match the
 * painter controller it is shown. Pressing a button changes nothing here: the owner changes the
 * controller and calls showState, which sets the enabled states and redraws the mode icons. The
 * last mode and colour shown are remembered to skip needless icon work. Tooltips are set at
 * construction and again at every locale change.
 */
#include "app/modules/widgets/paint_tool_bar.h"

#include "app/modules/widgets/keyboard_button.h"
#include "app/modules/widgets/paint_tool_tips.h"
#include "framework/icons.h"
#include "framework/translations.h"

#include <scribbo.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int barHeight = 64;
constexpr int iconSize = 28;
constexpr int activeEraserSize = 32;
// The leading byte is the opacity: 0xDE is 222 of 255, about 87 percent, and 0x61 is 97 of 255,
// about 38 percent.
const QColor iconColor = QColor::fromRgba(0xDE000000);
const QColor dimmedColor = QColor::fromRgba(0x61000000);
const QColor nearBlack = QColor::fromRgba(0xFF212121);
} // namespace

// The buttons are made in the initialiser list, before there is a layout. That works because the
// QWidget base is already built and addButton touches no other member.
PaintToolBar::PaintToolBar(QWidget *parent)
    : QWidget(parent)
    , m_undo(addButton(QStringLiteral("undo")))
    , m_redo(addButton(QStringLiteral("redo")))
    , m_erase(addButton(QStringLiteral("erase")))
    , m_fill(addButton(QStringLiteral("fill")))
    , m_draw(addButton(QStringLiteral("draw")))
    , m_color(addButton(QStringLiteral("color")))
{
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    // A stretch before each button and one after the last share the spare width equally, so the
    // gaps at the two ends match those between buttons.
    for (QToolButton *button : {m_undo, m_redo, m_erase, m_fill, m_draw, m_color}) {
        row->addStretch(1);
        row->addWidget(button);
    }
    row->addStretch(1);

    m_undo->setIcon(Icons::icon(Icons::undo, iconColor, iconSize));
    m_redo->setIcon(Icons::icon(Icons::redo, iconColor, iconSize));
    m_color->setIcon(QIcon(QStringLiteral(":/assets/images/colour_picker_icon.png")));

    connect(m_undo, &QToolButton::clicked, this, &PaintToolBar::undoPressed);
    connect(m_redo, &QToolButton::clicked, this, &PaintToolBar::redoPressed);
    connect(m_erase, &QToolButton::clicked, this, &PaintToolBar::erasePressed);
    connect(m_fill, &QToolButton::clicked, this, &PaintToolBar::fillPressed);
    connect(m_draw, &QToolButton::clicked, this, &PaintToolBar::drawPressed);
    connect(m_color, &QToolButton::clicked, this, &PaintToolBar::colorPressed);
    connect(&Translations::instance(), &Translations::localeChanged, this, &PaintToolBar::retranslate);
    retranslate();
}

QToolButton *PaintToolBar::addButton(const QString &name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(48, 48);
    button->setIconSize({iconSize, iconSize});
    button->setCursor(Qt::PointingHandCursor);
    // The tooltip is still empty here. The filter installed by this call names the button when
    // retranslate sets the text, so it has to come before that.
    KeyboardButton::prepareIcon(button);
    return button;
}

void PaintToolBar::showState(const scribbo::PainterController &controller)
{
    // Undo and redo are set before the early return below, since a finished stroke can change them
    // while mode and colour stay the same.
    m_undo->setEnabled(controller.canUndo());
    m_redo->setEnabled(controller.canRedo());

    // The value changes at every pointer move of a stroke; the icons only with mode and colour.
    const scribbo::FreeStyleMode mode = scribbo::freeStyleMode(controller);
    const QRgb color = scribbo::freeStyleColor(controller);
    // The optional starts empty and an empty one equals no pair, so the first call always sets the
    // icons.
    if (m_shown == std::pair(mode, color))
        return;
    m_shown = std::pair(mode, color);
    const bool erasing = mode == scribbo::FreeStyleMode::erase;
    m_erase->setIcon(erasing ? Icons::icon(Icons::eraser, nearBlack, activeEraserSize)
                             : Icons::icon(Icons::eraserVariant, dimmedColor, iconSize));
    // The button's icon size has to grow along with the icon, or the 32 pixel eraser would be
    // drawn within 28.
    m_erase->setIconSize(erasing ? QSize(activeEraserSize, activeEraserSize) : QSize(iconSize, iconSize));

    // The icon wears the colour without its transparency, so a see-through colour cannot make
    // the selected tool vanish.
    const QColor shown = QColor::fromRgb(qRed(color), qGreen(color), qBlue(color));
    const bool filling = mode == scribbo::FreeStyleMode::fill;
    // The colour shows only on the tool in use. With mode none, the eraser, fill and brush icons
    // are all dimmed.
    m_fill->setIcon(Icons::icon(Icons::formatColorFill, filling ? shown : dimmedColor, iconSize));

    const bool drawing = mode == scribbo::FreeStyleMode::draw;
    m_draw->setIcon(Icons::icon(Icons::brush, drawing ? shown : dimmedColor, iconSize));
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
}

void PaintToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A line one pixel high along the top edge, black at 31 of 255, sets the bar off from what
    // lies above it. It is painted after the white ground, which would cover it otherwise.
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 31));
}
