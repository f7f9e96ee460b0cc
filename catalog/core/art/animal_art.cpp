/*
 * Draws animal pictures from shapes at fixed coordinates and offers them as three lists of named
 * designs. Each animal function starts with an empty LineArt, adds scenery and body parts one
 * after another, and returns it by value. Coordinates assume a page 1080 wide, so paired parts are
 * mostly placed about x = 540, through mirror() or a side factor of -1 and 1. Random scenery draws
 * on generators with fixed seeds, which keeps a picture the same on each call.
 */
#include "animal_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

// Reflects a point across the vertical line x = 540: x = 465 becomes 615, and y stays.
QPointF mirror(const QPointF &p)
{
    return {1080 - p.x(), p.y()};
}

// Takes the left eye only and derives the right one, so it suits faces centred on x = 540. Animals
// seen from the side draw their single eye themselves.
void eyes(LineArt &art, const QPointF &left, qreal rx, qreal ry)
{
    for (const QPointF &at : {left, mirror(left)}) {
        art.addRegion(ellipse(at, rx, ry));
        // The pupil is 0.55 of the eye's size and sits 0.2 of its height radius lower. Since 0.2 +
        // 0.55 = 0.75, it stays inside the eye at any size.
        art.addSolid(ellipse(at + QPointF(0, ry * 0.2), rx * 0.55, ry * 0.55));
    }
}

// Two equal arcs side by side, centred half a size left and right of the nose with a radius of
// half a size, so they almost touch beneath it. With size 44 the centres are 22 either side and
// the radius is 22.
void smile(LineArt &art, const QPointF &nose, qreal size)
{
    art.addLine(arc(nose + QPointF(-size / 2, size * 0.2), size / 2, 20, 140));
    art.addLine(arc(nose + QPointF(size / 2, size * 0.2), size / 2, 20, 140));
}

// Shared torso for the animals that sit facing the viewer. The width is a radius, so 210 gives a
// body 420 across. The body spans top - 10 to top + 530, and the paws reach top + 545; callers
// place heads and tails against these limits.
void sittingBody(LineArt &art, qreal top, qreal width)
{
    art.addRegion(ellipse(QPointF(540, top + 260), width, 270));
    art.addRegion(ellipse(QPointF(540, top + 300), width * 0.5, 170));
    // The paws stay 90 either side of the middle whatever the width, so a much narrower body would
    // leave them sticking out.
    for (const QPointF &paw : {QPointF(450, top + 505), QPointF(630, top + 505)})
        art.addRegion(ellipse(paw, 68, 40));
}

// The seed alone decides the random part of the hills. Callers pass different seeds to get
// different ground; changing one changes that animal's picture.
void meadow(LineArt &art, quint32 seed)
{
    QRandomGenerator random(seed);
    Scenery::hills(art, 1080, random);
    Scenery::grass(art, 1290, 80, 1000, 7);
}

// One function serves two designs: the costume is added on top of the finished plain cat, so a
// change to the cat shows up in both.
LineArt cat(bool costume)
{
    LineArt art;
    Scenery::sun(art, QPointF(900, 170), 75);
    meadow(art, 11);
    // The tail is an open curve given a width of 56 so that it becomes a closed shape that can be
    // a region. It starts at x = 700, inside the body, which hides no gap at the join.
    art.addRegion(thick(smoothLine({{700, 1120}, {860, 1060}, {900, 880}, {840, 760}}), 56));
    sittingBody(art, 640, 210);
    // The type is spelled out because nested braces alone would not tell the loop what it iterates
    // over. The second ear is the first with each x replaced by 1080 - x, as are the inner ears
    // below.
    for (const QList<QPointF> &ear : {QList<QPointF>{{375, 470}, {395, 265}, {520, 400}}, QList<QPointF>{{705, 470}, {685, 265}, {560, 400}}})
        art.addRegion(polygon(ear));
    art.addRegion(polygon({{405, 430}, {410, 320}, {475, 395}}));
    art.addRegion(polygon({{675, 430}, {670, 320}, {605, 395}}));
    art.addRegion(ellipse(QPointF(540, 540), 200, 175));
    eyes(art, QPointF(465, 505), 34, 44);
    art.addSolid(polygon({{515, 580}, {565, 580}, {540, 605}}));
    smile(art, QPointF(540, 605), 44);
    // Two whiskers a side, running from 90 to 200 away from the middle: the upper one rises by 20
    // and the lower one drops by 10.
    for (int side : {-1, 1}) {
        art.addLine(line(QPointF(540 + side * 90, 600), QPointF(540 + side * 200, 580)));
        art.addLine(line(QPointF(540 + side * 90, 620), QPointF(540 + side * 200, 630)));
    }
    // The hat's base at y = 395 lies 30 below the top of the head (540 - 175 = 365), so no gap
    // shows. The bow is centred at y = 715, exactly the bottom of the head, and its knot comes
    // last, over the point where the two triangles meet.
    if (costume) {
        art.addRegion(polygon({{440, 395}, {640, 395}, {560, 150}}));
        art.addRegion(circle(QPointF(560, 145), 30));
        for (const QPointF &dot : {QPointF(520, 350), QPointF(580, 330), QPointF(550, 260)})
            art.addRegion(circle(dot, 16));
        art.addRegion(polygon({{540, 715}, {440, 670}, {440, 770}}));
        art.addRegion(polygon({{540, 715}, {640, 670}, {640, 770}}));
        art.addRegion(circle(QPointF(540, 715), 26));
    }
    return art;
}

