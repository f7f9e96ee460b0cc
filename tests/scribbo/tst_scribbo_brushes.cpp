/*
 * Draws strokes by mouse, by pen events and straight from BrushDrawable, and checks the pixels and
 * the stored stroke that come out. The canvas tests set content size, regions and brush on the
 * controller first and drag afterwards. Most results are read by repainting the controller's
 * drawables onto a transparent image, where alpha alone tells where and how strongly colour lies.
 * A painting also goes through encoding, decoding and restoring into a second controller, and both
 * must then paint equal images. Each test builds its own canvas or drawables, so none relies on
 * another having run.
 */
#include "canvas_fixture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include <cmath>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

constexpr QSize canvasSize(240, 200);
constexpr QSizeF contentSize(240, 200);
constexpr QRgb blue = 0xFF0284C7;

// A stroke across the canvas that loops back over itself, in content coordinates.
QList<QPointF> loopingStroke()
{
    // Two legs, 67 points in all: a sine wave of 41 points from x 30 to 190, then 26 points
    // straight back from (190, 80) to (40, 120), crossing the wave. The jump between the legs
    // makes a sharp turn.
    QList<QPointF> points;
    for (int step = 0; step <= 40; ++step)
        points.append(QPointF(30 + step * 4, 100 + 40 * std::sin(step / 6.0)));
    for (int step = 0; step <= 25; ++step)
        points.append(QPointF(190 - step * 6, 100 - 20 + step * 1.6));
    return points;
}

// The painting of drawables alone (no background, no window), at scale content pixels a pixel.
QImage layerOf(const DrawableList &drawables, qreal scale = 1)
{
    // A new QImage holds undefined pixels, so it is cleared before painting. The image grows with
    // the scale while the painting stays in content units: at 2.25 it is 540 by 450 pixels for the
    // same 240 by 200 content.
    QImage image((contentSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    Painter(nullptr, drawables).paint(painter, contentSize);
    return image;
}

// The alphas of image under the points' own pixels, the stroke's spine.
QList<int> alphasAlong(const QImage &image, const QList<QPointF> &points)
{
    QList<int> alphas;
    for (const QPointF &point : points)
        alphas.append(qAlpha(image.pixel(point.toPoint())));
    return alphas;
}

double variance(const QList<int> &values)
{
    // The mean squared distance from the mean: alphas 100 and 200 have mean 150 and variance 2500.
    // Equal values give exactly 0, since a double holds their sum and mean without rounding, and
    // the test for even strokes relies on that. The list must not be empty, as its size divides.
    double sum = 0;
    for (const int value : values)
        sum += value;
    const double mean = sum / values.size();
    double squares = 0;
    for (const int value : values)
        squares += (value - mean) * (value - mean);
    return squares / values.size();
}

void setBrush(PainterController &controller, BrushKind kind, double width)
{
    setFreeStyleBrush(controller, kind);
    setFreeStyleStrokeWidth(controller, width);
}

// A closed ring of line art, anti-aliased: its inside, the ring and the outside are three regions.
QImage ringArt(QSize size, int gap = 0)
{
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    const QRectF ring(70, 50, 100, 100);
    // A gap is left at the ring's right, where the stroke below leaves it.
    const int gapAngle = gap * 16 * 360 / int(M_PI * 100);
    // Angles are sixteenths of a degree, anticlockwise from three o'clock. A gap of 3 gives 3 * 16
    // * 360 / 314 = 55, so the arc starts at 27 and spans 5705 of 5760, which centres the part
    // left out on the right. A gap of 0 draws the full circle.
    painter.drawArc(ring, gapAngle / 2, 360 * 16 - gapAngle);
    return art;
}

bool insideRing(const QPointF &point, qreal margin)
{
    // The centre (120, 100) and radius 50 are those of the circle in ringArt() and have to change
    // with it. A positive margin shrinks the circle, a negative one widens it: 2 asks for a
    // distance of at most 48, -1.5 for at most 51.5.
    return std::hypot(point.x() - 120, point.y() - 100) <= 50 - margin;
}

std::unique_ptr<PainterController> reopened(const PainterController &controller)
{
    // The way through the encoded bytes matters: whatever the format leaves out is missing from
    // the copy. The new controller starts from fresh settings and gets no fill regions.
    const PaintingState state = PaintingDocument::decode(PaintingDocument::encode(PaintingDocument::stateOf(controller)));
    auto copy = PainterController::fromValue(PainterControllerValue(paintScreenSettings(FreeStyleMode::draw)));
    PaintingDocument::restore(*copy, state);
    return copy;
}

// A pen tablet that reports pressure and tilt, or, without them, one that reports position only.
std::unique_ptr<QPointingDevice> tablet(bool pressure)
{
    // The events carry a pressure whatever the device, so these capabilities are what tells a
    // canvas whether the number means anything. The device has to outlive the events sent with it.
    QInputDevice::Capabilities capabilities = QInputDevice::Capability::Position;
    if (pressure)
        capabilities |= QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt;
    return std::make_unique<QPointingDevice>(QStringLiteral("test pen"), 77, QInputDevice::DeviceType::Stylus,
                                             QPointingDevice::PointerType::Pen, capabilities, 1, 3);
}

void sendTablet(QWidget *target, const QPointingDevice *device, QEvent::Type type, const QPoint &at, qreal pressure,
                qreal xTilt = 0)
{
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, device, at, target->mapToGlobal(at), pressure, float(xTilt), 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, buttons);
    QCoreApplication::sendEvent(target, &event);
    Canvas::settle();
}

} // namespace

