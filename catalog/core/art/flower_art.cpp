/*
 * Draws flower pictures in three settings: growing in a garden, standing in a pot and gathered in
 * a bouquet. The settings share bloom(), which draws one flower head of a given kind, and the stem
 * and leaf helpers. Stems go in before the heads they carry, so a head lies over its stem's end.
 * The garden takes its variation from a fixed seed, while pots and bouquets use no random numbers
 * of their own. The public lists bind kinds, seeds and patterns in lambdas that draw when called.
 */
#include "flower_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

// Each value needs a case in bloom(); a kind without one would draw a stem with no flower.
enum class Bloom { Daisy, Tulip, Rose, Sunflower, Poppy, Lotus };

// Draws a flower head around c. Offsets and radii are fractions of size, so one shape serves a
// large garden flower (230) and a small bouquet one (105).
void bloom(LineArt &art, Bloom kind, const QPointF &c, qreal size)
{
    switch (kind) {
    case Bloom::Daisy:
        // The 360.0 matters: whole-number division would give 25 degrees instead of about 25.7 and
        // leave a wider gap after the last petal.
        for (int i = 0; i < 14; ++i)
            art.addRegion(petal(c, 360.0 / 14 * i, size, size * 0.32));
        art.addRegion(circle(c, size * 0.32));
        break;
    case Bloom::Tulip:
        // Two outer petals lean 28 degrees either side of -90, and the cup with its three points
        // goes over them.
        art.addRegion(leaf(c + QPointF(0, size * 0.35), -118, size * 1.1, size * 0.34));
        art.addRegion(leaf(c + QPointF(0, size * 0.35), -62, size * 1.1, size * 0.34));
        art.addRegion(smoothClosed({c + QPointF(-size * 0.55, -size * 0.35), c + QPointF(-size * 0.25, -size * 0.05),
                                    c + QPointF(0, -size * 0.6), c + QPointF(size * 0.25, -size * 0.05),
                                    c + QPointF(size * 0.55, -size * 0.35), c + QPointF(size * 0.45, size * 0.3),
                                    c + QPointF(0, size * 0.5), c + QPointF(-size * 0.45, size * 0.3)}));
        break;
    case Bloom::Rose:
        // A scalloped rim and a circle give the outline; three open arcs of shrinking radius
        // suggest the rolled petals.
        art.addRegion(scallop(c, size * 0.72, 7, size * 0.3));
        art.addRegion(circle(c, size * 0.62));
        art.addLine(arc(c, size * 0.45, 200, 200));
        art.addLine(arc(c + QPointF(size * 0.05, 0), size * 0.28, 20, 230));
        art.addLine(arc(c, size * 0.12, 150, 220));
        break;
    case Bloom::Sunflower:
        // Two rings of 16 petals. The first is turned by 11 degrees, about half the 22.5 step, so
        // it shows in the gaps of the second. The second is slightly longer, reaching 0.35 + 0.75
        // = 1.1 times size.
        for (int i = 0; i < 16; ++i)
            art.addRegion(leaf(polar(c, size * 0.35, 22.5 * i + 11), 22.5 * i + 11, size * 0.7, size * 0.22));
        for (int i = 0; i < 16; ++i)
            art.addRegion(leaf(polar(c, size * 0.35, 22.5 * i), 22.5 * i, size * 0.75, size * 0.22));
        art.addRegion(circle(c, size * 0.45));
        // Seeds in two rings: 6 at 60 degree steps, then 12 at 30. The outer ring lies at 0.28 of
        // size, well inside the 0.45 disc.
        for (int ring = 1; ring <= 2; ++ring) {
            for (int i = 0; i < 6 * ring; ++i)
                art.addSolid(circle(polar(c, size * 0.14 * ring, 60.0 / ring * i), size * 0.035));
        }
        break;
    case Bloom::Poppy:
        for (int i = 0; i < 5; ++i)
            art.addRegion(petal(c, 72.0 * i - 90, size, size * 0.95));
        art.addRegion(circle(c, size * 0.28));
        // The strokes start at 0.3 of size, just outside the centre's 0.28, so they do not touch
        // it.
        for (int i = 0; i < 8; ++i)
            art.addLine(line(polar(c, size * 0.3, 45.0 * i), polar(c, size * 0.42, 45.0 * i)));
        break;
    case Bloom::Lotus:
        // Five petals from -170 to -10 degrees, then three shorter ones from -130 to -50. The
        // steps are 40 in both rows, so the front petals line up with the middle three behind.
        for (int i = 0; i < 5; ++i)
            art.addRegion(leaf(c + QPointF(0, size * 0.3), -170 + 40.0 * i, size * 1.05, size * 0.3));
        for (int i = 0; i < 3; ++i)
            art.addRegion(leaf(c + QPointF(0, size * 0.3), -130 + 40.0 * i, size * 0.85, size * 0.28));
        break;
    }
}

