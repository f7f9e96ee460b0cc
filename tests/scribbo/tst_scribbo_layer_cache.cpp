/*
 * Drives a canvas with seeded random input and compares the window with a reference picture after
 * each step. RandomSession owns both the generator and the canvas; its step() performs one action
 * and returns that action's name, and the test collects the names so that a failure prints the
 * whole path to it. Two actions also compare in mid-gesture and report trouble as a text beginning
 * with MISMATCH. All choices come from the one generator, so a seed replays the same input in the
 * same build.
 */
#include "canvas_fixture.h"

#include <QLinearGradient>
#include <QRandomGenerator>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

// The shade changes along both axes, so a background drawn out of place changes pixels. At 40 by
// 50 it has the proportions of the 160 by 200 canvas, a factor of 4 each way.
QImage gradientPicture()
{
    QImage picture(40, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 40, 50);
    gradient.setColorAt(0, QColor(250, 220, 120));
    gradient.setColorAt(1, QColor(40, 120, 200));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

int largestDifference(const QImage &a, const QImage &b)
{
    // Compared first because pixel() needs coordinates inside both images. 255 is the most a
    // channel can differ, so unequal sizes exceed the tolerance of 24 used below.
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

// Random steps on a canvas driven by real input; after every step the window must show exactly
// what a full repaint of the controller's value shows.
class RandomSession
{
public:
    RandomSession(quint32 seed, bool withBackground) : random(seed), canvas(FreeStyleMode::draw, QSize(160, 200))
    {
        if (withBackground)
            canvas.controller->setBackground(backgroundDrawable(gradientPicture()));
        canvas.controller->setFillRegions(std::make_shared<LineArtRegions>(lineArt(), QRectF(0, 0, 160, 200)));
        Canvas::settle();
    }

    QString step()
    {
        // bounded(9) gives 0 to 8: drawing has two chances in nine, the other actions one each,
        // and 8 falls to the default.
        switch (random.bounded(9)) {
        case 0:
        case 1:
            stroke(FreeStyleMode::draw);
            return QStringLiteral("draw");
        case 2:
            stroke(FreeStyleMode::erase);
            return QStringLiteral("erase");
        case 3:
            canvas.controller->undo();
            Canvas::settle();
            return QStringLiteral("undo");
        case 4:
            canvas.controller->redo();
            Canvas::settle();
            return QStringLiteral("redo");
        case 5:
            // The upper bound is exclusive, so the zoom argument runs from -3 to 3, zero included.
            canvas.zoom(point(), random.bounded(-3, 4));
            return QStringLiteral("zoom");
        case 6:
            // The mode stays at none afterwards; later strokes and fills are unaffected because
            // prepare() sets their mode again.
            setFreeStyleMode(*canvas.controller, FreeStyleMode::none);
            canvas.drag({ point(), point() });
            return QStringLiteral("pan");
        case 7:
            return gradientCheckedWhileDragged();
        default:
            return strokeCheckedHalfway();
        }
    }

    // Two nested boxes: three regions and the outside.
    static QImage lineArt()
    {
        QImage art(160, 200, QImage::Format_ARGB32_Premultiplied);
        art.fill(Qt::transparent);
        QPainter painter(&art);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawRect(QRectF(20, 20, 120, 160));
        painter.drawRect(QRectF(50, 60, 60, 60));
        return art;
    }

    // Gives x from -10 to 169 and y from -10 to 209, so gestures also start, pass or end up to 10
    // pixels outside the 160 by 200 area.
    QPoint point() { return QPoint(random.bounded(-10, 170), random.bounded(-10, 210)); }

    void prepare(FreeStyleMode mode)
    {
        setFreeStyleMode(*canvas.controller, mode);
        setFreeStyleStrokeWidth(*canvas.controller, random.bounded(1, 25));
        // Half the strokes are opaque; the others get an alpha from 60 to 199, where drawing a
        // segment twice would show.
        const int alpha = random.bounded(2) ? 255 : random.bounded(60, 200);
        setFreeStyleColor(*canvas.controller, qRgba(random.bounded(256), random.bounded(256), random.bounded(256), alpha));
    }

    void stroke(FreeStyleMode mode)
    {
        prepare(mode);
        QList<QPoint> path;
        for (int i = random.bounded(1, 9); i > 0; --i)
            path.append(point());
        canvas.drag(path);
    }

    // A gradient fill follows the pointer in place of the one before: each frame is exact.
    QString gradientCheckedWhileDragged()
    {
        prepare(FreeStyleMode::fill);
        canvas.press(point());
        for (int i = random.bounded(1, 6); i > 0; --i) {
            canvas.move(point());
            if (canvas.screen() != canvas.reference())
                return QStringLiteral("MISMATCH during a gradient");
        }
        // Kept in a variable because each call of point() draws new coordinates, and the last move
        // and the release must share one place.
        const QPoint end = point();
        canvas.move(end);
        QTest::mouseRelease(canvas.input(), Qt::LeftButton, random.bounded(2) ? Qt::ShiftModifier : Qt::NoModifier, end);
        Canvas::settle();
        return QStringLiteral("gradient");
    }

    QString strokeCheckedHalfway()
    {
        prepare(random.bounded(2) ? FreeStyleMode::draw : FreeStyleMode::erase);
        canvas.press(point());
        for (int i = random.bounded(1, 6); i > 0; --i)
            canvas.move(point());
        // While a stroke grows, Qt may draw its older segments a shade differently from the
        // stroke drawn at once; anything missing or misplaced differs far more.
        if (largestDifference(canvas.screen(), canvas.reference()) > 24)
            return QStringLiteral("MISMATCH during a stroke");
        // The release adds a fresh point after the tolerant check. The finished stroke must then
        // match exactly, since the test body compares without tolerance.
        canvas.release(point());
        return QStringLiteral("stroke checked halfway");
    }

    QRandomGenerator random;
    Canvas canvas;
};

} // namespace

class TestLayerCache : public QObject
{
    Q_OBJECT

private slots:
    void cachedFramesMatchFullRepaints_data();
    void cachedFramesMatchFullRepaints();
};

void TestLayerCache::cachedFramesMatchFullRepaints_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("withBackground");
    // Even seeds get the background, so eight of the sixteen rows run with it and eight without.
    for (quint32 seed = 1; seed <= 16; ++seed)
        QTest::addRow("seed %u", seed) << seed << (seed % 2 == 0);
}

void TestLayerCache::cachedFramesMatchFullRepaints()
{
    QFETCH(quint32, seed);
    QFETCH(bool, withBackground);
    RandomSession session(seed, withBackground);
    QStringList steps;
    for (int i = 0; i < 40; ++i) {
        steps.append(session.step());
        // Tested before the exact comparison, so that a mid-gesture mismatch is reported as such;
        // its text is the last entry in the printed list.
        QVERIFY2(!steps.last().startsWith("MISMATCH"), qPrintable(steps.join(", ")));
        QVERIFY2(session.canvas.screen() == session.canvas.reference(), qPrintable(steps.join(", ")));
    }
    // The run must have exercised the cache, not only emptied it.
    QVERIFY(session.canvas.controller->canUndo() || session.canvas.controller->canRedo());
}

QTEST_MAIN(TestLayerCache)
#include "tst_scribbo_layer_cache.moc"