// Qt Test runs the private slots one by one, a test with a _data slot once for each row of its
// table. A new test has to be declared here to run.
class TestScribboBrushes : public QObject
{
    Q_OBJECT

private slots:
    void eachKindPaintsAlikeLiveStoredAndCaptured_data();
    void eachKindPaintsAlikeLiveStoredAndCaptured();
    void drawingInPiecesMatchesDrawingAtOnce_data();
    void drawingInPiecesMatchesDrawingAtOnce();
    void markerNeverBuildsUpWithinAStroke();
    void strokesStayInsideTheLines_data();
    void strokesStayInsideTheLines();
    void insideTheLinesSurvivesUndoAndReopening();
    void regionsAreSharedAndStoredOnce();
    void pressureAndTiltShapeTheStroke();
    void aPenWithoutPressurePaintsLikeAMouse();
};

void TestScribboBrushes::eachKindPaintsAlikeLiveStoredAndCaptured_data()
{
    QTest::addColumn<BrushKind>("kind");
    // How much the alpha along the stroke's spine varies at least: the grain.
    QTest::addColumn<double>("grain");
    QTest::newRow("pen") << BrushKind::pen << 0.0;
    QTest::newRow("marker") << BrushKind::marker << 0.0;
    // The figures are lower bounds on a variance, so their square roots are alpha steps: 400 asks
    // for a deviation of more than 20 out of 255, 200 for about 14, 10 for about 3. The 0 of pen
    // and marker is taken as exactly even.
    QTest::newRow("crayon") << BrushKind::crayon << 400.0;
    QTest::newRow("pencil") << BrushKind::pencil << 200.0;
    QTest::newRow("watercolor") << BrushKind::watercolor << 10.0;
    QTest::newRow("airbrush") << BrushKind::airbrush << 200.0;
}

// One real drag: the window shows what a repaint from scratch shows, a reopened painting paints
// the very same pixels at the window's scale and at a capture's, and the grain is there or not.
void TestScribboBrushes::eachKindPaintsAlikeLiveStoredAndCaptured()
{
    QFETCH(BrushKind, kind);
    QFETCH(double, grain);
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    setBrush(*canvas.controller, kind, 16);
    Canvas::settle();
    QList<QPoint> path;
    for (const QPointF &point : loopingStroke())
        path.append(canvas.shown(point));
    canvas.drag(path);

    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    const DrawablePtr stroke = canvas.controller->value().drawables().last();
    // Drawn by mouse and without regions, the pen is the one kind not stored as a BrushDrawable.
    // This catches a kind that falls back to the pen's drawable.
    QCOMPARE(bool(std::dynamic_pointer_cast<const BrushDrawable>(stroke)), kind != BrushKind::pen);
    QCOMPARE(canvas.screen(), canvas.reference());

    const std::unique_ptr<PainterController> copy = reopened(*canvas.controller);
    for (const qreal scale : { 1.0, 2.25 })
        QCOMPARE(layerOf(copy->value().drawables(), scale), layerOf(canvas.controller->value().drawables(), scale));

    // The spine of the stroke, away from its ends and from where it crosses itself.
    const QImage layer = layerOf(canvas.controller->value().drawables());
    const QList<QPointF> spine = loopingStroke().mid(3, 30);
    const QList<int> alphas = alphasAlong(layer, spine);
    // Crayon may leave bare spots between its grains, so alpha 0 is allowed for it alone; the
    // other kinds have to colour each of the 30 points.
    QVERIFY(*std::min_element(alphas.cbegin(), alphas.cend()) > 0 || kind == BrushKind::crayon);
    if (grain > 0)
        QVERIFY2(variance(alphas) > grain, qPrintable(QString::number(variance(alphas))));
    else
        QCOMPARE(variance(alphas), 0.0);
}