LineArt dog()
{
    LineArt art;
    Scenery::cloud(art, QPointF(220, 170), 250);
    meadow(art, 12);
    art.addRegion(thick(smoothLine({{720, 1100}, {830, 1000}, {880, 900}}), 44));
    sittingBody(art, 640, 215);
    art.addRegion(ellipse(QPointF(620, 930), 60, 80));
    art.addRegion(ellipse(QPointF(540, 520), 205, 185));
    // Each ear turns about its own centre, and the sign of side flips the angle: 18 on the left,
    // -18 on the right. The same sign trick mirrors tilted parts in other animals.
    for (int side : {-1, 1})
        art.addRegion(rotated(ellipse(QPointF(540 + side * 215, 540), 62, 140), QPointF(540 + side * 215, 540), side * -18));
    eyes(art, QPointF(470, 470), 30, 38);
    art.addRegion(ellipse(QPointF(540, 600), 100, 72));
    art.addSolid(ellipse(QPointF(540, 565), 34, 24));
    // The tongue starts inside the muzzle and ends at y = 700, 28 below the muzzle's lower edge at
    // 672. The line after it joins the nose to the tongue.
    art.addRegion(rect(QRectF(512, 630, 56, 70), 26));
    art.addLine(line(QPointF(540, 590), QPointF(540, 630)));
    art.addRegion(circle(QPointF(860, 1180), 70));
    art.addLine(arc(QPointF(860, 1180), 45, 200, 120));
    return art;
}

LineArt rabbit()
{
    LineArt art;
    meadow(art, 13);
    Scenery::sun(art, QPointF(160, 170), 70);
    for (int side : {-1, 1}) {
        // The ear's centre is also the turning point for both ovals. The inner one sits 15 lower,
        // and turning it about its own centre instead would push it off the outer ear's axis.
        const QPointF ear(540 + side * 80, 260);
        art.addRegion(rotated(ellipse(ear, 58, 190), ear, side * 12));
        art.addRegion(rotated(ellipse(ear + QPointF(0, 15), 28, 140), ear, side * 12));
    }
    art.addRegion(scallop(QPointF(770, 1030), 50, 8, 20));
    sittingBody(art, 660, 195);
    art.addRegion(ellipse(QPointF(540, 560), 185, 165));
    eyes(art, QPointF(470, 520), 30, 40);
    art.addRegion(heart(QPointF(540, 600), 44));
    smile(art, QPointF(540, 615), 40);
    // One rectangle split at x = 540 makes the two front teeth.
    art.addRegion(rect(QRectF(515, 640, 50, 42), 8));
    art.addLine(line(QPointF(540, 640), QPointF(540, 682)));
    art.addRegion(polygon({{180, 1240}, {240, 1250}, {340, 1040}, {310, 1030}}));
    // Three leaves fan out from the top of the shape just drawn, at -60, -90 and -120 degrees.
    for (int i = 0; i < 3; ++i)
        art.addRegion(leaf(QPointF(328, 1030), -60 - i * 30, 110, 28));
    return art;
}

