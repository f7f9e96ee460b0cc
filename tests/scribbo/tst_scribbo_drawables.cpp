/*
 * Checks drawables, lists and painters by rendering them into small in-memory images and reading
 * single pixels back, or by comparing lists and stroke points directly. The helpers build strokes,
 * erasers and plain backgrounds, and most rendering goes through one function that starts from a
 * transparent canvas. Rows for the data-driven tests come from the slot with the same name plus
 * "_data", which Qt Test runs first. No state is kept between tests, so they can run alone or in
 * any order. The expected pixels follow from stroke centre and width, so changing a coordinate
 * usually means working out the probe pixels again.
 */
#include <scribbo.h>

#include <QTest>

#include <cmath>

using namespace scribbo;

namespace {

// Both colours have full alpha, so they survive the premultiplied image format unchanged and can
// be compared exactly with what pixel() returns.
constexpr QRgb blue = 0xFF2196F3;
constexpr QRgb red = 0xFFF44336;

QImage blank(int width = 40, int height = 40)
{
    // A QImage made from a size and a format has uninitialised pixels, so the fill is needed
    // before anything is blended onto it or compared with it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The canvas has one pixel per logical unit, so a point such as (20, 20) in a drawable can be
// looked up at the same pixel coordinates.
QImage paint(const Painter &painter, QSize size = QSize(40, 40))
{
    QImage canvas = blank(size.width(), size.height());
    QPainter target(&canvas);
    painter.paint(target, QSizeF(size));
    return canvas;
}

// Each call makes a separate object, even for equal arguments. The tests that compare by identity
// depend on that.
std::shared_ptr<const FreeStyleDrawable> line(QList<QPointF> points, QRgb color = blue, double width = 6)
{
    return std::make_shared<FreeStyleDrawable>(PointList(points), color, width);
}

std::shared_ptr<const EraseDrawable> eraser(QList<QPointF> points, double width = 10)
{
    return std::make_shared<EraseDrawable>(PointList(points), width);
}

BackgroundDrawablePtr solidBackground(QColor color)
{
    // One uniform colour makes the picture's own size irrelevant: stretched to any canvas, it
    // still gives the same colour everywhere.
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return backgroundDrawable(picture);
}

// Counts pixels that are more than half opaque. Edge pixels above and below half roughly balance
// out, so the count approximates the painted area in square pixels.
int covered(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 127 ? 1 : 0;
    }
    return count;
}

} // namespace

// The private slots are the test cases. QTest finds them through the meta-object, so a new test
// has to be declared in this section to run at all.
class TestDrawables : public QObject
{
    Q_OBJECT

private slots:
    void onePointStrokeIsRoundDot_data();
    void onePointStrokeIsRoundDot();
    void strokeJoinsPointsWithStraightSegments();
    void erasingClearsLayerNotBackground();
    void erasingWhereNothingWasPaintedChangesNothing();
    void listOrderDecides();
    void groupPaintsAsItsMembersInline();
    void backgroundOnlyAndNothing();
    void zeroSizeHidesBackgroundButNotStrokes();
    void backgroundIsStretched();
    void paintsAtDevicePixelRatio();
    void shouldRepaintByIdentity_data();
    void shouldRepaintByIdentity();
    void strokeGrowthSharesPoints();
    void detachedCopySharesNoStorage();
    void partOfStrokeMatchesWholeInsideItsArea_data();
    void partOfStrokeMatchesWholeInsideItsArea();
    void drawableListOperations();
    void boxIntersections_data();
    void boxIntersections();
    void assistLines();
    void textForms();
};

void TestDrawables::onePointStrokeIsRoundDot_data()
{
    QTest::addColumn<double>("width");
    QTest::newRow("5") << 5.0;
    QTest::newRow("12") << 12.0;
    QTest::newRow("20") << 20.0;
}