void TestScribboBrushes::drawingInPiecesMatchesDrawingAtOnce_data()
{
    QTest::addColumn<BrushKind>("kind");
    QTest::addColumn<bool>("pressure");
    for (const BrushKind kind : allBrushKinds) {
        for (const bool pressure : { false, true }) {
            QTest::addRow("%s%s", qPrintable(toString(kind)), pressure ? " with pressure" : "") << kind << pressure;
        }
    }
}

// The canvas repaints a growing stroke piece by piece; each piece must paint what the whole
// stroke paints there, grain and levels alike, or the stroke would change when it is finished.
void TestScribboBrushes::drawingInPiecesMatchesDrawingAtOnce()
{
    QFETCH(BrushKind, kind);
    QFETCH(bool, pressure);
    const QList<QPointF> points = loopingStroke();
    StrokeDynamics dynamics;
    if (pressure) {
        // One entry for each point. The pressure swings between 0.3, at index 0, and about 1, at
        // index 14, so the stroke changes from piece to piece.
        std::vector<StrokeDynamics::Point> held;
        for (qsizetype index = 0; index < points.size(); ++index)
            held.push_back(BrushProfile::dynamics(kind, 0.3 + 0.7 * std::abs(std::sin(index / 9.0)), 0.2));
        dynamics = StrokeDynamics(std::move(held));
    }
    // Built directly and not by dragging, so that the pen too is painted by BrushDrawable, as it
    // is when it has pressure or a region to keep to. Without pressure the dynamics stay empty.
    const BrushDrawable stroke(PointList(points), { kind, blue, 14, false }, dynamics);
    QImage whole(canvasSize, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        stroke.draw(painter, contentSize);
    }
    QImage pieces(canvasSize, QImage::Format_ARGB32_Premultiplied);
    pieces.fill(Qt::transparent);
    // Neither 29 nor 37 divides the canvas's sides, so the 9 columns and 6 rows of tiles cut the
    // stroke at uneven places. The last ones reach past the image's edge, where nothing is
    // painted.
    for (int y = 0; y < canvasSize.height(); y += 37) {
        for (int x = 0; x < canvasSize.width(); x += 29) {
            const QRect tile(x, y, 29, 37);
            QPainter painter(&pieces);
            // The clip keeps each part within its tile. Without it, colour spilling over would be
            // blended on top of the neighbouring tile's and make translucent kinds darker at the
            // seams.
            painter.setClipRect(tile);
            stroke.drawPart(painter, tile);
        }
    }
    QCOMPARE(pieces, whole);
}

