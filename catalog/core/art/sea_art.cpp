/*
 * Builds line-art pictures of fish and other sea animals and offers them as two lists of named
 * designs. Each picture starts as an empty LineArt, gets the same seabed, weed and bubbles from
 * underwater(), then has its own parts added roughly from back to front, so bodies come after the
 * limbs they overlap. Fish go through fishScene() and fishAt(), which vary one body plan by shape,
 * size, direction and stripes; the other creatures are written out as fixed coordinates around x
 * 540. The random values come from generators with fixed seeds, so a design comes out the same
 * each time it is built.
 */
#include "sea_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

void underwater(LineArt &art, quint32 seed)
{
    // The seabed and the bubbles take their values from this one generator in turn, so swapping or
    // adding a call that uses it changes the later parts for the same seed.
    QRandomGenerator random(seed);
    Scenery::seabed(art, 1130, random);
    Scenery::seaweed(art, 110, 1190, 420);
    Scenery::seaweed(art, 960, 1200, 340);
    Scenery::bubbles(art, random, 7, QRectF(120, 90, 840, 200));
}

// Picks the proportions of the body ellipse in fishAt(); Long also makes fishScene() shrink the
// fish to 80 percent.
enum class FishShape { Oval, Round, Tall, Long };

// Builds the fish facing left in a LineArt of its own, then copies the strokes into the picture,
// flipped when it must face right. Only one direction has to be drawn, and the flip cannot touch
// strokes already in art.
void fishAt(LineArt &art, FishShape shape, const QPointF &c, qreal size, bool facingLeft, int stripes)
{
    LineArt fish;
    // Half width and half height of the body. With size 100, Oval gives 100 by 60, Round 95 by 85,
    // Tall 100 by 95 and Long 140 by 60.
    const qreal rx = shape == FishShape::Long ? size * 1.4 : shape == FishShape::Round ? size * 0.95 : size;
    const qreal ry = shape == FishShape::Tall ? size * 0.95 : shape == FishShape::Round ? size * 0.85 : size * 0.6;
    // The tail root lies at 0.9 of the half width, inside the body ellipse, so tail and body
    // overlap and no gap shows.
    const QPointF tail = c + QPointF(rx * 0.9, 0);
    fish.addRegion(polygon({tail, tail + QPointF(size * 0.6, -size * 0.5), tail + QPointF(size * 0.45, 0),
                            tail + QPointF(size * 0.6, size * 0.5)}));
    fish.addRegion(leaf(c + QPointF(-rx * 0.2, -ry * 0.8), -40, size * 0.7, size * 0.22));
    fish.addRegion(leaf(c + QPointF(0, ry * 0.85), 35, size * 0.5, size * 0.16));
    const QPainterPath body = ellipse(c, rx, ry);
    fish.addRegion(body);
    for (int i = 0; i < stripes; ++i) {
        // Stripes begin just in front of the middle and step towards the tail by 0.35 rx. The
        // first three start at -0.15, 0.20 and 0.55 rx and fit in the body; a fourth would start
        // at 0.90 and run past its end. Intersecting with the body gives each stripe curved ends.
        const qreal x = c.x() - rx * 0.15 + i * rx * 0.35;
        fish.addRegion(body.intersected(rect(QRectF(x, c.y() - ry, rx * 0.16, ry * 2))));
    }
    fish.addLine(arc(c + QPointF(-rx * 0.45, 0), ry * 0.6, -60, 120));
    fish.addRegion(circle(c + QPointF(-rx * 0.65, -ry * 0.2), size * 0.14));
    fish.addSolid(circle(c + QPointF(-rx * 0.68, -ry * 0.2), size * 0.07));
    fish.addLine(arc(c + QPointF(-rx * 0.82, ry * 0.25), size * 0.09, 0, 120));
    for (const ArtStroke &stroke : fish.strokes()) {
        // Mirroring about the centre of the fish keeps it in place: with c.x() at 480, a tail
        // point at x 700 moves to 260.
        const QPainterPath path = facingLeft ? stroke.path : mirrored(stroke.path, c.x());
        if (stroke.kind == ArtStroke::Kind::Region)
            art.addRegion(path, stroke.width);
        else if (stroke.kind == ArtStroke::Kind::Line)
            art.addLine(path, stroke.width);
        else
            art.addSolid(path);
    }
}