void TestDrawables::onePointStrokeIsRoundDot()
{
    QFETCH(double, width);
    const QImage canvas = paint(Painter(nullptr, { line({ QPointF(20, 20) }, blue, width) }));

    // The allowed error grows with the width because only edge pixels are uncertain, and their
    // number follows the circumference. For width 12 the area is about 113.1 and the tolerance 18.
    const double area = M_PI * width * width / 4;
    QVERIFY2(std::abs(covered(canvas) - area) <= width * 1.5, qPrintable(QString::number(covered(canvas))));
    // Round: the centre and points just inside the radius on the axes and diagonals are painted,
    // the corners of the bounding square are not.
    const double r = width / 2 - 1.5;
    // For width 12, r is 4.5, so the probes below are the centre, (24, 20) and (20, 15) on the
    // axes and (17, 17) on the diagonal.
    QCOMPARE(canvas.pixel(20, 20), blue);
    QVERIFY(qAlpha(canvas.pixel(int(20 + r), 20)) > 200);
    QVERIFY(qAlpha(canvas.pixel(20, int(20 - r))) > 200);
    QVERIFY(qAlpha(canvas.pixel(int(20 - r * 0.6), int(20 - r * 0.6))) > 200);
    // For width 12 this is pixel (25, 25). Its centre is about 7.8 from (20, 20), beyond the
    // radius of 6, while a square cap would have covered it.
    QVERIFY(qAlpha(canvas.pixel(int(20 + width / 2 - 0.5), int(20 + width / 2 - 0.5))) < 64);
}

void TestDrawables::strokeJoinsPointsWithStraightSegments()
{
    const auto stroke = line({ QPointF(5, 5), QPointF(35, 5), QPointF(35, 35) }, red, 4);
    const QPainterPath path = stroke->path();
    // One move and two lines. A curve would add three elements of its own, so the count already
    // rules out smoothing.
    QCOMPARE(path.elementCount(), 3);
    QVERIFY(path.elementAt(0).isMoveTo());
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(5, 5));
    QVERIFY(path.elementAt(1).isLineTo());
    QCOMPARE(QPointF(path.elementAt(2)), QPointF(35, 35));

    const QImage canvas = paint(Painter(nullptr, { stroke }));
    // A width of 4 around y = 5 covers rows 3 to 6 completely, so the colour has to match exactly,
    // with no edge blending.
    QCOMPARE(canvas.pixel(20, 5), red);
    QCOMPARE(canvas.pixel(35, 20), red);
    // Straight segments: nothing near the corner's inside diagonal.
    QCOMPARE(qAlpha(canvas.pixel(25, 15)), 0);
    // Anti-aliased: a row the stroke's edge covers by a quarter is painted by about a quarter.
    const QImage edge = paint(Painter(nullptr, { line({ QPointF(5, 20.25), QPointF(35, 20.25) }, red, 3) }));
    // Width 3 around y = 20.25 spans 18.75 to 21.75. Row 19 is fully covered and row 18 by a
    // quarter, which is about 64 of 255.
    QCOMPARE(qAlpha(edge.pixel(20, 19)), 255);
    QVERIFY(qAbs(qAlpha(edge.pixel(20, 18)) - 64) < 24);
}

void TestDrawables::erasingClearsLayerNotBackground()
{
    const auto background = solidBackground(Qt::white);
    const auto stroke = line({ QPointF(0, 20), QPointF(40, 20) }, blue, 20);
    // The half-pixel offset matters: the eraser spans 15.5 to 25.5, so column 15 is half covered
    // and the partial-clearing check below has something to find. Centred on 20, its edges would
    // fall on pixel boundaries.
    const auto erase = eraser({ QPointF(20.5, 0), QPointF(20.5, 40) }, 10);

    const QImage withBackground = paint(Painter(background, { stroke, erase }));
    QCOMPARE(withBackground.pixel(20, 20), qRgba(255, 255, 255, 255));
    QCOMPARE(withBackground.pixel(5, 20), blue);
    // This point lies under the eraser but outside the stroke, which covers rows 10 to 29, so
    // erasing bare background must leave it white too.
    QCOMPARE(withBackground.pixel(20, 2), qRgba(255, 255, 255, 255));

    // Without a background the erased crossing has to be fully transparent, which shows that paint
    // was removed and not covered with white.
    const QImage layerOnly = paint(Painter(nullptr, { stroke, erase }));
    QCOMPARE(qAlpha(layerOnly.pixel(20, 20)), 0);
    QCOMPARE(qAlpha(layerOnly.pixel(18, 20)), 0);
    QCOMPARE(layerOnly.pixel(5, 20), blue);
    // The eraser's anti-aliased edge clears partially.
    bool partial = false;
    for (int x = 10; x < 20; ++x)
        partial |= qAlpha(layerOnly.pixel(x, 20)) > 0 && qAlpha(layerOnly.pixel(x, 20)) < 255;
    QVERIFY(partial);
}

