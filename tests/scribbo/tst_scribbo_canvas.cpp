/*
 * Drives a whole canvas widget with mouse, wheel, key, touch and pen events and checks what
 * reaches its controller: drawables, undo steps, the zoom transform and notifications. Input is
 * given in view pixels; the canvas turns it into content coordinates through the fit of the
 * content into the view and the zoom on top, so expected points are mapped the same way. Raw pen
 * events and direct changes to the controller are followed by Canvas::settle() or a drag before
 * the screen is read. The last tests leave the widgets and wait on futures of decoded pictures.
 */
#include "canvas_fixture.h"

#include <views/widgets/canvas_cursor.h>

#include <QBuffer>
#include <QNativeGestureEvent>
#include <QPushButton>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTemporaryDir>

#include <memory>

using namespace scribbo;
using namespace scribbo::testing;

namespace {

// Counts the engine notifications a widget receives.
class NotificationCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the event go on to the watched object, so counting does not change
        // who handles it. One counter installed on several objects adds up what they all receive.
        if (event->type() == ScribboNotification::eventType())
            ++count;
        return false;
    }
};

std::shared_ptr<const PathDrawable> pathAt(const PainterController &controller, qsizetype index)
{
    // Drawn and erasing strokes are both PathDrawables, so this gives either; a drawable of
    // another type, such as a group, gives null. The index must exist.
    return std::dynamic_pointer_cast<const PathDrawable>(controller.value().drawables().at(index));
}

void sendTablet(QWidget *target, QEvent::Type type, const QPoint &at,
                QPointingDevice::PointerType end = QPointingDevice::PointerType::Pen)
{
    // Both ends are made on first use and then kept, so a press, its moves and its release come
    // from the same device. They report position only, so the 0.5 pressure below carries no
    // meaning.
    static const QPointingDevice pen("pen", 42, QInputDevice::DeviceType::Stylus,
                                     QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position,
                                     1, 0);
    static const QPointingDevice eraser("pen eraser", 43, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position,
                                        1, 0);
    const QPointingDevice *device = end == QPointingDevice::PointerType::Eraser ? &eraser : &pen;
    // A move is caused by no button but has the left one held; a release is caused by the left one
    // and leaves none held. Nothing settles here, so a caller that reads the screen has to do that
    // first.
    QTabletEvent event(type, device, at, target->mapToGlobal(QPointF(at)), 0.5, 0, 0, 0, 0, 0,
                       Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
    QCoreApplication::sendEvent(target, &event);
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// A Canvas made without arguments is 200 by 250 view pixels in draw mode, with content of the same
// size and a blue stroke 5 wide. The expected numbers in the tests build on that.
class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void dragIsOneStrokeAndOneUndoStep_data();
    void dragIsOneStrokeAndOneUndoStep();
    void tapLeavesOnePointDot();
    void growingStrokeReleasesItsEarlierForms();
    void erasingDragGroupsThenErases();
    void secondFingerIsIgnored();
    void oneStrokeAtATimeAcrossPointerKinds();
    void penEraserEndErases();
    void canvasReceivesEveryMove();
    void strokesKeepTheirPlaceOnTheContentAtAnyViewSize();
    void resizeKeepsTheZoomedPartInView();
    void strokeWhileZoomedLandsInContentCoordinates();
    void panOnlyInModeNone_data();
    void panOnlyInModeNone();
    void zoomStaysWithinLimits_data();
    void zoomStaysWithinLimits();
    void zoomBelowOneKeepsContentInside();
    void pinchZooms_data();
    void pinchZooms();
    void wheelScrollsOnlyWhenZoomedIn_data();
    void wheelScrollsOnlyWhenZoomedIn();
    void ctrlWheelAndPinchZoomAboutThePointer_data();
    void ctrlWheelAndPinchZoomAboutThePointer();
    void middleAndSpaceDragPanWithoutDrawing_data();
    void middleAndSpaceDragPanWithoutDrawing();
    void spaceAwayFromTheCanvasIsNotTaken();
    void zoomStepsAndFit();
    void brushCursorIsTheStrokeOnScreen_data();
    void brushCursorIsTheStrokeOnScreen();
    void notificationStopsAtCanvas();
    void controllerIsFoundOnlyInsideTheScope();
    void overlayLetsPointersThrough();
    void undoDuringDragLeavesDragWithoutEffect();
    void switchingToNoneEndsTheStroke();
    void listenerSwitchingToNoneMidStrokeEndsIt();
    void settingsChangeMidStrokeKeepsTheStroke();
    void backgroundFillsTheCanvasBox();
    void rendersAtDevicePixelRatio();
    void builderWrapsTheCanvas();
    void decodesPictures();
    void reportsUndecodablePictures_data();
    void reportsUndecodablePictures();
};

void TestCanvas::dragIsOneStrokeAndOneUndoStep_data()
{
    QTest::addColumn<int>("moves");
    QTest::newRow("one move") << 1;
    QTest::newRow("ten moves") << 10;
}

// The press makes the stroke with one point, each move adds one and the release adds none. Ten
// moves thus give 11 points, ending at (70, 50), and 11 value changes, while the undo history gets
// a single entry for the whole drag.
void TestCanvas::dragIsOneStrokeAndOneUndoStep()
{
    QFETCH(int, moves);
    Canvas canvas;
    QSignalSpy listener(canvas.controller.get(), &PainterController::valueChanged);
    QList<QPoint> path { QPoint(20, 20) };
    for (int i = 1; i <= moves; ++i)
        path.append(QPoint(20 + 5 * i, 20 + 3 * i));
    canvas.drag(path);

    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    const auto stroke = std::dynamic_pointer_cast<const FreeStyleDrawable>(canvas.controller->value().drawables().at(0));
    QVERIFY(stroke);
    QCOMPARE(stroke->points().size(), moves + 1);
    QCOMPARE(stroke->points().first(), QPointF(20, 20));
    QCOMPARE(stroke->points().last(), QPointF(path.last()));
    QCOMPARE(stroke->color(), QRgb(0xFF0284C7));
    QCOMPARE(stroke->strokeWidth(), 5.0);
    QCOMPARE(listener.count(), moves + 1);
    QCOMPARE(canvas.controller->undoQueue().size(), size_t(1));

    canvas.controller->undo();
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    QVERIFY(canvas.controller->canRedo());
}

void TestCanvas::tapLeavesOnePointDot()
{
    Canvas canvas;
    // A path of one point is a press and a release with no move between. The dot is 5 wide and
    // reaches about 2.5 pixels from (50, 60), so the pixel 6 rows below is still white.
    canvas.drag({ QPoint(50, 60) });
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QCOMPARE(pathAt(*canvas.controller, 0)->points().size(), 1);
    QCOMPARE(canvas.controller->undoQueue().size(), size_t(1));
    const QImage screen = canvas.screen();
    QCOMPARE(screen.pixel(50, 60), 0xFF0284C7);
    QCOMPARE(screen.pixel(50, 66), qRgba(255, 255, 255, 255));
}

void TestCanvas::growingStrokeReleasesItsEarlierForms()
{
    Canvas canvas;
    canvas.press(QPoint(10, 10));
    canvas.move(QPoint(11, 10));
    // The weak pointer watches the two-point form without owning it. If the undo history or the
    // view still held that form after the release, expired() would be false.
    const std::weak_ptr<const Drawable> early = canvas.controller->value().drawables().last();
    for (int x = 12; x < 60; ++x)
        canvas.move(QPoint(x, 10 + x % 3));
    // The last move went to (59, 12) and the release is at (59, 10), yet the count is 50: the
    // press, the first move and 48 more. A release ends the stroke where the last move left it.
    canvas.release(QPoint(59, 10));
    // Nothing keeps a replaced form alive: memory stays linear in the stroke's length.
    QVERIFY(early.expired());
    QCOMPARE(pathAt(*canvas.controller, 0)->points().size(), 50);
}

// An erasing drag leaves the earlier drawables inside one group, with the eraser behind it. The
// list so holds two entries, and the group's content is still the very drawable that was there
// before.
void TestCanvas::erasingDragGroupsThenErases()
{
    Canvas canvas;
    canvas.drag({ QPoint(10, 50), QPoint(150, 50) });
    const DrawablePtr drawn = canvas.controller->value().drawables().at(0);
    setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    setFreeStyleStrokeWidth(*canvas.controller, 12);
    canvas.drag({ QPoint(80, 20), QPoint(80, 80) });

    const DrawableList drawables = canvas.controller->value().drawables();
    QCOMPARE(drawables.size(), 2);
    const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(drawables.at(0));
    QVERIFY(group);
    QVERIFY(group->drawables() == DrawableList { drawn });
    const auto eraser = std::dynamic_pointer_cast<const EraseDrawable>(drawables.at(1));
    QVERIFY(eraser);
    QCOMPARE(eraser->strokeWidth(), 12.0);
    // The changes of mode and width between the two strokes leave no entry in the history, so undo
    // steps through drawing and erasing only.
    QCOMPARE(canvas.controller->undoQueue().size(), size_t(2));
    const QImage screen = canvas.screen();
    QCOMPARE(screen.pixel(80, 50), qRgba(255, 255, 255, 255));
    QCOMPARE(screen.pixel(40, 50), 0xFF0284C7);
}

void TestCanvas::secondFingerIsIgnored()
{
    Canvas canvas;
    // The test owns the device it makes; deleting it takes it off the window system's list.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *screen = device.get();
    // Each statement sends one event, committed when the temporary dies at its end. A finger that
    // is down but stays put is still named with move(), so that the event has both points.
    QTest::touchEvent(canvas.input(), screen).press(0, QPoint(20, 20));
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(30, 20));
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(30, 20)).press(1, QPoint(100, 150));
    // Both fingers move alike, so they neither pinch nor pan the canvas.
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(40, 20)).move(1, QPoint(110, 150));
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(40, 20)).release(1, QPoint(110, 150));
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(50, 20));
    QTest::touchEvent(canvas.input(), screen).release(0, QPoint(50, 20));

    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    const auto stroke = pathAt(*canvas.controller, 0);
    // The first finger adds a point for each event that names it. (30, 20) and (40, 20) therefore
    // come twice: once for its own move and once for the event in which the other finger goes down
    // or lifts.
    QCOMPARE(stroke->points().toList(),
             (QList<QPointF> { QPointF(20, 20), QPointF(30, 20), QPointF(30, 20), QPointF(40, 20),
                               QPointF(40, 20), QPointF(50, 20) }));
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());
    QCOMPARE(canvas.controller->undoQueue().size(), size_t(1));
}

