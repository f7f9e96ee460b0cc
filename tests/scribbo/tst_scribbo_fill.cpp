#include "canvas_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

constexpr QRgb red = 0xFFFF0000;
// The canvas fixture's colour, which picking red makes the second colour.
constexpr QRgb sky = 0xFF0284C7;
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

// A press at the path's first content point, a move to each of the others and a release at the
// last, with modifiers held as the button comes up.
void dragThrough(Canvas &canvas, const QList<QPointF> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    canvas.press(canvas.shown(path.first()));
    for (qsizetype index = 1; index < path.size(); ++index)
        canvas.move(canvas.shown(path.at(index)));
    QTest::mouseRelease(canvas.input(), Qt::LeftButton, modifiers, canvas.shown(path.last()));
    Canvas::settle();
}

// start blended towards end by t, channel by channel.
QRgb mixed(QRgb start, QRgb end, double t)
{
    const auto channel = [t](int from, int to) { return qRound(from + (to - from) * t); };
    return qRgba(channel(qRed(start), qRed(end)), channel(qGreen(start), qGreen(end)), channel(qBlue(start), qBlue(end)),
                 channel(qAlpha(start), qAlpha(end)));
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
            && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance && qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

QString hex(QRgb color)
{
    return QString::number(color, 16);
}

// The painting's last drawable as a gradient fill, or null.
GradientFillDrawablePtr lastGradient(const Canvas &canvas)
{
    const DrawableList &drawables = canvas.controller->value().drawables();
    return drawables.isEmpty() ? nullptr : std::dynamic_pointer_cast<const GradientFillDrawable>(drawables.last());
}

// Whether a pointer at content lands within a content pixel of target, as the view's rounding to
// whole pixels allows.
bool landsAt(QPointF content, QPointF target)
{
    return QLineF(content, target).length() < 1;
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
    void pointerGivesTheFillItsKind_data();
    void pointerGivesTheFillItsKind();
    void gradientRunsFromTheCurrentToTheSecondColour_data();
    void gradientRunsFromTheCurrentToTheSecondColour();
    void gradientFollowsThePointerAsOneStep();
    void seeThroughColoursInAGradient_data();
    void seeThroughColoursInAGradient();
    void gradientIsLaidOutInContent_data();
    void gradientIsLaidOutInContent();
    void gradientsWithNothingToSpread_data();
    void gradientsWithNothingToSpread();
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

void TestScribboFill::pointerGivesTheFillItsKind_data()
{
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("lineArt");
    QTest::addColumn<QString>("kind");
    const QList<QPointF> across { { 35, 50 }, { 50, 50 }, { 65, 50 } };
    QTest::newRow("tap") << QList<QPointF> { { 50, 50 } } << Qt::KeyboardModifiers() << true << QStringLiteral("flat");
    // A pixel or two, as a hand trembles: well under the drag distance.
    QTest::newRow("tremble") << QList<QPointF> { { 50, 50 }, { 50.7, 50.6 }, { 50.6, 51.2 } } << Qt::KeyboardModifiers()
                             << true << QStringLiteral("flat");
    QTest::newRow("drag") << across << Qt::KeyboardModifiers() << true << QStringLiteral("linear");
    QTest::newRow("drag with Shift") << across << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << QStringLiteral("radial");
    QTest::newRow("drag ending outside the region") << QList<QPointF> { { 50, 50 }, { 90, 50 }, { 110, 90 } }
                                                    << Qt::KeyboardModifiers() << true << QStringLiteral("linear");
    QTest::newRow("drag ending outside the canvas") << QList<QPointF> { { 50, 50 }, { 100, 50 }, { 150, 60 } }
                                                    << Qt::KeyboardModifiers() << true << QStringLiteral("linear");
    QTest::newRow("drag from a line") << QList<QPointF> { { 20.5, 50 }, { 50, 50 } } << Qt::KeyboardModifiers() << true
                                      << QString();
    QTest::newRow("drag from beside the picture") << QList<QPointF> { { 50, -10 }, { 50, 50 } } << Qt::KeyboardModifiers()
                                                  << true << QString();
    QTest::newRow("tap without a line art") << QList<QPointF> { { 50, 50 } } << Qt::KeyboardModifiers() << false << QString();
    QTest::newRow("drag without a line art") << across << Qt::KeyboardModifiers() << false << QString();
}

// A tap fills flat and a drag with a gradient, each one step, in the region the pointer went down in.
void TestScribboFill::pointerGivesTheFillItsKind()
{
    QFETCH(QList<QPointF>, path);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, lineArt);
    QFETCH(QString, kind);
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    if (!lineArt)
        canvas.controller->setFillRegions(nullptr);
    pickFreeStyleColor(*canvas.controller, red);
    QSignalSpy finished(canvas.controller.get(), &PainterController::actionFinished);
    dragThrough(canvas, path, modifiers);

    const DrawableList &drawables = canvas.controller->value().drawables();
    const std::size_t steps = kind.isEmpty() ? 0 : 1;
    QCOMPARE(drawables.size(), qsizetype(steps));
    QCOMPARE(canvas.controller->undoQueue().size(), steps);
    QCOMPARE(finished.count(), int(steps));
    if (kind.isEmpty())
        return;
    const auto fill = std::dynamic_pointer_cast<const MaskedFillDrawable>(drawables.last());
    QVERIFY(fill);
    // The square's inside, grown under its line and out to whole bytes of the mask.
    QVERIFY2(QRectF(16, 16, 68, 68).contains(fill->rect()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(fill->rect().x())
                                                                              .arg(fill->rect().y())
                                                                              .arg(fill->rect().width())
                                                                              .arg(fill->rect().height())));
    if (kind == QStringLiteral("flat")) {
        const auto flat = std::dynamic_pointer_cast<const FillDrawable>(fill);
        QVERIFY(flat);
        QCOMPARE(flat->color(), red);
        return;
    }
    const auto gradient = std::dynamic_pointer_cast<const GradientFillDrawable>(fill);
    QVERIFY(gradient);
    QCOMPARE(gradient->gradient().shape == FillGradient::Shape::radial ? QStringLiteral("radial") : QStringLiteral("linear"), kind);
    QVERIFY(landsAt(gradient->gradient().start, path.first()));
    QVERIFY(landsAt(gradient->gradient().end, path.last()));
    QCOMPARE(gradient->gradient().startColor, red);
    QCOMPARE(gradient->gradient().endColor, sky);
}

void TestScribboFill::gradientRunsFromTheCurrentToTheSecondColour_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Content points and how far along the gradient each lies (0 the current colour, 1 the second).
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<double>>("along");
    // The drag runs from (35, 50) to (65, 50).
    const QList<QPointF> points { { 25, 50 }, { 35, 50 }, { 50, 50 }, { 65, 50 }, { 75, 50 }, { 30, 25 }, { 70, 30 } };
    QTest::newRow("linear") << Qt::KeyboardModifiers() << points << QList<double> { 0, 0, 0.5, 1, 1, 0, 1 };
    QTest::newRow("radial") << Qt::KeyboardModifiers(Qt::ShiftModifier) << points
                            << QList<double> { 1.0 / 3, 0, 0.5, 1, 1, std::sqrt(650.0) / 30, 1 };
}