void TestDrawables::erasingWhereNothingWasPaintedChangesNothing()
{
    const auto background = solidBackground(QColor(10, 200, 30));
    const auto stroke = line({ QPointF(0, 5), QPointF(40, 5) });
    // The stroke covers rows 2 to 7 and the eraser rows 25 to 34, so they never meet. Whole images
    // are compared, which catches a stray change anywhere, the background included.
    QCOMPARE(paint(Painter(background, { stroke, eraser({ QPointF(20, 30), QPointF(30, 30) }) })),
             paint(Painter(background, { stroke })));
}

void TestDrawables::listOrderDecides()
{
    const auto stroke = line({ QPointF(0, 20), QPointF(40, 20) }, blue, 20);
    const auto erase = eraser({ QPointF(20, 0), QPointF(20, 40) }, 10);
    // The red line is 4 wide and lies wholly inside the eraser's band of columns 15 to 24, so its
    // fate depends on list order alone.
    const auto over = line({ QPointF(20, 10), QPointF(20, 30) }, red, 4);

    const QImage after = paint(Painter(nullptr, { stroke, erase, over }));
    QCOMPARE(after.pixel(20, 20), red);
    const QImage before = paint(Painter(nullptr, { stroke, over, erase }));
    QCOMPARE(qAlpha(before.pixel(20, 20)), 0);
    // An eraser affects what is already on the layer, so a stroke that comes later in the list is
    // left whole.
    const QImage erasedFirst = paint(Painter(nullptr, { erase, stroke }));
    QCOMPARE(erasedFirst.pixel(20, 20), blue);
}

void TestDrawables::groupPaintsAsItsMembersInline()
{
    const auto background = solidBackground(Qt::yellow);
    const auto a = line({ QPointF(0, 10), QPointF(40, 30) }, blue, 8);
    const auto b = line({ QPointF(0, 30), QPointF(40, 10) }, red, 8);
    const auto e = eraser({ QPointF(10, 0), QPointF(30, 40) }, 8);
    const auto c = line({ QPointF(20, 0), QPointF(20, 40) }, blue, 3);
    // The eraser sits inside the group while stroke a stays outside and before it. The eraser must
    // still cut into a, which would fail if a group were painted on a layer of its own.
    const auto group = std::make_shared<GroupedDrawable>(DrawableList { b, e });

    const QImage inline_ = paint(Painter(background, { a, b, e, c }));
    QCOMPARE(paint(Painter(background, { a, group, c })), inline_);
    const auto nested = std::make_shared<GroupedDrawable>(DrawableList { a, group });
    QCOMPARE(paint(Painter(background, { nested, c })), inline_);
    // Guards the comparisons above: if the eraser had no visible effect here, they would pass
    // without proving anything.
    QVERIFY(paint(Painter(background, { a, b, c })) != inline_);
}

void TestDrawables::backgroundOnlyAndNothing()
{
    const QImage backgroundOnly = paint(Painter(solidBackground(Qt::green), {}));
    QCOMPARE(backgroundOnly.pixel(0, 0), qRgba(0, 255, 0, 255));
    QCOMPARE(backgroundOnly.pixel(39, 39), qRgba(0, 255, 0, 255));
    // With neither background nor drawables, painting must leave the canvas exactly as it was.
    QCOMPARE(paint(Painter(nullptr, {})), blank());
}

void TestDrawables::zeroSizeHidesBackgroundButNotStrokes()
{
    QImage canvas = blank();
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter target(&canvas);
        // One zero dimension is enough to leave the background out. The stroke keeps its own
        // coordinates, which are not scaled by the given size, so it still appears at (20, 20).
        Painter(solidBackground(Qt::green), { line({ QPointF(20, 20) }, red, 10) }).paint(target, QSizeF(0, 40));
    }
    QCOMPARE(canvas.pixel(0, 0), qRgba(0, 0, 0, 0));
    QCOMPARE(canvas.pixel(20, 20), red);
}

