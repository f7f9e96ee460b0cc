/*
 * Paints rounded placeholder cells with a lighter band moving over them. An endless animation
 * supplies the band's position, and each new value requests a repaint, in which paintEvent reads
 * it back. The animation runs only from the show event to the hide event, so a hidden placeholder
 * causes no repaints.
 */
#include "app/modules/grids/shimmer_load_widget.h"

#include "config/theme/theme_generator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
// The same gap and cell shape as in LazyGrid, so the placeholder resembles the grid that replaces
// it; change them together.
constexpr int margin = 8;
constexpr double widthToHeight = 0.8;
} // namespace

ShimmerLoadWidget::ShimmerLoadWidget(QWidget *parent)
    : QWidget(parent)
    , m_sweep(new QVariantAnimation(this))
{
    m_sweep->setStartValue(-0.5);
    m_sweep->setEndValue(1.5);
    m_sweep->setDuration(1500);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ShimmerLoadWidget::setColumns(GridColumns::Fewest fewest)
{
    m_fewestColumns = std::move(fewest);
    update();
}

int ShimmerLoadWidget::columns() const
{
    return GridColumns::forWidth(width(), m_fewestColumns(*this));
}

void ShimmerLoadWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The band runs diagonally across the whole widget, so all cells shimmer as one surface.
    const double sweep = m_sweep->currentValue().toDouble();
    // At a width of 400 the band spans -400 to 0 when sweep is -0.5 and 400 to 800 when it is 1.5,
    // so the loop restarts with the band beside the widget.
    QLinearGradient band(QPointF(width() * (sweep - 0.5), 0), QPointF(width() * (sweep + 0.5), height() * 0.3));
    // Quiet shades of the theme's panel, light grey on a light page and dark grey on a dark one.
    const QColor panel = palette().color(QPalette::Base), ink = palette().color(QPalette::Text);
    const QColor base = ThemeGenerator::blend(panel, ink, 0.12), highlight = ThemeGenerator::blend(panel, ink, 0.04);
    band.setColorAt(0.0, base);
    band.setColorAt(0.5, highlight);
    band.setColorAt(1.0, base);

    const int count = columns();
    const double cellWidth = double(width() - (count + 1) * margin) / count;
    const double cellHeight = cellWidth / widthToHeight;
    // Needed for the loop below to end: a width of 0 with 4 columns gives a cell width of -10 and
    // a height of -12.5, so top would move by -4.5 each time.
    if (cellWidth <= 0)
        return;
    QPainterPath cells;
    for (double top = margin; top < height(); top += cellHeight + margin) {
        for (int column = 0; column < count; ++column)
            cells.addRoundedRect(QRectF(margin + column * (cellWidth + margin), top, cellWidth, cellHeight), 12, 12);
    }
    painter.fillPath(cells, band);
}

void ShimmerLoadWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_sweep->start();
}

void ShimmerLoadWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}