LineArt pig()
{
    LineArt art;
    meadow(art, 14);
    Scenery::cloud(art, QPointF(820, 180), 260);
    art.addLine(smoothLine({{760, 900}, {820, 870}, {800, 830}, {770, 860}, {830, 840}}));
    // The legs stand in pairs 70 and 160 either side of the middle. They start at y = 1060, inside
    // the body, and end at 1190, so 50 shows below the body's lowest point at 1140.
    for (int x : {380, 470, 610, 700})
        art.addRegion(rect(QRectF(x - 35, 1060, 70, 130), 24));
    art.addRegion(ellipse(QPointF(540, 920), 260, 220));
    // Writing 540.0 makes the sums floating point: inside braces, C++ refuses to narrow a computed
    // int to the qreal a QPointF needs. The other brace-built points with a loop variable do the
    // same.
    for (int side : {-1, 1})
        art.addRegion(polygon({{540.0 + side * 90, 380}, {540.0 + side * 200, 300}, {540.0 + side * 190, 470}}));
    art.addRegion(circle(QPointF(540, 560), 190));
    eyes(art, QPointF(470, 500), 26, 32);
    art.addRegion(ellipse(QPointF(540, 600), 80, 56));
    art.addSolid(ellipse(QPointF(510, 600), 14, 20));
    art.addSolid(ellipse(QPointF(570, 600), 14, 20));
    smile(art, QPointF(540, 660), 40);
    return art;
}

LineArt chick()
{
    LineArt art;
    meadow(art, 15);
    Scenery::sun(art, QPointF(880, 180), 80);
    art.addRegion(ellipse(QPointF(540, 820), 250, 260));
    // The wings mirror each other: an angle of 30 on the right becomes 180 - 30 = 150 on the left.
    art.addRegion(leaf(QPointF(330, 830), 150, 150, 60));
    art.addRegion(leaf(QPointF(750, 830), 30, 150, 60));
    // The tuft starts at y = 570, just inside the top of the body at 560, and spreads 30 degrees
    // to each side of -90.
    for (int i = -1; i <= 1; ++i)
        art.addRegion(leaf(QPointF(540, 570), -90 + i * 30, 110, 28));
    eyes(art, QPointF(470, 700), 30, 38);
    art.addRegion(polygon({{500, 770}, {580, 770}, {540, 830}}));
    // Each foot is three toes from one point, at 55, 90 and 125 degrees.
    for (int x : {470, 610}) {
        for (int toe = -1; toe <= 1; ++toe)
            art.addRegion(leaf(QPointF(x, 1075), 90 + toe * 35, 70, 18));
    }
    // The broken eggshell next to the chick.
    art.addRegion(polygon({{180, 1200}, {170, 1100}, {200, 1130}, {230, 1090}, {260, 1130}, {290, 1095}, {320, 1130},
                           {340, 1100}, {330, 1200}}));
    return art;
}

LineArt owl()
{
    LineArt art;
    art.addRegion(circle(QPointF(860, 200), 110));
    art.addRegion(circle(QPointF(905, 170), 95));
    for (const QPointF &at : {QPointF(170, 180), QPointF(300, 330), QPointF(700, 120)})
        Scenery::pointyStar(art, at, 40);
    // The branch runs slightly uphill, from y = 1080 on the left to 1030 on the right. The claws
    // at y = 1055 are placed to meet it, so the two have to be moved together.
    art.addRegion(thick(line(QPointF(60, 1080), QPointF(1020, 1030)), 60));
    for (const QPointF &at : {QPointF(160, 1078), QPointF(880, 1040)})
        art.addRegion(leaf(at, 110, 150, 45));
    for (int side : {-1, 1})
        art.addRegion(polygon({{540.0 + side * 140, 470}, {540.0 + side * 230, 330}, {540.0 + side * 60, 420}}));
    art.addRegion(smoothClosed({{540, 380}, {760, 480}, {800, 800}, {660, 1050}, {420, 1050}, {280, 800}, {320, 480}}));
    art.addRegion(ellipse(QPointF(540, 830), 160, 200));
    // Feather marks in staggered rows. The step is 80 and odd rows shift by half of it: row 0 has
    // centres at 440, 520 and 600, row 1 at 480, 560 and 640. The -20 balances the two kinds of
    // row about 540.
    for (int row = 0; row < 3; ++row) {
        for (int i = -1; i <= 1; ++i)
            art.addLine(arc(QPointF(540 + i * 80 + (row % 2) * 40 - 20, 720 + row * 90), 36, 20, 140));
    }
    for (int side : {-1, 1})
        art.addRegion(leaf(QPointF(540 + side * 250, 620), 90 - side * 15, 330, 90));
    // Drawn by hand rather than with eyes(), as an owl's eye needs an extra ring. The centres are
    // 190 apart and the outer radius is 92, so the rings miss each other by 6.
    for (int side : {-1, 1}) {
        const QPointF eye(540 + side * 95, 560);
        art.addRegion(circle(eye, 92));
        art.addRegion(circle(eye, 55));
        art.addSolid(circle(eye, 28));
    }
    art.addRegion(polygon({{510, 640}, {570, 640}, {540, 700}}));
    for (int x : {470, 610}) {
        for (int toe = -1; toe <= 1; ++toe)
            art.addRegion(ellipse(QPointF(x + toe * 28, 1055), 16, 28));
    }
    return art;
}

