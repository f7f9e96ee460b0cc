/*
 * Checks how strokes, a background and line art become pictures: the pixel size chosen, the
 * transparent draft, the opaque render, and the removal of white from an opaque draft. The picture
 * tests build a small canvas by hand, capture it, wait for the PNG bytes, decode them and probe
 * single pixels at known content coordinates. The size tests need no picture and feed rows of
 * sizes straight to the size calculation. No test leaves state behind for another, so they can run
 * in any order.
 */
#include "app/pictures/canvas_capture.h"
#include "app/pictures/image_helper.h"

#include <QPainter>
#include <QTest>

using namespace scribbo;

namespace {

// Both colours have full alpha, so a pixel well inside a stroke can be compared exactly, with no
// blending to allow for.
constexpr QRgb blue = 0xFF0284C7;
constexpr QRgb red = 0xFFF44336;

// A line art of size pixels: a black frame one tenth in from the edges, transparent elsewhere.
QImage framedLineArt(QSize size)
{
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    // In a picture 1080 wide the pen is 21.6 pixels thick and the left edge runs at x = 108, which
    // is content x = 48. Without antialiasing the frame's pixels are pure black, which the exact
    // comparisons rely on.
    painter.setPen(QPen(Qt::black, size.width() / 50.0));
    painter.drawRect(QRectF(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8, size.height() * 0.8));
    return art;
}

BackgroundDrawablePtr paper(QColor color)
{
    // Four by five pixels have the proportions of the 480 x 600 canvas, and RGB32 has no
    // transparency, so this background covers whatever it is drawn on.
    QImage picture(4, 5, QImage::Format_RGB32);
    picture.fill(color);
    return backgroundDrawable(picture);
}

std::shared_ptr<const FreeStyleDrawable> line(QList<QPointF> points, QRgb color = blue, double width = 20)
{
    return std::make_shared<FreeStyleDrawable>(PointList(points), color, width);
}

// A 480 x 600 canvas with a blue band across y = 300 and a red one across y = 100, partly erased.
CanvasCapture::Canvas paintedCanvas(const QImage &lineArt)
{
    const DrawableList strokes {line({QPointF(40, 300), QPointF(440, 300)}), line({QPointF(40, 100), QPointF(440, 100)}, red)};
    const auto erased = std::make_shared<GroupedDrawable>(strokes);
    // The eraser follows the group in the list, so it acts on strokes already painted. It is 40
    // wide and runs down x = 240 from y = 60 to 140: it cuts the red band at y = 100 and stops
    // well short of the blue one, which begins at y = 290.
    const auto eraser = std::make_shared<EraseDrawable>(PointList{QPointF(240, 60), QPointF(240, 140)}, 40);
    return {DrawableList{erased, eraser}, paper(QColor(250, 240, 200)), QSizeF(480, 600), lineArt};
}

// Turns a content point into a pixel: (120, 300) in a 1080 x 1350 picture gives (270, 675). The
// divisors are fixed, so it holds only for a canvas of 480 x 600.
QPoint at(const QImage &picture, QPointF content)
{
    return QPoint(int(content.x() * picture.width() / 480), int(content.y() * picture.height() / 600));
}

template<class T>
T waitedResult(QFuture<T> future)
{
    // Blocks without running the event loop, so it suits only futures that can finish without this
    // thread handling events.
    future.waitForFinished();
    return future.result();
}

} // namespace

// Qt Test runs a slot once for each row its namesake ending in _data adds, so the two names must
// stay in step.
class TestCanvasCapture : public QObject
{
    Q_OBJECT

private slots:
    void pixelSizeFollowsTheContentAndTheLineArt_data();
    void pixelSizeFollowsTheContentAndTheLineArt();
    void pixelSizeIsTheSameForEveryResave_data();
    void pixelSizeIsTheSameForEveryResave();
    void draftIsTransparentAwayFromPaintAndLines();
    void renderIsThePaperWithEverything();
    void canvasWithoutSizeGivesNothing();
    void captureKeepsThePaintingAsItWasWhenItStarted();
    void colorableDraftTakesOnlyTheOldPaperOut_data();
    void colorableDraftTakesOnlyTheOldPaperOut();
};

