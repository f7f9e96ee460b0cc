/*
 * Builds line drawings of cars, boats and aircraft and hands them out as three lists of designs. A
 * drawing function starts an empty LineArt, adds the backdrop first and then the parts of the
 * vehicle, and returns it by value. Coordinates are absolute, on a page taken as 1080 wide and
 * 1350 high, so moving one part means moving its neighbours by hand. The lists pair a drawing
 * function with an English and a Vietnamese name.
 */
#include "vehicle_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

// Everything scales with r, so one function serves the train's 70 and the tractor's 190. With r =
// 100 the inner circle has radius 45 and the six lines run from 45 to 80, one at every 60 degrees,
// which leaves 20 free inside the outer circle.
void wheel(LineArt &art, const QPointF &c, qreal r)
{
    art.addRegion(circle(c, r));
    art.addRegion(circle(c, r * 0.45));
    for (int i = 0; i < 6; ++i)
        art.addLine(line(polar(c, r * 0.45, 60.0 * i), polar(c, r * 0.8, 60.0 * i)));
}

// The road fills the page from top down to 1350, so top must be less than that. The five dashes
// start at x 40, 260, 480, 700 and 920; the last ends at 1050, still on the page.
void road(LineArt &art, qreal top)
{
    art.addRegion(rect(QRectF(0, top, 1080, 1350 - top)));
    for (int i = 0; i < 5; ++i)
        art.addRegion(rect(QRectF(40 + i * 220, top + 90, 130, 30), 10));
}

// Only the parity of seed counts: an odd one puts the sun at x 880 and the cloud at 280, an even
// one puts them at 190 and 820. They take opposite sides, so they stay apart.
void sky(LineArt &art, int seed)
{
    Scenery::sun(art, QPointF(seed % 2 ? 880 : 190, 170), 80);
    Scenery::cloud(art, QPointF(seed % 2 ? 280 : 820, 230), 260);
}

// The body's lower edge is at 730 + 230 = 960, the height of the wheel centres, so half of each
// wheel hangs below it and reaches 1070, 10 past the road's top edge. Both variants share these
// parts and differ in what stands above the body.
LineArt car(bool convertible)
{
    LineArt art;
    sky(art, 1);
    road(art, 1060);
    if (!convertible) {
        art.addRegion(smoothClosed({{300, 760}, {390, 560}, {700, 560}, {820, 760}}));
        art.addRegion(polygon({{360, 750}, {420, 610}, {530, 610}, {530, 750}}));
        art.addRegion(polygon({{570, 750}, {570, 610}, {680, 610}, {760, 750}}));
    } else {
        art.addRegion(polygon({{520, 740}, {580, 620}, {610, 630}, {570, 740}}));
        art.addRegion(circle(QPointF(430, 650), 60));
        art.addRegion(rect(QRectF(395, 700, 70, 60)));
    }
    art.addRegion(rect(QRectF(140, 730, 820, 230), 70));
    art.addRegion(rect(QRectF(900, 790, 60, 50), 14));
    art.addRegion(rect(QRectF(140, 800, 50, 40), 10));
    art.addLine(line(QPointF(550, 760), QPointF(550, 930)));
    art.addRegion(rect(QRectF(590, 800, 60, 20), 8));
    wheel(art, QPointF(330, 960), 110);
    wheel(art, QPointF(770, 960), 110);
    return art;
}

LineArt truck()
{
    LineArt art;
    sky(art, 2);
    road(art, 1080);
    art.addRegion(rect(QRectF(90, 520, 560, 420), 16));
    for (int i = 1; i < 4; ++i)
        art.addLine(line(QPointF(90 + i * 140, 540), QPointF(90 + i * 140, 920)));
    art.addRegion(polygon({{670, 940}, {670, 600}, {860, 600}, {990, 760}, {990, 940}}));
    art.addRegion(polygon({{710, 760}, {710, 640}, {840, 640}, {930, 760}}));
    art.addRegion(rect(QRectF(950, 860, 60, 50), 12));
    wheel(art, QPointF(250, 960), 100);
    wheel(art, QPointF(480, 960), 100);
    wheel(art, QPointF(830, 960), 100);
    return art;
}

LineArt bus()
{
    LineArt art;
    sky(art, 3);
    road(art, 1080);
    art.addRegion(rect(QRectF(80, 520, 920, 440), 50));
    // Windows of 130 with gaps of 40 start at x 130, 300, 470 and 640. The last ends at 770, which
    // leaves room for the door at 830; a fifth would start at 810 and run into it.
    for (int i = 0; i < 4; ++i)
        art.addRegion(rect(QRectF(130 + i * 170, 580, 130, 140), 14));
    art.addRegion(rect(QRectF(830, 580, 120, 330), 14));
    art.addLine(line(QPointF(890, 580), QPointF(890, 910)));
    art.addRegion(rect(QRectF(80, 770, 740, 40)));
    art.addRegion(circle(QPointF(960, 880), 26));
    wheel(art, QPointF(270, 960), 100);
    wheel(art, QPointF(760, 960), 100);
    return art;
}

