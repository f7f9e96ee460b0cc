/*
 * Builds pictures of buildings on the 1080 x 1350 page and offers them as two lists of named
 * designs. A picture is painted roughly from back to front, sky and land before the building and
 * doors and windows after the walls, because a later region hides what lies under it. The small
 * helpers append their shapes to the LineArt they are given, so the order of the calls decides
 * what stays visible. The lists hold callables that return a finished LineArt, not the drawings
 * themselves.
 */
#include "house_art.h"

#include "scenery.h"
#include "shape_kit.h"

#include <QtMath>

using namespace ShapeKit;

namespace {

enum class Roof { Pointed, Flat, Round };

void window(LineArt &art, const QRectF &frame, bool arched)
{
    if (arched) {
        // A circle as wide as the frame forms the arch and the rectangle starts at its centre
        // height, so an arched frame must be at least half as tall as it is wide. A 110 x 130
        // frame gets a radius of 55 and straight sides of 75. Uniting the two gives one region to
        // color, with no line across the join.
        art.addRegion(rect(frame.adjusted(0, frame.width() / 2, 0, 0)).united(
            circle(QPointF(frame.center().x(), frame.top() + frame.width() / 2), frame.width() / 2)));
    } else {
        art.addRegion(rect(frame, 6));
    }
    art.addLine(line(QPointF(frame.center().x(), frame.top() + (arched ? 12 : 6)), QPointF(frame.center().x(), frame.bottom() - 6)));
    // The crossbar of an arched window sits 20 below the middle to stay clear of the curve: in a
    // 110 x 130 frame it is 85 down, while the curve ends at 55.
    art.addLine(line(QPointF(frame.left() + 6, frame.center().y() + (arched ? 20 : 0)),
                     QPointF(frame.right() - 6, frame.center().y() + (arched ? 20 : 0))));
}

void door(LineArt &art, const QRectF &frame)
{
    art.addRegion(rect(frame.adjusted(0, frame.width() / 2, 0, 0)).united(
        circle(QPointF(frame.center().x(), frame.top() + frame.width() / 2), frame.width() / 2)));
    art.addSolid(circle(QPointF(frame.right() - 24, frame.center().y() + 20), 10));
}

void fence(LineArt &art, qreal fromX, qreal toX, qreal ground)
{
    art.addRegion(rect(QRectF(fromX, ground - 120, toX - fromX, 26)));
    // A picket is added while its full width of 40 still fits before toX: from 20 to 260 that
    // gives four, at 20, 80, 140 and 200. The rail is drawn before them, so it shows in the gaps.
    for (qreal x = fromX; x + 40 <= toX; x += 60)
        art.addRegion(polygon({{x, ground}, {x, ground - 160}, {x + 20, ground - 185}, {x + 40, ground - 160}, {x + 40, ground}}));
}

void tree(LineArt &art, const QPointF &foot, qreal size)
{
    art.addRegion(rect(QRectF(foot.x() - size * 0.12, foot.y() - size * 1.2, size * 0.24, size * 1.2), 8));
    art.addRegion(ShapeKit::cloud(foot + QPointF(0, -size * 1.5), size * 1.4));
}

// The seed has two jobs: it feeds the random hills, and its parity mirrors the garden. An odd seed
// puts sun and fence on the right and tree and flower on the left, an even one the reverse. The
// walls grow upwards from a fixed ground, so three floors put their top at 1120 - 690 = 430.
LineArt house(int floors, Roof roof, bool chimney, int seed)
{
    QRandomGenerator random(seed);
    LineArt art;
    Scenery::sun(art, QPointF(seed % 2 ? 880 : 200, 170), 80);
    Scenery::cloud(art, QPointF(seed % 2 ? 260 : 830, 220), 240);
    Scenery::hills(art, 1080, random);
    const qreal ground = 1120;
    const qreal floorHeight = 230;
    const qreal top = ground - floors * floorHeight;
    const QRectF walls(290, top, 500, floors * floorHeight);

    // The chimney ends at top - 30, below the surface of each roof shape, so the roof drawn next
    // hides its lower end.
    if (chimney)
        art.addRegion(rect(QRectF(640, top - 230, 70, 200)));
    switch (roof) {
    case Roof::Pointed:
        art.addRegion(polygon({{240, top + 10}, {540, top - 260}, {840, top + 10}}));
        art.addRegion(circle(QPointF(540, top - 110), 50));
        break;
    case Roof::Flat:
        art.addRegion(polygon({{250, top + 10}, {330, top - 130}, {750, top - 130}, {830, top + 10}}));
        break;
    case Roof::Round:
        // The ellipse is centred on top + 10, where the clip rectangle ends, so its upper half
        // remains as the dome.
        art.addRegion(ellipse(QPointF(540, top + 10), 290, 230).intersected(rect(QRectF(250, top - 230, 580, 240))));
        break;
    }
    // The walls follow the roof to cover the 10 units by which it dips below their top; the dip
    // stays visible at the eaves.
    art.addRegion(rect(walls));
    for (int f = 0; f < floors; ++f) {
        const qreal y = walls.bottom() - (f + 1) * floorHeight;
        if (f == 0) {
            door(art, QRectF(480, ground - 200, 120, 200));
            window(art, QRectF(330, y + 60, 110, 110), false);
            window(art, QRectF(640, y + 60, 110, 110), false);
        } else {
            // Windows of 110 at a step of 155 run from 330 to 750, which leaves 40 to the wall on
            // both sides.
            for (int i = 0; i < 3; ++i)
                window(art, QRectF(330 + i * 155, y + 50, 110, 130), true);
        }
    }
    // The path starts with the door's own edges, 480 and 600, and widens towards the bottom of the
    // page.
    art.addRegion(polygon({{480, ground}, {600, ground}, {640, 1350}, {440, 1350}}));
    tree(art, QPointF(seed % 2 ? 140 : 940, ground), 110);
    fence(art, seed % 2 ? 820 : 20, seed % 2 ? 1060 : 260, 1210);
    Scenery::littleFlower(art, QPointF(seed % 2 ? 330 : 750, 1220), 40);
    return art;
}

LineArt castle()
{
    LineArt art;
    Scenery::cloud(art, QPointF(220, 170), 240);
    Scenery::sun(art, QPointF(880, 160), 75);
    QRandomGenerator random(41);
    Scenery::hills(art, 1150, random);
    for (int x : {180, 900}) {
        // The casts and decimal literals are needed: a braced point does not accept a non-constant
        // int where a qreal is expected.
        art.addRegion(polygon({{x - 110.0, 430}, {qreal(x), 220}, {x + 110.0, 430}}));
        // The flag returns to the pole's line at 190, so the stretch from there down to 220 has no
        // width and reads as a bare pole.
        art.addRegion(polygon({{qreal(x), 220}, {qreal(x), 140}, {x + 70.0, 165}, {qreal(x), 190}}));
        // The inner tower sides, 180 + 95 = 275 and 900 - 95 = 805, are also the ends of the wall
        // below, so these numbers must change together.
        art.addRegion(rect(QRectF(x - 95, 430, 190, 740)));
        window(art, QRectF(x - 35, 560, 70, 120), true);
    }
    QList<QPointF> wallTop;
    for (int i = 0; i < 9; ++i) {
        // Nine battlements, 30 wide at a step of 59, start at 275 and end at 747 + 30 = 777. The
        // corner at 805 closes the last gap.
        const qreal x = 275 + i * 59;
        wallTop << QPointF(x, 600) << QPointF(x, 560) << QPointF(x + 30, 560) << QPointF(x + 30, 600);
    }
    art.addRegion(polygon(QList<QPointF>{{275, 1170}} + wallTop + QList<QPointF>{{805, 600}, {805, 1170}}));
    art.addRegion(polygon({{420, 560}, {540, 330}, {660, 560}}));
    // Drawn after the wall, this base hides the battlements between 440 and 640, and also the
    // lower edge of the roof above it.
    art.addRegion(rect(QRectF(440, 540, 200, 60)));
    door(art, QRectF(450, 900, 180, 270));
    for (int i = 0; i < 3; ++i)
        art.addLine(line(QPointF(490 + i * 50, 960), QPointF(490 + i * 50, 1170)));
    window(art, QRectF(320, 700, 80, 120), true);
    window(art, QRectF(680, 700, 80, 120), true);
    art.addRegion(polygon({{540, 330}, {540, 250}, {610, 275}, {540, 300}}));
    return art;
}

LineArt lighthouse()
{
    LineArt art;
    Scenery::cloud(art, QPointF(850, 220), 250);
    for (int i = 0; i < 3; ++i)
        art.addLine(wave(QPointF(40, 1120 + i * 70), 1000, 12, 8));
    art.addRegion(smoothClosed({{120, 1350}, {200, 1080}, {450, 1010}, {800, 1060}, {960, 1350}})
                      .intersected(rect(QRectF(0, 0, 1080, 1350))));
    for (int band = 0; band < 4; ++band) {
        const qreal y = 1040 - band * 150;
        const qreal inset = band * 18;
        // The upper edge of a band equals the lower edge of the next: band 0 narrows from 390..690
        // to 408..672 at y 890, where band 1 begins with an inset of 18.
        art.addRegion(polygon({{390 + inset, y}, {690 - inset, y}, {690 - inset - 18, y - 150}, {390 + inset + 18, y - 150}}));
    }
    art.addRegion(rect(QRectF(420, 330, 240, 70), 8));
    art.addRegion(rect(QRectF(450, 200, 180, 130)));
    for (int i = 1; i < 3; ++i)
        art.addLine(line(QPointF(450 + i * 60, 200), QPointF(450 + i * 60, 330)));
    art.addRegion(polygon({{430, 200}, {540, 100}, {650, 200}}));
    door(art, QRectF(500, 900, 80, 140));
    // The light beams start 110 from the middle, 20 outside the lamp room, and side mirrors them.
    for (int side : {-1, 1})
        art.addRegion(polygon({{540.0 + side * 110, 240}, {540.0 + side * 330, 170}, {540.0 + side * 330, 310}}));
    return art;
}

LineArt windmill()
{
    LineArt art;
    QRandomGenerator random(43);
    Scenery::sun(art, QPointF(180, 170), 75);
    Scenery::hills(art, 1120, random);
    art.addRegion(polygon({{380, 1180}, {450, 560}, {630, 560}, {700, 1180}}));
    door(art, QRectF(490, 1010, 100, 170));
    window(art, QRectF(500, 760, 80, 100), true);
    art.addRegion(polygon({{420, 570}, {540, 420}, {660, 570}}));
    for (int i = 0; i < 4; ++i) {
        const qreal angle = 45 + 90.0 * i;
        // The blade is drawn once, pointing right, and turned about the hub at (540, 500) to 45,
        // 135, 225 and 315 degrees. It starts 30 from that point, so the hub of radius 40 drawn
        // afterwards overlaps its inner end.
        art.addRegion(rotated(rect(QRectF(570, 470, 330, 90)), QPointF(540, 500), angle));
    }
    art.addRegion(circle(QPointF(540, 500), 40));
    Scenery::grass(art, 1260, 100, 980, 6);
    return art;
}

LineArt igloo()
{
    LineArt art;
    for (const QPointF &at : {QPointF(150, 150), QPointF(420, 260), QPointF(760, 130), QPointF(950, 300)})
        Scenery::pointyStar(art, at, 45);
    art.addRegion(circle(QPointF(880, 520), 70));
    art.addRegion(rect(QRectF(0, 1080, 1080, 270)));
    art.addRegion(ellipse(QPointF(540, 1080), 380, 420).intersected(rect(QRectF(160, 650, 760, 430))));
    // Rows of snow blocks: horizontal lines across the dome at its width for each height.
    for (int row = 1; row < 4; ++row) {
        const qreal rise = row * 105;
        // The ellipse equation solved for x. At row 2 the rise is 210, half of 420, which gives
        // 380 * sqrt(0.75), about 329. A rise above 420 would make the root's argument negative.
        const qreal halfWidth = 380 * qSqrt(1 - (rise / 420) * (rise / 420));
        art.addLine(line(QPointF(540 - halfWidth, 1080 - rise), QPointF(540 + halfWidth, 1080 - rise)));
    }
    // The entrance comes after the rows because its regions have to hide the block lines that run
    // behind it.
    art.addRegion(ellipse(QPointF(540, 1080), 140, 180).intersected(rect(QRectF(400, 890, 280, 190))));
    art.addRegion(ellipse(QPointF(540, 1080), 90, 130).intersected(rect(QRectF(450, 940, 180, 140))));
    return art;
}

} // namespace

namespace HouseArt {

ArtDesignList littleHouses()
{
    return {
        design("Cottage", "Ngôi nhà nhỏ", [] { return house(1, Roof::Pointed, true, 1); }),
        design("Two-storey house", "Nhà hai tầng", [] { return house(2, Roof::Pointed, true, 2); }),
        design("Round-roof house", "Nhà mái tròn", [] { return house(1, Roof::Round, false, 3); }),
        design("Town house", "Nhà phố", [] { return house(2, Roof::Flat, false, 4); }),
        design("Farmhouse", "Nhà nông trại", [] { return house(1, Roof::Flat, true, 5); }),
        design("Tall house", "Nhà cao", [] { return house(3, Roof::Pointed, false, 6); }),
        design("Windmill", "Cối xay gió", windmill),
        design("Igloo", "Nhà tuyết", igloo),
    };
}

ArtDesignList castlesAndTowers()
{
    return {
        design("Castle", "Lâu đài", castle),
        design("Lighthouse", "Ngọn hải đăng", lighthouse),
        design("Tower house", "Nhà tháp", [] { return house(3, Roof::Round, true, 7); }),
        design("Manor", "Dinh thự", [] { return house(2, Roof::Round, true, 8); }),
    };
}

} // namespace HouseArt