void TestCanvasCapture::pixelSizeFollowsTheContentAndTheLineArt_data()
{
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<QSize>("lineArt");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("no line art: 1080 wide") << QSizeF(480, 600) << QSize() << QSize(1080, 1350);
    QTest::newRow("small line art: 1080 wide") << QSizeF(480, 600) << QSize(400, 500) << QSize(1080, 1350);
    QTest::newRow("line art of the canvas's size") << QSizeF(480, 600) << QSize(1080, 1350) << QSize(1080, 1350);
    QTest::newRow("sharper line art: its own resolution") << QSizeF(480, 600) << QSize(2160, 2700) << QSize(2160, 2700);
    // Only the line art's width counts; the height follows the content: 1600 * 600 / 480 = 2000.
    QTest::newRow("square line art fitted by width") << QSizeF(480, 600) << QSize(1600, 1600) << QSize(1600, 2000);
    QTest::newRow("wide line art fitted by width") << QSizeF(480, 600) << QSize(2400, 1000) << QSize(2400, 3000);
    QTest::newRow("landscape canvas") << QSizeF(480, 360) << QSize() << QSize(1080, 810);
    // The longer side stops at 4096, and the width keeps the proportions: 4096 * 480 / 600 =
    // 3276.8, rounded to 3277.
    QTest::newRow("huge line art held to the largest side") << QSizeF(480, 600) << QSize(20000, 25000) << QSize(3277, 4096);
}

void TestCanvasCapture::pixelSizeFollowsTheContentAndTheLineArt()
{
    QFETCH(QSizeF, content);
    QFETCH(QSize, lineArt);
    QTEST(CanvasCapture::pixelSize(content, lineArt), "expected");
}

// A reopened draft is the line art of the next save, which must come out at the draft's own size.
void TestCanvasCapture::pixelSizeIsTheSameForEveryResave_data()
{
    QTest::addColumn<QSize>("background");
    QTest::addColumn<QSize>("lineArt");
    QTest::newRow("portrait") << QSize(1080, 1350) << QSize(1080, 1350);
    QTest::newRow("odd proportions") << QSize(1000, 1333) << QSize(777, 1001);
    // The exact height here is 3000 * 797 / 1200 = 1992.5, so rounding decides the first size, and
    // later passes must not shift it.
    QTest::newRow("landscape, sharp line art") << QSize(1200, 797) << QSize(3000, 1990);
    QTest::newRow("square") << QSize(500, 500) << QSize(640, 480);
}

void TestCanvasCapture::pixelSizeIsTheSameForEveryResave()
{
    QFETCH(QSize, background);
    QFETCH(QSize, lineArt);
    const QSizeF content(480, 480.0 * background.height() / background.width());
    const QSize first = CanvasCapture::pixelSize(content, lineArt);
    QVERIFY(first.width() >= 1080);
    QSize saved = first;
    for (int resave = 0; resave < 3; ++resave) {
        // Each result is the line art of the next pass, so an error of one pixel would show up
        // here as a drift.
        saved = CanvasCapture::pixelSize(content, saved);
        QCOMPARE(saved, first);
    }
}

void TestCanvasCapture::draftIsTransparentAwayFromPaintAndLines()
{
    const CanvasCapture::Canvas canvas = paintedCanvas(framedLineArt({1080, 1350}));
    const QImage draft = QImage::fromData(waitedResult(CanvasCapture::draftPng(canvas)));
    QCOMPARE(draft.size(), QSize(1080, 1350));
    // Comparing images takes their format into account, and a decoded PNG is not premultiplied,
    // hence the conversion.
    QCOMPARE(draft.convertToFormat(QImage::Format_ARGB32_Premultiplied), CanvasCapture::draftPicture(canvas));
    // Strokes at their content coordinates, scaled by 2.25; the eraser cleared the red band only
    // where it passed; no background anywhere.
    QCOMPARE(draft.pixel(at(draft, {120, 300})), blue);
    QCOMPARE(draft.pixel(at(draft, {120, 100})), red);
    QCOMPARE(qAlpha(draft.pixel(at(draft, {240, 100}))), 0);
    QCOMPARE(qAlpha(draft.pixel(at(draft, {240, 200}))), 0);
    QCOMPARE(qAlpha(draft.pixel(at(draft, {10, 10}))), 0);
    // The line art lies over the painting: its frame crosses the blue band at x = 48.
    QCOMPARE(draft.pixel(at(draft, {48, 300})), qRgb(0, 0, 0));
    // No stroke passes here, so this black comes from the line art alone.
    QCOMPARE(draft.pixel(at(draft, {48, 200})), qRgb(0, 0, 0));
}