LineArt bear()
{
    LineArt art;
    meadow(art, 16);
    Scenery::cloud(art, QPointF(230, 170), 240);
    sittingBody(art, 650, 240);
    // Outer and inner ear share a centre. They come before the head, whose circle overlaps their
    // lower inner part.
    for (int side : {-1, 1}) {
        art.addRegion(circle(QPointF(540 + side * 165, 370), 72));
        art.addRegion(circle(QPointF(540 + side * 165, 370), 38));
    }
    art.addRegion(circle(QPointF(540, 540), 200));
    eyes(art, QPointF(470, 500), 24, 28);
    art.addRegion(ellipse(QPointF(540, 610), 95, 75));
    art.addSolid(ellipse(QPointF(540, 580), 36, 24));
    smile(art, QPointF(540, 610), 40);
    // A honey pot in the bear's lap.
    art.addRegion(smoothClosed({{450, 900}, {630, 900}, {680, 1020}, {620, 1120}, {460, 1120}, {400, 1020}}));
    art.addRegion(rect(QRectF(440, 870, 200, 50), 16));
    // The honey's upper edge at y = 918 lies just inside the rim, which ends at 920. Its lower
    // points alternate between about 960 and 1000, which gives the drips.
    art.addRegion(smoothClosed({{450, 918}, {630, 918}, {610, 960}, {590, 990}, {570, 960}, {510, 965}, {490, 1000}, {470, 960}}));
    return art;
}

LineArt fox()
{
    LineArt art;
    meadow(art, 17);
    Scenery::sun(art, QPointF(170, 170), 70);
    art.addRegion(leaf(QPointF(680, 1130), -35, 380, 120));
    // The tail's tip starts 280 along the tail and is 100 long, so it ends at 380, the same point
    // as the tail itself. Change the length or angle of one and the other must follow.
    art.addRegion(leaf(polar(QPointF(680, 1130), 280, -35), -35, 100, 70));
    sittingBody(art, 660, 180);
    for (int side : {-1, 1}) {
        art.addRegion(polygon({{540.0 + side * 70, 420}, {540.0 + side * 190, 250}, {540.0 + side * 200, 480}}));
        art.addRegion(polygon({{540.0 + side * 110, 420}, {540.0 + side * 180, 310}, {540.0 + side * 180, 450}}));
    }
    art.addRegion(smoothClosed({{540, 390}, {720, 440}, {760, 520}, {620, 640}, {540, 700}, {460, 640}, {320, 520}, {360, 440}}));
    // The lower face shares its bottom point (540, 700) with the head outline above, so the two
    // shapes meet at the chin.
    art.addRegion(smoothClosed({{540, 560}, {640, 600}, {600, 650}, {540, 700}, {480, 650}, {440, 600}}));
    eyes(art, QPointF(470, 520), 22, 30);
    art.addSolid(ellipse(QPointF(540, 680), 22, 16));
    return art;
}