// The pen holds the stroke from its press to its release. The mouse goes down, moves and lifts in
// between, and none of its points may get into that stroke or start another.
void TestCanvas::oneStrokeAtATimeAcrossPointerKinds()
{
    Canvas canvas;
    sendTablet(canvas.input(), QEvent::TabletPress, QPoint(10, 10));
    sendTablet(canvas.input(), QEvent::TabletMove, QPoint(20, 10));
    // The mouse goes down while the pen draws: ignored.
    canvas.press(QPoint(100, 100));
    canvas.move(QPoint(120, 120));
    sendTablet(canvas.input(), QEvent::TabletMove, QPoint(30, 10));
    canvas.release(QPoint(120, 120));
    sendTablet(canvas.input(), QEvent::TabletRelease, QPoint(30, 10));
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QCOMPARE(pathAt(*canvas.controller, 0)->points().toList(),
             (QList<QPointF> { QPointF(10, 10), QPointF(20, 10), QPointF(30, 10) }));

    // After the pen lifts, the mouse draws.
    canvas.drag({ QPoint(100, 100), QPoint(110, 100) });
    QCOMPARE(canvas.controller->value().drawables().size(), 2);
}

void TestCanvas::penEraserEndErases()
{
    Canvas canvas;
    canvas.drag({ QPoint(10, 50), QPoint(150, 50) });
    // Turned over, the pen erases although the mode is draw.
    sendTablet(canvas.input(), QEvent::TabletPress, QPoint(80, 20), QPointingDevice::PointerType::Eraser);
    sendTablet(canvas.input(), QEvent::TabletMove, QPoint(80, 80), QPointingDevice::PointerType::Eraser);
    sendTablet(canvas.input(), QEvent::TabletRelease, QPoint(80, 80), QPointingDevice::PointerType::Eraser);
    Canvas::settle();
    QVERIFY(freeStyleMode(*canvas.controller) == FreeStyleMode::draw);
    // Erasing put the first line into a group at index 0, so the eraser is at 1, and the two dots
    // that follow are at 2 and 3.
    QVERIFY(std::dynamic_pointer_cast<const EraseDrawable>(pathAt(*canvas.controller, 1)));
    QCOMPARE(canvas.screen().pixel(80, 50), qRgba(255, 255, 255, 255));

    // The writing end draws again, and so does the mouse.
    sendTablet(canvas.input(), QEvent::TabletPress, QPoint(10, 100));
    sendTablet(canvas.input(), QEvent::TabletRelease, QPoint(10, 100));
    canvas.drag({ QPoint(10, 150) });
    QVERIFY(std::dynamic_pointer_cast<const FreeStyleDrawable>(pathAt(*canvas.controller, 2)));
    QVERIFY(std::dynamic_pointer_cast<const FreeStyleDrawable>(pathAt(*canvas.controller, 3)));

    // In mode none the eraser end, like the pen, leaves the canvas alone.
    setFreeStyleMode(*canvas.controller, FreeStyleMode::none);
    sendTablet(canvas.input(), QEvent::TabletPress, QPoint(80, 20), QPointingDevice::PointerType::Eraser);
    sendTablet(canvas.input(), QEvent::TabletRelease, QPoint(80, 20), QPointingDevice::PointerType::Eraser);
    QCOMPARE(canvas.controller->value().drawables().size(), 4);
}

