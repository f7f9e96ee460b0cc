/*
 * Lays out colour swatches by section and lets mouse and keyboard pick among them. Changes to
 * colours, captions, order or columns end in relayout, which places the children and fixes the
 * grid's own size. The keyboard focus stays on the grid, which keeps a current swatch; a click, by
 * mouse or by key, makes its swatch current and emits picked. The marked colour is remembered
 * apart from the swatches, so lists set later are ringed too.
 */
#include "app/modules/color/palette/swatch_grid.h"

#include "app/modules/color/color_swatch.h"
#include "framework/widgets/focus_ring.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
constexpr int inset = SwatchGrid::ringRoom;
constexpr int captionHeight = 24;
constexpr int sectionGap = 8;
constexpr int dividerGap = 13;

// Serves as tooltip and accessible name. A translucent colour adds its opacity: red with alpha 128
// reads "#FF0000, 50%", since 128 / 2.55 rounds to 50.
QString colorName(QRgb color)
{
    const QString rgb = QColor::fromRgb(color).name(QColor::HexRgb).toUpper();
    if (qAlpha(color) == 255)
        return rgb;
    return QStringLiteral("%1, %2%").arg(rgb).arg(qRound(qAlpha(color) / 2.55));
}
} // namespace

SwatchGrid::SwatchGrid(int sections, QWidget *parent)
    : QWidget(parent)
    , m_sections(sections)
{
    setFocusPolicy(Qt::TabFocus);
    for (int section = 0; section < sections; ++section) {
        m_order.append(section);
        QLabel *caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("swatchCaption"));
        QFont small = caption->font();
        small.setPixelSize(12);
        small.setWeight(QFont::DemiBold);
        caption->setFont(small);
        caption->setForegroundRole(QPalette::PlaceholderText);
        // Stays hidden until relayout finds swatches and a text for it.
        caption->hide();
        m_sections[section].caption = caption;
    }
}

// The name is also kept for swatches that makeSwatch adds later.
void SwatchGrid::setSectionName(int section, const QString &name)
{
    m_sections[section].name = name;
    for (ColorSwatch *swatch : std::as_const(m_sections[section].swatches))
        swatch->setObjectName(name);
}

void SwatchGrid::setCaption(int section, const QString &caption)
{
    m_sections[section].caption->setText(caption);
    relayout();
}

void SwatchGrid::setColors(int section, const QList<QRgb> &colors)
{
    QList<ColorSwatch *> &swatches = m_sections[section].swatches;
    // Place and colour are noted before the loop below recolours the swatches; -1 means the
    // keyboard is in another section or nowhere yet.
    const qsizetype followed = m_current ? swatches.indexOf(m_current) : -1;
    const QRgb currentColor = followed >= 0 ? m_current->color() : 0;
    // Swatches are reused and the surplus goes later: the one clicked may be what changed the list.
    while (swatches.size() > colors.size()) {
        // Taken off the list at once, so swatches() no longer returns it although the object lives
        // until the event loop deletes it.
        ColorSwatch *surplus = swatches.takeLast();
        surplus->hide();
        surplus->deleteLater();
    }
    while (swatches.size() < colors.size())
        swatches.append(makeSwatch(section));
    for (qsizetype index = 0; index < colors.size(); ++index) {
        ColorSwatch *swatch = swatches.at(index);
        const QRgb color = colors.at(index);
        swatch->showColorOf(color);
        swatch->setCurrent(m_marked == color);
        swatch->setToolTip(colorName(color));
        swatch->setAccessibleName(colorName(color));
    }
    // The keyboard stays on its colour, or else near where it was.
    if (followed >= 0 && !swatches.isEmpty()) {
        // If the third of A, B, C is current and the list becomes C, A, B, the keyboard goes to
        // the first. If its colour is gone, it keeps its index, cut to the last one: index 4 in a
        // list of three becomes 2.
        const qsizetype kept = colors.indexOf(currentColor);
        m_current = swatches.at(kept >= 0 ? kept : std::min(followed, swatches.size() - 1));
    }
    relayout();
}

QList<QRgb> SwatchGrid::colors(int section) const
{
    QList<QRgb> colors;
    for (const ColorSwatch *swatch : m_sections.at(section).swatches)
        colors.append(swatch->color());
    return colors;
}

// The order should name each section, because relayout and swatches() visit just those listed
// here.
void SwatchGrid::setOrder(const QList<int> &sections)
{
    m_order = sections;
    relayout();
}

