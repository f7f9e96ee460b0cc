#include "canvas_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QTest>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QSize artSize(120, 100);

// A line art as the catalogue serves them: black anti-aliased lines on a transparent picture.
QImage lineArt(const std::function<void(QPainter &)> &lines, QSize size = artSize)
{
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    lines(painter);
    return art;
}

// A square outline from (20, 20) to (80, 80), with a gap of gap pixels in its right side.
QImage squareWithGap(int gap)
{
    return lineArt([gap](QPainter &painter) {
        QPainterPath path;
        path.moveTo(80, 50.5 + gap / 2.0);
        path.lineTo(80, 80);
        path.lineTo(20, 80);
        path.lineTo(20, 20);
        path.lineTo(80, 20);
        path.lineTo(80, 50.5 - gap / 2.0);
        painter.drawPath(path);
    });
}

// The regions of art laid over content coordinates equal to its pixels.
LineArtRegions regionsOf(const QImage &art)
{
    return LineArtRegions(art, QRectF(QPointF(0, 0), art.size()));
}

// What fill paints, at the line art's resolution.
QImage painted(const FillDrawablePtr &fill, QSize size = artSize)
{
    if (!fill)
        return {};
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    fill->draw(painter, size);
    return image;
}

bool filledAt(const QImage &image, int x, int y)
{
    return image.valid(x, y) && qAlpha(image.pixel(x, y)) > 0;
}

// The canvas over a closed square of the line art, its content the line art's size.
void showClosedSquare(Canvas &canvas)
{
    canvas.controller->setContentSize(QSizeF(artSize));
    canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(squareWithGap(0), QRectF(QPointF(0, 0), artSize)));
    Canvas::settle();
}

// A press and a release of the mouse at one content point.
void tap(Canvas &canvas, QPointF content)
{
    canvas.press(canvas.shown(content));
    canvas.release(canvas.shown(content));
}

} // namespace

class TestScribboFill : public QObject
{
    Q_OBJECT

private slots:
    void fillsAClosedShapeToItsLines();
    void gapsInALineDoNotLetTheFillOut_data();
    void gapsInALineDoNotLetTheFillOut();
    void nestedShapesAreSeparateRegions();
    void tapsThatFillNothing_data();
    void tapsThatFillNothing();
    void openLinesFillTheWholeOutside();
    void antiAliasedEdgesLeaveNoHalo();
    void maskIsCroppedAndPlacedInContent();
    void tapFillsAndUndoRedoKeepTheSameFill();
    void dragInFillModeFillsNothing();
    void eraseClearsAFill();
};

void TestScribboFill::fillsAClosedShapeToItsLines()
{
    const QImage art = squareWithGap(0);
    const FillDrawablePtr fill = regionsOf(art).fill(QPointF(50, 50), red);
    QVERIFY(fill);
    QCOMPARE(fill->color(), red);
    const QImage image = painted(fill);
    // The inside is covered right up to the line, whatever the strokes under it were.
    for (int at = 22; at <= 77; ++at) {
        QVERIFY2(filledAt(image, at, 50) && filledAt(image, 50, at), qPrintable(QString::number(at)));
        QCOMPARE(image.pixel(at, at), red);
    }
    // A tap right beside the line, where a closed gap would be, fills the same region.
    const FillDrawablePtr beside = regionsOf(art).fill(QPointF(22.5, 50.5), red);
    QVERIFY(beside);
    QCOMPARE(painted(beside), image);
    // Nothing across the line: the fill stops under its inner edge.
    for (const QPoint outside : { QPoint(10, 10), QPoint(19, 50), QPoint(81, 50), QPoint(50, 81), QPoint(110, 95) })
        QVERIFY2(!filledAt(image, outside.x(), outside.y()), qPrintable(QStringLiteral("%1,%2").arg(outside.x()).arg(outside.y())));
}

void TestScribboFill::gapsInALineDoNotLetTheFillOut_data()
{
    QTest::addColumn<int>("gap");
    QTest::newRow("one pixel") << 1;
    QTest::newRow("two pixels") << 2;
    QTest::newRow("three pixels") << 3;
}

