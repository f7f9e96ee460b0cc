// The fill tool on the paint screen: its button and key, a tap filling the line art's region, a
// drag filling it with a gradient, the captures holding the fill, and a fill on a reopened draft
// covering the draft's colours.
#include "paint_fixture.h"

#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/color/color_swatch.h"
#include "app/modules/paint/brush_panel.h"
#include "app/pictures/canvas_capture.h"
#include "app/pictures/draft_picture_text.h"
#include "framework/core/translations.h"
#include "framework/widgets/notice_queue.h"

#include <QGuiApplication>
#include <QPainter>

using namespace coloring;

namespace {

constexpr QRgb red = 0xFFF44336;
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb translucentYellow = 0x80FFEB3B;

QRgb onScreen(PaintWidget *paint, QPointF content)
{
    QWidget &shell = *paint->window();
    return shell.grab().toImage().convertToFormat(QImage::Format_ARGB32).pixel(paint->canvas()->mapTo(&shell, shownAt(paint, content)));
}

void tap(PaintWidget *paint, QPointF content)
{
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, content));
    QCoreApplication::processEvents();
}

// A press at from, eight moves on to to and a release there with modifiers, in content coordinates.
void drag(PaintWidget *paint, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers)
{
    QWidget *input = inputOf(paint);
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, shownAt(paint, from));
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(input, shownAt(paint, from + (to - from) * step / 8.0));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(input, Qt::LeftButton, modifiers, shownAt(paint, to));
    QCoreApplication::processEvents();
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
           && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

} // namespace

class TestPaintFill : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillButtonSitsBetweenEraseAndDraw();
    void fillKeySelectsFillMode();
    void pickingAColourKeepsFilling();
    void tapFillsTheRegionOverEarlierStrokes();
    void capturesHoldTheFill_data();
    void capturesHoldTheFill();
    void aFillOnAReopenedDraftCoversItsColourLikeNewPaint();
    void aDoubleClickFillsOnce();
    void aDragFillsTheRegionWithAGradient_data();
    void aDragFillsTheRegionWithAGradient();
    void anInvisibleColourPaintsNothing();
    void altClickTakesThePaintedColour_data();
    void altClickTakesThePaintedColour();

private:
    PaintWidget *openRing();

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestPaintFill::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    m_fixture->routeDraftsAndHome();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_fixture->activate());
}

void TestPaintFill::cleanup()
{
    m_fixture->frame.translations().resetLocale();
    m_fixture.reset();
}

PaintWidget *TestPaintFill::openRing()
{
    return m_fixture->openPaintScreen(false, 5, PictureView::fromImage(ringLineArt()));
}

void TestPaintFill::fillButtonSitsBetweenEraseAndDraw()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    QAbstractButton *erase = button(paint, QStringLiteral("erase"));
    QAbstractButton *fill = button(paint, QStringLiteral("fill"));
    QAbstractButton *draw = button(paint, QStringLiteral("draw"));
    QVERIFY(fill && fill->isVisible());
    QVERIFY(erase->x() < fill->x() && fill->x() < draw->x());
    QCOMPARE(fill->toolTip(), QStringLiteral("Fill (F) — drag for a gradient"));
    m_fixture->frame.translations().updateLocale(Locale{QStringLiteral("vi"), {}, QStringLiteral("VN")});
    QCOMPARE(fill->toolTip(), QStringLiteral("Đổ màu (F) — kéo để tô chuyển màu"));

    // Selected like the other tools; it has no width, so the width panel goes.
    auto *panel = paint->findChild<BrushPanel *>();
    const QImage idle = fill->grab().toImage();
    click(fill);
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::fill));
    QVERIFY(!panel->isVisible());
    QVERIFY(fill->grab().toImage() != idle);
    click(draw);
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::draw));
    QVERIFY(panel->isVisible());
    QCOMPARE(fill->grab().toImage(), idle);
}

