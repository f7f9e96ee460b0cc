/*
 * Generates mandalas from a recipe and a seed, and names them in two languages. The recipe limits
 * the choices, and the seeded generator picks one symmetry for the whole picture, then a kind and
 * a rotation for each ring. Rings are drawn from the rim inwards: each one returns the radius it
 * leaves free, which becomes the outer radius of the next, and the centre fills the rest. The
 * public lists differ in recipe, seed range and name pattern.
 */
#include "mandala_art.h"

#include "shape_kit.h"

#include <QRandomGenerator>

using namespace ShapeKit;

namespace {

const QPointF centre(540, 675);

enum class Ring { Petals, DoublePetals, Leaves, Scallop, Star, Beads, DottedBand };
enum class Corner { Flower, Star, Heart };

struct MandalaRecipe
{
    QList<int> symmetries;
    QList<Ring> rings;
    // An upper limit: drawing also stops once too little radius is left.
    int ringCount;
    Corner corner;
};

template<typename T>
T pick(QRandomGenerator &random, const QList<T> &choices)
{
    // The upper bound is exclusive, so the index stays in range, but the list must hold at least
    // one entry.
    return choices[random.bounded(int(choices.size()))];
}

// Draws one ring between radius and somewhere inside it, and returns the radius left inside.
qreal drawRing(LineArt &art, Ring ring, qreal radius, int n, QRandomGenerator &random)
{
    const qreal turn = 360.0 / n;
    // Half of the rings are turned by half a step on average, for example by 22.5 degrees with n =
    // 8. The number is drawn before the switch, so each kind of ring uses up exactly one, even
    // those that ignore the offset.
    const qreal offset = random.bounded(2) ? 0 : turn / 2;
    switch (ring) {
    case Ring::Petals:
    case Ring::Leaves: {
        const qreal base = radius * 0.62;
        // The width is limited by the share of the inner circle and by the ring's depth. With
        // radius 465 and n = 8 the base is about 288, the share 204 and the depth limit 141, so
        // 141 wins; with n = 16 the share of 102 does.
        const qreal width = qMin(2 * M_PI * base / n * 0.9, (radius - base) * 0.8);
        for (int i = 0; i < n; ++i) {
            const qreal angle = offset + turn * i;
            const QPointF root = polar(centre, base - 10, angle);
            art.addRegion(ring == Ring::Petals ? petal(root, angle, radius - base + 10, width)
                                               : leaf(root, angle, radius - base + 10, width * 0.8));
            // The middle line is inset by 20 and 35, so a ring 90 deep or less would leave it 35
            // long at most.
            if (radius - base > 90)
                art.addLine(line(polar(centre, base + 20, angle), polar(centre, radius - 35, angle)));
        }
        // The petals start 10 inside this circle, which covers their feet and clears the area for
        // the next ring. The other kinds of ring also end with a circle of the radius they return
        // or use for it.
        art.addRegion(circle(centre, base));
        return base;
    }
    case Ring::DoublePetals: {
        const qreal base = radius * 0.6;
        const qreal width = 2 * M_PI * base / n * 0.95;
        for (int i = 0; i < n; ++i)
            art.addRegion(petal(polar(centre, base - 10, offset + turn * i), offset + turn * i, radius - base + 10, width));
        // The second row sits half a step between the first and is shorter. It comes later, so it
        // lies on top.
        for (int i = 0; i < n; ++i) {
            const qreal angle = offset + turn * (i + 0.5);
            art.addRegion(petal(polar(centre, base - 10, angle), angle, (radius - base) * 0.7, width * 0.7));
        }
        art.addRegion(circle(centre, base));
        return base;
    }
    case Ring::Scallop: {
        const qreal bump = qMin(radius * 0.12, 2 * M_PI * radius / (2 * n) * 0.55);
        art.addRegion(scallop(centre, radius - bump, 2 * n, bump));
        // The dots are half a turn step apart, so an offset of 0 or turn / 2 gives the same
        // positions. They reach 1.4 bumps inwards and the inner circle lies at 2.2, so the two
        // stay apart.
        for (int i = 0; i < 2 * n; ++i)
            art.addRegion(circle(polar(centre, radius - bump, offset + turn / 2 * i), bump * 0.4));
        const qreal inner = radius - bump * 2.2;
        art.addRegion(circle(centre, inner));
        return inner;
    }
    case Ring::Star: {
        const qreal inner = radius * 0.72;
        art.addRegion(star(centre, radius, inner, n, offset - 90));
        art.addRegion(circle(centre, inner - 12));
        return inner - 12;
    }
    case Ring::Beads: {
        // The first limit is the smaller one up to n = 16, where the second is about 0.165 of the
        // radius; from 17 on the second keeps the beads from crowding.
        const qreal bead = qMin(radius * 0.16, 2 * M_PI * radius / n * 0.42);
        // This circle runs through the bead centres and must come first, so that it shows as a
        // string between the beads.
        art.addRegion(circle(centre, radius - bead));
        for (int i = 0; i < n; ++i)
            art.addRegion(circle(polar(centre, radius - bead, offset + turn * i), bead));
        const qreal inner = radius - bead * 2 - 14;
        art.addRegion(circle(centre, inner));
        return inner;
    }
    case Ring::DottedBand: {
        const qreal inner = radius - 50;
        art.addRegion(circle(centre, radius));
        for (int i = 0; i < 2 * n; ++i)
            art.addRegion(circle(polar(centre, radius - 25, turn / 2 * i), 11));
        art.addRegion(circle(centre, inner));
        return inner;
    }
    }
    return radius;
}

void drawCentre(LineArt &art, qreal radius, int n)
{
    const qreal r = qMin(radius, 95.0);
    if (r > 60) {
        // Larger symmetries are halved to keep the petals wide enough to color: 12 becomes 6 and
        // 16 becomes 8, still in step with the rings.
        const int petals = n <= 8 ? n : n / 2;
        for (int i = 0; i < petals; ++i)
            art.addRegion(petal(centre, 360.0 / petals * i, r, r * 0.55));
    }
    art.addRegion(circle(centre, r * 0.4));
}

void drawCorner(LineArt &art, const QPointF &at, qreal size, Corner corner)
{
    switch (corner) {
    case Corner::Flower:
        for (int i = 0; i < 6; ++i)
            art.addRegion(petal(at, 60.0 * i, size, size * 0.6));
        art.addRegion(circle(at, size * 0.3));
        break;
    case Corner::Star:
        art.addRegion(star(at, size, size * 0.45, 5));
        break;
    case Corner::Heart:
        art.addRegion(heart(at, size * 1.5));
        break;
    }
}

// The same recipe and seed give the same picture as long as the order of random draws is kept:
// symmetry first, then kind and offset for each ring. An extra draw in between changes the
// pictures of existing seeds.
LineArt drawMandala(const MandalaRecipe &recipe, quint32 seed)
{
    QRandomGenerator random(seed);
    LineArt art;
    const int n = pick(random, recipe.symmetries);
    for (const QPointF &at : {QPointF(115, 115), QPointF(965, 115), QPointF(115, 1235), QPointF(965, 1235)})
        drawCorner(art, at, 80, recipe.corner);
    drawCorner(art, QPointF(540, 100), 58, recipe.corner);
    drawCorner(art, QPointF(540, 1250), 58, recipe.corner);

    // The rim spans 75 to 1005 across and 210 to 1140 down, clear of the ornaments above. Three
    // petal rings shrink it from 465 to about 288, 179 and 111, so a recipe with four rings stops
    // after the third.
    qreal radius = 465;
    for (int i = 0; i < recipe.ringCount && radius > 150; ++i)
        radius = drawRing(art, pick(random, recipe.rings), radius, n, random);
    drawCentre(art, radius, n);
    return art;
}

struct MandalaName
{
    const char *english;
    const char *vietnamese;
};

const QList<MandalaName> mandalaNames = {
    {"Sun", "mặt trời"},     {"Wheel", "bánh xe"},     {"Lotus", "hoa sen"},   {"Snowflake", "bông tuyết"},
    {"Compass", "la bàn"},   {"Moon", "mặt trăng"},    {"Daisy", "hoa cúc"},   {"Ocean", "đại dương"},
    {"Garden", "khu vườn"},  {"Crown", "vương miện"},  {"Lantern", "đèn lồng"}, {"Peacock", "chim công"},
    {"Shell", "vỏ sò"},      {"Dream", "giấc mơ"},     {"Breeze", "làn gió"},   {"Honey", "mật ong"},
};

// The name patterns hold the mandala's word as %1 ("%1 star mandala", "Mandala sao %1").
ArtDesignList mandalas(const MandalaRecipe &recipe, int count, quint32 firstSeed, const LocalizedName &pattern)
{
    ArtDesignList designs;
    for (int i = 0; i < count; ++i) {
        const MandalaName &name = mandalaNames[i % mandalaNames.size()];
        // The words start over after 16 entries and the round tells them apart: index 16 becomes
        // "Sun mandala 2".
        const int round = i / int(mandalaNames.size());
        const QString suffix = round > 0 ? QStringLiteral(" %1").arg(round + 1) : QString();
        const quint32 seed = firstSeed + quint32(i);
        // The Vietnamese words need decoding as UTF-8, while the English ones are plain ASCII. The
        // callable copies recipe and seed because the recipe is a reference to the caller's
        // temporary, which is gone by the time the list is used.
        designs.append({{pattern.english.arg(QLatin1String(name.english)) + suffix,
                         pattern.vietnamese.arg(QString::fromUtf8(name.vietnamese)) + suffix},
                        [recipe, seed] { return drawMandala(recipe, seed); }});
    }
    return designs;
}

} // namespace

namespace MandalaArt {

ArtDesignList simple()
{
    // Seeds run from 100 to 129 here, and the other two lists start at 200 and 300.
    return mandalas({{6, 8}, {Ring::Petals, Ring::Scallop, Ring::Star, Ring::Beads}, 3, Corner::Flower}, 30, 100,
                    {QStringLiteral("%1 mandala"), QStringLiteral("Mandala %1")});
}

ArtDesignList floral()
{
    return mandalas({{8, 10, 12}, {Ring::Petals, Ring::DoublePetals, Ring::Leaves, Ring::DottedBand}, 4, Corner::Heart},
                    10, 200, {QStringLiteral("%1 flower mandala"), QStringLiteral("Mandala hoa %1")});
}

ArtDesignList starry()
{
    return mandalas({{8, 12, 16}, {Ring::Star, Ring::Beads, Ring::Scallop, Ring::Leaves}, 4, Corner::Star}, 10, 300,
                    {QStringLiteral("%1 star mandala"), QStringLiteral("Mandala sao %1")});
}

} // namespace MandalaArt
