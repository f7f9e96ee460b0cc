/*
 * Offers paint colours in a grid of three sections: a named palette, recent colours and the user's
 * own. A pick goes to the painter controller and to the recent colours; the grid is not touched by
 * the pick itself but follows the signals of the controller and of the two stored lists.
 * setShape() lays the same widgets out again as a column beside the canvas or as a row under it,
 * and the event filter serves both shapes: it fits the scroll area to the grid in the column and
 * turns the wheel sideways in the row.
 */
#include "app/modules/color/palette/palette_panel.h"

#include "app/modules/color/palette/my_colors.h"
#include "app/modules/color/palette/named_palettes.h"
#include "app/modules/color/palette/palette_choice.h"
#include "app/modules/color/palette/palette_selector.h"
#include "app/modules/color/palette/swatch_grid.h"
#include "app/modules/widgets/keyboard_button.h"
#include "app/preferences/recent_colors.h"
#include "framework/core/icons.h"
#include "framework/core/translations.h"
#include "framework/widgets/language_change.h"

#include <scribbo.h>

#include <QEvent>
#include <QBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QToolButton>
#include <QWheelEvent>

namespace {
// Beside the canvas a grid of six columns, so a row holds the recent colours and four rows the 24
// hues; under the canvas, cells of a finger's width.
constexpr int columns = 6;
constexpr int columnPitch = 40;
constexpr int rowPitch = 48;
constexpr int scrollBarWidth = 8;
constexpr int columnMargin = 12;
// 12 + 6 * 40 + 8 + 12 = 272. The scroll bar's width is set aside even while the bar is hidden, so
// six columns still fit when it appears.
constexpr int columnWidth = columnMargin + columns * columnPitch + scrollBarWidth + columnMargin;
// One cell of 48 and the row's margins of 4 above and below.
constexpr int rowHeight = rowPitch + 8;
constexpr int iconSize = 24;
constexpr char32_t plusGlyph = 0xF415;
constexpr char32_t paletteGlyph = 0xF3D8;
} // namespace

PalettePanel::PalettePanel(scribbo::PainterController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_selector(new PaletteSelector(this))
    , m_scroll(new QScrollArea(this))
    , m_grid(new SwatchGrid(3))
    , m_add(new QToolButton(this))
    , m_more(new QToolButton(this))
{
    setObjectName(QStringLiteral("palettePanel"));
    m_grid->setObjectName(QStringLiteral("swatchGrid"));
    m_grid->setSectionName(named, QStringLiteral("paletteColor"));
    m_grid->setSectionName(recent, QStringLiteral("recentColor"));
    m_grid->setSectionName(mine, QStringLiteral("myColor"));
    // The scroll area takes ownership of the grid, which was made without a parent.
    m_scroll->setWidget(m_grid);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's white shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    // The viewport is watched for the wheel, the grid for its changes of height; see
    // eventFilter().
    m_scroll->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // A finger drags the line of swatches along; the mouse clicks them as before.
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    m_add->setObjectName(QStringLiteral("addMyColor"));
    showIcons();
    m_more->setObjectName(QStringLiteral("moreColors"));
    for (QToolButton *button : {m_add, m_more}) {
        button->setAutoRaise(true);
        button->setIconSize({iconSize, iconSize});
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        KeyboardButton::prepareIcon(button);
    }

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_selector, m_grid);
    setTabOrder(m_grid, m_add);
    setTabOrder(m_add, m_more);

    // Set before the selector's signal is connected, so that loading the choice does not store it
    // again; the palette is therefore shown by hand on the next line.
    m_selector->setCurrentIndex(int(PaletteChoice::load()));
    showPalette(m_selector->currentIndex());
    showRecentColors();
    showMyColors();

    connect(m_selector, &PaletteSelector::currentIndexChanged, this, [this](int index) {
        showPalette(index);
        PaletteChoice::store(index);
    });
    connect(m_grid, &SwatchGrid::picked, this, &PalettePanel::pick);
    connect(m_grid, &SwatchGrid::menuRequested, this, &PalettePanel::openMenu);
    // Keyboard moves can lead out of view. The margin of half a cell also brings part of the
    // neighbouring swatches in.
    connect(m_grid, &SwatchGrid::currentMoved, this, [this](QWidget *swatch) {
        m_scroll->ensureWidgetVisible(swatch, m_grid->pitch() / 2, m_grid->pitch() / 2);
    });
    connect(m_add, &QToolButton::clicked, this, [this] { MyColors::list().add(scribbo::freeStyleColor(m_controller)); });
    connect(m_more, &QToolButton::clicked, this, &PalettePanel::moreColorsPressed);
    connect(&RecentColors::list(), &StoredColorList::changed, this, &PalettePanel::showRecentColors);
    connect(&MyColors::list(), &StoredColorList::changed, this, &PalettePanel::showMyColors);
    // The controller's signal carries no colour that is used here; showCurrentColor() reads it and
    // skips the grid if it is the same.
    connect(&controller, &scribbo::PainterController::valueChanged, this, &PalettePanel::showCurrentColor);
    whenLanguageChanges(this, [this] { retranslate(); });
    retranslate();
    showCurrentColor();
    setShape(Shape::column);
}