void TestPaintFill::fillKeySelectsFillMode()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    QTest::keyClick(paint, Qt::Key_F);
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::fill));
    click(button(paint, QStringLiteral("erase")));
    QTest::keyClick(paint, Qt::Key_F);
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::fill));
}

void TestPaintFill::pickingAColourKeepsFilling()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("fill")));
    click(button(paint, QStringLiteral("color")));
    QVERIFY(QTest::qWaitFor([this] { return qobject_cast<ColorPickerDialog *>(m_fixture->topDialog()) != nullptr; }));
    auto *dialog = qobject_cast<ColorPickerDialog *>(m_fixture->topDialog());
    click(dialog->findChildren<ColorSwatch *>().at(1));
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::fill));
    tap(paint, {240, 300});
    QCOMPARE(onScreen(paint, {240, 300}), scribbo::freeStyleColor(paint->controller()));
}

void TestPaintFill::tapFillsTheRegionOverEarlierStrokes()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    // A green stroke across the ring's line, inside and outside it.
    scribbo::setFreeStyleColor(paint->controller(), green);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    drawContentStroke(paint, {{180, 300}, {400, 300}});
    QCOMPARE(onScreen(paint, {240, 300}), green);

    click(button(paint, QStringLiteral("fill")));
    scribbo::setFreeStyleColor(paint->controller(), red);
    tap(paint, {240, 250});
    QCOMPARE(paint->controller().value().drawables().size(), 2);
    QCOMPARE(onScreen(paint, {240, 250}), red);
    // The stroke inside is covered, right up to the line; outside it stays.
    QCOMPARE(onScreen(paint, {240, 300}), red);
    QCOMPARE(onScreen(paint, {335, 300}), red);
    QCOMPARE(onScreen(paint, {380, 300}), green);
    QVERIFY(onScreen(paint, {240, 150}) != red);

    // Filling again recolors the region; a tap on the line adds nothing.
    scribbo::setFreeStyleColor(paint->controller(), green);
    tap(paint, {240, 250});
    QCOMPARE(onScreen(paint, {240, 300}), green);
    tap(paint, {340, 300});
    QCOMPARE(paint->controller().value().drawables().size(), 3);
    QCOMPARE(paint->controller().undoQueue().size(), std::size_t(3));
    QVERIFY(paint->hasUnsavedWork());
    paint->undo();
    QCOMPARE(onScreen(paint, {240, 250}), red);
}

void TestPaintFill::capturesHoldTheFill_data()
{
    QTest::addColumn<bool>("draft");
    QTest::newRow("draft") << true;
    QTest::newRow("render") << false;
}

void TestPaintFill::capturesHoldTheFill()
{
    QFETCH(bool, draft);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("fill")));
    // The colour's alpha is kept.
    scribbo::setFreeStyleColor(paint->controller(), translucentYellow);
    tap(paint, {240, 300});
    const QImage picture = (draft ? CanvasCapture::draftPicture(paint->captureCanvas())
                                  : CanvasCapture::renderedPicture(paint->captureCanvas()))
                                   .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(1080, 1350));
    const QRgb inside = picture.pixel(inPicture(picture, {240, 300}));
    const QRgb outside = picture.pixel(inPicture(picture, {40, 40}));
    if (draft) {
        QVERIFY2(qAbs(qAlpha(inside) - 0x80) <= 1 && qAbs(qRed(inside) - 0xFF) <= 2 && qAbs(qBlue(inside) - 0x3B) <= 2,
                 qPrintable(QString::number(inside, 16)));
        QCOMPARE(qAlpha(outside), 0);
    } else {
        QVERIFY2(qBlue(inside) < 0xC0 && qRed(inside) > 0xF0, qPrintable(QString::number(inside, 16)));
        QCOMPARE(outside, qRgb(255, 255, 255));
    }
    // Just inside the line there is no paper left between the fill and the line.
    const QPoint edge = inPicture(picture, {240 + 100 - 2, 300});
    for (int x = edge.x() - 6; x <= edge.x() + 3; ++x) {
        const QRgb pixel = picture.pixel(x, edge.y());
        QVERIFY2(draft ? qAlpha(pixel) >= 0x7F : qBlue(pixel) < 0xC0, qPrintable(QStringLiteral("%1: %2").arg(x).arg(pixel, 0, 16)));
    }
}