LineArt train()
{
    LineArt art;
    sky(art, 4);
    art.addRegion(rect(QRectF(0, 1080, 1080, 50)));
    for (int i = 0; i < 10; ++i)
        art.addRegion(rect(QRectF(20 + i * 108, 1130, 60, 40)));
    // Puffs of steam from the funnel.
    for (int i = 0; i < 3; ++i)
        art.addRegion(circle(QPointF(780 - i * 110, 430 - i * 70), 45 + i * 12));
    art.addRegion(rect(QRectF(760, 480, 80, 150)));
    art.addRegion(rect(QRectF(560, 620, 420, 340), 20));
    art.addRegion(rect(QRectF(440, 480, 220, 480), 16));
    art.addRegion(rect(QRectF(480, 530, 140, 130), 10));
    art.addRegion(rect(QRectF(400, 440, 300, 50), 10));
    art.addRegion(rect(QRectF(60, 700, 340, 260), 16));
    art.addRegion(rect(QRectF(110, 740, 240, 100), 10));
    art.addRegion(rect(QRectF(380, 880, 80, 24)));
    // Two wheel sizes share one ground line: 1000 + 70 and 990 + 80 both give 1070, 10 above the
    // rail at 1080. A new radius needs a new centre height to keep this.
    for (qreal x : {150.0, 310.0})
        wheel(art, QPointF(x, 1000), 70);
    for (qreal x : {540.0, 720.0, 890.0})
        wheel(art, QPointF(x, 990), 80);
    return art;
}

LineArt tractor()
{
    LineArt art;
    // The fixed seed gives the same sequence on each call, so the hills do not change from one
    // drawing of this design to the next.
    QRandomGenerator random(51);
    sky(art, 5);
    Scenery::hills(art, 1050, random);
    art.addRegion(rect(QRectF(200, 480, 320, 340), 16));
    art.addRegion(rect(QRectF(240, 520, 240, 170), 10));
    art.addRegion(rect(QRectF(480, 660, 420, 200), 30));
    art.addRegion(rect(QRectF(760, 540, 40, 130)));
    for (int i = 0; i < 3; ++i)
        art.addLine(line(QPointF(560 + i * 70, 700), QPointF(560 + i * 70, 820)));
    art.addRegion(rect(QRectF(180, 460, 360, 40), 10));
    wheel(art, QPointF(330, 950), 190);
    wheel(art, QPointF(800, 1000), 110);
    return art;
}

LineArt sailboat(bool twoSails)
{
    LineArt art;
    sky(art, 6);
    for (int i = 0; i < 4; ++i)
        art.addLine(wave(QPointF(30, 1060 + i * 80), 1020, 14, 7));
    art.addRegion(polygon({{170, 900}, {910, 900}, {780, 1060}, {300, 1060}}));
    for (int i = 0; i < 3; ++i)
        art.addRegion(circle(QPointF(390 + i * 150, 975), 30));
    art.addRegion(rect(QRectF(530, 300, 24, 600)));
    art.addRegion(polygon({{560, 320}, {560, 860}, {880, 860}}));
    if (twoSails)
        art.addRegion(polygon({{520, 360}, {520, 860}, {250, 860}}));
    art.addRegion(polygon({{554, 300}, {554, 220}, {660, 250}, {554, 280}}));
    return art;
}

LineArt steamship()
{
    LineArt art;
    sky(art, 7);
    for (int i = 0; i < 4; ++i)
        art.addLine(wave(QPointF(30, 1060 + i * 80), 1020, 14, 7));
    for (int x : {430, 650}) {
        art.addRegion(circle(QPointF(x - 40, 330), 50));
        art.addRegion(rect(QRectF(x - 50, 400, 100, 250)));
        art.addRegion(rect(QRectF(x - 50, 430, 100, 40)));
    }
    art.addRegion(rect(QRectF(260, 640, 560, 160), 12));
    for (int i = 0; i < 5; ++i)
        art.addRegion(circle(QPointF(330 + i * 105, 720), 30));
    art.addRegion(polygon({{90, 800}, {990, 800}, {880, 1050}, {200, 1050}}));
    art.addRegion(rect(QRectF(150, 860, 780, 40)));
    return art;
}

LineArt submarine()
{
    LineArt art;
    // One generator feeds the seabed and then the bubbles. Swapping the two calls, or changing how
    // many numbers the first draws, changes what the second gets.
    QRandomGenerator random(53);
    Scenery::seabed(art, 1150, random);
    Scenery::bubbles(art, random, 8, QRectF(100, 100, 500, 300));
    art.addRegion(polygon({{880, 700}, {1000, 590}, {1000, 810}}));
    art.addRegion(rect(QRectF(430, 330, 30, 150)));
    art.addRegion(rect(QRectF(430, 330, 110, 30)));
    art.addRegion(rect(QRectF(380, 440, 260, 150), 40));
    art.addRegion(ellipse(QPointF(540, 700), 400, 190));
    for (int i = 0; i < 3; ++i) {
        art.addRegion(circle(QPointF(360 + i * 170, 700), 55));
        art.addRegion(circle(QPointF(360 + i * 170, 700), 35));
    }
    return art;
}