void TestScribboFill::gapsInALineDoNotLetTheFillOut()
{
    QFETCH(int, gap);
    const QImage art = squareWithGap(gap);
    // The gap is really open in the picture: a pixel in it is not opaque.
    QVERIFY(qAlpha(art.pixel(80, 50)) < 128);
    const LineArtRegions regions = regionsOf(art);
    const QImage inside = painted(regions.fill(QPointF(50, 50), red));
    QVERIFY(filledAt(inside, 50, 50));
    QVERIFY(filledAt(inside, 77, 50));
    QVERIFY(!filledAt(inside, 90, 50));
    QVERIFY(!filledAt(inside, 10, 10));
    // From outside, the same closed gap keeps the square out.
    const QImage outside = painted(regions.fill(QPointF(100, 50), red));
    QVERIFY(filledAt(outside, 100, 50));
    QVERIFY(filledAt(outside, 10, 10));
    QVERIFY(!filledAt(outside, 50, 50));
    QVERIFY(!filledAt(outside, 76, 50));
}

void TestScribboFill::nestedShapesAreSeparateRegions()
{
    const QImage art = lineArt([](QPainter &painter) {
        painter.drawRect(QRectF(10, 10, 90, 80));
        painter.drawEllipse(QRectF(35, 30, 40, 40));
    });
    const LineArtRegions regions = regionsOf(art);
    const QImage ring = painted(regions.fill(QPointF(20, 50), red));
    const QImage disc = painted(regions.fill(QPointF(55, 50), red));
    QVERIFY(filledAt(ring, 20, 50) && filledAt(ring, 90, 80) && filledAt(ring, 55, 20));
    QVERIFY(!filledAt(ring, 55, 50) && !filledAt(ring, 5, 5) && !filledAt(ring, 110, 95));
    QVERIFY(filledAt(disc, 55, 50) && filledAt(disc, 40, 50));
    QVERIFY(!filledAt(disc, 20, 50) && !filledAt(disc, 5, 5));
    // The two regions meet only under the circle's line.
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            QVERIFY(!(filledAt(ring, x, y) && filledAt(disc, x, y)) || qAlpha(art.pixel(x, y)) >= 128);
}

void TestScribboFill::tapsThatFillNothing_data()
{
    QTest::addColumn<QImage>("art");
    QTest::addColumn<QRectF>("shown");
    QTest::addColumn<QPointF>("tap");
    const QRectF asIs(QPointF(0, 0), artSize);
    QTest::newRow("on a line's core") << squareWithGap(0) << asIs << QPointF(20.5, 50);
    QTest::newRow("outside the picture") << squareWithGap(0) << asIs << QPointF(130, 50);
    QTest::newRow("beside the picture shown narrower") << squareWithGap(0) << QRectF(20, 0, 60, 50) << QPointF(10, 25);
    QTest::newRow("in a space narrower than a closed gap")
            << lineArt([](QPainter &painter) { painter.drawRect(QRectF(40, 40, 4, 20)); }) << asIs << QPointF(42, 50);
    QTest::newRow("a fully opaque picture") << [] {
        QImage art(artSize, QImage::Format_ARGB32);
        art.fill(Qt::darkGray);
        return art;
    }() << asIs << QPointF(50, 50);
}

void TestScribboFill::tapsThatFillNothing()
{
    QFETCH(QImage, art);
    QFETCH(QRectF, shown);
    QFETCH(QPointF, tap);
    QVERIFY(!LineArtRegions(art, shown).fill(tap, red));
}

void TestScribboFill::openLinesFillTheWholeOutside()
{
    // Without any enclosed area the one region is everything but the lines: the background.
    const QImage art = lineArt([](QPainter &painter) { painter.drawLine(QPointF(10, 10), QPointF(100, 60)); });
    const QImage image = painted(regionsOf(art).fill(QPointF(30, 80), red));
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            QVERIFY(filledAt(image, x, y) || qAlpha(art.pixel(x, y)) >= 128);
    // Right beside the line on its far side too: the fill went round it.
    QVERIFY(filledAt(image, 60, 30));
}