LineArt hedgehog()
{
    LineArt art;
    meadow(art, 18);
    Scenery::cloud(art, QPointF(830, 190), 250);
    QList<QPointF> spikes;
    // Builds a zigzag of 17 points over half a turn, 11.25 degrees apart. Even points lie 360 from
    // the centre and odd ones 300; with 16 steps both ends fall on a long spike. An odd number of
    // steps would end on a short one.
    for (int i = 0; i <= 16; ++i) {
        const qreal angle = 180 + 180.0 * i / 16;
        spikes.append(polar(QPointF(560, 950), i % 2 ? 300 : 360, angle));
    }
    art.addRegion(polygon(spikes));
    // Has the same centre and the same 300 width radius as the inner points of the zigzag, so it
    // runs over the straight edge that closes the spikes.
    art.addRegion(ellipse(QPointF(560, 950), 300, 110));
    art.addRegion(smoothClosed({{230, 900}, {350, 760}, {470, 840}, {470, 1000}, {330, 1020}}));
    art.addSolid(circle(QPointF(222, 900), 20));
    art.addSolid(circle(QPointF(340, 860), 16));
    for (int x : {400, 720})
        art.addRegion(ellipse(QPointF(x, 1055), 50, 30));
    // The apples are placed against the spikes, whose highest point is at y = 950 - 360 = 590.
    // Each leaf starts 5 inside its apple's top edge.
    for (const QPointF &apple : {QPointF(560, 610), QPointF(700, 670)}) {
        art.addRegion(circle(apple, 60));
        art.addRegion(leaf(apple + QPointF(0, -55), -60, 60, 18));
    }
    return art;
}

LineArt bird()
{
    LineArt art;
    Scenery::sun(art, QPointF(880, 180), 80);
    Scenery::cloud(art, QPointF(230, 200), 260);
    art.addRegion(thick(smoothLine({{40, 1000}, {500, 960}, {1040, 1010}}), 50));
    for (const QPointF &at : {QPointF(200, 990), QPointF(820, 990), QPointF(960, 1005)})
        art.addRegion(leaf(at, 100, 140, 40));
    art.addRegion(leaf(QPointF(380, 760), 160, 260, 60));
    art.addRegion(leaf(QPointF(380, 760), 185, 240, 55));
    art.addRegion(ellipse(QPointF(520, 760), 210, 170));
    art.addRegion(circle(QPointF(660, 560), 120));
    art.addRegion(polygon({{770, 540}, {860, 575}, {770, 610}}));
    // A side view, so there is one eye, with the pupil shifted 6 right and 6 down.
    art.addRegion(circle(QPointF(690, 530), 28));
    art.addSolid(circle(QPointF(696, 536), 14));
    art.addRegion(leaf(QPointF(430, 740), 15, 260, 80));
    // Each leg starts inside the body, drops to y = 975 and bends 25 to the left as a foot on the
    // branch.
    for (int x : {480, 580})
        art.addLine(polyline({{qreal(x), 920}, {qreal(x), 975}, {x - 25.0, 990}}));
    return art;
}

LineArt elephant()
{
    LineArt art;
    meadow(art, 19);
    Scenery::sun(art, QPointF(880, 170), 80);
    for (int x : {400, 520, 700, 810})
        art.addRegion(rect(QRectF(x - 50, 960, 100, 230), 30));
    art.addRegion(ellipse(QPointF(600, 860), 300, 220));
    art.addRegion(thick(smoothLine({{880, 800}, {940, 860}, {930, 930}}), 20));
    // One ear goes in before the head circle and the other after it, so the head lies between them
    // in the drawing order. Swapping these calls changes which ear overlaps the head.
    art.addRegion(smoothClosed({{260, 420}, {420, 380}, {430, 650}, {300, 760}, {170, 640}}));
    art.addRegion(circle(QPointF(380, 580), 170));
    art.addRegion(smoothClosed({{430, 470}, {590, 420}, {650, 600}, {530, 730}, {440, 660}}));
    art.addRegion(thick(smoothLine({{300, 640}, {240, 800}, {250, 960}, {200, 1040}}), 80));
    art.addRegion(circle(QPointF(340, 530), 28));
    art.addSolid(circle(QPointF(344, 536), 14));
    art.addRegion(leaf(QPointF(330, 690), 130, 110, 22));
    return art;
}