void TestDrawables::backgroundIsStretched()
{
    QImage picture(2, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 255, 255));
    // Two source pixels stretched to 40 by 20 become two blocks of 20 columns each. The probes at
    // columns 18 and 22 sit close to the seam, where smooth scaling would show a mixture of red
    // and blue.
    const QImage canvas = paint(Painter(backgroundDrawable(picture), {}), QSize(40, 20));
    QCOMPARE(canvas.pixel(2, 2), qRgba(255, 0, 0, 255));
    QCOMPARE(canvas.pixel(18, 18), qRgba(255, 0, 0, 255));
    QCOMPARE(canvas.pixel(22, 2), qRgba(0, 0, 255, 255));
    QCOMPARE(canvas.pixel(38, 18), qRgba(0, 0, 255, 255));
}

void TestDrawables::paintsAtDevicePixelRatio()
{
    QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
    // The 80 by 80 device pixels now stand for 40 by 40 logical units. Drawing uses logical units
    // but pixel() takes device pixels, so the dot at (30, 30) is looked up at (60, 60).
    canvas.setDevicePixelRatio(2);
    canvas.fill(Qt::transparent);
    {
        QPainter target(&canvas);
        Painter(solidBackground(Qt::white), { line({ QPointF(30, 30) }, blue, 10), eraser({ QPointF(5, 5) }, 6) })
                .paint(target, QSizeF(40, 40));
    }
    QCOMPARE(canvas.pixel(60, 60), blue);
    QCOMPARE(canvas.pixel(79, 79), qRgba(255, 255, 255, 255));
    // The middle of the eraser at logical (5, 5). White here shows that the background also stays
    // intact on a scaled canvas.
    QCOMPARE(canvas.pixel(10, 10), qRgba(255, 255, 255, 255));
}

void TestDrawables::shouldRepaintByIdentity_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("repaint");

    // Letters name drawables, B and C backgrounds, - no background, ! no previous painter.
    QTest::newRow("same objects") << "B:ab" << "B:ab" << false;
    QTest::newRow("both empty") << "-:" << "-:" << false;
    // Backgrounds B and C are both plain white, so the repaint is due to a different object and
    // not to a different look.
    QTest::newRow("other background") << "B:ab" << "C:ab" << true;
    QTest::newRow("background removed") << "B:ab" << "-:ab" << true;
    QTest::newRow("other order") << "B:ab" << "B:ba" << true;
    QTest::newRow("longer") << "B:ab" << "B:abc" << true;
    // After the colon, B names a drawable with the same point as b but built separately. Equal
    // content must not count as the same drawable.
    QTest::newRow("lookalike drawable") << "B:ab" << "B:aB" << true;
    QTest::newRow("no previous painter") << "!" << "B:ab" << true;
}

void TestDrawables::shouldRepaintByIdentity()
{
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QFETCH(bool, repaint);

    // Both painters of a row are built from these same maps, so a repeated letter gives the same
    // pointer. Creating the drawables inside build would make even the "same objects" row differ.
    const QHash<QChar, DrawablePtr> drawables {
        { 'a', line({ QPointF(1, 1) }) }, { 'b', line({ QPointF(2, 2) }) },
        { 'c', line({ QPointF(3, 3) }) }, { 'B', line({ QPointF(2, 2) }) },
    };
    const QHash<QChar, BackgroundDrawablePtr> backgrounds {
        { 'B', solidBackground(Qt::white) }, { 'C', solidBackground(Qt::white) }, { '-', nullptr }
    };
    // The first character picks the background, and mid(2) skips it together with the colon. "-:"
    // therefore gives a null background and an empty list.
    const auto build = [&](const QString &text) {
        QList<DrawablePtr> list;
        for (const QChar name : text.mid(2))
            list.append(drawables.value(name));
        return Painter(backgrounds.value(text.at(0)), DrawableList(list));
    };
    const Painter nextPainter = build(next);
    // Handled before build, which would produce an empty painter, whereas this row needs a null
    // pointer.
    if (previous == "!") {
        QCOMPARE(nextPainter.shouldRepaint(nullptr), repaint);
        return;
    }
    const Painter previousPainter = build(previous);
    QCOMPARE(nextPainter.shouldRepaint(&previousPainter), repaint);
}