// Qt merges moves that arrive faster than the event loop takes them unless told otherwise; a
// stroke must keep them all, for as long as any canvas lives.
void TestCanvas::canvasReceivesEveryMove()
{
    // Both attributes belong to the application, not to a canvas. They are switched on here so
    // that the test starts from a known state and can tell that the old values come back.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, true);
    {
        auto first = std::make_unique<Canvas>();
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents));
        Canvas second;
        // The canvas made first also goes first. If its end restored the attributes, moves would
        // be merged again under the second one, so restoring has to wait for the last canvas.
        first.reset();
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents));
    }
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_CompressTabletEvents));
}

// The content has a size of its own; the view scales it to fit, so a stroke stays on the same
// part of the content, and keeps its width in proportion, whatever the view's size and shape.
void TestCanvas::strokesKeepTheirPlaceOnTheContentAtAnyViewSize()
{
    auto overlay = new QWidget;
    Canvas canvas(FreeStyleMode::draw, QSize(240, 300), overlay);
    canvas.controller->setContentSize(QSizeF(480, 600));
    setFreeStyleStrokeWidth(*canvas.controller, 20);
    Canvas::settle();
    // Half the content's size: one view pixel is two content units.
    canvas.drag({ QPoint(60, 150), QPoint(180, 150) });
    const auto stroke = pathAt(*canvas.controller, 0);
    QCOMPARE(stroke->points().first(), QPointF(120, 300));
    QCOMPARE(stroke->points().last(), QPointF(360, 300));
    QCOMPARE(overlay->geometry(), QRect(0, 0, 240, 300));

    // The fit is the smaller of the two side ratios: 600 by 300 gives the smaller of 1.25 and 0.5
    // and leaves room at the right, 300 by 900 the smaller of 0.625 and 1.5 and leaves room below.
    // The content stays at the top left, so the transform has no offset.
    const struct
    {
        QSize window;
        qreal fit;
    } views[] = { { QSize(480, 600), 1.0 }, { QSize(600, 300), 0.5 }, { QSize(300, 900), 0.625 } };
    for (const auto &view : views) {
        canvas.window->resize(view.window);
        Canvas::settle();
        QCOMPARE(canvas.contentTransform(), QTransform::fromScale(view.fit, view.fit));
        QCOMPARE(overlay->geometry(), QRectF(0, 0, 480 * view.fit, 600 * view.fit).toRect());
        const QImage screen = canvas.screen();
        // The stroke's middle, and its width of 20 content units, scaled with the content.
        const QPoint middle = canvas.shown(QPointF(240, 300));
        // Half the stroke's width on screen, less 2 pixels to stay clear of the soft edge: 8, 3
        // and 4 for the three fits. Three pixels further, at 11, 6 and 7, lies just outside the
        // half widths of 10, 5 and 6.25.
        const int reach = qFloor(10 * view.fit) - 2;
        QCOMPARE(screen.pixel(middle), 0xFF0284C7);
        QCOMPARE(screen.pixel(middle + QPoint(0, reach)), 0xFF0284C7);
        QCOMPARE(screen.pixel(middle + QPoint(0, reach + 3)), qRgba(255, 255, 255, 255));
        QCOMPARE(screen, canvas.reference());
    }

    // Drawn in the last view, a stroke lands in the same content coordinates.
    canvas.drag({ canvas.shown(QPointF(100, 500)), canvas.shown(QPointF(400, 500)) });
    // A drag can only go through whole view pixels. At a fit of 0.625 half a pixel is 0.8 content
    // units along each axis, about 1.13 diagonally, so the limit of 2 allows for the rounding and
    // little else.
    const auto second = pathAt(*canvas.controller, 1);
    QVERIFY(QLineF(second->points().first(), QPointF(100, 500)).length() < 2);
    QVERIFY(QLineF(second->points().last(), QPointF(400, 500)).length() < 2);
}

void TestCanvas::resizeKeepsTheZoomedPartInView()
{
    Canvas canvas(FreeStyleMode::draw, QSize(240, 300));
    canvas.controller->setContentSize(QSizeF(480, 600));
    Canvas::settle();
    canvas.zoom(QPoint(200, 250), 6);
    // Gives the content under a place in the view, named as a fraction of the view's size. Size
    // and transform are read on each call, so the same fractions can be compared before and after
    // the resize.
    const auto contentAt = [&canvas](QPointF fraction) {
        const QSizeF view = canvas.input()->size();
        return canvas.contentTransform().inverted().map(QPointF(fraction.x() * view.width(), fraction.y() * view.height()));
    };
    const QPointF centre = contentAt({ 0.5, 0.5 });
    const QPointF corner = contentAt({ 0, 0 });
    // The new size has the same proportions at twice the length, so the view can show exactly the
    // same part of the content. That is why the centre and the corner can both be held to half a
    // content unit.
    canvas.window->resize(480, 600);
    Canvas::settle();
    QVERIFY(QLineF(contentAt({ 0.5, 0.5 }), centre).length() < 0.5);
    QVERIFY(QLineF(contentAt({ 0, 0 }), corner).length() < 0.5);
}

void TestCanvas::strokeWhileZoomedLandsInContentCoordinates()
{
    Canvas canvas;
    const QPoint focus(100, 100);
    canvas.zoom(focus, 4);
    const qreal scale = std::pow(1.2, 4);
    QCOMPARE(canvas.scale(), scale);
    // Zooming keeps the focus in place, so 100 * scale + translation has to be 100: with four
    // notches, a scale of 2.0736, the translation is -107.36. The view point (60, 80) is then
    // about (80.71, 90.36) in the content.
    const QPointF translation = QPointF(focus) - QPointF(focus) * scale;

    canvas.drag({ QPoint(60, 80), QPoint(140, 120) });
    const auto stroke = pathAt(*canvas.controller, 0);
    const QPointF expectedStart = (QPointF(60, 80) - translation) / scale;
    const QPointF expectedEnd = (QPointF(140, 120) - translation) / scale;
    // Points are kept on their grid of 1/256 content pixel.
    const qreal snap = std::sqrt(2.0) / 2 / PointList::steps;
    // A point goes to the nearest node of the grid, at most half a cell's diagonal away: 0.7071 /
    // 256, about 0.0028.
    QVERIFY(QLineF(stroke->points().first(), expectedStart).length() <= snap);
    QVERIFY(QLineF(stroke->points().last(), expectedEnd).length() <= snap);

    // Zoomed out again, the stroke lies under the same part of the picture.
    canvas.zoom(focus, -10);
    QCOMPARE(canvas.scale(), 1.0);
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());
    const QImage screen = canvas.screen();
    const QPoint middle = ((expectedStart + expectedEnd) / 2).toPoint();
    QCOMPARE(screen.pixel(middle), 0xFF0284C7);
}

void TestCanvas::panOnlyInModeNone_data()
{
    QTest::addColumn<FreeStyleMode>("mode");
    QTest::addColumn<bool>("pans");
    QTest::newRow("none") << FreeStyleMode::none << true;
    QTest::newRow("draw") << FreeStyleMode::draw << false;
    QTest::newRow("erase") << FreeStyleMode::erase << false;
}