// Bends by moving only the midpoint sideways; the ends stay where the caller put them, and 0 gives
// a straight stem.
void stem(LineArt &art, const QPointF &from, const QPointF &to, qreal bend)
{
    const QPointF middle = (from + to) / 2 + QPointF(bend, 0);
    art.addRegion(thick(smoothLine({from, middle, to}), 22));
}

void stemLeaf(LineArt &art, const QPointF &at, qreal degrees, qreal length)
{
    // The width follows the length, and the vein stops at 80 percent of it, short of the tip.
    art.addRegion(leaf(at, degrees, length, length * 0.32));
    art.addLine(line(at, polar(at, length * 0.8, degrees)));
}

void flowerOnStem(LineArt &art, Bloom kind, const QPointF &head, qreal size, qreal groundY, qreal bend)
{
    const QPointF foot(head.x() - bend * 0.3, groundY);
    stem(art, foot, head, bend);
    // Leaf heights are shares of the stem's height, so they move with the head. For a head at y =
    // 530 over ground at 1130, the leaves start 210 and 330 above the ground.
    const qreal height = groundY - head.y();
    stemLeaf(art, foot + QPointF(bend * 0.35, -height * 0.35), -30, size * 0.9);
    stemLeaf(art, foot + QPointF(bend * 0.45, -height * 0.55), -150, size * 0.8);
    bloom(art, kind, head, size);
}

// The random numbers are used in a fixed order: height, then bend, for each flower, and then the
// hills. An extra draw anywhere shifts those that follow and changes existing pictures.
LineArt gardenScene(const QList<Bloom> &blooms, quint32 seed)
{
    QRandomGenerator random(seed);
    LineArt art;
    Scenery::sun(art, QPointF(880, 200), 85);
    Scenery::cloud(art, QPointF(260, 190), 260);
    const qsizetype count = blooms.size();
    // More flowers get smaller heads to fit their columns.
    const qreal size = count == 1 ? 230 : count == 2 ? 170 : 135;
    for (qsizetype i = 0; i < count; ++i) {
        // Puts each flower in the middle of an equal column: three flowers stand at 180, 540 and
        // 900.
        const qreal x = 1080.0 * (i + 0.5) / count;
        // Every second flower hangs 90 lower, plus 0 to 39 at random. A single flower is raised by
        // 30, which puts it between 490 and 529.
        const qreal y = 520 + (i % 2) * 90 + random.bounded(40) - (count == 1 ? 30 : 0);
        flowerOnStem(art, blooms[i], QPointF(x, y), size, 1130, random.bounded(2) ? 40 : -40);
    }
    Scenery::hills(art, 1100, random);
    Scenery::grass(art, 1230, 120, 960, 6);
    return art;
}