void TestScribboBrushes::markerNeverBuildsUpWithinAStroke()
{
    // Across the same spot three times, then a second stroke over it.
    const QList<QPointF> scribble { QPointF(40, 100), QPointF(200, 100), QPointF(40, 102), QPointF(200, 98) };
    const auto first = std::make_shared<BrushDrawable>(PointList(scribble), BrushDrawable::Brush { BrushKind::marker, blue, 20, false });
    const QImage once = layerOf(DrawableList().appended(first));
    const int alpha = qAlpha(once.pixel(120, 100));
    QVERIFY(alpha > 60 && alpha < 200);
    // The whole band the strokes cover is one even tone.
    for (int x = 50; x <= 190; x += 10) {
        // The first leg alone, 20 wide along y 100, covers y 90 to 110, so rows 95 to 105 are
        // clear of soft edges. The other two legs cross the same rows, and the alpha must not
        // rise.
        for (int y = 95; y <= 105; ++y)
            QCOMPARE(qAlpha(once.pixel(x, y)), alpha);
    }
    const auto second = std::make_shared<BrushDrawable>(PointList({ QPointF(120, 40), QPointF(120, 160) }),
                                                        BrushDrawable::Brush { BrushKind::marker, blue, 20, false });
    const QImage twice = layerOf(DrawableList().appended(first).appended(second));
    // Separate strokes do build up where they cross. At (120, 60) only the second stroke lies, at
    // (60, 100) only the first, and both have to give the same tone.
    QVERIFY(qAlpha(twice.pixel(120, 100)) > alpha);
    QCOMPARE(qAlpha(twice.pixel(120, 60)), qAlpha(once.pixel(60, 100)));
}

void TestScribboBrushes::strokesStayInsideTheLines_data()
{
    QTest::addColumn<BrushKind>("kind");
    QTest::addColumn<bool>("erases");
    QTest::addColumn<int>("gap");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("pen over a closed ring") << BrushKind::pen << false << 0 << 1.0;
    QTest::newRow("airbrush, wider than it paints") << BrushKind::airbrush << false << 0 << 1.0;
    QTest::newRow("watercolour over a gap the fill closes") << BrushKind::watercolor << false << 3 << 1.0;
    QTest::newRow("crayon at four times the zoom") << BrushKind::crayon << false << 0 << 4.0;
    QTest::newRow("eraser") << BrushKind::pen << true << 0 << 1.0;
}

// A stroke that starts inside the ring and sweeps far out of it paints (or erases) inside only.
void TestScribboBrushes::strokesStayInsideTheLines()
{
    QFETCH(BrushKind, kind);
    QFETCH(bool, erases);
    QFETCH(int, gap);
    QFETCH(qreal, zoom);
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(ringArt(canvasSize, gap), QRectF(QPointF(0, 0), contentSize)));
    setBrush(*canvas.controller, kind, 24);
    // A stroke 200 wide along y 100 reaches from y 0 to 200, so the whole canvas is opaque and an
    // erased pixel shows as an alpha below 255.
    if (erases) {
        // Paint everywhere first, then erase from inside the ring.
        canvas.controller->addDrawables({ std::make_shared<FreeStyleDrawable>(
                PointList({ QPointF(0, 100), QPointF(240, 100) }), blue, 200.0) });
        setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    }
    setFreeStyleInsideLines(*canvas.controller, true);
    if (zoom != 1.0)
        canvas.zoom(canvas.shown(QPointF(120, 100)), int(std::log2(zoom) * 2));
    Canvas::settle();
    // The path leaves the ring at the right and comes back from (230, 20) to (10, 180) straight
    // through the centre, so it also crosses the line from outside in and out again on the far
    // side. The points are mapped after the zoom, because shown() follows it.
    const QList<QPointF> sweep { QPointF(120, 100), QPointF(160, 100), QPointF(230, 100), QPointF(230, 20), QPointF(10, 180) };
    QList<QPoint> path;
    for (const QPointF &point : sweep)
        path.append(canvas.shown(point));
    canvas.drag(path);

    const QImage layer = layerOf(canvas.controller->value().drawables());
    const auto stroke = std::dynamic_pointer_cast<const BrushDrawable>(canvas.controller->value().drawables().last());
    // With a region to keep to, even the pen and the eraser are stored as a BrushDrawable, which
    // holds the mask.
    QVERIFY(stroke && stroke->clip());
    int inside = 0;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            // Pixels are judged by their centres. Beyond 51.5 from the ring's centre nothing may
            // be touched, within 48 touched pixels are counted, and the band between, where the
            // anti-aliased line lies, is left undecided.
            const QPointF centre(x + 0.5, y + 0.5);
            const int alpha = qAlpha(layer.pixel(x, y));
            const bool touched = erases ? alpha < 255 : alpha > 0;
            // The ring's line is 3 pixels wide; the region reaches under its inner half.
            if (!insideRing(centre, -1.5))
                QVERIFY2(!touched, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else if (insideRing(centre, 2) && touched)
                ++inside;
        }
    }
    // A disc of radius 48 has about 7200 pixels. A stroke clipped away entirely would pass the
    // check above, and this floor makes it fail.
    QVERIFY2(inside > 500, qPrintable(QString::number(inside)));
    QCOMPARE(canvas.screen(), canvas.reference());
}

