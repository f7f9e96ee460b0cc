/*
 * Draws trees, mushrooms and landscapes and lists them as named designs. Plant helpers build one
 * plant upwards from its foot point, with all parts scaled by a size, and the scene functions
 * place them over a sky and ground from Scenery. A scene is chosen by number, which also seeds its
 * random hills, and the lists at the end tie the numbers to names. Later regions cover earlier
 * ones, so whatever stands in front has to be added last.
 */
#include "nature_art.h"

#include "scenery.h"
#include "shape_kit.h"

using namespace ShapeKit;

namespace {

void trunk(LineArt &art, const QPointF &foot, qreal height, qreal width)
{
    // The trunk tapers from 1.4 times the width at the foot to 0.8 times at the top.
    art.addRegion(polygon({foot + QPointF(-width * 0.7, 0), foot + QPointF(-width * 0.4, -height),
                           foot + QPointF(width * 0.4, -height), foot + QPointF(width * 0.7, 0)}));
}

void roundTree(LineArt &art, const QPointF &foot, qreal size, bool fruit)
{
    trunk(art, foot, size * 1.3, size * 0.28);
    const QPointF crown = foot + QPointF(0, -size * 1.6);
    // The crown is centred 1.6 sizes up with a radius of 0.75, so it reaches down to about 0.85
    // and hides the top of the trunk, which ends at 1.3.
    art.addRegion(scallop(crown, size * 0.75, 9, size * 0.32));
    if (fruit) {
        // Fruits alternate between an outer and an inner circle, 60 degrees apart, so neighbours
        // do not touch.
        for (int i = 0; i < 6; ++i)
            art.addRegion(circle(polar(crown, size * (i % 2 ? 0.35 : 0.65), 60.0 * i + 15), size * 0.12));
    } else {
        art.addLine(arc(crown + QPointF(-size * 0.2, size * 0.1), size * 0.25, 100, 120));
        art.addLine(arc(crown + QPointF(size * 0.3, -size * 0.25), size * 0.2, 80, 120));
    }
}

void pineTree(LineArt &art, const QPointF &foot, qreal size, bool decorated)
{
    art.addRegion(rect(QRectF(foot.x() - size * 0.15, foot.y() - size * 0.4, size * 0.3, size * 0.4)));
    for (int tier = 0; tier < 3; ++tier) {
        // Each tier starts 0.55 sizes above the last but is 0.85 high, so it covers the tip of the
        // one below by 0.3. The last tip is at 0.35 + 1.1 + 0.85 = 2.3 sizes above the foot, and
        // the star's centre at 2.35 depends on that sum.
        const qreal base = foot.y() - size * 0.35 - tier * size * 0.55;
        const qreal half = size * (0.85 - tier * 0.18);
        art.addRegion(polygon({{foot.x() - half, base}, {foot.x(), base - size * 0.85}, {foot.x() + half, base}}));
        if (decorated) {
            for (int side : {-1, 1})
                art.addRegion(circle(QPointF(foot.x() + side * half * 0.5, base - size * 0.12), size * 0.09));
        }
    }
    if (decorated)
        art.addRegion(star(QPointF(foot.x(), foot.y() - size * 2.35), size * 0.28, size * 0.12, 5));
}

void palmTree(LineArt &art, const QPointF &foot, qreal size)
{
    art.addRegion(thick(smoothLine({foot, foot + QPointF(size * 0.2, -size), foot + QPointF(size * 0.05, -size * 2)}), size * 0.22));
    // This repeats the last point of the trunk's curve, so the two must be changed together.
    const QPointF top = foot + QPointF(size * 0.05, -size * 2);
    for (int i = 0; i < 3; ++i)
        art.addRegion(circle(top + QPointF(-size * 0.12 + i * size * 0.12, size * 0.1), size * 0.1));
    // Six leaves at steps of 36 degrees fan from -180 to 0, the upper half, since y grows
    // downwards. They come last and cover the trunk's end and the tops of the fruits.
    for (int i = 0; i < 6; ++i)
        art.addRegion(leaf(top, -180 + 36.0 * i, size * 0.85, size * 0.25));
}

LineArt treeScene(int kind)
{
    LineArt art;
    // The scene number gives each picture its own fixed hills; its parity also picks the side of
    // the sun.
    QRandomGenerator random(80 + kind);
    Scenery::sun(art, QPointF(kind % 2 ? 180 : 900, 160), 70);
    Scenery::hills(art, 1100, random);
    switch (kind) {
    case 0:
        roundTree(art, QPointF(540, 1160), 340, false);
        break;
    case 1:
        roundTree(art, QPointF(540, 1160), 340, true);
        art.addRegion(rect(QRectF(760, 1080, 180, 110), 16));
        break;
    case 2:
        pineTree(art, QPointF(540, 1180), 400, false);
        break;
    case 3:
        pineTree(art, QPointF(540, 1180), 400, true);
        // The parcels start at 1100, below the lowest branches, which end at 1180 - 0.35 * 400 =
        // 1040.
        for (int x : {200, 880})
            art.addRegion(rect(QRectF(x - 60, 1100, 120, 100), 8));
        break;
    case 4:
        palmTree(art, QPointF(480, 1170), 330);
        Scenery::cloud(art, QPointF(820, 380), 240);
        break;
    default:
        roundTree(art, QPointF(280, 1150), 210, false);
        pineTree(art, QPointF(760, 1160), 250, false);
        // This tree's foot is the lowest on the page, so it is drawn last to stand in front of the
        // other two.
        roundTree(art, QPointF(540, 1220), 150, true);
        break;
    }
    return art;
}

void mushroom(LineArt &art, const QPointF &foot, qreal size, int spots)
{
    art.addRegion(smoothClosed({foot + QPointF(-size * 0.3, 0), foot + QPointF(-size * 0.22, -size * 0.6),
                                foot + QPointF(size * 0.22, -size * 0.6), foot + QPointF(size * 0.3, 0)}));
    const QPointF capBase = foot + QPointF(0, -size * 0.55);
    const QPainterPath cap = ellipse(capBase, size * 0.75, size * 0.6).intersected(
        rect(QRectF(capBase.x() - size, capBase.y() - size, size * 2, size)));
    // The cap is the upper half of an ellipse joined with a flat one that rounds its lower edge,
    // all in one region. It reaches below the top of the stem and hides it.
    art.addRegion(cap.united(ellipse(capBase, size * 0.75, size * 0.12)));
    for (int i = 0; i < spots; ++i) {
        // Spots fan from -160 to -20 degrees: five of them stand 35 apart. With one spot the
        // divisor would be zero without qMax; with none the loop does not run.
        const QPointF at = polar(capBase + QPointF(0, -size * 0.05), size * (i % 2 ? 0.3 : 0.5), -160 + 140.0 * i / qMax(1, spots - 1));
        art.addRegion(circle(at, size * 0.08));
    }
}

LineArt mushroomScene(int kind)
{
    LineArt art;
    QRandomGenerator random(90 + kind);
    Scenery::cloud(art, QPointF(kind % 2 ? 820 : 260, 200), 260);
    Scenery::hills(art, 1120, random);
    switch (kind) {
    case 0:
        mushroom(art, QPointF(540, 1150), 560, 5);
        break;
    case 1:
        mushroom(art, QPointF(370, 1160), 420, 4);
        mushroom(art, QPointF(760, 1200), 300, 3);
        break;
    case 2: {
        // This cap has no spots because the windows take their place: it spans about 467 to 839 in
        // height, and they lie at 690 and 660.
        mushroom(art, QPointF(540, 1180), 620, 0);
        // A door and windows turn the mushroom into a house.
        art.addRegion(rect(QRectF(500, 1050, 80, 130), 36));
        art.addRegion(circle(QPointF(450, 690), 40));
        art.addRegion(circle(QPointF(640, 660), 40));
        break;
    }
    default:
        // The middle mushroom is 60 larger and stands 60 lower. The caps overlap, so a later one
        // partly covers its left neighbour.
        for (int i = 0; i < 3; ++i)
            mushroom(art, QPointF(260 + i * 280, 1160 + (i % 2) * 60), 260 + (i % 2) * 60, 3);
        Scenery::littleFlower(art, QPointF(540, 800), 60);
        break;
    }
    Scenery::grass(art, 1290, 80, 1000, 6);
    return art;
}

LineArt landscape(int kind)
{
    LineArt art;
    QRandomGenerator random(100 + kind);
    switch (kind) {
    case 0: // mountains by a lake
        Scenery::sun(art, QPointF(540, 300), 90);
        art.addRegion(polygon({{0, 900}, {260, 420}, {520, 900}}));
        art.addRegion(polygon({{380, 900}, {720, 360}, {1080, 900}}));
        // The snow follows the slopes: at y 550 the left one is at 260 * 350 / 480, about 190.
        // Moving a mountain means moving its snow as well.
        art.addRegion(polygon({{260, 420}, {320, 530}, {270, 500}, {220, 540}, {190, 550}}));
        art.addRegion(polygon({{720, 360}, {800, 490}, {740, 460}, {690, 500}, {640, 490}}));
        // The lake comes after the mountains and covers their lower edge at 900.
        art.addRegion(rect(QRectF(0, 900, 1080, 450)));
        for (int i = 0; i < 4; ++i)
            art.addLine(wave(QPointF(100 + (i % 2) * 80, 1000 + i * 80), 800, 10, 5));
        break;
    case 1: // a road over the hills
        Scenery::sun(art, QPointF(880, 200), 80);
        Scenery::cloud(art, QPointF(250, 220), 260);
        Scenery::hills(art, 800, random);
        // The road widens from 80 at the top to 600 at the page's end, which makes it seem to run
        // into the distance.
        art.addRegion(polygon({{500, 820}, {580, 820}, {840, 1350}, {240, 1350}}));
        roundTree(art, QPointF(180, 1050), 140, false);
        pineTree(art, QPointF(900, 1080), 160, false);
        break;
    case 2: // a field of flowers
        Scenery::sun(art, QPointF(200, 200), 80);
        Scenery::cloud(art, QPointF(780, 260), 280);
        Scenery::hills(art, 780, random);
        for (int row = 0; row < 3; ++row) {
            // The middle row is shifted by 120, half the step of 240, and its last flower at 980
            // still fits on the page.
            for (int i = 0; i < 4; ++i)
                Scenery::littleFlower(art, QPointF(140 + i * 240 + (row % 2) * 120, 920 + row * 150), 55);
        }
        break;
    default: // a night by the tents
        for (const QPointF &at : {QPointF(150, 150), QPointF(400, 260), QPointF(700, 140), QPointF(960, 280)})
            Scenery::pointyStar(art, at, 40);
        art.addRegion(circle(QPointF(860, 520), 80));
        art.addRegion(rect(QRectF(0, 1000, 1080, 350)));
        art.addRegion(polygon({{140, 1080}, {400, 700}, {660, 1080}}));
        // The opening lies on top of the tent, so it has to follow it.
        art.addRegion(polygon({{400, 760}, {470, 1080}, {330, 1080}}));
        pineTree(art, QPointF(900, 1010), 160, false);
        for (int i = 0; i < 3; ++i)
            art.addRegion(thick(line(QPointF(760 + i * 40, 1200), QPointF(900 - i * 40, 1140)), 24));
        // The flames lean 25 degrees to either side, the middle one is longest at 120 against 90,
        // and they cover the logs behind them.
        for (int i = -1; i <= 1; ++i)
            art.addRegion(leaf(QPointF(830, 1160), -90 + i * 25, 120 - qAbs(i) * 30, 30));
        break;
    }
    return art;
}

} // namespace