void TestDrawables::strokeGrowthSharesPoints()
{
    PathDrawablePtr stroke = line({ QPointF(0, 0) });
    // Growing a stroke returns a new object, so this pointer still refers to the one-point form
    // after the loop.
    const PathDrawablePtr first = stroke;
    for (int i = 1; i <= 100; ++i)
        stroke = stroke->extended(QPointF(i, i));
    QCOMPARE(first->points().size(), 1);
    QCOMPARE(stroke->points().size(), 101);
    QCOMPARE(stroke->points().at(100), QPointF(100, 100));
    // The relation has a direction: the longer stroke extends the shorter one, not the other way
    // round.
    QVERIFY(stroke->isExtensionOf(*first));
    QVERIFY(!first->isExtensionOf(*stroke));

    // Growing an older form branches off without touching the newer one.
    const PathDrawablePtr branch = first->extended(QPointF(-5, -5));
    QCOMPARE(branch->points().toList(), (QList<QPointF> { QPointF(0, 0), QPointF(-5, -5) }));
    QCOMPARE(stroke->points().at(1), QPointF(1, 1));
    // Both strokes start from the same first point but differ in the second, so neither continues
    // the other.
    QVERIFY(!stroke->isExtensionOf(*branch));

    // extended() is called through the path base type, yet the result must still be a coloured
    // stroke with its colour kept.
    const auto coloured = std::dynamic_pointer_cast<const FreeStyleDrawable>(stroke);
    QVERIFY(coloured);
    QCOMPARE(coloured->color(), blue);
    // An equal first point is not enough: a separately built eraser does not count as an extension
    // of the pen stroke.
    QVERIFY(!eraser({ QPointF(0, 0), QPointF(1, 1) })->isExtensionOf(*first));

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FreeStyleDrawable(PointList(), blue, 2));
}

void TestDrawables::detachedCopySharesNoStorage()
{
    const PathDrawablePtr drawing = line({ QPointF(5, 5), QPointF(35, 5) });
    const PathDrawablePtr erasing = eraser({ QPointF(20, 0), QPointF(20, 40) }, 6);
    // Nesting the eraser in a group makes the copy go below the top level of the list.
    const auto group = std::make_shared<GroupedDrawable>(DrawableList { drawing, erasing });
    const PathDrawablePtr trailing = line({ QPointF(5, 30) }, red);
    const DrawableList painting { group, trailing };
    // Rendered before anything is copied or grown, as the reference for the final comparison.
    const QImage before = paint(Painter(nullptr, painting));

    const DrawableList copy = detachedCopy(painting);
    QCOMPARE(copy.size(), 2);
    QVERIFY(copy.rawAt(0) != group.get());
    QVERIFY(copy.rawAt(1) != trailing.get());
    // The stroke in progress grows its storage in place; the copy keeps the points it had.
    PathDrawablePtr grown = trailing;
    // Adds 1994 points, and x % 40 keeps them within the canvas width.
    for (int x = 6; x < 2000; ++x)
        grown = grown->extended(QPointF(x % 40, 30));
    const auto copied = std::dynamic_pointer_cast<const PathDrawable>(copy.at(1));
    QCOMPARE(copied->points().toList(), QList<QPointF> { QPointF(5, 30) });
    // By value, the copy's single point is also the first point of the grown stroke. The false
    // result shows that continues() does not go by values alone.
    QVERIFY(!grown->points().continues(copied->points()));
    QCOMPARE(std::dynamic_pointer_cast<const FreeStyleDrawable>(copy.at(1))->color(), red);
    const auto copiedGroup = std::dynamic_pointer_cast<const GroupedDrawable>(copy.at(0));
    QVERIFY(copiedGroup);
    // Members of the copied group keep their concrete type. An eraser turned into an ordinary
    // stroke would paint where it should clear.
    QVERIFY(std::dynamic_pointer_cast<const EraseDrawable>(copiedGroup->drawables().at(1)));
    QCOMPARE(paint(Painter(nullptr, copy)), before);
}

void TestDrawables::partOfStrokeMatchesWholeInsideItsArea_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRect>("area");
    // A pixel that the whole stroke paints but that lies far from the area, so the partial drawing
    // should leave it empty.
    QTest::addColumn<QPoint>("outside");

    const QList<QPointF> zigzag { QPointF(2, 5), QPointF(38, 8), QPointF(4, 20), QPointF(36, 24), QPointF(20, 38) };
    QTest::newRow("middle band") << zigzag << QRect(0, 14, 40, 10) << QPoint(20, 6);
    QTest::newRow("corner") << zigzag << QRect(28, 0, 12, 12) << QPoint(20, 36);
    // No point to skip: (-1, -1).
    QTest::newRow("dot") << QList<QPointF> { QPointF(20, 20) } << QRect(15, 15, 10, 10) << QPoint(-1, -1);
    // Starts inside the area, leaves it and comes back, so the parts to draw are not one
    // consecutive run of points. The end also crosses the start near (5, 30).
    QTest::newRow("revisiting stroke")
            << QList<QPointF> { QPointF(5, 30), QPointF(35, 30), QPointF(35, 5), QPointF(5, 5), QPointF(5, 32) }
            << QRect(0, 24, 14, 16) << QPoint(20, 5);
}