void TestScribboBrushes::insideTheLinesSurvivesUndoAndReopening()
{
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(ringArt(canvasSize), QRectF(QPointF(0, 0), contentSize)));
    setBrush(*canvas.controller, BrushKind::marker, 30);
    setFreeStyleInsideLines(*canvas.controller, true);
    Canvas::settle();
    canvas.drag({ canvas.shown(QPointF(120, 100)), canvas.shown(QPointF(230, 100)) });
    const QImage clipped = layerOf(canvas.controller->value().drawables());
    QCOMPARE(qAlpha(clipped.pixel(200, 100)), 0);
    QVERIFY(qAlpha(clipped.pixel(150, 100)) > 0);

    canvas.controller->undo();
    QCOMPARE(qAlpha(layerOf(canvas.controller->value().drawables()).pixel(150, 100)), 0);
    canvas.controller->redo();
    QCOMPARE(layerOf(canvas.controller->value().drawables()), clipped);

    // Reopened without any line art at hand, the stroke still keeps to its region.
    const std::unique_ptr<PainterController> copy = reopened(*canvas.controller);
    QVERIFY(!copy->fillRegions());
    QCOMPARE(layerOf(copy->value().drawables()), clipped);
    copy->undo();
    copy->redo();
    QCOMPARE(layerOf(copy->value().drawables()), clipped);

    // Turned off, strokes cross the lines again.
    setFreeStyleInsideLines(*canvas.controller, false);
    Canvas::settle();
    canvas.drag({ canvas.shown(QPointF(120, 60)), canvas.shown(QPointF(230, 60)) });
    // At y 60 the ring's inside ends at about x 150, so colour at x 200 shows that the region is
    // no longer applied. The earlier stroke along y 100, 30 wide, does not reach this row.
    QVERIFY(qAlpha(layerOf(canvas.controller->value().drawables()).pixel(200, 60)) > 0);
}

// Many strokes in one region hold one mask, and a painting stores it once.
void TestScribboBrushes::regionsAreSharedAndStoredOnce()
{
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(ringArt(canvasSize), QRectF(QPointF(0, 0), contentSize)));
    setFreeStyleInsideLines(*canvas.controller, true);
    Canvas::settle();
    const auto strokeAt = [&](int index) {
        return std::dynamic_pointer_cast<const BrushDrawable>(canvas.controller->value().drawables().at(index));
    };
    canvas.drag({ canvas.shown(QPointF(110, 90)), canvas.shown(QPointF(130, 95)) });
    const QByteArray one = PaintingDocument::encode(PaintingDocument::stateOf(*canvas.controller));
    for (int i = 0; i < 20; ++i)
        canvas.drag({ canvas.shown(QPointF(100 + i, 80)), canvas.shown(QPointF(140 - i, 120)) });
    QCOMPARE(strokeAt(0)->clip(), strokeAt(20)->clip());
    const QByteArray many = PaintingDocument::encode(PaintingDocument::stateOf(*canvas.controller));
    // Each further stroke adds its points and a reference, far less than a mask.
    QVERIFY2(many.size() - one.size() < 20 * 40, qPrintable(QStringLiteral("%1 -> %2").arg(one.size()).arg(many.size())));
    const std::unique_ptr<PainterController> copy = reopened(*canvas.controller);
    const auto first = std::dynamic_pointer_cast<const BrushDrawable>(copy->value().drawables().at(0));
    const auto last = std::dynamic_pointer_cast<const BrushDrawable>(copy->value().drawables().last());
    QCOMPARE(first->clip(), last->clip());
}