void PalettePanel::setShape(Shape shape)
{
    // Set first: changing the grid below can resize it, and the event filter then reads m_shape.
    m_shape = shape;
    // Deletes only the layout items and the nested lines; the widgets are children of the panel or
    // the scroll area and live on to be added again.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    // Lifts the fixed width or height of the previous shape, or the panel would end up fixed in
    // both directions.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const bool column = shape == Shape::column;
    m_selector->setCompact(!column);
    m_grid->setColumns(column ? columns : 0, column ? columnPitch : rowPitch);
    // Beside the canvas the palette leads; in the row under it the recent colours come first,
    // nearest the hand.
    m_grid->setOrder(column ? QList<int>{named, recent, mine} : QList<int>{recent, mine, named});
    m_scroll->setVerticalScrollBarPolicy(column ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    for (QToolButton *button : {m_add, m_more}) {
        button->setToolButtonStyle(column ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        button->setMinimumSize(48, 48);
        button->setMaximumSize(column ? QWIDGETSIZE_MAX : 48, 48);
        button->setSizePolicy(column ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (column) {
        setFixedWidth(columnWidth);
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_layout->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
        m_layout->setSpacing(8);
        m_scroll->setFixedWidth(columns * columnPitch + scrollBarWidth);
        m_scroll->setMinimumHeight(columnPitch);
        // Caps the scroll area at the grid's height. With a stretch of 100 against 1 it takes
        // nearly all the room up to that cap, and what is left goes below the buttons.
        fitScrollToGrid();
        // The selector and the buttons line up with the swatches, whose cells leave room for the
        // focus ring.
        const auto alongSwatches = [](QWidget *widget) {
            auto *line = new QHBoxLayout;
            // The far side also leaves out the scroll bar, so these widgets end where the last
            // column of swatches does.
            line->setContentsMargins(SwatchGrid::ringRoom, 0, SwatchGrid::ringRoom + scrollBarWidth, 0);
            line->addWidget(widget);
            return line;
        };
        m_layout->addLayout(alongSwatches(m_selector));
        // The swatches take the height they need, as far as there is room; the buttons follow them.
        m_layout->addWidget(m_scroll, 100);
        m_layout->addLayout(alongSwatches(m_add));
        m_layout->addLayout(alongSwatches(m_more));
        m_layout->addStretch(1);
    } else {
        setFixedHeight(rowHeight);
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_layout->setContentsMargins(8, 4, 4, 4);
        m_layout->setSpacing(4);
        // Both width limits are set anew, since the column fixed them; the height fixed here is in
        // turn released by the column's minimum and fitScrollToGrid().
        m_scroll->setMinimumWidth(rowPitch);
        m_scroll->setMaximumWidth(QWIDGETSIZE_MAX);
        m_scroll->setFixedHeight(rowPitch);
        m_layout->addWidget(m_selector, 0, Qt::AlignVCenter);
        m_layout->addWidget(m_scroll, 1);
        m_layout->addWidget(m_add);
        m_layout->addWidget(m_more);
    }
    // The edge line moves to another side with the shape, so the panel is painted again.
    update();
}

void PalettePanel::pick(QRgb color)
{
    // The colour is set before the mode is read, so the mode checked below is the one in force
    // after the pick.
    scribbo::pickFreeStyleColor(m_controller, color);
    // A colour is picked to paint with: the brush, unless it was picked to fill with.
    const scribbo::FreeStyleMode mode = scribbo::freeStyleMode(m_controller);
    if (mode != scribbo::FreeStyleMode::fill && mode != scribbo::FreeStyleMode::draw)
        scribbo::setFreeStyleMode(m_controller, scribbo::FreeStyleMode::draw);
    RecentColors::add(color);
}

void PalettePanel::showCurrentColor()
{
    const QRgb color = scribbo::freeStyleColor(m_controller);
    if (m_shownColor == color)
        return;
    m_shownColor = color;
    m_grid->markColor(color);
}

// index must be a position in NamedPalettes::all(). Only the named section is replaced; the other
// two keep their colours.
void PalettePanel::showPalette(int index)
{
    m_grid->setColors(named, NamedPalettes::all().at(index).colors);
}

void PalettePanel::showRecentColors()
{
    m_grid->setColors(recent, RecentColors::load());
}

void PalettePanel::showMyColors()
{
    m_grid->setColors(mine, MyColors::list().load());
}

// Only the user's own colours can be removed, so a request from another section opens nothing.
void PalettePanel::openMenu(int section, QRgb color, QPoint at)
{
    if (section != mine)
        return;
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu must outlive this call; it deletes itself when closed,
    // as each request makes a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *remove = menu->addAction(translate(QStringLiteral("removeColor")));
    remove->setObjectName(QStringLiteral("removeColor"));
    // The colour is captured by value, because the choice is made after this method has returned.
    connect(remove, &QAction::triggered, this, [color] { MyColors::list().remove(color); });
    menu->popup(at);
}

// Never goes below the minimum height, so a grid with little or nothing in it still leaves one
// cell of 40. The row keeps its own fixed height.
void PalettePanel::fitScrollToGrid()
{
    if (m_shape == Shape::column)
        m_scroll->setMaximumHeight(std::max(m_grid->height(), m_scroll->minimumHeight()));
}

bool PalettePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::Resize)
        fitScrollToGrid();
    // In the row the wheel turns the line of swatches along, as there is nothing to scroll up.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel && m_shape == Shape::row) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways turn wins over an upright one, so a touchpad can push the line directly.
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = m_scroll->horizontalScrollBar();
        // A wheel notch is 120 units, so -120 moves on by one cell of 48. Multiplying first keeps
        // small turns: 15 * 48 / 120 is 6, while 15 / 120 would be 0.
        bar->setValue(bar->value() - steps * rowPitch / 120);
        // Stops the event here, or the scroll area would handle the same turn as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The icons are made in a fixed ink, so they have to be made again when the widget's palette
// changes; changeEvent() sees to that.
void PalettePanel::showIcons()
{
    const QColor ink = palette().color(QPalette::Text);
    m_add->setIcon(Icons::icon(plusGlyph, ink, iconSize));
    m_more->setIcon(Icons::icon(paletteGlyph, ink, iconSize));
}

void PalettePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showIcons();
}

void PalettePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // The edge that faces the canvas.
    const QRect edge = m_shape == Shape::column ? QRect(0, 0, 1, height()) : QRect(0, 0, width(), 1);
    painter.fillRect(edge, palette().color(QPalette::Midlight));
}

// The named section gets no caption. In the row the buttons show only their icons, so their texts
// double as tool tips.
void PalettePanel::retranslate()
{
    m_grid->setCaption(recent, translate(QStringLiteral("recentColors")));
    m_grid->setCaption(mine, translate(QStringLiteral("myColors")));
    m_grid->setAccessibleName(translate(QStringLiteral("colorPalette")));
    m_add->setText(translate(QStringLiteral("addMyColor")));
    m_add->setToolTip(m_add->text());
    m_more->setText(translate(QStringLiteral("moreColors")));
    m_more->setToolTip(m_more->text());
}