void TestCanvas::panOnlyInModeNone()
{
    QFETCH(FreeStyleMode, mode);
    QFETCH(bool, pans);
    Canvas canvas(mode);
    // Five notches give a scale of about 2.49 around the view's centre. The offset across is then
    // near -149, which leaves room for the 40 pixels of the drag before the content's edge is met.
    canvas.zoom(QPoint(100, 125), 5);
    const QTransform zoomed = canvas.controller->zoomTransform();
    QVERIFY(zoomed.m11() > 2);

    canvas.drag({ QPoint(100, 100), QPoint(80, 90), QPoint(60, 80) });
    const QTransform after = canvas.controller->zoomTransform();
    QCOMPARE(after.m11(), zoomed.m11());
    // The picture follows the pointer pixel for pixel, whatever the scale: 100 to 60 is -40
    // across, 100 to 80 is -20 down.
    if (pans) {
        QCOMPARE(after.dx(), zoomed.dx() - 40);
        QCOMPARE(after.dy(), zoomed.dy() - 20);
        QVERIFY(canvas.controller->value().drawables().isEmpty());
    } else {
        QCOMPARE(after, zoomed);
        QVERIFY(!canvas.controller->value().drawables().isEmpty());
    }

    // No margin past the content: a long pan stops at the content's edge.
    setFreeStyleMode(*canvas.controller, FreeStyleMode::none);
    canvas.drag({ QPoint(10, 10), QPoint(190, 240), QPoint(1990, 2240) });
    QCOMPARE(canvas.controller->zoomTransform().dx(), 0.0);
    QCOMPARE(canvas.controller->zoomTransform().dy(), 0.0);
    canvas.drag({ QPoint(190, 240), QPoint(0, 0), QPoint(-2000, -2000) });
    const QRectF shown = canvas.controller->zoomTransform().mapRect(QRectF(0, 0, 200, 250));
    QCOMPARE(shown.right(), 200.0);
    QCOMPARE(shown.bottom(), 250.0);
}

void TestCanvas::zoomStaysWithinLimits_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qreal>("largest");
    QTest::newRow("enabled") << true << 5.0;
    QTest::newRow("disabled") << false << 1.0;
}

void TestCanvas::zoomStaysWithinLimits()
{
    QFETCH(bool, enabled);
    QFETCH(qreal, largest);
    Canvas canvas;
    const PainterSettings settings = canvas.controller->value().settings().copyWith(
            PainterSettings::Changes().withScale(ScaleSettings(enabled, 1.0, 5.0)));
    canvas.controller->setValue(canvas.controller->value().copyWith(PainterControllerValue::Changes().withSettings(settings)));

    // Thirty notches alone would be a scale of about 237, so what is left is the limit. Zooming
    // back has to land on the identity, with no offset left over from the detour.
    canvas.zoom(QPoint(50, 50), 30);
    QCOMPARE(canvas.scale(), largest);
    canvas.zoom(QPoint(50, 50), -30);
    QCOMPARE(canvas.scale(), 1.0);
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());

    // A pinch value is the relative change, not the new scale: 1.0 multiplies the scale by 2. With
    // scaling disabled it changes nothing.
    canvas.pinch(QPointF(50, 50), 1.0);
    QCOMPARE(canvas.scale(), enabled ? 2.0 : 1.0);
}

void TestCanvas::zoomBelowOneKeepsContentInside()
{
    Canvas canvas(FreeStyleMode::none);
    const PainterSettings settings = canvas.controller->value().settings().copyWith(
            PainterSettings::Changes().withScale(ScaleSettings(true, 0.5, 2.0)));
    canvas.controller->setValue(canvas.controller->value().copyWith(PainterControllerValue::Changes().withSettings(settings)));
    // At the smallest scale, 0.5, the content takes up 100 by 125 pixels of a view of 200 by 250.
    // Dragged far up and left it stops in the top left corner, dragged far down and right in the
    // bottom right one, so no part of it leaves the view.
    canvas.zoom(QPoint(150, 200), -20);
    QCOMPARE(canvas.scale(), 0.5);
    canvas.drag({ QPoint(50, 50), QPoint(-500, -500) });
    QCOMPARE(canvas.controller->zoomTransform().map(QPointF(0, 0)), QPointF(0, 0));
    canvas.drag({ QPoint(50, 50), QPoint(900, 900) });
    QCOMPARE(canvas.controller->zoomTransform().map(QPointF(200, 250)), QPointF(200, 250));
}

void TestCanvas::pinchZooms_data()
{
    QTest::addColumn<FreeStyleMode>("mode");
    QTest::newRow("none") << FreeStyleMode::none;
    QTest::newRow("draw") << FreeStyleMode::draw;
}

void TestCanvas::pinchZooms()
{
    QFETCH(FreeStyleMode, mode);
    Canvas canvas(mode);
    // The test owns the device it makes; deleting it takes it off the window system's list.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *screen = device.get();
    QTest::touchEvent(canvas.input(), screen).press(0, QPoint(80, 100));
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(80, 100)).press(1, QPoint(120, 100));
    // The fingers go from 40 to 80 pixels apart, which doubles the scale, and their centre stays
    // at (100, 100).
    QTest::touchEvent(canvas.input(), screen).move(0, QPoint(60, 100)).move(1, QPoint(140, 100));
    QCOMPARE(canvas.scale(), 2.0);
    // The content under the fingers' centre stays there.
    QCOMPARE(canvas.controller->zoomTransform().map(QPointF(100, 100)), QPointF(100, 100));
    QTest::touchEvent(canvas.input(), screen).release(0, QPoint(60, 100)).release(1, QPoint(140, 100));
    // In draw mode the first finger had begun a stroke before the second came down, and that
    // stroke stays. In mode none nothing is drawn.
    QCOMPARE(canvas.controller->value().drawables().size(), mode == FreeStyleMode::draw ? 1 : 0);
}

void TestCanvas::wheelScrollsOnlyWhenZoomedIn_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPointF>("moved");
    // One notch is 60 view pixels; the picture moves the opposite way of the view.
    QTest::newRow("wheel down") << QPoint(0, -120) << QPoint() << Qt::KeyboardModifiers() << QPointF(0, -60);
    QTest::newRow("wheel up") << QPoint(0, 120) << QPoint() << Qt::KeyboardModifiers() << QPointF(0, 60);
    QTest::newRow("shift wheel") << QPoint(0, -120) << QPoint() << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPointF(-60, 0);
    QTest::newRow("tilted wheel") << QPoint(120, 0) << QPoint() << Qt::KeyboardModifiers() << QPointF(60, 0);
    QTest::newRow("half notch") << QPoint(0, -60) << QPoint() << Qt::KeyboardModifiers() << QPointF(0, -30);
    // A touchpad's pixels win over the notches it also reports.
    QTest::newRow("touchpad") << QPoint(-24, -40) << QPoint(-7, -13) << Qt::KeyboardModifiers() << QPointF(-7, -13);
    // Ten notches would be 600 pixels, but at scale 2 around the centre the picture's top lies
    // only 125 pixels above the view's, so it moves by 125 and stops.
    QTest::newRow("past the edge") << QPoint(0, 1200) << QPoint() << Qt::KeyboardModifiers() << QPointF(0, 125);
}