namespace NatureArt {

// The numbers must match the cases in treeScene, where an unknown one falls through to the little
// wood.
ArtDesignList trees()
{
    return {
        design("Oak tree", "Cây sồi", [] { return treeScene(0); }),
        design("Apple tree", "Cây táo", [] { return treeScene(1); }),
        design("Pine tree", "Cây thông", [] { return treeScene(2); }),
        design("Christmas tree", "Cây thông Noel", [] { return treeScene(3); }),
        design("Palm tree", "Cây dừa", [] { return treeScene(4); }),
        design("Little wood", "Khu rừng nhỏ", [] { return treeScene(5); }),
    };
}

ArtDesignList mushrooms()
{
    return {
        design("Spotted mushroom", "Nấm đốm", [] { return mushroomScene(0); }),
        design("Two mushrooms", "Hai cây nấm", [] { return mushroomScene(1); }),
        design("Mushroom house", "Nhà nấm", [] { return mushroomScene(2); }),
        design("Mushroom family", "Gia đình nấm", [] { return mushroomScene(3); }),
    };
}

ArtDesignList landscapes()
{
    return {
        design("Mountain lake", "Hồ trên núi", [] { return landscape(0); }),
        design("Country road", "Đường làng", [] { return landscape(1); }),
        design("Flower field", "Cánh đồng hoa", [] { return landscape(2); }),
        design("Camping night", "Đêm cắm trại", [] { return landscape(3); }),
    };
}

} // namespace NatureArt
