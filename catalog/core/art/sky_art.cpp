/*
 * Draws stars, a rainbow, a sun and space scenes, and offers them as two lists of named designs.
 * The scenes share three helpers: face() adds eyes and a smile, starField() scatters small tilted
 * stars over a rectangle, and planet() draws a disc with an optional ring around it. Scenes that
 * use starField() seed their own generator with a fixed number, so a picture repeats exactly, but
 * the order of the calls on that generator is part of the result. Other coordinates are fixed for
 * a page 1080 wide and 1350 high, the rectangle the larger shapes are clipped to.
 */
#include "sky_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

// Every offset is a fraction of size, so the face scales as a whole. With size 300 the eyes sit 90
// to each side of c. Call it after the shape that carries the face, or that shape would come on
// top.
void face(LineArt &art, const QPointF &c, qreal size)
{
    for (int side : {-1, 1}) {
        art.addRegion(ellipse(c + QPointF(side * size * 0.3, -size * 0.1), size * 0.1, size * 0.13));
        art.addSolid(ellipse(c + QPointF(side * size * 0.3, -size * 0.07), size * 0.05, size * 0.07));
    }
    art.addLine(arc(c + QPointF(0, size * 0.05), size * 0.25, 30, 120));
}

void starField(LineArt &art, QRandomGenerator &random, int count, const QRectF &area, qreal size)
{
    for (int i = 0; i < count; ++i) {
        // The rectangle bounds the centres only; a star's points can reach out of it by size.
        // Leave that margin when choosing an area.
        const QPointF at(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        // Tilts the star by -20 to 19 degrees. With the two position values this makes three
        // random values per star, so a changed count shifts the stars of later calls too.
        art.addRegion(rotated(star(at, size, size * 0.45, 5), at, random.bounded(40) - 20));
    }
}

LineArt smilingStar()
{
    LineArt art;
    QRandomGenerator random(61);
    // These centres stay above y 200, so the small stars end at 240 at the lowest, clear of the
    // big star's tip at 260. The lower band leaves a similar gap.
    starField(art, random, 4, QRectF(80, 80, 920, 120), 40);
    starField(art, random, 4, QRectF(80, 1130, 920, 120), 40);
    art.addRegion(star(QPointF(540, 700), 440, 210, 5));
    face(art, QPointF(540, 720), 300);
    return art;
}

LineArt shootingStar()
{
    LineArt art;
    QRandomGenerator random(62);
    // The spacing of the three trails shrinks from 60 at the tail to 40 at the head, so they draw
    // together towards the star.
    for (int i = 0; i < 3; ++i)
        art.addRegion(thick(smoothLine({{120.0, 1000.0 + i * 60}, {420.0, 820.0 + i * 50}, {560.0, 720.0 + i * 40}}), 44));
    art.addRegion(rotated(star(QPointF(700, 520), 280, 130, 5), QPointF(700, 520), 12));
    face(art, QPointF(700, 540), 200);
    starField(art, random, 5, QRectF(100, 100, 400, 400), 35);
    starField(art, random, 3, QRectF(650, 1000, 350, 250), 35);
    return art;
}

LineArt starGarland()
{
    LineArt art;
    for (int row = 0; row < 3; ++row) {
        // Row baselines are 300, 670 and 1040; string, hooks and ornaments are all placed relative
        // to them.
        const qreal y = 300 + row * 370;
        art.addLine(smoothLine({{40, y - 60}, {300, y + 20}, {540, y + 40}, {780, y + 20}, {1040, y - 60}}));
        for (int i = 0; i < 4; ++i) {
            // The two inner ornaments hang 20 lower because the string sags in the middle. The 110
            // is the drop from the string to the ornament's centre, and the hook line below starts
            // by taking it off again.
            const QPointF at(170 + i * 245, y + 30 + (i == 1 || i == 2 ? 20 : 0) + 110);
            art.addLine(line(at - QPointF(0, 110), at - QPointF(0, 80)));
            // Adding the row swaps the pattern from one row to the next: the first row starts with
            // a heart, the second with a star.
            if ((i + row) % 2)
                art.addRegion(star(at, 90, 42, 5));
            else
                art.addRegion(heart(at, 150));
        }
    }
    return art;
}

LineArt moonAndStars()
{
    LineArt art;
    QRandomGenerator random(64);
    // The cut-out circle lies to the right and above, which leaves a crescent that is thick at the
    // lower left. The eye and mouth below are placed in that thick part and have to follow if
    // either circle moves.
    const QPainterPath moon = circle(QPointF(480, 640), 330).subtracted(circle(QPointF(640, 540), 290));
    art.addRegion(moon);
    art.addRegion(circle(QPointF(290, 620), 26));
    art.addSolid(circle(QPointF(290, 620), 12));
    art.addLine(arc(QPointF(330, 720), 50, 60, 90));
    starField(art, random, 6, QRectF(660, 600, 330, 500), 45);
    Scenery::cloud(art, QPointF(320, 1120), 320);
    Scenery::cloud(art, QPointF(820, 250), 260);
    return art;
}

LineArt rainbow()
{
    LineArt art;
    const QPointF c(540, 1000);
    // Each band's inner radius is the next one's outer radius, so the stripes meet without gaps:
    // 390 to 450 first, 150 to 210 last. Start 180 with sweep 180 is the upper half.
    for (int i = 0; i < 5; ++i)
        art.addRegion(band(c, 450 - (i + 1) * 60, 450 - i * 60, 180, 180));
    // The clouds come after the bands to cover their cut ends, which on the left lie between x 90
    // and 390.
    Scenery::cloud(art, QPointF(220, 960), 360);
    Scenery::cloud(art, QPointF(860, 960), 360);
    Scenery::sun(art, QPointF(880, 230), 90);
    QRandomGenerator random(65);
    starField(art, random, 3, QRectF(100, 150, 400, 200), 35);
    for (int x : {250, 540, 830}) {
        art.addRegion(leaf(QPointF(x, 1200), -90, 100, 30));
        Scenery::littleFlower(art, QPointF(x, 1200), 45);
    }
    return art;
}

LineArt sunnyDay()
{
    LineArt art;
    QRandomGenerator random(66);
    // The rays start at radius 220, inside the disc of 250 added next, so their pointed bases are
    // hidden. Using the same angle for place and direction makes them point straight out.
    for (int i = 0; i < 12; ++i)
        art.addRegion(petal(polar(QPointF(540, 560), 220, 30.0 * i), 30.0 * i, 170, 110));
    art.addRegion(circle(QPointF(540, 560), 250));
    face(art, QPointF(540, 580), 340);
    Scenery::cloud(art, QPointF(230, 1080), 320);
    Scenery::cloud(art, QPointF(830, 1150), 300);
    Scenery::cloud(art, QPointF(860, 150), 220);
    return art;
}

// The ring is split at the planet's centre line: upper half first, then the disc, then the lower
// half, so it seems to pass behind and in front. Both halves must use the same ellipses or they
// will not meet at the sides.
void planet(LineArt &art, const QPointF &c, qreal r, bool ring)
{
    if (ring) {
        // The hole is 1.35 r wide to each side, wider than the disc, which leaves a gap beside the
        // planet. The ring reaches 1.8 r, so r 260 takes up 468 on each side.
        const QPainterPath back = ellipse(c, r * 1.8, r * 0.45).subtracted(ellipse(c, r * 1.35, r * 0.28));
        art.addRegion(back.intersected(rect(QRectF(c.x() - r * 2, c.y() - r, r * 4, r))));
    }
    art.addRegion(circle(c, r));
    art.addLine(arc(c + QPointF(-r * 0.3, -r * 0.2), r * 0.25, 0, 360));
    if (ring) {
        const QPainterPath front = ellipse(c, r * 1.8, r * 0.45).subtracted(ellipse(c, r * 1.35, r * 0.28));
        art.addRegion(front.intersected(rect(QRectF(c.x() - r * 2, c.y(), r * 4, r))));
    }
}

LineArt ringedPlanet()
{
    LineArt art;
    QRandomGenerator random(71);
    starField(art, random, 8, QRectF(80, 80, 920, 250), 38);
    starField(art, random, 6, QRectF(80, 1000, 920, 250), 38);
    planet(art, QPointF(540, 680), 260, true);
    return art;
}

LineArt solarSystem()
{
    LineArt art;
    QRandomGenerator random(72);
    const QPointF sun(40, 675);
    // The centre is only 40 from the left edge, so the part of the disc beyond the page is cut
    // off.
    art.addRegion(circle(sun, 220).intersected(rect(QRectF(0, 0, 1080, 1350))));
    // Each planet sits on its own orbit around the sun at the left edge.
    const QList<qreal> orbits{330, 470, 620, 780};
    // These must stay between -45 and 45, the span of the orbit arcs, for a planet to sit on its
    // line. The second one, 25 degrees at 470, lands near (466, 874).
    const QList<qreal> angles{-30, 25, -14, 30};
    const QList<qreal> sizes{45, 70, 80, 55};
    for (int i = 0; i < 4; ++i) {
        art.addLine(arc(sun, orbits[i], -45, 90));
        planet(art, polar(sun, orbits[i], angles[i]), sizes[i], i == 2);
    }
    starField(art, random, 6, QRectF(300, 80, 700, 200), 32);
    starField(art, random, 4, QRectF(300, 1100, 700, 180), 32);
    return art;
}

LineArt astronaut()
{
    LineArt art;
    QRandomGenerator random(73);
    starField(art, random, 7, QRectF(80, 80, 920, 220), 36);
    planet(art, QPointF(880, 1080), 110, true);
    for (int side : {-1, 1}) {
        // Arms and legs come before the torso, whose edge then covers where they join; the legs
        // start at y 950, 70 above its lower edge.
        art.addRegion(thick(line(QPointF(540 + side * 150, 720), QPointF(540 + side * 260, 880)), 100));
        art.addRegion(circle(QPointF(540 + side * 275, 905), 58));
        art.addRegion(rect(QRectF(540 + side * 90 - 60, 950, 120, 250), 40));
        art.addRegion(rect(QRectF(540 + side * 90 - 75, 1160, 150, 80), 30));
    }
    art.addRegion(rect(QRectF(380, 640, 320, 380), 90));
    art.addRegion(rect(QRectF(460, 760, 160, 110), 16));
    for (int i = 0; i < 3; ++i)
        art.addRegion(circle(QPointF(495 + i * 45, 815), 14));
    art.addRegion(circle(QPointF(540, 480), 200));
    art.addRegion(rect(QRectF(400, 390, 280, 180), 80));
    art.addLine(arc(QPointF(600, 440), 40, 200, 70));
    return art;
}

LineArt flyingSaucer()
{
    LineArt art;
    QRandomGenerator random(74);
    starField(art, random, 8, QRectF(80, 80, 920, 200), 36);
    art.addRegion(polygon({{400, 720}, {680, 720}, {840, 1200}, {240, 1200}}));
    // Cutting the dome at y 550 hides the edge under the saucer added later. Even 180 from the
    // middle, where the dome is widest, the saucer's upper rim is at about 543.
    art.addRegion(ellipse(QPointF(540, 540), 180, 170).intersected(rect(QRectF(360, 360, 360, 190))));
    art.addRegion(circle(QPointF(540, 470), 70));
    for (int side : {-1, 1}) {
        art.addRegion(circle(QPointF(540 + side * 28, 460), 18));
        art.addSolid(circle(QPointF(540 + side * 28, 465), 8));
        art.addLine(line(QPointF(540 + side * 30, 410), QPointF(540 + side * 60, 370)));
        art.addRegion(circle(QPointF(540 + side * 60, 365), 14));
    }
    art.addRegion(ellipse(QPointF(540, 640), 380, 110));
    // The lights rise by 10 for each step from the middle, from 650 to 630, to follow the curve of
    // the hull.
    for (int i = -2; i <= 2; ++i)
        art.addRegion(circle(QPointF(540 + i * 130, 650 + qAbs(i) * -10), 28));
    return art;
}

LineArt moonLanding()
{
    LineArt art;
    QRandomGenerator random(75);
    starField(art, random, 8, QRectF(80, 80, 920, 300), 34);
    planet(art, QPointF(850, 300), 110, false);
    // The outline runs past the page on three sides so that its rounded corners fall outside; the
    // clip then leaves a ground with straight edges.
    art.addRegion(smoothClosed({{-40, 1400}, {-40, 1000}, {300, 950}, {700, 1010}, {1120, 960}, {1120, 1400}})
                      .intersected(rect(QRectF(0, 0, 1080, 1350))));
    for (const QPointF &crater : {QPointF(200, 1150), QPointF(600, 1220), QPointF(880, 1100)})
        art.addRegion(ellipse(crater, 80, 30));
    // The legs' upper corners lie 80 from the middle, inside the hull of about 100 added
    // afterwards, so the joints are covered.
    for (int side : {-1, 1})
        art.addRegion(polygon({{540.0 + side * 80, 800}, {540.0 + side * 180, 1000}, {540.0 + side * 90, 960}}));
    art.addRegion(smoothClosed({{540, 380}, {640, 560}, {640, 960}, {440, 960}, {440, 560}}));
    art.addRegion(circle(QPointF(540, 640), 60));
    art.addRegion(rect(QRectF(532, 240, 16, 150)));
    art.addRegion(polygon({{545, 240}, {660, 270}, {545, 300}}));
    return art;
}

} // namespace

namespace SkyArt {

ArtDesignList stars()
{
    return {
        design("Smiling star", "Ngôi sao mỉm cười", smilingStar),
        design("Shooting star", "Sao băng", shootingStar),
        design("Stars and hearts", "Sao và trái tim", starGarland),
        design("Moon and stars", "Trăng và sao", moonAndStars),
        design("Rainbow", "Cầu vồng", rainbow),
        design("Sunny day", "Ngày nắng", sunnyDay),
    };
}

ArtDesignList space()
{
    // Listed functions take no arguments and are handed over directly, so each scene keeps its
    // seed and layout inside itself.
    return {
        design("Ringed planet", "Hành tinh có vành đai", ringedPlanet),
        design("Solar system", "Hệ mặt trời", solarSystem),
        design("Astronaut", "Phi hành gia", astronaut),
        design("Flying saucer", "Đĩa bay", flyingSaucer),
        design("Moon landing", "Đáp xuống mặt trăng", moonLanding),
    };
}

} // namespace SkyArt