// Lays out the fish on alternating sides from top to bottom. The seed fixes not only the random
// offsets but also direction and stripe count, so a new seed changes all of them.
LineArt fishScene(const QList<FishShape> &shapes, quint32 seed)
{
    LineArt art;
    underwater(art, seed);
    // A second generator with the same seed keeps the fish positions independent of how many
    // values underwater() has used.
    QRandomGenerator random(seed);
    const qsizetype n = shapes.size();
    for (qsizetype i = 0; i < n; ++i) {
        // More fish means smaller fish: 260 for one, 190 for two, 140 for three or more, before
        // the cut for Long.
        const qreal size = (n == 1 ? 260 : n == 2 ? 190 : 140) * (shapes[i] == FishShape::Long ? 0.8 : 1.0);
        // A single fish sits at (480, 680) and draws no random value. Otherwise even indexes start
        // at x 330 and odd ones at 710, shifted by 0 to 39, and the heights spread evenly from 420
        // to 924; three fish get 420, 672 and 924.
        const QPointF c(n == 1 ? 480 : 330 + (i % 2) * 380 + random.bounded(40),
                        n == 1 ? 680 : 420 + 560.0 * i / qMax<qsizetype>(1, n - 1) * 0.9);
        // Neighbours face opposite ways and have 1 to 3 stripes. With seed 4, the first fish faces
        // left with 2 stripes and the second faces right with 3.
        fishAt(art, shapes[i], c, size, (i + seed) % 2 == 0, 1 + int(i + seed) % 3);
    }
    return art;
}

LineArt pufferfish()
{
    LineArt art;
    underwater(art, 31);
    QList<QPointF> spikes;
    // One corner every 10 degrees, alternating between radius 340 and 300, gives 18 spikes. The
    // inner corners lie on the rim of the 300 disc added next, so only the tips stand out.
    for (int i = 0; i < 36; ++i)
        spikes.append(polar(QPointF(540, 680), i % 2 ? 300 : 340, i * 10.0));
    art.addRegion(polygon(spikes));
    art.addRegion(circle(QPointF(540, 680), 300));
    art.addRegion(ellipse(QPointF(540, 790), 200, 130));
    art.addRegion(leaf(QPointF(330, 700), 160, 120, 40));
    art.addRegion(leaf(QPointF(750, 700), 20, 120, 40));
    for (int side : {-1, 1}) {
        art.addRegion(circle(QPointF(540 + side * 100, 600), 55));
        art.addSolid(circle(QPointF(540 + side * 95, 610), 26));
    }
    art.addRegion(ellipse(QPointF(540, 720), 40, 26));
    return art;
}

LineArt jellyfish()
{
    LineArt art;
    underwater(art, 32);
    for (int i = 0; i < 5; ++i) {
        const qreal x = 390 + i * 75;
        art.addRegion(thick(smoothLine({{x, 640}, {x + 30, 760}, {x - 30, 880}, {x + 25, 1000}}), 30));
    }
    // Centres are 84 apart and the radius is 42, so the frill circles just touch. A change to one
    // number needs the other changed too.
    for (int i = 0; i < 6; ++i)
        art.addRegion(circle(QPointF(330 + i * 84, 620), 42));
    // Clipping at y 620, the centre of the ellipse, keeps only the upper half as the bell, with
    // its flat edge through the middle of the frill.
    art.addRegion(ellipse(QPointF(540, 620), 260, 250).intersected(rect(QRectF(270, 360, 540, 260))));
    for (int side : {-1, 1}) {
        art.addRegion(ellipse(QPointF(540 + side * 70, 500), 26, 34));
        art.addSolid(ellipse(QPointF(540 + side * 70, 506), 14, 18));
    }
    art.addLine(arc(QPointF(540, 520), 40, 30, 120));
    return art;
}

LineArt starfish()
{
    LineArt art;
    underwater(art, 33);
    art.addRegion(rotated(star(QPointF(540, 700), 330, 150, 5), QPointF(540, 700), 0));
    for (int i = 0; i < 5; ++i) {
        // Three dots per arm at distances 120, 180 and 240 with radii 16, 14 and 12. The start at
        // -90 and the step of 72 match the outer corners star() makes by default, so the dots run
        // along the arms.
        for (int j = 1; j <= 3; ++j)
            art.addRegion(circle(polar(QPointF(540, 700), 60 + j * 60, -90 + 72.0 * i), 18 - j * 2));
    }
    for (int side : {-1, 1}) {
        art.addRegion(circle(QPointF(540 + side * 40, 650), 22));
        art.addSolid(circle(QPointF(540 + side * 40, 655), 11));
    }
    return art;
}

LineArt turtle()
{
    LineArt art;
    underwater(art, 34);
    for (const QPointF &flipper : {QPointF(360, 520), QPointF(720, 520), QPointF(380, 860), QPointF(700, 860)})
        art.addRegion(ellipse(flipper, 90, 55));
    art.addRegion(ellipse(QPointF(860, 690), 100, 80));
    art.addRegion(circle(QPointF(895, 665), 22));
    art.addSolid(circle(QPointF(900, 668), 11));
    art.addRegion(ellipse(QPointF(540, 690), 260, 220));
    // Rotation 0 puts the corners at multiples of 60 degrees, where the lines below start. With
    // the default of -90 the lines would miss the corners.
    art.addRegion(regularPolygon(QPointF(540, 690), 90, 6, 0));
    for (int i = 0; i < 6; ++i) {
        art.addLine(line(polar(QPointF(540, 690), 90, 60.0 * i), polar(QPointF(540, 690), 175, 60.0 * i)));
    }
    art.addLine(ellipse(QPointF(540, 690), 180, 150));
    return art;
}