void TestCanvas::wheelScrollsOnlyWhenZoomedIn()
{
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPointF, moved);
    Canvas canvas;
    // At zoom 1 the picture fits: nothing to scroll.
    canvas.wheel(QPoint(100, 125), angle, pixels, modifiers);
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());

    canvas.pinch(QPointF(100, 125), 1.0);
    const QTransform zoomed = canvas.controller->zoomTransform();
    QCOMPARE(zoomed, QTransform(2, 0, 0, 2, -100, -125));
    canvas.wheel(QPoint(30, 40), angle, pixels, modifiers);
    // The translation is multiplied on the right, so it applies after the zoom and counts in view
    // pixels, not in content units.
    QCOMPARE(canvas.controller->zoomTransform(), zoomed * QTransform::fromTranslate(moved.x(), moved.y()));
    QVERIFY(canvas.controller->value().drawables().isEmpty());
}

void TestCanvas::ctrlWheelAndPinchZoomAboutThePointer_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("notches");
    QTest::addColumn<qreal>("pinch");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("one notch") << QPoint(60, 70) << 1 << 0.0 << 1.2;
    QTest::newRow("three notches at the corner") << QPoint(195, 245) << 3 << 0.0 << 1.2 * 1.2 * 1.2;
    // Where the limit cuts the zoom short, as here and for a pinch of 9.0, which asks for ten
    // times the scale, the content under the pointer still has to stay in place.
    QTest::newRow("past the limit") << QPoint(30, 200) << 40 << 0.0 << 5.0;
    QTest::newRow("pinch") << QPoint(150, 40) << 0 << 0.5 << 1.5;
    QTest::newRow("pinch past the limit") << QPoint(20, 20) << 0 << 9.0 << 5.0;
}

void TestCanvas::ctrlWheelAndPinchZoomAboutThePointer()
{
    QFETCH(QPoint, at);
    QFETCH(int, notches);
    QFETCH(qreal, pinch);
    QFETCH(qreal, scale);
    Canvas canvas;
    // A picture of its own size, so the fit into the view lies under the zoom.
    canvas.controller->setContentSize(QSizeF(480, 600));
    Canvas::settle();
    // Taken before the zoom and through the fit of 200 / 480 as well: (60, 70) in the view is
    // (144, 168) in the content. scale() gives the zoom alone, without the fit.
    const QPointF under = canvas.contentTransform().inverted().map(QPointF(at));
    if (notches != 0)
        canvas.zoom(at, notches);
    else
        canvas.pinch(at, pinch);
    QCOMPARE(canvas.scale(), scale);
    QVERIFY(QLineF(canvas.contentTransform().map(under), at).length() < 1e-9);
    QVERIFY(canvas.controller->value().drawables().isEmpty());
}

void TestCanvas::middleAndSpaceDragPanWithoutDrawing_data()
{
    QTest::addColumn<FreeStyleMode>("mode");
    QTest::addColumn<bool>("space");
    QTest::newRow("middle, draw") << FreeStyleMode::draw << false;
    QTest::newRow("middle, erase") << FreeStyleMode::erase << false;
    QTest::newRow("middle, none") << FreeStyleMode::none << false;
    QTest::newRow("space, draw") << FreeStyleMode::draw << true;
    QTest::newRow("space, erase") << FreeStyleMode::erase << true;
}

