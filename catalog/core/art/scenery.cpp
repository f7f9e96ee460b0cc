/*
 * Supplies the backgrounds and small extras that the picture scenes share, each appended to the
 * caller's LineArt. What is added next may cover them, so callers add skies and land before their
 * main subject. Functions that take a generator advance it, which makes their place among the
 * caller's other random draws part of the result.
 */
#include "scenery.h"

#include "shape_kit.h"

using namespace ShapeKit;

namespace Scenery {

void sun(LineArt &art, const QPointF &centre, qreal radius)
{
    // Ten rays at 36 degrees close the circle. They start at 0.9 of the radius, so the disc drawn
    // after them hides their roots.
    for (int i = 0; i < 10; ++i)
        art.addRegion(leaf(polar(centre, radius * 0.9, 36.0 * i), 36.0 * i, radius * 0.75, radius * 0.28));
    art.addRegion(circle(centre, radius));
}

void cloud(LineArt &art, const QPointF &centre, qreal width)
{
    // The qualifier is needed, as a plain cloud would find this namespace's own function first.
    art.addRegion(ShapeKit::cloud(centre, width));
}

void hills(LineArt &art, qreal top, QRandomGenerator &random)
{
    // The back hill is 40 to 79 higher than top, so with top at 1080 it lies between 1001 and
    // 1040.
    const qreal back = top - 40 - random.bounded(40);
    // The outer points lie beyond the page, so the rounded ends of the curve fall outside and are
    // cut off by the page rectangle.
    art.addRegion(smoothClosed({{-60, 1420}, {-60, back + 60}, {300, back - 30}, {700, back + 50}, {1140, back - 10},
                                {1140, 1420}})
                      .intersected(rect(QRectF(0, 0, 1080, 1350))));
    art.addRegion(smoothClosed({{-60, 1420}, {-60, top + 20}, {420, top + 70}, {820, top - 10}, {1140, top + 40},
                                {1140, 1420}})
                      .intersected(rect(QRectF(0, 0, 1080, 1350))));
}

void grass(LineArt &art, qreal y, qreal fromX, qreal toX, int tufts)
{
    // Six tufts from 100 to 980 stand 176 apart; a single one stands at fromX, and qMax avoids a
    // division by zero.
    const qreal step = (toX - fromX) / qMax(1, tufts - 1);
    for (int i = 0; i < tufts; ++i) {
        const qreal x = fromX + step * i;
        art.addLine(polyline({{x - 18, y - 26}, {x - 6, y}, {x, y - 34}, {x + 6, y}, {x + 18, y - 24}}));
    }
}

void littleFlower(LineArt &art, const QPointF &centre, qreal size)
{
    for (int i = 0; i < 5; ++i)
        art.addRegion(petal(centre, 72.0 * i - 90, size, size * 0.75));
    art.addRegion(circle(centre, size * 0.32));
}

void bubbles(LineArt &art, QRandomGenerator &random, int count, const QRectF &area)
{
    for (int i = 0; i < count; ++i) {
        // The area holds the centres, so a bubble can stick out by its radius, up to 31.
        const QPointF at(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        art.addRegion(circle(at, 14 + random.bounded(18)));
    }
}

void seabed(LineArt &art, qreal top, QRandomGenerator &random)
{
    art.addRegion(smoothClosed({{-60, 1420}, {-60, top + 10}, {360, top - 20}, {720, top + 30}, {1140, top},
                                {1140, 1420}})
                      .intersected(rect(QRectF(0, 0, 1080, 1350))));
    for (int i = 0; i < 6; ++i) {
        // Pebbles stay on the page whatever the height of the seabed.
        const QPointF at(80 + i * 170 + random.bounded(50), top + 70 + random.bounded(qMax(1, int(1247 - top))));
        art.addRegion(ellipse(at, 34 + random.bounded(20), 20 + random.bounded(8)));
    }
}

void seaweed(LineArt &art, qreal x, qreal bottom, qreal height)
{
    QList<QPointF> spine;
    // Six points climb from the bottom and swing 26 to either side, which gives the curve its
    // waves.
    for (int i = 0; i <= 5; ++i)
        spine.append({x + (i % 2 ? 26 : -26), bottom - height * i / 5});
    art.addRegion(thick(smoothLine(spine), 34));
}

void pointyStar(LineArt &art, const QPointF &centre, qreal size)
{
    art.addRegion(star(centre, size, size * 0.45, 5));
}

} // namespace Scenery