LineArt balloon()
{
    LineArt art;
    for (const QPointF &at : {QPointF(200, 250), QPointF(880, 520), QPointF(180, 860)})
        Scenery::cloud(art, at, 250);
    for (int side : {-1, 1})
        art.addLine(line(QPointF(540 + side * 210, 720), QPointF(540 + side * 80, 980)));
    art.addRegion(rect(QRectF(430, 960, 220, 170), 16));
    art.addLine(line(QPointF(430, 1010), QPointF(650, 1010)));
    // Kept in a variable because the panels below are cut to it. The band is 680 wide from x 200,
    // beyond the outline's points at 260 and 820, so without the intersection it would stick out
    // on both sides.
    const QPainterPath envelope = smoothClosed({{540, 180}, {820, 330}, {800, 600}, {620, 800}, {460, 800}, {280, 600}, {260, 330}});
    art.addRegion(envelope);
    for (int i = -1; i <= 1; i += 2)
        art.addRegion(envelope.intersected(ellipse(QPointF(540 + i * 330, 480), 230, 420)));
    art.addRegion(envelope.intersected(rect(QRectF(200, 560, 680, 90))));
    return art;
}

LineArt airplane()
{
    LineArt art;
    for (const QPointF &at : {QPointF(220, 250), QPointF(860, 1050), QPointF(240, 1120)})
        Scenery::cloud(art, at, 260);
    Scenery::sun(art, QPointF(880, 200), 80);
    art.addRegion(polygon({{500, 640}, {330, 300}, {420, 300}, {660, 640}}));
    art.addRegion(polygon({{180, 660}, {120, 480}, {200, 480}, {300, 640}}));
    art.addRegion(smoothClosed({{140, 660}, {300, 600}, {760, 590}, {950, 660}, {760, 740}, {300, 730}}));
    art.addRegion(smoothClosed({{800, 610}, {900, 630}, {930, 660}, {840, 660}}));
    for (int i = 0; i < 5; ++i)
        art.addRegion(circle(QPointF(360 + i * 80, 650), 22));
    art.addRegion(polygon({{480, 690}, {660, 690}, {430, 1000}, {350, 1000}}));
    return art;
}

LineArt rocket()
{
    LineArt art;
    for (const QPointF &at : {QPointF(150, 200), QPointF(920, 300), QPointF(180, 900), QPointF(900, 1000), QPointF(300, 560)})
        Scenery::pointyStar(art, at, 45);
    art.addRegion(circle(QPointF(860, 700), 80));
    // The three flames start at x 485, 540 and 595. The middle one gets 90 and 220, the outer ones
    // 102 or 78 and 160, which fans them out and makes them shorter.
    for (int i = -1; i <= 1; ++i)
        art.addRegion(leaf(QPointF(540 + i * 55, 1020), 90 - i * 12, 220 - qAbs(i) * 60, 45));
    // 540.0 makes the sums floating point: an int sum of variables inside the braces would be a
    // narrowing conversion, which does not compile.
    for (int side : {-1, 1})
        art.addRegion(polygon({{540.0 + side * 100, 780}, {540.0 + side * 210, 1000}, {540.0 + side * 100, 960}}));
    art.addRegion(smoothClosed({{540, 170}, {650, 380}, {650, 980}, {430, 980}, {430, 380}}));
    art.addRegion(smoothClosed({{540, 170}, {610, 290}, {470, 290}}));
    art.addRegion(circle(QPointF(540, 480), 70));
    art.addRegion(circle(QPointF(540, 480), 45));
    art.addRegion(rect(QRectF(510, 780, 60, 200), 12));
    return art;
}

} // namespace

namespace VehicleArt {

// car takes a flag, so a lambda fixes it and leaves a callable without arguments, the same shape
// as truck or bus, which are passed as they are.
ArtDesignList onTheRoad()
{
    return {
        design("Car", "Ô tô", [] { return car(false); }),
        design("Convertible", "Xe mui trần", [] { return car(true); }),
        design("Truck", "Xe tải", truck),
        design("Bus", "Xe buýt", bus),
        design("Steam train", "Tàu hỏa hơi nước", train),
        design("Tractor", "Máy cày", tractor),
    };
}

ArtDesignList onTheWater()
{
    return {
        design("Sailboat", "Thuyền buồm", [] { return sailboat(false); }),
        design("Two-sail boat", "Thuyền hai buồm", [] { return sailboat(true); }),
        design("Steamship", "Tàu thủy", steamship),
        design("Submarine", "Tàu ngầm", submarine),
    };
}

ArtDesignList inTheSky()
{
    return {
        design("Hot-air balloon", "Khinh khí cầu", balloon),
        design("Airplane", "Máy bay", airplane),
        design("Rocket", "Tên lửa", rocket),
    };
}

} // namespace VehicleArt