void TestCanvas::middleAndSpaceDragPanWithoutDrawing()
{
    QFETCH(FreeStyleMode, mode);
    QFETCH(bool, space);
    Canvas canvas(mode);
    // At scale 2 around the centre the picture can move 100 pixels across and 125 down either way,
    // so the drag by (-40, -20) does not meet an edge.
    canvas.pinch(QPointF(100, 125), 1.0);
    const QTransform zoomed = canvas.controller->zoomTransform();

    const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
    // Space is the canvas's only while the pointer is over it, so the pointer has to be there
    // before the key goes down.
    canvas.hover(QPoint(100, 100));
    if (space) {
        QTest::keyPress(canvas.window.get(), Qt::Key_Space);
        QCOMPARE(canvas.input()->cursor().shape(), Qt::OpenHandCursor);
        // The held key repeats, a release and a press each time; the pan stays.
        for (QEvent::Type type : { QEvent::KeyRelease, QEvent::KeyPress }) {
            QKeyEvent repeat(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QCoreApplication::sendEvent(canvas.window.get(), &repeat);
        }
        QCOMPARE(canvas.input()->cursor().shape(), Qt::OpenHandCursor);
    }
    QTest::mousePress(canvas.input(), button, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(canvas.input()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(canvas.input(), QPoint(80, 90));
    QTest::mouseMove(canvas.input(), QPoint(60, 80));
    QTest::mouseRelease(canvas.input(), button, Qt::NoModifier, QPoint(60, 80));
    Canvas::settle();
    QCOMPARE(canvas.controller->zoomTransform(), zoomed * QTransform::fromTranslate(-40, -20));
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    QVERIFY(!canvas.controller->canUndo());

    if (space) {
        // A pen with Space held does not draw either.
        sendTablet(canvas.input(), QEvent::TabletPress, QPoint(50, 50));
        sendTablet(canvas.input(), QEvent::TabletMove, QPoint(70, 60));
        sendTablet(canvas.input(), QEvent::TabletRelease, QPoint(70, 60));
        QVERIFY(canvas.controller->value().drawables().isEmpty());
        QTest::keyRelease(canvas.window.get(), Qt::Key_Space);
    }
    // With keys and buttons up, the brush cursor is back in the modes that paint. Mode none has
    // the plain arrow, and its drag pans, so there is nothing to undo afterwards.
    QCOMPARE(canvas.input()->cursor().shape(), mode == FreeStyleMode::none ? Qt::ArrowCursor : Qt::BitmapCursor);
    // Released, a drag draws again.
    canvas.drag({ QPoint(50, 50), QPoint(90, 70) });
    QCOMPARE(canvas.controller->canUndo(), mode != FreeStyleMode::none);
}

void TestCanvas::spaceAwayFromTheCanvasIsNotTaken()
{
    Canvas canvas;
    auto *other = new QPushButton(QStringLiteral("other"));
    canvas.window->layout()->addWidget(other);
    Canvas::settle();
    QSignalSpy clicked(other, &QPushButton::clicked);
    // The pointer rests on the button, which has the keyboard: Space presses it.
    QTest::mouseMove(canvas.window->windowHandle(), other->geometry().center());
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(canvas.view->canvas()->zoomContainer()->hand(), PanHand::none);
    // Over the canvas, Space is the canvas's, wherever the keyboard is.
    canvas.hover(QPoint(100, 100));
    // A click is a press and a release, so the hand is gone again afterwards. The button still has
    // the focus, yet it must not count a second click.
    QTest::keyClick(other, Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(canvas.view->canvas()->zoomContainer()->hand(), PanHand::none);
    QTest::keyPress(other, Qt::Key_Space);
    QCOMPARE(canvas.view->canvas()->zoomContainer()->hand(), PanHand::open);
    // The window losing the keyboard ends the pan: the key's release will never come.
    QEvent deactivate(QEvent::WindowDeactivate);
    // No key release is sent, so the deactivation alone has to clear the hand. If it stuck, the
    // drag below would pan and leave no stroke.
    QCoreApplication::sendEvent(canvas.window.get(), &deactivate);
    QCOMPARE(canvas.view->canvas()->zoomContainer()->hand(), PanHand::none);
    canvas.drag({ QPoint(50, 50), QPoint(90, 70) });
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
}

void TestCanvas::zoomStepsAndFit()
{
    Canvas canvas;
    ZoomContainer *zoom = canvas.view->canvas()->zoomContainer();
    // QRect::center() would round down to (99, 124). QRectF gives the true middle, (100, 125), and
    // the comparison below allows no more than 1e-9.
    const QPointF middle = QRectF(zoom->rect()).center();
    const QPointF underMiddle = canvas.contentTransform().inverted().map(middle);
    zoom->zoomIn();
    QCOMPARE(canvas.scale(), std::sqrt(2.0));
    zoom->zoomIn();
    // A step is a factor of the square root of 2, so two of them double the scale. The ten further
    // steps below would go far past the limit and stop at 5.
    QCOMPARE(canvas.scale(), 2.0);
    QVERIFY(QLineF(canvas.contentTransform().map(underMiddle), middle).length() < 1e-9);
    zoom->zoomOut();
    QCOMPARE(canvas.scale(), std::sqrt(2.0));
    for (int step = 0; step < 10; ++step)
        zoom->zoomIn();
    QCOMPARE(canvas.scale(), 5.0);
    canvas.wheel(QPoint(10, 10), QPoint(-120, -120));
    QVERIFY(canvas.controller->zoomTransform().dx() != 0);
    // fit() takes back the zoom and the offset together. Scale 1 is the smallest allowed here, so
    // the steps out that follow change nothing.
    zoom->fit();
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());
    for (int step = 0; step < 3; ++step)
        zoom->zoomOut();
    QCOMPARE(canvas.controller->zoomTransform(), QTransform());
}

void TestCanvas::brushCursorIsTheStrokeOnScreen_data()
{
    QTest::addColumn<FreeStyleMode>("mode");
    QTest::addColumn<double>("width");
    QTest::addColumn<qreal>("pinch");
    // 480 by 600 content in a 200 by 250 view: a content unit is 5/12 of a view pixel.
    QTest::addColumn<qreal>("diameter");
    // The diameter is width times fit times zoom, and a pinch of p multiplies the zoom by 1 + p. A
    // width of 30 pinched by 2 gives 30 * 5 / 12 * 3 = 37.5 pixels, a width of 5 pinched by 4
    // about 10.4. The 0 for mode none is not compared, as that mode has no brush cursor.
    QTest::newRow("draw") << FreeStyleMode::draw << 40.0 << 0.0 << 40 * 5 / 12.0;
    QTest::newRow("erase") << FreeStyleMode::erase << 24.0 << 0.0 << 10.0;
    QTest::newRow("zoomed") << FreeStyleMode::draw << 30.0 << 2.0 << 30 * 5 / 12.0 * 3;
    QTest::newRow("tiny") << FreeStyleMode::draw << 5.0 << 0.0 << 5 * 5 / 12.0;
    QTest::newRow("tiny zoomed in") << FreeStyleMode::draw << 5.0 << 4.0 << 5 * 5 / 12.0 * 5;
    QTest::newRow("none") << FreeStyleMode::none << 40.0 << 0.0 << 0.0;
}

void TestCanvas::brushCursorIsTheStrokeOnScreen()
{
    QFETCH(FreeStyleMode, mode);
    QFETCH(double, width);
    QFETCH(qreal, pinch);
    QFETCH(qreal, diameter);
    Canvas canvas(mode);
    canvas.controller->setContentSize(QSizeF(480, 600));
    // The width and the zoom change after the canvas is shown; the cursor follows both.
    setFreeStyleStrokeWidth(*canvas.controller, width);
    if (pinch > 0)
        canvas.pinch(QPointF(100, 125), pinch);
    Canvas::settle();
    if (mode == FreeStyleMode::none) {
        QVERIFY(!canvas.input()->testAttribute(Qt::WA_SetCursor));
        return;
    }
    const QCursor cursor = canvas.input()->cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    const QImage image = cursor.pixmap().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QPoint centre(image.width() / 2, image.height() / 2);
    QCOMPARE(cursor.hotSpot(), centre);
    // Pixels with a lightness from 100 to 160, and those at most half opaque, count as neither
    // dark nor light, so blended edges can't pass for the ring or its outline.
    const auto dark = [&image](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return pixel.alpha() > 128 && pixel.lightness() < 100;
    };
    const auto light = [&image](int x, int y) {
        const QColor pixel = image.pixelColor(x, y);
        return pixel.alpha() > 128 && pixel.lightness() > 160;
    };
    // Below smallestRing the cursor is a cross-hair, whose size says nothing about the stroke, so
    // the diameter is not compared in this case.
    if (diameter < CanvasCursor::smallestRing) {
        // A cross-hair through the hot spot, outlined in light.
        QVERIFY(dark(centre.x(), centre.y()));
        QVERIFY(dark(centre.x() + 3, centre.y()));
        QVERIFY(light(centre.x() + 3, centre.y() + 1) && light(centre.x() + 3, centre.y() - 1));
        return;
    }
    // A ring of the stroke's width, dark with a light outline, open in the middle.
    QVERIFY(!dark(centre.x(), centre.y()));
    // The search comes in from the right edge, so the first dark pixel is the ring's outer rim. If
    // there is none the value stays 0, left of the centre, and the radius check below fails.
    int outermostDark = 0;
    for (int x = image.width() - 1; x > centre.x(); --x) {
        if (dark(x, centre.y())) {
            outermostDark = x;
            break;
        }
    }
    // The picture is measured in device pixels and the diameter in view pixels, hence the division
    // by the ratio. A stroke 40 wide should give a radius of about 8.3, with one pixel allowed
    // either way.
    QVERIFY2(qAbs((outermostDark - centre.x()) / ratio - diameter / 2) <= 1,
             qPrintable(QStringLiteral("ring radius %1, stroke %2").arg((outermostDark - centre.x()) / ratio).arg(diameter / 2)));
    QVERIFY(light(outermostDark + 1, centre.y()) || light(outermostDark + 2, centre.y()));
}

void TestCanvas::notificationStopsAtCanvas()
{
    Canvas canvas;
    // atWindow watches the window and the view, both around the canvas, and atCanvas the canvas
    // itself. The drag and the tap each send one notification; the canvas handles it, so it goes
    // no further up.
    NotificationCounter atWindow, atCanvas;
    canvas.window->installEventFilter(&atWindow);
    canvas.view->installEventFilter(&atWindow);
    canvas.view->canvas()->installEventFilter(&atCanvas);

    canvas.drag({ QPoint(10, 10), QPoint(20, 20) });
    canvas.drag({ QPoint(30, 30) });
    QCOMPARE(atCanvas.count, 2);
    QCOMPARE(atWindow.count, 0);

    // Outside a canvas nothing handles it.
    QWidget orphan;
    DrawableCreatedNotification notification;
    QVERIFY(!ScribboNotification::dispatch(&orphan, notification));
}

void TestCanvas::controllerIsFoundOnlyInsideTheScope()
{
    auto overlay = new QLabel;
    Canvas canvas(FreeStyleMode::draw, QSize(200, 250), overlay);
    // The lookup starts at a widget and gives the controller of the view it lies in. The window
    // contains the view but is not inside it, so it gets the exception, and so does a null
    // pointer.
    QCOMPARE(PainterController::of(overlay), canvas.controller.get());
    QCOMPARE(PainterController::of(canvas.input()), canvas.controller.get());
    QVERIFY_THROWS_EXCEPTION(PainterControllerNotFoundError, PainterController::of(canvas.window.get()));
    QVERIFY_THROWS_EXCEPTION(PainterControllerNotFoundError, PainterController::of(nullptr));
}

void TestCanvas::overlayLetsPointersThrough()
{
    auto overlay = new QLabel;
    QImage lineArt(200, 250, QImage::Format_ARGB32_Premultiplied);
    lineArt.fill(Qt::transparent);
    {
        QPainter painter(&lineArt);
        painter.fillRect(QRect(0, 95, 200, 10), Qt::black);
    }
    overlay->setPixmap(QPixmap::fromImage(lineArt));
    overlay->setScaledContents(true);
    Canvas canvas(FreeStyleMode::draw, QSize(200, 250), overlay);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 250));

    // Mouse input given to the window lands on whatever lies on top at that point.
    QWindow *window = canvas.window->windowHandle();
    // Events sent straight to canvas.input() would arrive even with a label in the way. Given to
    // the window, they go to the widget found at their position, so a stroke appears only if the
    // overlay lets them pass.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QTest::mouseMove(window, QPoint(100, 180));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 180));
    Canvas::settle();
    QCOMPARE(canvas.controller->value().drawables().size(), 1);

    // The line art covers the painting, and erasing leaves it untouched.
    QCOMPARE(canvas.screen().pixel(100, 100), qRgba(0, 0, 0, 255));
    QCOMPARE(canvas.screen().pixel(100, 50), 0xFF0284C7);
    setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    setFreeStyleStrokeWidth(*canvas.controller, 30);
    canvas.drag({ QPoint(100, 20), QPoint(100, 180) });
    QCOMPARE(canvas.screen().pixel(100, 50), qRgba(255, 255, 255, 255));
    QCOMPARE(canvas.screen().pixel(100, 100), qRgba(0, 0, 0, 255));

    // The overlay follows the zoom.
    canvas.zoom(QPoint(0, 0), 4);
    // Four notches are a scale of 2.0736, so the label grows to 414.72 by 518.4, rounded to 415 by
    // 518.
    QCOMPARE(overlay->geometry().size(), (QSizeF(200, 250) * canvas.scale()).toSize());
}

void TestCanvas::undoDuringDragLeavesDragWithoutEffect()
{
    Canvas canvas;
    NotificationCounter atCanvas;
    canvas.view->canvas()->installEventFilter(&atCanvas);
    canvas.press(QPoint(10, 10));
    canvas.move(QPoint(20, 10));
    canvas.controller->undo();
    // The spy is set up after the undo, so the undo's own change is not counted, and 0 means that
    // the later moves and the release changed nothing.
    QSignalSpy listener(canvas.controller.get(), &PainterController::valueChanged);
    canvas.move(QPoint(30, 10));
    canvas.move(QPoint(40, 10));
    canvas.release(QPoint(40, 10));
    QCOMPARE(listener.count(), 0);
    QVERIFY(canvas.controller->value().drawables().isEmpty());
    // Redo is still possible because the rest of the drag drew nothing new; the stroke drawn
    // afterwards is what clears it. The release still sends its one notification.
    QVERIFY(canvas.controller->canRedo());
    QCOMPARE(atCanvas.count, 1);

    // The next drag is a new stroke.
    canvas.drag({ QPoint(50, 50), QPoint(60, 60) });
    QCOMPARE(canvas.controller->value().drawables().size(), 1);
    QVERIFY(!canvas.controller->canRedo());
}

void TestCanvas::switchingToNoneEndsTheStroke()
{
    Canvas canvas;
    NotificationCounter atCanvas;
    canvas.view->canvas()->installEventFilter(&atCanvas);
    canvas.press(QPoint(10, 10));
    canvas.move(QPoint(20, 10));
    setFreeStyleMode(*canvas.controller, FreeStyleMode::none);
    // The notification comes with the change of mode and does not wait for the release. The move
    // that follows finds no stroke to grow, so the two points stay.
    QCOMPARE(atCanvas.count, 1);
    canvas.move(QPoint(30, 10));
    canvas.release(QPoint(30, 10));
    QCOMPARE(pathAt(*canvas.controller, 0)->points().size(), 2);

    setFreeStyleMode(*canvas.controller, FreeStyleMode::draw);
    canvas.drag({ QPoint(50, 50), QPoint(60, 60) });
    QCOMPARE(canvas.controller->value().drawables().size(), 2);
}

void TestCanvas::listenerSwitchingToNoneMidStrokeEndsIt()
{
    Canvas canvas;
    NotificationCounter atCanvas;
    canvas.view->canvas()->installEventFilter(&atCanvas);
    PainterController *controller = canvas.controller.get();
    // A listener that stops drawing from inside the move that grows the stroke to three points.
    QObject::connect(controller, &PainterController::valueChanged, controller, [controller] {
        // Setting the mode emits valueChanged again from within this handler, and the check of the
        // mode is what ends that recursion. The list is tested for being empty first, since last()
        // needs an entry.
        const DrawableList drawables = controller->value().drawables();
        const auto stroke = drawables.isEmpty() ? nullptr : std::dynamic_pointer_cast<const PathDrawable>(drawables.last());
        if (stroke && stroke->points().size() == 3 && freeStyleMode(*controller) != FreeStyleMode::none)
            setFreeStyleMode(*controller, FreeStyleMode::none);
    });
    canvas.drag({ QPoint(10, 10), QPoint(20, 10), QPoint(30, 10), QPoint(40, 10), QPoint(50, 10) });
    // The stroke ends while the canvas is still busy with the move that grew it. The moves to x 40
    // and 50 must add nothing, and the release must not notify a second time.
    QCOMPARE(pathAt(*controller, 0)->points().size(), 3);
    QCOMPARE(atCanvas.count, 1);
    QVERIFY(freeStyleMode(*controller) == FreeStyleMode::none);
}

void TestCanvas::settingsChangeMidStrokeKeepsTheStroke()
{
    Canvas canvas;
    canvas.press(QPoint(10, 10));
    // A stroke has its colour and width from the press on. Changes made while it grows are for the
    // next one.
    setFreeStyleColor(*canvas.controller, 0xFFF44336);
    setFreeStyleStrokeWidth(*canvas.controller, 20);
    canvas.move(QPoint(20, 10));
    canvas.release(QPoint(20, 10));
    canvas.drag({ QPoint(10, 50) });
    const auto first = std::dynamic_pointer_cast<const FreeStyleDrawable>(pathAt(*canvas.controller, 0));
    const auto second = std::dynamic_pointer_cast<const FreeStyleDrawable>(pathAt(*canvas.controller, 1));
    QCOMPARE(first->color(), QRgb(0xFF0284C7));
    QCOMPARE(first->strokeWidth(), 5.0);
    QCOMPARE(first->points().size(), 2);
    QCOMPARE(second->color(), QRgb(0xFFF44336));
    QCOMPARE(second->strokeWidth(), 20.0);
}

void TestCanvas::backgroundFillsTheCanvasBox()
{
    Canvas canvas;
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 200, 0));
    // The 2 by 2 picture is stretched over the whole content, so the opposite corners (0, 0) and
    // (199, 249) both show its colour.
    canvas.controller->setBackground(backgroundDrawable(picture));
    Canvas::settle();
    const QImage screen = canvas.screen();
    QCOMPARE(screen.pixel(0, 0), qRgba(255, 200, 0, 255));
    QCOMPARE(screen.pixel(199, 249), qRgba(255, 200, 0, 255));
    QCOMPARE(screen, canvas.reference());
}