// On screen: the colours along the gradient inside the region, and nothing changed outside it.
void TestScribboFill::gradientRunsFromTheCurrentToTheSecondColour()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<double>, along);
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    pickFreeStyleColor(*canvas.controller, red);
    Canvas::settle();
    const QImage before = canvas.screen();
    dragThrough(canvas, { { 35, 50 }, { 45, 50 }, { 55, 50 }, { 65, 50 } }, modifiers);
    QVERIFY(lastGradient(canvas));

    const QImage screen = canvas.screen();
    QCOMPARE(screen, canvas.reference());
    for (qsizetype index = 0; index < points.size(); ++index) {
        const double t = along.at(index);
        const QRgb shown = screen.pixel(canvas.shown(points.at(index)));
        // What lies beyond the ends is their colours exactly.
        const bool dragEnd = points.at(index) == QPointF(35, 50) || points.at(index) == QPointF(65, 50);
        const int tolerance = (t == 0 || t == 1) && !dragEnd ? 0 : 8;
        QVERIFY2(near(shown, mixed(red, sky, t), tolerance),
                 qPrintable(QStringLiteral("%1,%2: %3 for %4").arg(points.at(index).x()).arg(points.at(index).y()).arg(hex(shown)).arg(t)));
    }
    // Outside the square nothing changed.
    const QRect square = canvas.contentTransform().mapRect(QRectF(18, 18, 64, 64)).toAlignedRect();
    int changed = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            QVERIFY2(square.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(changed > square.width() * square.height() / 2);

    canvas.controller->undo();
    Canvas::settle();
    QCOMPARE(canvas.screen(), before);
}