void SwatchGrid::setColumns(int columns, int pitch)
{
    m_columns = columns;
    m_pitch = pitch;
    // The swatch fills its cell but for the ring's room on both sides: a pitch of 40 gives 34.
    // makeSwatch uses the same sum.
    const int size = pitch - 2 * inset;
    for (const Section &section : std::as_const(m_sections)) {
        for (ColorSwatch *swatch : section.swatches)
            swatch->setFixedSize(size, size);
    }
    relayout();
}

// The whole value is compared, alpha included, so the same red at another opacity gets no ring.
void SwatchGrid::markColor(QRgb color)
{
    m_marked = color;
    for (const Section &section : std::as_const(m_sections)) {
        for (ColorSwatch *swatch : section.swatches)
            swatch->setCurrent(swatch->color() == color);
    }
}

// Follows m_order, so the keys move in the order seen on screen.
QList<ColorSwatch *> SwatchGrid::swatches() const
{
    QList<ColorSwatch *> all;
    for (int section : m_order)
        all.append(m_sections.at(section).swatches);
    return all;
}

ColorSwatch *SwatchGrid::currentSwatch() const
{
    const QList<ColorSwatch *> all = swatches();
    if (all.isEmpty())
        return nullptr;
    // A swatch dropped by setColors may still exist until its deferred deletion, so a non-null
    // pointer is not enough; it must also be listed.
    return m_current && all.contains(m_current) ? m_current.data() : all.first();
}

ColorSwatch *SwatchGrid::makeSwatch(int section)
{
    // The 0 is a placeholder; setColors gives the real colour right after.
    auto *swatch = new ColorSwatch(0, this);
    swatch->setObjectName(m_sections.at(section).name);
    swatch->setFixedSize(m_pitch - 2 * inset, m_pitch - 2 * inset);
    // The grid holds the keyboard focus for all its swatches.
    swatch->setFocusPolicy(Qt::NoFocus);
    // A child added to a parent already on screen stays hidden until shown.
    swatch->show();
    connect(swatch, &ColorSwatch::clicked, this, [this, swatch] {
        // Made current before the signal goes out: a receiver may call setColors at once, and that
        // follows the current swatch to its new place.
        m_current = swatch;
        update();
        emit picked(swatch->color());
    });
    return swatch;
}

// Walks the sections in order with a running position: x grows in the single row, y in the column
// form. Empty sections add neither gap nor divider, as first is cleared only after a section with
// swatches.
void SwatchGrid::relayout()
{
    m_dividers.clear();
    bool first = true;
    int x = 0;
    int y = 0;
    for (int index : std::as_const(m_order)) {
        const Section &section = m_sections.at(index);
        const bool shown = !section.swatches.isEmpty();
        section.caption->setVisible(shown && m_columns > 0 && !section.caption->text().isEmpty());
        if (!shown)
            continue;
        if (m_columns == 0) {
            if (!first) {
                // The line stands in the middle of the gap: after a section ending at x 120 it is
                // at 126, and the next section begins at 133.
                m_dividers.append(x + dividerGap / 2);
                x += dividerGap;
            }
            for (ColorSwatch *swatch : section.swatches) {
                swatch->move(x + inset, inset);
                x += m_pitch;
            }
        } else {
            if (!first)
                y += sectionGap;
            // isVisibleTo asks whether the caption would show along with the grid; isVisible would
            // be false while the grid itself is hidden, and the caption would get no room.
            if (section.caption->isVisibleTo(this)) {
                section.caption->setGeometry(inset, y, m_columns * m_pitch - 2 * inset, captionHeight);
                y += captionHeight;
            }
            // With four columns and a pitch of 40, cell 5 goes to column 1 of row 1, at x 43.
            for (qsizetype cell = 0; cell < section.swatches.size(); ++cell)
                section.swatches.at(cell)->move(int(cell % m_columns) * m_pitch + inset, y + int(cell / m_columns) * m_pitch + inset);
            // Rounds up to whole rows: nine swatches in four columns take (9 + 3) / 4 = 3.
            y += int((section.swatches.size() + m_columns - 1) / m_columns) * m_pitch;
        }
        first = false;
    }
    setFixedSize(m_columns == 0 ? QSize(x, m_pitch) : QSize(m_columns * m_pitch, y));
    update();
}

