/*
 * Draws cakes, a donut and ice creams, and offers them as two lists of named designs. Cupcakes,
 * birthday cakes and cones are functions with parameters that the lists fill in with lambdas,
 * while the rest are fixed scenes. Things that stand on something call table() first and rest near
 * its top edge at y 1160. Nothing here uses a random generator: sprinkles() spreads its pieces by
 * arithmetic on the index, so the same arguments give the same picture.
 */
#include "sweet_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

void table(LineArt &art)
{
    art.addRegion(rect(QRectF(40, 1160, 1000, 70), 20));
}

void sprinkles(LineArt &art, const QPointF &c, qreal radius, int count)
{
    for (int i = 0; i < count; ++i) {
        // Multiplying by 37 modulo 10 runs through all ten digits in mixed order, so distances
        // vary between 0.30 and 0.84 of the radius. The step of 137.5 degrees keeps successive
        // pieces apart; piece 1 lies at 0.72 of the radius.
        const QPointF at = polar(c, radius * (0.3 + 0.6 * ((i * 37) % 10) / 10.0), i * 137.5);
        art.addRegion(rotated(rect(QRectF(at.x() - 18, at.y() - 7, 36, 14), 7), at, i * 47.0));
    }
}

LineArt cupcake(bool cherry, int frostingBumps)
{
    LineArt art;
    table(art);
    art.addRegion(polygon({{300, 800}, {780, 800}, {700, 1160}, {380, 1160}}));
    for (int i = 1; i < 6; ++i) {
        // Splits the 480 wide top and the 320 wide bottom of the wrapper into six parts each, 80
        // and about 53, so the pleats lean with its sides.
        const qreal top = 300 + i * 80;
        art.addLine(line(QPointF(top, 810), QPointF(380 + i * 53, 1150)));
    }
    // The clip ends the lowest frosting at y 820, 20 below the wrapper's top edge, so it overlaps
    // the rim with a flat base.
    art.addRegion(scallop(QPointF(540, 720), 210, frostingBumps, 70).intersected(rect(QRectF(250, 400, 580, 420))));
    art.addRegion(scallop(QPointF(540, 560), 150, frostingBumps, 50));
    art.addRegion(circle(QPointF(540, 430), 90));
    if (cherry) {
        art.addLine(smoothLine({{540, 290}, {570, 230}, {630, 190}}));
        art.addRegion(circle(QPointF(540, 320), 60));
    } else {
        art.addRegion(star(QPointF(540, 300), 90, 40, 5));
    }
    Scenery::pointyStar(art, QPointF(170, 300), 50);
    art.addRegion(heart(QPointF(900, 320), 110));
    return art;
}

LineArt birthdayCake(int layers)
{
    LineArt art;
    table(art);
    art.addRegion(ellipse(QPointF(540, 1150), 420, 50));
    // Moves up as tiers are stacked: each tier stands on the top of the one before. After the loop
    // it is the top of the cake, where the candles go.
    qreal bottom = 1140;
    for (int i = 0; i < layers; ++i) {
        // Two layers give widths 700 and 540, three add 380. A fourth would be 220, exactly the
        // span of the candles from x 430 to 650, and a fifth would be too narrow for them.
        const qreal width = 700 - i * 160;
        const qreal height = 210 - i * 20;
        const QRectF tier(540 - width / 2, bottom - height, width, height);
        art.addRegion(rect(tier, 20));
        QList<QPointF> drips{{tier.left(), tier.top() + 20}};
        for (int d = 0; d <= 6; ++d) {
            const qreal x = tier.left() + width * d / 6;
            // Seven points across the tier alternate between 50 and 90 below its top, which makes
            // the wavy lower edge.
            drips << QPointF(x, tier.top() + (d % 2 ? 90 : 50));
        }
        drips << QPointF(tier.right(), tier.top() + 20) << QPointF(tier.right(), tier.top()) << QPointF(tier.left(), tier.top());
        // Smoothing rounds off the top corners of the icing; the united bar fills them so the
        // icing reaches the full width of the tier.
        art.addRegion(smoothClosed(drips).united(rect(QRectF(tier.left(), tier.top(), width, 40), 16)));
        bottom = tier.top();
    }
    for (int i = -1; i <= 1; ++i) {
        const qreal x = 540 + i * 90;
        art.addRegion(rect(QRectF(x - 20, bottom - 150, 40, 150), 8));
        art.addRegion(petal(QPointF(x, bottom - 160), -90, 80, 50));
    }
    art.addRegion(heart(QPointF(160, 320), 120));
    Scenery::pointyStar(art, QPointF(920, 300), 60);
    return art;
}

LineArt donut()
{
    LineArt art;
    table(art);
    art.addRegion(ellipse(QPointF(540, 760), 380, 300).subtracted(ellipse(QPointF(540, 740), 110, 80)));
    const QPainterPath icing = smoothClosed({{200, 720}, {300, 540}, {540, 480}, {780, 540}, {880, 720}, {800, 820},
                                             {700, 780}, {620, 880}, {520, 820}, {400, 880}, {300, 800}});
    // The hole must be the same ellipse as the one taken from the dough, or the two edges would
    // not line up.
    art.addRegion(icing.subtracted(ellipse(QPointF(540, 740), 110, 80)));
    sprinkles(art, QPointF(540, 680), 280, 14);
    art.addRegion(heart(QPointF(170, 280), 120));
    Scenery::pointyStar(art, QPointF(910, 270), 60);
    return art;
}