void TestDrawables::partOfStrokeMatchesWholeInsideItsArea()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QRect, area);
    QFETCH(QPoint, outside);
    // Half-transparent on purpose. Where a stroke crosses itself, painting the pieces one after
    // another would raise alpha from 128 to about 192, far outside the tolerance of 8 used below.
    const auto stroke = line(points, 0x80F44336, 5);
    const QImage whole = paint(Painter(nullptr, { stroke }));
    QImage part = blank();
    {
        QPainter canvas(&part);
        stroke->drawPart(canvas, area);
    }
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. An
    // area with top 14 and height 10 covers rows 14 to 23.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            QVERIFY2(qAbs(qAlpha(part.pixel(x, y)) - qAlpha(whole.pixel(x, y))) <= 8, qPrintable(QString("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(qAlpha(part.pixel(area.center())) > 0 || qAlpha(whole.pixel(area.center())) == 0);
    if (outside == QPoint(-1, -1))
        return;
    // Segments far from the area are left out.
    QVERIFY(qAlpha(whole.pixel(outside)) > 0);
    QCOMPARE(qAlpha(part.pixel(outside)), 0);
}

void TestDrawables::drawableListOperations()
{
    const DrawablePtr a = line({ QPointF(1, 1) }), b = line({ QPointF(2, 2) }), c = line({ QPointF(3, 3) });
    const DrawableList ab { a, b };
    const DrawableList abc = ab.appended(c);
    // Appends to ab a second time. If both results wrote into the same spare slot, this b would
    // replace the c in abc.
    const DrawableList abb = ab.appended(b);
    QCOMPARE(abc.size(), 3);
    QCOMPARE(abb.size(), 3);
    // Lists sharing storage stay independent.
    QCOMPARE(abc.rawAt(2), c.get());
    QCOMPARE(abb.rawAt(2), b.get());
    QCOMPARE(ab.size(), 2);
    QCOMPARE(abb.indexOf(b.get()), 1);
    QCOMPARE(abb.lastIndexOf(b.get()), 2);
    QCOMPARE(abc.indexOf(line({ QPointF(9, 9) }).get()), -1);

    // Gives a, b, a, so the first and last positions of a differ: 0 and 2.
    const DrawableList replaced = abc.replacedAt(2, a);
    QCOMPARE(replaced.indexOf(a.get()), 0);
    QCOMPARE(replaced.lastIndexOf(a.get()), 2);
    // Still starts from a, b, c, which also shows that the replacement above returned a new list
    // and left abc alone.
    QVERIFY(abc.replacedAt(0, c) == (DrawableList { c, b, c }));
    QVERIFY(abc.removedAt(1) == (DrawableList { a, c }));
    QVERIFY(abc.removedAt(2) == ab);
    QCOMPARE(abc.commonPrefixLength(abb), 2);
    QVERIFY(DrawableList().appended(DrawableList { a, b }) == ab);
    QVERIFY(ab.appended(DrawableList { c }) == abc);
    QCOMPARE(abc.toList(), (QList<DrawablePtr> { a, b, c }));
    // Null entries are refused on appending, so code that walks a list can rely on its pointers.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ab.appended(DrawablePtr()));
}

void TestDrawables::boxIntersections_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<double>("slope");
    QTest::addColumn<QList<QPointF>>("points");

    // The box is 100 by 100. A level line meets just the left and right sides, so two points are
    // expected.
    QTest::newRow("horizontal") << QPointF(50, 25) << 0.0 << QList<QPointF> { QPointF(0, 25), QPointF(100, 25) };
    QTest::newRow("diagonal through centre")
            << QPointF(50, 50) << 0.5 << QList<QPointF> { QPointF(0, 25), QPointF(100, 75) };
    // At slope 4 the line is 50 / 4 = 12.5 away from x = 50 when it reaches the top and bottom. It
    // would meet the left side at y = -150, outside the box, so that point is dropped.
    QTest::newRow("steep") << QPointF(50, 50) << 4.0 << QList<QPointF> { QPointF(37.5, 0), QPointF(62.5, 100) };
    // A corner belongs to two sides and is reported once for each, so two corners give four
    // points. Duplicates are part of the expected result.
    QTest::newRow("through a corner")
            << QPointF(50, 50) << 1.0
            << QList<QPointF> { QPointF(0, 0), QPointF(100, 100), QPointF(0, 0), QPointF(100, 100) };
    // M_PI is rounded, so this tangent is a huge finite number and not infinity. Dividing by it
    // leaves x at 30 within the tolerance.
    QTest::newRow("vertical") << QPointF(30, 50) << std::tan(M_PI / 2)
                              << QList<QPointF> { QPointF(30, 0), QPointF(30, 100) };
}