int SwatchGrid::sectionOf(const ColorSwatch *swatch) const
{
    for (int section = 0; section < m_sections.size(); ++section) {
        if (m_sections.at(section).swatches.contains(swatch))
            return section;
    }
    return -1;
}

QRect SwatchGrid::ringRect(const ColorSwatch *swatch) const
{
    return swatch->geometry().adjusted(-inset, -inset, inset, inset);
}

void SwatchGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    const QList<ColorSwatch *> all = swatches();
    // The first ringed swatch in shown order wins when a colour is in several sections; with none
    // ringed the current one stays.
    const auto marked = std::find_if(all.cbegin(), all.cend(), [](const ColorSwatch *swatch) { return swatch->isCurrent(); });
    if (marked != all.cend())
        m_current = *marked;
    if (ColorSwatch *swatch = currentSwatch())
        emit currentMoved(swatch);
    update();
}

void SwatchGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Works on positions rather than indices, so it crosses captions and short rows. The nearest row
// in the direction wins, then the nearest column: from the fourth column above a row of two, it
// lands on the second. With no row that way it returns the current swatch. There must be at least
// one swatch.
ColorSwatch *SwatchGrid::rowNeighbour(int direction) const
{
    ColorSwatch *current = currentSwatch();
    const QPoint from = current->geometry().center();
    ColorSwatch *best = current;
    int bestRow = std::numeric_limits<int>::max();
    int bestColumn = std::numeric_limits<int>::max();
    for (ColorSwatch *swatch : swatches()) {
        const QPoint at = swatch->geometry().center();
        // Multiplied by the direction, the distance is positive just for rows on the wanted side.
        const int row = (at.y() - from.y()) * direction;
        const int column = std::abs(at.x() - from.x());
        if (row <= 0)
            continue;
        if (row < bestRow || (row == bestRow && column < bestColumn)) {
            best = swatch;
            bestRow = row;
            bestColumn = column;
        }
    }
    return best;
}

void SwatchGrid::keyPressEvent(QKeyEvent *event)
{
    const QList<ColorSwatch *> all = swatches();
    // Arrows and Enter of the numeric keypad carry the keypad modifier, so it is let through;
    // other combinations go on to the parent.
    if (all.isEmpty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    const qsizetype current = all.indexOf(currentSwatch());
    switch (event->key()) {
    case Qt::Key_Left:
        return moveTo(all.at(std::max<qsizetype>(current - 1, 0)));
    case Qt::Key_Right:
        return moveTo(all.at(std::min(current + 1, all.size() - 1)));
    case Qt::Key_Up:
    case Qt::Key_Down:
        // A single row has nothing above or below, so these keys are left to the parent.
        if (m_columns == 0)
            return QWidget::keyPressEvent(event);
        return moveTo(rowNeighbour(event->key() == Qt::Key_Up ? -1 : 1));
    case Qt::Key_Home:
        return moveTo(all.first());
    case Qt::Key_End:
        return moveTo(all.last());
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A key held down picks once; its repeats are swallowed.
        if (!event->isAutoRepeat())
            all.at(current)->click();
        return;
    default:
        return QWidget::keyPressEvent(event);
    }
}

// Moves the keyboard's swatch without picking its colour.
void SwatchGrid::moveTo(ColorSwatch *swatch)
{
    m_current = swatch;
    FocusRing::keyboardMoved(this);
    update();
    emit currentMoved(swatch);
}

void SwatchGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // By mouse, a caption or bare ground gives no swatch and the event goes to the base class.
    ColorSwatch *swatch = event->reason() == QContextMenuEvent::Keyboard ? currentSwatch()
                                                                           : qobject_cast<ColorSwatch *>(childAt(event->pos()));
    if (!swatch)
        return QWidget::contextMenuEvent(event);
    event->accept();
    // Both points are in the grid's coordinates, so one mapping serves either.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? swatch->geometry().center() : event->pos();
    emit menuRequested(sectionOf(swatch), swatch->color(), mapToGlobal(at));
}

void SwatchGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Ends 6 short of the swatches at top and bottom: at a pitch of 40 the line runs 22 down from
    // y 9.
    for (int x : std::as_const(m_dividers))
        painter.fillRect(QRect(x, inset + 6, 1, m_pitch - 2 * inset - 12), QColor(0, 0, 0, 31));
    if (ColorSwatch *swatch = currentSwatch(); swatch && FocusRing::shownOn(this))
        FocusRing::paint(painter, this, ringRect(swatch), m_pitch / 2.0);
}