LineArt octopus()
{
    LineArt art;
    underwater(art, 35);
    for (int i = 0; i < 6; ++i) {
        const qreal x = 330 + i * 84;
        // The sign flips from one arm to the next, so neighbours curl in opposite directions.
        const qreal swing = (i % 2 ? 60 : -60);
        art.addRegion(thick(smoothLine({{x, 700}, {x + swing, 860}, {x - swing * 0.5, 980}, {x + swing, 1060}}), 50));
    }
    art.addRegion(ellipse(QPointF(540, 560), 250, 260));
    for (int side : {-1, 1}) {
        art.addRegion(circle(QPointF(540 + side * 90, 570), 50));
        art.addSolid(circle(QPointF(540 + side * 90, 580), 24));
    }
    art.addLine(arc(QPointF(540, 630), 50, 30, 120));
    for (const QPointF &spot : {QPointF(470, 400), QPointF(600, 380), QPointF(680, 470)})
        art.addRegion(circle(spot, 26));
    return art;
}

LineArt crab()
{
    LineArt art;
    underwater(art, 36);
    for (int side : {-1, 1}) {
        // Writing 540.0 keeps these coordinates floating point; a computed int inside the braces
        // would be a narrowing conversion and not compile.
        for (int i = 0; i < 3; ++i)
            art.addRegion(thick(polyline({{540.0 + side * 150, 800.0 + i * 40}, {540.0 + side * 300, 820.0 + i * 60},
                                          {540.0 + side * 330, 920.0 + i * 60}}), 30));
        art.addRegion(thick(polyline({{540.0 + side * 170, 680}, {540.0 + side * 270, 560}}), 34));
        art.addRegion(circle(QPointF(540 + side * 290, 470), 100));
        // The wedge has its point at the claw's centre, and its upper corners lie about 103 away,
        // just past the rim of radius 100, so it reads as the open pincer.
        art.addRegion(polygon({{540.0 + side * 290, 470}, {540.0 + side * 240, 380}, {540.0 + side * 340, 380}}));
        art.addLine(line(QPointF(540 + side * 60, 680), QPointF(540 + side * 80, 560)));
        art.addRegion(circle(QPointF(540 + side * 80, 540), 40));
        art.addSolid(circle(QPointF(540 + side * 80, 548), 20));
    }
    art.addRegion(ellipse(QPointF(540, 790), 230, 150));
    art.addLine(arc(QPointF(540, 780), 60, 30, 120));
    return art;
}

LineArt whale()
{
    LineArt art;
    underwater(art, 37);
    art.addRegion(thick(smoothLine({{540, 330}, {500, 250}, {450, 220}}), 26));
    art.addRegion(thick(smoothLine({{540, 330}, {580, 250}, {630, 220}}), 26));
    art.addRegion(polygon({{850, 720}, {990, 560}, {940, 720}, {1000, 860}}));
    art.addRegion(smoothClosed({{160, 700}, {300, 420}, {620, 400}, {880, 640}, {850, 800}, {520, 920}, {220, 880}}));
    art.addRegion(smoothClosed({{200, 760}, {520, 780}, {840, 760}, {700, 880}, {500, 910}, {260, 870}}));
    for (int i = 0; i < 4; ++i)
        art.addLine(line(QPointF(300 + i * 110, 800), QPointF(300 + i * 110, 880)));
    art.addRegion(leaf(QPointF(460, 760), 120, 160, 50));
    art.addRegion(circle(QPointF(320, 620), 30));
    art.addSolid(circle(QPointF(326, 626), 15));
    return art;
}

} // namespace

namespace SeaArt {

ArtDesignList fish()
{
    // The lambdas bind shapes and seed, because design() is given a callable without arguments
    // here; the pufferfish needs none and is passed directly.
    return {
        design("Big fish", "Cá lớn", [] { return fishScene({FishShape::Oval}, 1); }),
        design("Round fish", "Cá tròn", [] { return fishScene({FishShape::Round}, 2); }),
        design("Angelfish", "Cá thần tiên", [] { return fishScene({FishShape::Tall}, 3); }),
        design("Two fish", "Hai chú cá", [] { return fishScene({FishShape::Oval, FishShape::Tall}, 4); }),
        design("School of fish", "Đàn cá", [] { return fishScene({FishShape::Long, FishShape::Round, FishShape::Oval}, 5); }),
        design("Pufferfish", "Cá nóc", pufferfish),
        design("Long fish", "Cá dài", [] { return fishScene({FishShape::Long}, 6); }),
        design("Fish friends", "Những người bạn cá", [] { return fishScene({FishShape::Round, FishShape::Long}, 7); }),
    };
}

ArtDesignList seaCreatures()
{
    return {
        design("Jellyfish", "Sứa biển", jellyfish), design("Starfish", "Sao biển", starfish),
        design("Sea turtle", "Rùa biển", turtle),   design("Octopus", "Bạch tuộc", octopus),
        design("Crab", "Cua", crab),                 design("Whale", "Cá voi", whale),
    };
}

} // namespace SeaArt