// A reopened draft is the painting it was: a fill is bounded by the lines alone and covers the
// earlier sitting's colour, which comes back with an undo.
void TestPaintFill::aFillOnAReopenedDraftCoversItsColourLikeNewPaint()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    // A green bar across the ring's middle, saved as a draft.
    scribbo::setFreeStyleColor(paint->controller(), green);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    drawContentStroke(paint, {{120, 300}, {360, 300}});
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // The notice slides across the canvas on its way out; the pixels below are read without it.
    m_fixture->frame.notices().clear();

    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QVERIFY(reopened->controller().fillRegions());
    QCOMPARE(reopened->controller().value().drawables().size(), 1);
    click(button(reopened, QStringLiteral("fill")));
    scribbo::setFreeStyleColor(reopened->controller(), red);
    tap(reopened, {240, 250});
    QCOMPARE(reopened->controller().value().drawables().size(), 2);
    for (const QPointF inside : {QPointF(240, 250), QPointF(240, 300), QPointF(240, 350)})
        QCOMPARE(onScreen(reopened, inside), red);
    QVERIFY(onScreen(reopened, {240, 150}) != red);
    const QImage draft = CanvasCapture::draftPicture(reopened->captureCanvas()).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(draft.pixel(inPicture(draft, {240, 300})), red);

    click(button(reopened, QStringLiteral("undo")));
    QCOMPARE(onScreen(reopened, {240, 300}), green);
    QCOMPARE(qAlpha(CanvasCapture::draftPicture(reopened->captureCanvas()).pixel(inPicture(draft, {240, 250}))), 0);
}

void TestPaintFill::aDoubleClickFillsOnce()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("fill")));
    // The input layer's middle is the ring's inside.
    doubleClick(inputOf(paint));
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    click(button(paint, QStringLiteral("undo")));
    QVERIFY(paint->controller().value().drawables().isEmpty());
    QVERIFY(!paint->controller().canUndo());
    // In another colour, a tap on the same region fills again.
    tap(paint, {240, 300});
    scribbo::setFreeStyleColor(paint->controller(), green);
    tap(paint, {240, 300});
    QCOMPARE(paint->controller().value().drawables().size(), 2);
}

void TestPaintFill::aDragFillsTheRegionWithAGradient_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Content points where the gradient shows its current colour, and where its second colour.
    QTest::addColumn<QList<QPointF>>("current");
    QTest::addColumn<QList<QPointF>>("second");
    // The drag runs across the ring's inside from (180, 300) to (300, 300).
    QTest::newRow("linear") << Qt::KeyboardModifiers() << QList<QPointF> {{150, 300}, {170, 250}, {175, 360}}
                            << QList<QPointF> {{320, 300}, {310, 250}};
    QTest::newRow("radial with Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<QPointF> {{181, 300}}
                                       << QList<QPointF> {{320, 300}, {300, 240}, {280, 375}};
}