LineArt iceCreamCone(int scoops, bool waffle)
{
    LineArt art;
    const QPointF tip(540, 1240);
    art.addRegion(polygon({{360, 760}, {720, 760}, tip}));
    if (waffle) {
        // Diagonals from the rim down to the opposite side of the cone.
        for (int i = 1; i < 5; ++i) {
            // The end point lies i fifths of the way down the left edge, which runs from (360,
            // 760) to (540, 1240). For i = 1 the line goes from (432, 760) to (396, 856); the next
            // one mirrors it.
            art.addLine(line(QPointF(360 + i * 72, 760), QPointF(360 + i * 36, 760 + i * 96)));
            art.addLine(line(QPointF(720 - i * 72, 760), QPointF(720 - i * 36, 760 + i * 96)));
        }
    }
    for (int i = 1; i < 5; ++i) {
        const qreal y = 760 + i * 95;
        // The cone narrows evenly over its height of 480, so each line stops at the edges: 144 to
        // each side at y 855, 37.5 at y 1140.
        const qreal half = 180 * (1 - i * 95 / 480.0);
        art.addLine(line(QPointF(540 - half, y), QPointF(540 + half, y)));
    }
    for (int s = 0; s < scoops; ++s) {
        // Scoops are stacked upwards 180 apart, less than their radius of 190, so they overlap
        // well. The third reaches up to y 130; a fourth would be centred at 140 and cross the top
        // of the page.
        const QPointF c(540 + (s == 1 ? 30 : s == 2 ? -20 : 0), 680 - s * 180);
        // The bumpy fringe is kept only below the scoop's centre and joined with the round scoop
        // into one region. The clip is fixed at x 300 to 780, which just holds the fringe for the
        // small shifts used here; a larger shift would cut it.
        art.addRegion(scallop(c + QPointF(0, 70), 170, 9, 36).intersected(rect(QRectF(300, c.y(), 480, 150))).united(
            circle(c, 190)));
    }
    const qreal topScoop = 680 - (scoops - 1) * 180;
    art.addRegion(circle(QPointF(540, topScoop - 200), 45));
    sprinkles(art, QPointF(540, topScoop), 150, 6);
    art.addRegion(heart(QPointF(170, 1100), 120));
    art.addRegion(heart(QPointF(910, 1080), 100));
    return art;
}

LineArt popsicle()
{
    LineArt art;
    art.addRegion(rect(QRectF(500, 1000, 80, 250), 36));
    art.addRegion(rect(QRectF(330, 260, 420, 800), 200));
    // Intersecting the flavour stripes with the bar's own shape makes them follow its rounded top
    // and straight sides, so this must match the region added above.
    const QPainterPath bar = rect(QRectF(330, 260, 420, 800), 200);
    art.addRegion(bar.intersected(rect(QRectF(300, 240, 480, 260))));
    art.addRegion(bar.intersected(rect(QRectF(300, 700, 480, 120))));
    art.addRegion(leaf(QPointF(680, 560), 60, 200, 40));
    Scenery::sun(art, QPointF(170, 200), 70);
    Scenery::pointyStar(art, QPointF(900, 1100), 60);
    return art;
}

LineArt sundae()
{
    LineArt art;
    table(art);
    art.addRegion(rect(QRectF(380, 1100, 320, 60), 20));
    art.addRegion(rect(QRectF(510, 880, 60, 240)));
    art.addRegion(smoothClosed({{240, 640}, {840, 640}, {780, 820}, {540, 900}, {300, 820}}));
    for (int i = -1; i <= 1; ++i)
        art.addRegion(circle(QPointF(540 + i * 170, 560 - qAbs(i) * -20), 140));
    art.addRegion(circle(QPointF(540, 430), 130));
    art.addRegion(thick(line(QPointF(640, 460), QPointF(780, 180)), 30));
    art.addRegion(circle(QPointF(540, 290), 55));
    return art;
}

} // namespace

namespace SweetArt {

ArtDesignList cakes()
{
    // The number for a cupcake is the count of frosting bumps, and for a cake the count of tiers.
    return {
        design("Cherry cupcake", "Bánh cupcake anh đào", [] { return cupcake(true, 10); }),
        design("Star cupcake", "Bánh cupcake ngôi sao", [] { return cupcake(false, 12); }),
        design("Birthday cake", "Bánh sinh nhật", [] { return birthdayCake(2); }),
        design("Tall cake", "Bánh ba tầng", [] { return birthdayCake(3); }),
        design("Donut", "Bánh donut", donut),
    };
}

ArtDesignList iceCream()
{
    return {
        design("Ice cream cone", "Kem ốc quế", [] { return iceCreamCone(1, true); }),
        design("Double scoop", "Kem hai viên", [] { return iceCreamCone(2, true); }),
        design("Triple scoop", "Kem ba viên", [] { return iceCreamCone(3, false); }),
        design("Popsicle", "Kem que", popsicle),
        design("Sundae", "Kem ly", sundae),
    };
}

} // namespace SweetArt