// Draws one butterfly around its body's centre. Offsets and radii are multiplied by scale, and
// each part is turned about that same centre, so the whole insect grows and tilts as one piece.
void wingPair(LineArt &art, const QPointF &body, qreal scale, qreal tilt)
{
    for (int side : {-1, 1}) {
        // An upper wing's centre is as far out as its width radius, 170, so its inner edge just
        // reaches the body's axis. At scale 1.35 the outer edge lies 340 * 1.35 = 459 from the
        // centre, which still fits on the page from x = 540.
        const QPointF upper = body + QPointF(side * 170 * scale, -110 * scale);
        const QPointF lower = body + QPointF(side * 130 * scale, 110 * scale);
        art.addRegion(rotated(ellipse(upper, 170 * scale, 125 * scale), body, tilt));
        art.addRegion(rotated(circle(upper + QPointF(side * 20 * scale, 0), 55 * scale), body, tilt));
        art.addRegion(rotated(ellipse(lower, 115 * scale, 95 * scale), body, tilt));
        art.addRegion(rotated(circle(lower + QPointF(side * 15 * scale, 10 * scale), 35 * scale), body, tilt));
    }
    // The body and head follow the wings, so they overlap the wing roots. The head covers -252 to
    // -168 from the centre, and the feelers below start at -245, just inside it.
    art.addRegion(rotated(ellipse(body, 30 * scale, 190 * scale), body, tilt));
    art.addRegion(rotated(circle(body + QPointF(0, -210 * scale), 42 * scale), body, tilt));
    for (int side : {-1, 1}) {
        const QPointF tip = body + QPointF(side * 90 * scale, -380 * scale);
        art.addLine(rotated(smoothLine({body + QPointF(side * 15 * scale, -245 * scale), body + QPointF(side * 40 * scale, -320 * scale), tip}), body, tilt));
        art.addRegion(rotated(circle(tip, 16 * scale), body, tilt));
    }
}

LineArt butterflies(bool pair)
{
    LineArt art;
    QRandomGenerator random(20);
    Scenery::hills(art, 1150, random);
    // The remainder staggers the flowers without a second list: 160 and 700 leave 1, so y = 1170,
    // while 420 and 930 leave 0, so y = 1150.
    for (int x : {160, 420, 700, 930})
        Scenery::littleFlower(art, QPointF(x, 1150 + (x % 3) * 20), 55);
    if (pair) {
        // Two butterflies need the smaller scale: each spans 340 * 0.75 = 255 either side before
        // tilting.
        wingPair(art, QPointF(330, 420), 0.75, -15);
        wingPair(art, QPointF(740, 780), 0.75, 20);
    } else {
        wingPair(art, QPointF(540, 640), 1.35, 0);
    }
    return art;
}

LineArt snail()
{
    LineArt art;
    QRandomGenerator random(21);
    Scenery::hills(art, 1080, random);
    Scenery::sun(art, QPointF(880, 170), 80);
    art.addRegion(smoothClosed({{180, 1000}, {250, 880}, {330, 940}, {820, 940}, {900, 1010}, {840, 1050}, {230, 1050}}));
    // Here side is 0 or 1, not a sign. The stalks start 50 apart and end 120 apart, so they spread
    // towards the tips.
    for (int side : {0, 1}) {
        const QPointF base(250 + side * 50, 900);
        const QPointF tip(200 + side * 120, 720);
        art.addLine(line(base, tip));
        art.addRegion(circle(tip, 20));
    }
    art.addSolid(circle(QPointF(250, 940), 12));
    art.addRegion(circle(QPointF(580, 760), 240));
    QList<QPointF> spiral;
    // Each step turns 15 degrees and moves 3.4 outwards. After 60 steps that is 900 degrees, two
    // and a half turns, at a radius of 20 + 204 = 224, which stays within the shell's 240.
    for (int i = 0; i <= 60; ++i)
        spiral.append(polar(QPointF(580, 760), 20 + i * 3.4, i * 15.0));
    art.addLine(smoothLine(spiral), LineArt::outlineWidth);
    return art;
}

LineArt ladybug()
{
    LineArt art;
    art.addRegion(leaf(QPointF(80, 1200), -50, 1200, 380));
    art.addLine(smoothLine({{120, 1160}, {500, 720}, {830, 300}}));
    for (int side : {-1, 1}) {
        // Three legs a side, stepping 120 at the body but 130 at the feet, so they fan out
        // slightly.
        for (int i = -1; i <= 1; ++i)
            art.addLine(polyline({{540.0 + side * 200, 640.0 + i * 120}, {540.0 + side * 290, 600.0 + i * 130}}));
    }
    art.addRegion(ellipse(QPointF(540, 440), 120, 90));
    eyes(art, QPointF(500, 430), 22, 26);
    art.addRegion(circle(QPointF(540, 680), 250));
    art.addLine(line(QPointF(540, 450), QPointF(540, 930)));
    // Four spots are listed and mirror() supplies the other four. The farthest centre is about 193
    // from the middle of the shell, so with a radius of 42 a spot reaches 235 of the 250
    // available.
    for (const QPointF &spot : {QPointF(420, 600), QPointF(400, 760), QPointF(470, 860), QPointF(460, 510)}) {
        art.addRegion(circle(spot, 42));
        art.addRegion(circle(mirror(spot), 42));
    }
    return art;
}