// Light pressure paints a thinner, fainter crayon stroke than full pressure; a tilted pencil a
// wider one. What the pen did is kept with the stroke.
void TestScribboBrushes::pressureAndTiltShapeTheStroke()
{
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    setBrush(*canvas.controller, BrushKind::pen, 20);
    Canvas::settle();
    const std::unique_ptr<QPointingDevice> pen = tablet(true);
    // One pen stroke along a row: a press at x 40, 16 moves up to x 200 and a release, where the
    // pressure falls to 0 as it does when a real pen lifts.
    const auto stroke = [&](qreal pressure, qreal y, qreal xTilt) {
        sendTablet(canvas.input(), pen.get(), QEvent::TabletPress, canvas.shown(QPointF(40, y)), pressure, xTilt);
        for (int x = 50; x <= 200; x += 10)
            sendTablet(canvas.input(), pen.get(), QEvent::TabletMove, canvas.shown(QPointF(x, y)), pressure, xTilt);
        sendTablet(canvas.input(), pen.get(), QEvent::TabletRelease, canvas.shown(QPointF(200, y)), 0, xTilt);
    };
    // The rows the stroke covers at x = 120 (or more than half covers, for an opaque kind).
    const auto heightAt = [&](qreal y, int threshold = 127) {
        // The strokes lie 60 rows apart and the count takes 30 rows either way, so strokes about
        // 20 wide don't get into each other's count. A threshold of 0 counts the faintest trace,
        // for the translucent pencil.
        const QImage layer = layerOf(canvas.controller->value().drawables());
        int rows = 0;
        for (int row = int(y) - 30; row <= int(y) + 30; ++row)
            rows += qAlpha(layer.pixel(120, row)) > threshold;
        return rows;
    };
    stroke(0.1, 40, 0);
    stroke(1.0, 100, 0);
    QCOMPARE(canvas.controller->value().drawables().size(), 2);
    const auto light = std::dynamic_pointer_cast<const BrushDrawable>(canvas.controller->value().drawables().at(0));
    QVERIFY(light);
    QCOMPARE(light->dynamics().size(), light->points().size());
    QCOMPARE(light->dynamics().at(3), BrushProfile::dynamics(BrushKind::pen, 0.1, 0));
    QVERIFY2(heightAt(40) < heightAt(100) - 6, qPrintable(QStringLiteral("%1 vs %2").arg(heightAt(40)).arg(heightAt(100))));

    setBrush(*canvas.controller, BrushKind::pencil, 20);
    stroke(1.0, 160, 0);
    // The upright height is read before undo takes the stroke away. The tilted one is then drawn
    // on the same bare row, so tilt alone makes the difference.
    const int upright = heightAt(160, 0);
    canvas.controller->undo();
    stroke(1.0, 160, 50);
    QVERIFY2(heightAt(160, 0) > upright + 3, qPrintable(QStringLiteral("%1 vs %2").arg(heightAt(160, 0)).arg(upright)));

    // Crayon: light pressure lays less colour.
    canvas.controller->undo();
    setBrush(*canvas.controller, BrushKind::crayon, 20);
    stroke(0.15, 160, 0);
    const auto crayon = std::dynamic_pointer_cast<const BrushDrawable>(canvas.controller->value().drawables().last());
    QVERIFY(crayon->dynamics().at(2).opacityFactor() < 0.5);
    QCOMPARE(layerOf(reopened(*canvas.controller)->value().drawables()), layerOf(canvas.controller->value().drawables()));
}

void TestScribboBrushes::aPenWithoutPressurePaintsLikeAMouse()
{
    Canvas canvas(FreeStyleMode::draw, canvasSize);
    canvas.controller->setContentSize(contentSize);
    Canvas::settle();
    const std::unique_ptr<QPointingDevice> pen = tablet(false);
    // The events say 0.2, yet the device has no pressure capability, so the value must not count.
    // The result is a FreeStyleDrawable, as from the mouse, and not a BrushDrawable with dynamics.
    sendTablet(canvas.input(), pen.get(), QEvent::TabletPress, canvas.shown(QPointF(40, 40)), 0.2);
    sendTablet(canvas.input(), pen.get(), QEvent::TabletMove, canvas.shown(QPointF(90, 40)), 0.2);
    sendTablet(canvas.input(), pen.get(), QEvent::TabletRelease, canvas.shown(QPointF(90, 40)), 0);
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QVERIFY(std::dynamic_pointer_cast<const FreeStyleDrawable>(canvas.controller->value().drawables().at(0)));
}

QTEST_MAIN(TestScribboBrushes)
#include "tst_scribbo_brushes.moc"