// Sizes follow from the width: 420 gives a height of 357. The walls start 40 below the top, inside
// the 70 high rim that is added over them.
void pot(LineArt &art, const QPointF &topCentre, qreal width, int pattern)
{
    const qreal h = width * 0.85;
    const QPointF t = topCentre;
    art.addRegion(polygon({t + QPointF(-width * 0.45, 40), t + QPointF(width * 0.45, 40),
                           t + QPointF(width * 0.34, h), t + QPointF(-width * 0.34, h)}));
    art.addRegion(rect(QRectF(t.x() - width / 2, t.y(), width, 70), 16));
    // Pattern 0 gives hearts, 1 gives two bands and any other value gives dots.
    if (pattern == 0) {
        for (int i = -1; i <= 1; ++i)
            art.addRegion(heart(t + QPointF(i * width * 0.22, h * 0.55), width * 0.16));
    } else if (pattern == 1) {
        // The lower band is shorter (0.38 against 0.41) because the pot narrows towards its foot.
        art.addLine(line(t + QPointF(-width * 0.41, h * 0.4), t + QPointF(width * 0.41, h * 0.4)));
        art.addLine(line(t + QPointF(-width * 0.38, h * 0.7), t + QPointF(width * 0.38, h * 0.7)));
    } else {
        for (int i = -1; i <= 1; ++i)
            art.addRegion(circle(t + QPointF(i * width * 0.2, h * 0.58), width * 0.06));
    }
}

LineArt pottedFlower(Bloom kind, int pattern)
{
    LineArt art;
    art.addRegion(rect(QRectF(60, 1180, 960, 90), 20)); // the window sill
    const QPointF potTop(540, 830);
    // The stems start at y = 860, behind the rim that spans 830 to 900, so the pot has to be added
    // after them.
    stem(art, QPointF(540, 860), QPointF(540, 400), 0);
    stemLeaf(art, QPointF(540, 720), -25, 200);
    stemLeaf(art, QPointF(540, 640), -155, 190);
    // A lotus stands alone; the other kinds get two smaller side flowers, mirrored about x = 540.
    if (kind != Bloom::Lotus) {
        stem(art, QPointF(540, 860), QPointF(330, 560), -20);
        stem(art, QPointF(540, 860), QPointF(750, 560), 20);
        bloom(art, kind, QPointF(330, 560), 105);
        bloom(art, kind, QPointF(750, 560), 105);
    }
    bloom(art, kind, QPointF(540, 400), 170);
    pot(art, potTop, 420, pattern);
    Scenery::littleFlower(art, QPointF(140, 160), 50);
    Scenery::littleFlower(art, QPointF(940, 160), 50);
    return art;
}

LineArt bouquet(const QList<Bloom> &blooms, bool jar)
{
    LineArt art;
    const QPointF neck(540, 760);
    const qsizetype n = blooms.size();
    QList<QPointF> heads;
    for (qsizetype i = 0; i < n; ++i) {
        // Spreads the heads 28 degrees apart, centred on -90: four flowers get -132, -104, -76 and
        // -48. Dividing by 2.0 keeps the half step; whole-number division would tilt a bouquet
        // with an even count to one side.
        const qreal angle = -90 + (i - (n - 1) / 2.0) * 28;
        // Every second head is 70 farther out, which keeps neighbours from crowding.
        heads.append(polar(neck, 380 + (i % 2) * 70, angle));
    }
    // The stems are finished before the first head is drawn, so no stem crosses a neighbour's
    // flower. They start 80 below the neck, where the jar or wrapping added later overlaps them.
    for (const QPointF &head : heads)
        art.addRegion(thick(line(neck + QPointF(0, 80), head), 18));
    stemLeaf(art, neck + QPointF(0, -40), -35, 170);
    stemLeaf(art, neck + QPointF(0, -40), -145, 170);
    for (qsizetype i = 0; i < n; ++i)
        bloom(art, blooms[i], heads[i], 105);
    if (jar) {
        art.addRegion(rect(QRectF(340, 720, 400, 470), 60));
        art.addRegion(rect(QRectF(320, 690, 440, 70), 20));
        art.addLine(arc(QPointF(540, 960), 120, 200, 140));
    } else {
        // The wrapping narrows at y = 820 like a tied waist and widens below it; the flat oval
        // marks its opening.
        art.addRegion(smoothClosed({{470, 720}, {610, 720}, {600, 820}, {760, 980}, {700, 1180}, {380, 1180},
                                    {320, 980}, {480, 820}}));
        art.addRegion(ellipse(QPointF(540, 725), 95, 24));
    }
    art.addRegion(rect(QRectF(120, 1180, 840, 60), 18));
    return art;
}

} // namespace