void TestCanvas::rendersAtDevicePixelRatio()
{
    Canvas canvas;
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    canvas.controller->setBackground(backgroundDrawable(picture));
    canvas.drag({ QPoint(20, 20), QPoint(180, 20) });
    setFreeStyleMode(*canvas.controller, FreeStyleMode::erase);
    canvas.drag({ QPoint(100, 5), QPoint(100, 40) });

    QImage capture(QSize(200, 250) * 2, QImage::Format_ARGB32_Premultiplied);
    capture.setDevicePixelRatio(2);
    capture.fill(Qt::transparent);
    // DrawChildren leaves out the widget's own background, so the capture can be compared with an
    // image painted by Painter alone. Both are 400 by 500 device pixels at a ratio of 2, so
    // painting still counts in units of 200 by 250.
    canvas.view->render(&capture, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage expected(capture.size(), QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(2);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        const PainterControllerValue &value = canvas.controller->value();
        Painter(value.background(), value.drawables()).paint(painter, QSizeF(200, 250));
    }
    QCOMPARE(capture, expected);
    // Device pixels: the stroke at y 20 and the eraser at x 100, twice as far at ratio 2.
    QCOMPARE(capture.pixel(200, 40), qRgba(255, 255, 255, 255));
    QCOMPARE(capture.pixel(120, 40), 0xFF0284C7);
}

void TestCanvas::builderWrapsTheCanvas()
{
    const auto controller = PainterController::fromValue(PainterControllerValue(paintScreenSettings(FreeStyleMode::draw)));
    QWidget *wrapper = nullptr;
    // The builder runs within the constructor, so wrapper is set when the next line looks at it.
    // It receives the canvas, puts it into a widget of its own and returns that widget.
    Scribbo view(controller.get(), nullptr, [&wrapper](Scribbo &, QWidget *canvas) {
        wrapper = new QWidget;
        auto layout = new QVBoxLayout(wrapper);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(canvas);
        return wrapper;
    });
    QVERIFY(wrapper);
    QCOMPARE(view.canvas()->parentWidget(), wrapper);
    QCOMPARE(PainterController::of(view.canvas()), controller.get());

    // A builder that returns no widget must not leave the canvas without a parent.
    Scribbo fallback(controller.get(), nullptr, [](Scribbo &, QWidget *) { return nullptr; });
    QVERIFY(fallback.canvas()->parentWidget());
}

void TestCanvas::decodesPictures()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    // One pixel in the far corner has its own colour, so a picture that came out flipped or
    // shifted would not compare equal.
    picture.setPixel(2, 1, qRgba(200, 100, 50, 255));

    QFuture<QImage> decoded = image(PictureSource::fromData(png(picture)));
    // The call itself does not wait for the decoding: its future comes back unfinished, and
    // QTRY_VERIFY runs the event loop until it is done or the time is up.
    QVERIFY(!decoded.isFinished());
    QTRY_VERIFY(decoded.isFinished());
    // Images of different formats need not compare equal, and the decoded one may have another
    // format than the source, so it is converted first.
    QCOMPARE(decoded.result().convertToFormat(QImage::Format_ARGB32), picture);
    QCOMPARE(backgroundDrawable(decoded.result())->image().size(), QSize(3, 2));

    QTemporaryDir folder;
    const QString path = folder.filePath("picture.png");
    QVERIFY(picture.save(path));
    QFuture<QImage> fromFile = image(PictureSource::fromFile(path));
    QTRY_VERIFY(fromFile.isFinished());
    QCOMPARE(fromFile.result().size(), QSize(3, 2));

    QPromise<QByteArray> download;
    // The picture is asked for before the download has begun. Handling events in between gives a
    // future that finishes too early the chance to show it. The promise is then given its result
    // before it is finished, as a result added later would be ignored.
    QFuture<QImage> later = image(PictureSource::fromFuture(download.future()));
    download.start();
    QCoreApplication::processEvents();
    QVERIFY(!later.isFinished());
    download.addResult(png(picture));
    download.finish();
    QTRY_VERIFY(later.isFinished());
    QCOMPARE(later.result().size(), QSize(3, 2));
}

void TestCanvas::reportsUndecodablePictures_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("not a picture") << "bytes";
    QTest::newRow("missing file") << "file";
    QTest::newRow("failed download") << "download";
}

void TestCanvas::reportsUndecodablePictures()
{
    QFETCH(QString, source);
    QPromise<QByteArray> download;
    const PictureSource picture = source == "bytes" ? PictureSource::fromData("no picture here")
            : source == "file"                       ? PictureSource::fromFile("/nonexistent/picture.png")
                                                     : PictureSource::fromFuture(download.future());
    // The download has failed before the picture is asked for, so an error that is already there
    // has to come through as well. The exception is set before finish(), while the promise can
    // still take it.
    if (source == "download") {
        download.start();
        download.setException(std::make_exception_ptr(PictureDecodeError("connection refused")));
        download.finish();
    }
    QFuture<QImage> decoded = image(picture);
    QTRY_VERIFY(decoded.isFinished());
    // The failure is held in the future and thrown when result() is called, as the same type for
    // all three sources.
    QVERIFY_THROWS_EXCEPTION(PictureDecodeError, decoded.result());
}

QTEST_MAIN(TestCanvas)
#include "tst_scribbo_canvas.moc"