// A real drag in fill mode: one step, the gradient in the ring only, and the same after the draft
// is saved and reopened.
void TestPaintFill::aDragFillsTheRegionWithAGradient()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<QPointF>, current);
    QFETCH(QList<QPointF>, second);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("fill")));
    scribbo::pickFreeStyleColor(paint->controller(), green);
    scribbo::pickFreeStyleColor(paint->controller(), red);
    drag(paint, {180, 300}, {300, 300}, modifiers);
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    QCOMPARE(paint->controller().undoQueue().size(), std::size_t(1));

    // Outside the ring, the paper; along the drag, red turning green.
    const QList<QPointF> outside {{240, 150}, {100, 300}, {380, 300}, {240, 450}};
    for (const QPointF point : current)
        QVERIFY2(near(onScreen(paint, point), red, 3), qPrintable(QString::number(onScreen(paint, point), 16)));
    for (const QPointF point : second)
        QVERIFY2(near(onScreen(paint, point), green, 3), qPrintable(QString::number(onScreen(paint, point), 16)));
    for (const QPointF point : outside)
        QCOMPARE(onScreen(paint, point), qRgb(255, 255, 255));
    const QRgb middle = onScreen(paint, {240, 300});
    QVERIFY2(qRed(middle) < 0xE0 && qRed(middle) > qRed(green) && qGreen(middle) > qGreen(red) && qGreen(middle) < qGreen(green),
             qPrintable(QString::number(middle, 16)));
    const QImage draft = CanvasCapture::draftPicture(paint->captureCanvas()).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(near(draft.pixel(inPicture(draft, second.first())), green, 3));
    QCOMPARE(qAlpha(draft.pixel(inPicture(draft, outside.first()))), 0);

    QList<QRgb> shown;
    for (const QList<QPointF> &points : {current, second, outside})
        for (const QPointF point : points)
            shown.append(onScreen(paint, point));
    shown.append(middle);
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    m_fixture->frame.notices().clear();
    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QList<QRgb> reshown;
    for (const QList<QPointF> &points : {current, second, outside})
        for (const QPointF point : points)
            reshown.append(onScreen(reopened, point));
    reshown.append(onScreen(reopened, {240, 300}));
    QCOMPARE(reshown, shown);
    click(button(reopened, QStringLiteral("undo")));
    QCOMPARE(onScreen(reopened, {240, 300}), qRgb(255, 255, 255));
}

void TestPaintFill::anInvisibleColourPaintsNothing()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleColor(paint->controller(), qRgba(255, 0, 0, 0));
    drawContentStroke(paint, {{150, 250}, {330, 250}});
    click(button(paint, QStringLiteral("fill")));
    tap(paint, {240, 300});
    QVERIFY(paint->controller().value().drawables().isEmpty());
    QVERIFY(!paint->controller().canUndo());
    // The selected tool keeps a visible icon.
    const QImage icon = button(paint, QStringLiteral("fill"))->icon().pixmap(24).toImage();
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) > 128;
    QVERIFY(opaque > 20);
}

void TestPaintFill::altClickTakesThePaintedColour_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("brush") << QStringLiteral("draw");
    QTest::newRow("eraser") << QStringLiteral("erase");
    QTest::newRow("fill") << QStringLiteral("fill");
}

// The colour of a stroke, of a fill over it, and of the bare paper, whatever the tool; taking a
// colour paints nothing.
void TestPaintFill::altClickTakesThePaintedColour()
{
    QFETCH(QString, tool);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleColor(paint->controller(), green);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    drawContentStroke(paint, {{120, 300}, {360, 300}});
    click(button(paint, QStringLiteral("fill")));
    scribbo::setFreeStyleColor(paint->controller(), translucentYellow);
    tap(paint, {240, 250});
    QCOMPARE(paint->controller().value().drawables().size(), 2);
    click(button(paint, tool));
    scribbo::setFreeStyleColor(paint->controller(), red);

    const auto altClick = [paint](QPointF content) {
        QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::AltModifier, shownAt(paint, content));
        return scribbo::freeStyleColor(paint->controller());
    };
    QCOMPARE(altClick({128, 300}), green);
    // The translucent fill as it shows over the paper.
    QCOMPARE(QColor::fromRgba(altClick({240, 250})).alpha(), qAlpha(translucentYellow));
    QCOMPARE(altClick({240, 20}), qRgb(255, 255, 255));
    QCOMPARE(paint->controller().value().drawables().size(), 2);
}

QTEST_MAIN(TestPaintFill)
#include "tst_paint_fill.moc"