namespace FlowerArt {

// Seeds 1 to 8 belong to one design each. Changing a seed, or the number of flowers, redraws that
// picture.
ArtDesignList garden()
{
    return {
        design("Daisy", "Hoa cúc", [] { return gardenScene({Bloom::Daisy}, 1); }),
        design("Tulips", "Hoa tulip", [] { return gardenScene({Bloom::Tulip, Bloom::Tulip, Bloom::Tulip}, 2); }),
        design("Sunflower", "Hoa hướng dương", [] { return gardenScene({Bloom::Sunflower}, 3); }),
        design("Roses", "Hoa hồng", [] { return gardenScene({Bloom::Rose, Bloom::Rose}, 4); }),
        design("Poppies", "Hoa anh túc", [] { return gardenScene({Bloom::Poppy, Bloom::Poppy, Bloom::Poppy}, 5); }),
        design("Lotus", "Hoa sen", [] { return gardenScene({Bloom::Lotus}, 6); }),
        design("Flower bed", "Luống hoa", [] { return gardenScene({Bloom::Daisy, Bloom::Tulip, Bloom::Poppy}, 7); }),
        design("Sunflowers and daisies", "Hướng dương và hoa cúc",
               [] { return gardenScene({Bloom::Sunflower, Bloom::Daisy}, 8); }),
    };
}

// The last argument picks the pot's decoration, so two designs with the same pattern still differ
// in their flower.
ArtDesignList pots()
{
    return {
        design("Daisy pot", "Chậu hoa cúc", [] { return pottedFlower(Bloom::Daisy, 0); }),
        design("Rose pot", "Chậu hoa hồng", [] { return pottedFlower(Bloom::Rose, 1); }),
        design("Tulip pot", "Chậu hoa tulip", [] { return pottedFlower(Bloom::Tulip, 2); }),
        design("Sunflower pot", "Chậu hướng dương", [] { return pottedFlower(Bloom::Sunflower, 1); }),
        design("Poppy pot", "Chậu hoa anh túc", [] { return pottedFlower(Bloom::Poppy, 0); }),
        design("Lotus bowl", "Bát hoa sen", [] { return pottedFlower(Bloom::Lotus, 2); }),
    };
}

// The flag chooses a jar (true) or wrapping (false), and the list's order sets the flowers from
// left to right.
ArtDesignList bouquets()
{
    return {
        design("Spring bouquet", "Bó hoa mùa xuân",
               [] { return bouquet({Bloom::Tulip, Bloom::Daisy, Bloom::Tulip}, false); }),
        design("Rose bouquet", "Bó hoa hồng", [] { return bouquet({Bloom::Rose, Bloom::Rose, Bloom::Rose, Bloom::Rose}, true); }),
        design("Summer bouquet", "Bó hoa mùa hè",
               [] { return bouquet({Bloom::Poppy, Bloom::Sunflower, Bloom::Daisy, Bloom::Poppy, Bloom::Daisy}, false); }),
        design("Flowers in a jar", "Lọ hoa", [] { return bouquet({Bloom::Daisy, Bloom::Rose, Bloom::Poppy}, true); }),
    };
}

} // namespace FlowerArt