void TestCanvasCapture::renderIsThePaperWithEverything()
{
    const CanvasCapture::Canvas canvas = paintedCanvas(framedLineArt({1080, 1350}));
    const QImage rendered = QImage::fromData(waitedResult(CanvasCapture::renderedPng(canvas)));
    QCOMPARE(rendered.size(), QSize(1080, 1350));
    QCOMPARE(rendered.pixel(at(rendered, {120, 300})), blue);
    // Erased and untouched places show the background, which is opaque here.
    QCOMPARE(rendered.pixel(at(rendered, {240, 100})), qRgb(250, 240, 200));
    QCOMPARE(rendered.pixel(at(rendered, {10, 10})), qRgb(250, 240, 200));
    QCOMPARE(rendered.pixel(at(rendered, {48, 200})), qRgb(0, 0, 0));

    // Without a background the white paper shows.
    CanvasCapture::Canvas bare = canvas;
    // The copy loses its background while the strokes and the eraser stay, so the erased spot at
    // (240, 100) now shows what lies beneath.
    bare.background = nullptr;
    const QImage onPaper = CanvasCapture::renderedPicture(bare);
    QCOMPARE(onPaper.pixel(at(onPaper, {240, 100})), qRgb(255, 255, 255));
    QCOMPARE(onPaper.pixel(at(onPaper, {120, 300})), blue);
}

void TestCanvasCapture::canvasWithoutSizeGivesNothing()
{
    CanvasCapture::Canvas canvas = paintedCanvas({});
    // A default QSizeF is -1 x -1, not zero. Both futures must still finish, with empty bytes, or
    // the wait would never return.
    canvas.contentSize = {};
    QVERIFY(waitedResult(CanvasCapture::draftPng(canvas)).isEmpty());
    QVERIFY(waitedResult(CanvasCapture::renderedPng(canvas)).isEmpty());
}

// A capture shows the painting as it was when the capture started, while the screen goes on
// changing it: the stroke being drawn grows (in place, in its shared storage) and the canvas the
// capture was started from changes.
void TestCanvasCapture::captureKeepsThePaintingAsItWasWhenItStarted()
{
    PathDrawablePtr stroke = line({QPointF(100, 500), QPointF(140, 500)});
    CanvasCapture::Canvas canvas{DrawableList{stroke}, nullptr, QSizeF(480, 600), framedLineArt({1080, 1350})};
    // Drawn before anything changes, this is the reference for the pending capture.
    const QImage expected = CanvasCapture::draftPicture(canvas);

    QFuture<QByteArray> pending = CanvasCapture::draftPng(canvas);
    // The many extensions make it likely that the painting changes while the capture is still at
    // work.
    for (int step = 0; step < 20000; ++step)
        stroke = stroke->extended(QPointF(140 + step % 300, 500 - step % 200));
    canvas.drawables = canvas.drawables.replacedAt(0, stroke).appended(line({QPointF(10, 10), QPointF(400, 590)}, red));
    // Filling detaches the image from copies that share its pixels, so a capture holding its own
    // copy keeps the frame.
    canvas.lineArt.fill(Qt::black);
    QCOMPARE(QImage::fromData(waitedResult(pending)).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

void TestCanvasCapture::colorableDraftTakesOnlyTheOldPaperOut_data()
{
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("paperTakenOut");
    QTest::newRow("opaque draft of the earlier captures") << true << true;
    QTest::newRow("draft with transparency") << false << false;
}

void TestCanvasCapture::colorableDraftTakesOnlyTheOldPaperOut()
{
    QFETCH(bool, opaque);
    QFETCH(bool, paperTakenOut);
    // Both rows use a format with alpha, so the outcome has to depend on the pixels and not on the
    // format.
    QImage draft(20, 20, QImage::Format_ARGB32);
    draft.fill(opaque ? Qt::white : Qt::transparent);
    draft.setPixel(3, 3, qRgb(255, 255, 255));
    // One step off white in a single channel must survive, so the match has to be exact, without
    // tolerance.
    draft.setPixel(5, 5, qRgb(254, 255, 255));
    draft.setPixel(7, 7, blue);

    const QImage colorable = ImageHelper::colorableDraft(draft);
    QCOMPARE(colorable.size(), draft.size());
    QCOMPARE(qAlpha(colorable.pixel(3, 3)), paperTakenOut ? 0 : 255);
    QCOMPARE(colorable.pixel(5, 5), qRgb(254, 255, 255));
    QCOMPARE(colorable.pixel(7, 7), blue);
    // A null picture comes back null.
    QVERIFY(ImageHelper::colorableDraft(QImage()).isNull());
}

// The class is declared in a source file, so its moc output has to be included below it, or its
// meta-object would be undefined at link time.
QTEST_MAIN(TestCanvasCapture)
#include "tst_canvas_capture.moc"