LineArt bee()
{
    LineArt art;
    QRandomGenerator random(22);
    Scenery::hills(art, 1120, random);
    for (int x : {180, 900})
        Scenery::littleFlower(art, QPointF(x, 1000), 90);
    for (int side : {-1, 1}) {
        art.addRegion(rotated(ellipse(QPointF(540 + side * 130, 440), 150, 90), QPointF(540 + side * 130, 440), side * -35));
    }
    // Kept as a path because the stripes are cut from it. The sting before it starts at x = 800,
    // 10 inside the body's right edge.
    const QPainterPath body = ellipse(QPointF(540, 680), 270, 190);
    art.addRegion(polygon({{800, 650}, {880, 680}, {800, 710}}));
    art.addRegion(body);
    // Intersecting with the body gives the stripes its curved ends. The rectangles run from y =
    // 450 to 910, past the body's 490 to 870, so the outline alone limits them.
    for (int x : {470, 600})
        art.addRegion(body.intersected(rect(QRectF(x, 450, 60, 460))));
    art.addRegion(circle(QPointF(320, 650), 120));
    art.addRegion(circle(QPointF(290, 620), 30));
    art.addSolid(circle(QPointF(290, 628), 16));
    smile(art, QPointF(280, 680), 40);
    for (int side : {0, 1}) {
        const QPointF tip(240 + side * 110, 430);
        art.addLine(smoothLine({{300.0 + side * 40, 540}, {280.0 + side * 60, 480}, tip}));
        art.addRegion(circle(tip, 18));
    }
    return art;
}

LineArt dragonfly()
{
    LineArt art;
    art.addRegion(ellipse(QPointF(540, 1230), 420, 90));
    for (int x : {200, 860}) {
        // The stem leans 20 to the right, and the head above it is 60 wide from x - 10, so it is
        // centred on the stem's end at x + 20.
        art.addRegion(thick(line(QPointF(x, 1220), QPointF(x + 20, 800)), 18));
        art.addRegion(rect(QRectF(x - 10, 740, 60, 130), 28));
    }
    for (int side : {-1, 1}) {
        for (int row : {0, 1}) {
            // The left wings use 180 minus the right wings' angle: -12 becomes 192 and 12 becomes
            // 168.
            const qreal angle = side > 0 ? -12 + row * 24 : 192 - row * 24;
            art.addRegion(leaf(QPointF(540, 470 + row * 40), angle, 360, 70));
        }
    }
    art.addRegion(thick(line(QPointF(540, 480), QPointF(540, 1000)), 44));
    art.addRegion(ellipse(QPointF(540, 470), 50, 70));
    art.addRegion(circle(QPointF(540, 370), 60));
    art.addRegion(circle(QPointF(505, 350), 26));
    art.addRegion(circle(QPointF(575, 350), 26));
    return art;
}

} // namespace

namespace AnimalArt {

// Nothing is drawn here; a design only stores the function to call later. The cat takes an
// argument, so lambdas fix it for the plain and costumed versions, while functions without one are
// passed directly.
ArtDesignList pets()
{
    return {
        design("Cat", "Mèo con", [] { return cat(false); }),
        design("Dog", "Chú chó", dog),
        design("Rabbit", "Thỏ trắng", rabbit),
        design("Cat in a costume", "Mèo hóa trang", [] { return cat(true); }),
        design("Piglet", "Heo con", pig),
        design("Chick", "Gà con", chick),
    };
}

ArtDesignList wildFriends()
{
    return {
        design("Owl", "Cú mèo", owl), design("Bear", "Gấu nâu", bear),         design("Fox", "Cáo nhỏ", fox),
        design("Hedgehog", "Nhím", hedgehog), design("Bird", "Chim non", bird), design("Elephant", "Voi con", elephant),
    };
}

// The single and the paired butterflies come from one function, with the flag fixed by a lambda.
ArtDesignList littleCreatures()
{
    return {
        design("Butterfly", "Bươm bướm", [] { return butterflies(false); }),
        design("Snail", "Ốc sên", snail),
        design("Ladybug", "Bọ rùa", ladybug),
        design("Bee", "Ong mật", bee),
        design("Two butterflies", "Đôi bướm", [] { return butterflies(true); }),
        design("Dragonfly", "Chuồn chuồn", dragonfly),
    };
}

} // namespace AnimalArt