void TestDrawables::boxIntersections()
{
    QFETCH(QPointF, position);
    QFETCH(double, slope);
    QFETCH(QList<QPointF>, points);

    class Marker : public ObjectDrawable
    {
    public:
        // Only the position matters for the intersections, so the object has no assists or pens
        // and draws nothing.
        explicit Marker(QPointF at) : ObjectDrawable({ at, 1.0, 0.0 }, {}, {}, false) { }
        void drawObject(QPainter &, const QSizeF &) const override { }
    };
    const QList<QPointF> found = Marker(position)._calculateBoxIntersections(slope, QSizeF(100, 100));
    // Compared first because QCOMPARE leaves the function on failure, which keeps the indexing
    // below in range. The order of the points is checked as well.
    QCOMPARE(found.size(), points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        QVERIFY2(std::abs(found.at(i).x() - points.at(i).x()) < 1e-6, qPrintable(QString::number(found.at(i).x())));
        QVERIFY(std::abs(found.at(i).y() - points.at(i).y()) < 1e-6);
    }
}

void TestDrawables::assistLines()
{
    class Square : public ObjectDrawable
    {
    public:
        Square(QSet<ObjectDrawableAssist> assists, QHash<ObjectDrawableAssist, QPen> paints)
            : ObjectDrawable({ QPointF(20, 20), 1.0, M_PI / 4 }, std::move(assists), std::move(paints), false)
        {
        }
        void drawObject(QPainter &canvas, const QSizeF &) const override
        {
            // Drawn as an upright square around the object's position. The rotation is not applied
            // here but by draw(), before this is called.
            canvas.fillRect(QRectF(15, 15, 10, 10), Qt::black);
        }
    };
    QImage canvas = blank();
    {
        QPainter target(&canvas);
        // Both assists are switched on but only the vertical one gets a pen, so the horizontal
        // line has to fall back to the default paint.
        Square({ ObjectDrawableAssist::horizontal, ObjectDrawableAssist::vertical },
               { { ObjectDrawableAssist::vertical, QPen(QColor(Qt::green), 1) } })
                .draw(target, QSizeF(40, 40));
    }
    QCOMPARE(canvas.pixel(2, 20), ObjectDrawable::defaultAssistPaint().color().rgba());
    QCOMPARE(canvas.pixel(20, 2), qRgba(0, 255, 0, 255));
    // Rotated by 45 degrees about its position: the corner at (15, 15) moved inwards.
    QCOMPARE(qAlpha(canvas.pixel(15, 15)), 0);
    // Half the diagonal is about 7.07, so the turned square reaches up to y = 12.9 where the
    // upright one stopped at 15. The vertical assist line runs through this column too, so black
    // also shows that the object is painted over it.
    QCOMPARE(canvas.pixel(20, 14), qRgba(0, 0, 0, 255));
    QCOMPARE(ObjectDrawable::defaultRotationAssistPaint().widthF(), 1.5);
}

void TestDrawables::textForms()
{
    // The expected text is the enum's name without its namespace, a dot and the value's name.
    QCOMPARE(toString(ObjectDrawableAssist::rotation), QStringLiteral("ObjectDrawableAssist.rotation"));
    QCOMPARE(toString(FreeStyleMode::none), QStringLiteral("FreeStyleMode.none"));
    QCOMPARE(toString(HapticFeedbackSettings::medium), QStringLiteral("HapticFeedbackSettings.medium"));
}

// Supplies main(). The moc output is included after it because the class is defined in a source
// file, and the generated code needs the full class definition above it.
QTEST_MAIN(TestDrawables)
#include "tst_scribbo_drawables.moc"