void TestScribboFill::antiAliasedEdgesLeaveNoHalo()
{
    // A circle at fractional coordinates: every edge pixel is partly transparent.
    const QImage art = lineArt([](QPainter &painter) {
        painter.setPen(QPen(Qt::black, 2.3));
        painter.drawEllipse(QPointF(60.3, 50.6), 35.2, 35.2);
    });
    const FillDrawablePtr fill = regionsOf(art).fill(QPointF(60, 50), red);
    // The picture as the canvas shows it: white paper, the fill, the line art over them.
    QImage shown(artSize, QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        fill->draw(painter, artSize);
        painter.drawImage(0, 0, art);
    }
    int edgePixels = 0;
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            if (QLineF(QPointF(x + 0.5, y + 0.5), QPointF(60.3, 50.6)).length() > 35.2)
                continue;
            const int alpha = qAlpha(art.pixel(x, y));
            edgePixels += alpha > 0 && alpha < 128;
            // Black over red has no green: any green is white paper showing through.
            QVERIFY2(qGreen(shown.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(edgePixels > 20);
}

void TestScribboFill::maskIsCroppedAndPlacedInContent()
{
    // The line art shown at half size, moved: the mask keeps the picture's resolution and only
    // the region's extent, and paints where the picture shows the region.
    const QImage art = squareWithGap(0);
    const FillDrawablePtr fill = LineArtRegions(art, QRectF(100, 40, 60, 50)).fill(QPointF(125, 65), red);
    QVERIFY(fill);
    QCOMPARE(fill->mask().format(), QImage::Format_MonoLSB);
    QVERIFY(fill->mask().height() <= 62 && fill->mask().width() <= 72);
    QVERIFY(fill->rect().left() >= 100 + 8 && fill->rect().right() <= 100 + 42);
    QVERIFY(fill->rect().top() >= 40 + 9 && fill->rect().bottom() <= 40 + 41);
    QVERIFY(fill->mask().sizeInBytes() <= 62 * 12);
}

void TestScribboFill::tapFillsAndUndoRedoKeepTheSameFill()
{
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    tap(canvas, { 50, 50 });
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    const DrawablePtr fill = canvas.controller->value().drawables().last();
    QVERIFY(std::dynamic_pointer_cast<const FillDrawable>(fill));
    QCOMPARE(canvas.controller->undoQueue().size(), std::size_t(1));
    // The canvas shows it: the screen matches a repaint from scratch and holds the colour.
    QCOMPARE(canvas.screen().pixel(canvas.shown({ 50, 50 })), scribbo::testing::paintScreenSettings(FreeStyleMode::fill).freeStyle().color());
    QCOMPARE(canvas.screen(), canvas.reference());

    canvas.controller->undo();
    Canvas::settle();
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    QCOMPARE(canvas.screen().pixel(canvas.shown({ 50, 50 })), qRgb(255, 255, 255));
    canvas.controller->redo();
    Canvas::settle();
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QVERIFY(canvas.controller->value().drawables().last() == fill);
    QCOMPARE(canvas.screen(), canvas.reference());

    // A tap on the line adds no step.
    tap(canvas, { 20.5, 50 });
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QCOMPARE(canvas.controller->undoQueue().size(), std::size_t(1));
}

void TestScribboFill::dragInFillModeFillsNothing()
{
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    canvas.drag({ canvas.shown({ 30, 30 }), canvas.shown({ 45, 45 }), canvas.shown({ 60, 60 }) });
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    // Without a line art yet, a tap fills nothing either.
    canvas.controller->setFillRegions(nullptr);
    tap(canvas, { 50, 50 });
    QVERIFY(canvas.controller->value().drawables().isEmpty());
}

void TestScribboFill::eraseClearsAFill()
{
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    tap(canvas, { 50, 50 });
    setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    Canvas::settle();
    canvas.drag({ canvas.shown({ 30, 50 }), canvas.shown({ 50, 50 }), canvas.shown({ 70, 50 }) });
    const QImage screen = canvas.screen();
    QCOMPARE(screen.pixel(canvas.shown({ 50, 50 })), qRgb(255, 255, 255));
    QCOMPARE(screen.pixel(canvas.shown({ 50, 30 })), paintScreenSettings(FreeStyleMode::fill).freeStyle().color());
    QCOMPARE(screen, canvas.reference());
}

QTEST_MAIN(TestScribboFill)
#include "tst_scribbo_fill.moc"