// The gradient shows while the pointer moves, in place of the one before, and is one step.
void TestScribboFill::gradientFollowsThePointerAsOneStep()
{
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    pickFreeStyleColor(*canvas.controller, red);
    QSignalSpy finished(canvas.controller.get(), &PainterController::actionFinished);
    canvas.press(canvas.shown({ 30, 50 }));
    canvas.move(canvas.shown({ 45, 50 }));
    const GradientFillDrawablePtr first = lastGradient(canvas);
    QVERIFY(first);
    QVERIFY(landsAt(first->gradient().end, { 45, 50 }));
    QCOMPARE(canvas.screen().pixel(canvas.shown({ 55, 50 })), sky);

    canvas.move(canvas.shown({ 70, 50 }));
    const GradientFillDrawablePtr second = lastGradient(canvas);
    QVERIFY(second && second != first);
    // One mask for both, not a copy.
    QCOMPARE(second->mask().cacheKey(), first->mask().cacheKey());
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QCOMPARE(canvas.controller->undoQueue().size(), std::size_t(1));
    QVERIFY(canvas.screen().pixel(canvas.shown({ 55, 50 })) != sky);
    QCOMPARE(canvas.screen(), canvas.reference());
    QCOMPARE(finished.count(), 0);

    canvas.release(canvas.shown({ 70, 50 }));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(canvas.controller->undoQueue().size(), std::size_t(1));
    QVERIFY(lastGradient(canvas) == second);
    canvas.controller->undo();
    QVERIFY(canvas.controller->value().drawables().isEmpty());

    // Undone while still dragged, the gradient stays undone and the drag finishes nothing.
    finished.clear();
    canvas.press(canvas.shown({ 30, 50 }));
    canvas.move(canvas.shown({ 50, 50 }));
    canvas.controller->undo();
    canvas.move(canvas.shown({ 60, 50 }));
    canvas.release(canvas.shown({ 60, 50 }));
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    QCOMPARE(finished.count(), 1);
}

void TestScribboFill::seeThroughColoursInAGradient_data()
{
    QTest::addColumn<QRgb>("current");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<bool>("fills");
    QTest::newRow("both see-through") << qRgba(255, 0, 0, 0) << qRgba(0, 0, 255, 0) << false;
    QTest::newRow("from see-through") << qRgba(255, 0, 0, 0) << sky << true;
    QTest::newRow("to see-through") << red << qRgba(0, 0, 255, 0) << true;
}

void TestScribboFill::seeThroughColoursInAGradient()
{
    QFETCH(QRgb, current);
    QFETCH(QRgb, second);
    QFETCH(bool, fills);
    Canvas canvas(FreeStyleMode::fill);
    showClosedSquare(canvas);
    pickFreeStyleColor(*canvas.controller, second);
    pickFreeStyleColor(*canvas.controller, current);
    QCOMPARE(freeStyleSettings(*canvas.controller).secondColor(), second);
    dragThrough(canvas, { { 35, 50 }, { 50, 50 }, { 65, 50 } });
    QCOMPARE(canvas.controller->value().drawables().size(), fills ? 1 : 0);
    QCOMPARE(canvas.controller->canUndo(), fills);
    if (!fills)
        return;
    // The see-through end shows the paper.
    const QImage screen = canvas.screen();
    const QPointF clearEnd = qAlpha(current) == 0 ? QPointF(25, 50) : QPointF(75, 50);
    const QPointF colouredEnd = qAlpha(current) == 0 ? QPointF(75, 50) : QPointF(25, 50);
    QCOMPARE(screen.pixel(canvas.shown(clearEnd)), qRgb(255, 255, 255));
    QCOMPARE(screen.pixel(canvas.shown(colouredEnd)), qAlpha(current) == 0 ? second : current);
}

void TestScribboFill::gradientIsLaidOutInContent_data()
{
    QTest::addColumn<qreal>("scale");
    // The line art's own resolution, which paints the mask pixel for pixel, and zoomed in.
    QTest::newRow("picture's size") << 2.0;
    QTest::newRow("zoomed") << 5.0;
}

// The line art shown at half size and moved: the gradient lies between the same content points
// whatever the scale it is painted at.
void TestScribboFill::gradientIsLaidOutInContent()
{
    QFETCH(qreal, scale);
    const LineArtRegions regions(squareWithGap(0), QRectF(100, 40, 60, 50));
    std::optional<LineArtRegions::Mask> region = regions.maskAt({ 125, 65 });
    QVERIFY(region);
    const FillGradient gradient { FillGradient::Shape::linear, { 115, 65 }, { 135, 65 }, red, sky };
    const GradientFillDrawable fill(region->bits, region->rect, gradient);
    QImage image((QSizeF(200, 100) * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        fill.draw(painter, image.size());
    }
    const auto at = [&](QPointF content) { return image.pixel((content * scale).toPoint()); };
    QCOMPARE(at({ 112, 65 }), red);
    QCOMPARE(at({ 138, 65 }), sky);
    QVERIFY2(near(at({ 125, 65 }), mixed(red, sky, 0.5), 6), qPrintable(hex(at({ 125, 65 }))));
    QVERIFY2(near(at({ 120, 55 }), mixed(red, sky, 0.25), 6), qPrintable(hex(at({ 120, 55 }))));
    // Outside the square, on its line, and beside the line art: nothing.
    for (const QPointF outside : { QPointF(105, 45), QPointF(110, 65), QPointF(165, 65) })
        QCOMPARE(qAlpha(at(outside)), 0);
}

void TestScribboFill::gradientsWithNothingToSpread_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    const int linear = int(FillGradient::Shape::linear);
    const int radial = int(FillGradient::Shape::radial);
    QTest::newRow("linear without length") << linear << QPointF(50, 50) << QPointF(50, 50);
    QTest::newRow("radial without length") << radial << QPointF(50, 50) << QPointF(50, 50);
    // As a damaged document may hold: numbers no drag gives, which would overflow as squared.
    QTest::newRow("linear far beyond the picture") << linear << QPointF(1e300, 0) << QPointF(-1e300, 5);
    QTest::newRow("radial far beyond the picture") << radial << QPointF(50, 50) << QPointF(1e200, 1e200);
}

// Nothing to spread: the end colour covers the region, as beyond a gradient's end.
void TestScribboFill::gradientsWithNothingToSpread()
{
    QFETCH(int, shape);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    std::optional<LineArtRegions::Mask> region = regionsOf(squareWithGap(0)).maskAt({ 50, 50 });
    QVERIFY(region);
    const GradientFillDrawable fill(region->bits, region->rect, { FillGradient::Shape(shape), start, end, red, sky });
    QImage image(artSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        fill.draw(painter, artSize);
    }
    for (const QPoint inside : { QPoint(25, 25), QPoint(50, 50), QPoint(75, 70) })
        QCOMPARE(image.pixel(inside), sky);
    QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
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
