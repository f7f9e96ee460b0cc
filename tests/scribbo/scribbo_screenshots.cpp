// Renders the canvas to PNG files: a few strokes, an erasing stroke over a background picture, a
// stroke drawn while zoomed in, a stroke of each brush kind and strokes kept inside the lines.
// Usage: scribbo_screenshots <output folder>
#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

using namespace scribbo;

namespace {

// Shared by the view, the line art and the content size of the inside-lines session, so all three
// keep matching. The stroke points below are fixed numbers chosen within it.
constexpr QSize canvasSize(360, 450);

// At 120 by 150 the picture has the same 4:5 shape as the canvas at a third of its size. A new
// QImage has undefined pixels, so the fill has to cover the whole rectangle.
QImage backgroundPicture()
{
    QImage picture(120, 150, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QRadialGradient gradient(60, 60, 110);
    gradient.setColorAt(0, QColor(255, 248, 225));
    gradient.setColorAt(1, QColor(255, 204, 128));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

QPixmap lineArt()
{
    QPixmap art(canvasSize);
    // A new pixmap has undefined content, so it is cleared first to leave the space between the
    // lines see-through.
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(QRectF(80, 90, 200, 200));
    painter.drawEllipse(QRectF(140, 150, 30, 30));
    painter.drawEllipse(QRectF(190, 150, 30, 30));
    // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: 200 degrees
    // plus a span of 140 ends at 340, the lower part of the ellipse.
    painter.drawArc(QRectF(130, 170, 100, 80), 200 * 16, 140 * 16);
    return art;
}

// Each session has its own controller, so strokes, zoom and settings do not carry over to the next
// one. The view is built on the raw controller pointer, so the controller is declared first and
// destroyed last.
class Session
{
public:
    Session() : controller(PainterController::fromValue(PainterControllerValue(settings())))
    {
        auto overlay = new QLabel;
        overlay->setPixmap(lineArt());
        overlay->setScaledContents(true);
        view = std::make_unique<Scribbo>(controller.get(), overlay);
        view->resize(canvasSize);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        controller->setBackground(backgroundDrawable(backgroundPicture()));
    }

    static PainterSettings settings()
    {
        return PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(),
                               TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0));
    }

    QWidget *input() const { return view->canvas()->freeStyleWidget(); }

    // Mode, brush, colour and width live in the controller between strokes, so all four are set
    // before the drag; after erase() the mode would otherwise still be erasing.
    void stroke(QRgb color, double width, const QList<QPointF> &points, BrushKind kind = BrushKind::pen)
    {
        setFreeStyleMode(*controller, FreeStyleMode::draw);
        setFreeStyleBrush(*controller, kind);
        setFreeStyleColor(*controller, color);
        setFreeStyleStrokeWidth(*controller, width);
        drag(points);
    }

    void erase(double width, const QList<QPointF> &points)
    {
        setFreeStyleMode(*controller, FreeStyleMode::erase);
        setFreeStyleStrokeWidth(*controller, width);
        drag(points);
    }

    // Needs at least one point. The first point gets a move as well as the press, so a single
    // point gives press, move and release on one spot.
    void drag(const QList<QPointF> &points)
    {
        QTest::mousePress(input(), Qt::LeftButton, Qt::NoModifier, points.first().toPoint());
        for (const QPointF &point : points)
            QTest::mouseMove(input(), point.toPoint());
        QTest::mouseRelease(input(), Qt::LeftButton, Qt::NoModifier, points.last().toPoint());
        QCoreApplication::processEvents();
    }

    // A notch is 120 units of wheel angle: 5 notches send 600, and a negative count turns the
    // wheel back.
    void zoom(const QPoint &at, int notches)
    {
        QWheelEvent event(at, input()->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input(), &event);
    }

    bool save(const QString &path) const { return view->grab().save(path); }

    std::unique_ptr<PainterController> controller;
    std::unique_ptr<Scribbo> view;
};

// Needs at least two points, because the step is length / (points - 1). From x = 60 with length
// 240 and 25 points, steps are 10 wide and the last x is 300.
QList<QPointF> wave(QPointF from, qreal length, qreal height, int points)
{
    QList<QPointF> wave;
    for (int i = 0; i < points; ++i)
        wave.append(from + QPointF(length * i / (points - 1), height * std::sin(i * 0.5)));
    return wave;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        qWarning("usage: scribbo_screenshots <output folder>");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    Session strokes;
    strokes.stroke(0xFF0284C7, 18, wave(QPointF(60, 120), 240, 20, 25));
    strokes.stroke(0xFFF44336, 10, wave(QPointF(60, 200), 240, 30, 25));
    strokes.stroke(0x8800BB55, 40, { QPointF(100, 330), QPointF(180, 280), QPointF(260, 330) });
    strokes.stroke(0xFF795548, 12, { QPointF(300, 60) });
    const bool strokesSaved = strokes.save(folder.filePath("engine-strokes.png"));

    Session erased;
    erased.stroke(0xFF009688, 60, wave(QPointF(40, 180), 280, 10, 20));
    erased.stroke(0xFFFFEB3B, 60, wave(QPointF(40, 260), 280, 10, 20));
    erased.erase(26, { QPointF(180, 100), QPointF(170, 220), QPointF(190, 340) });
    const bool erasedSaved = erased.save(folder.filePath("engine-erase.png"));

    Session zoomed;
    zoomed.stroke(0xFF2196F3, 6, wave(QPointF(40, 380), 280, 10, 20));
    zoomed.zoom(QPoint(180, 170), 5);
    zoomed.stroke(0xFFF44336, 8, { QPointF(100, 120), QPointF(180, 220), QPointF(260, 120) });
    const bool zoomedInSaved = zoomed.save(folder.filePath("engine-zoomed-in.png"));
    zoomed.zoom(QPoint(180, 170), -10);
    const bool zoomedOutSaved = zoomed.save(folder.filePath("engine-zoomed-out.png"));

    Session brushes;
    const QRgb colors[] = { 0xFF0284C7, 0xFFE53935, 0xFFFFB300, 0xFF43A047, 0xFF8E24AA, 0xFFF4511E };
    // The kind's number picks both colour and row, so it must stay below 6, the size of colors.
    // Kind 0 runs around y = 50, kind 5 around y = 390.
    for (const BrushKind kind : allBrushKinds)
        brushes.stroke(colors[int(kind)], 16, wave(QPointF(40, 50 + int(kind) * 68), 280, 14, 30), kind);
    const bool brushesSaved = brushes.save(folder.filePath("engine-brushes.png"));

    Session inside;
    inside.controller->setContentSize(canvasSize);
    // The regions come from the same art that the overlay shows, placed over the full content
    // size, so region borders fall on the visible lines.
    inside.controller->setFillRegions(std::make_shared<LineArtRegions>(lineArt().toImage(), QRectF(QPointF(0, 0), canvasSize)));
    setFreeStyleInsideLines(*inside.controller, true);
    inside.stroke(0xFFFFB300, 40, wave(QPointF(110, 160), 160, 40, 14), BrushKind::crayon);
    inside.stroke(0xFFE53935, 30, { QPointF(150, 160), QPointF(260, 90), QPointF(40, 60) }, BrushKind::watercolor);
    inside.stroke(0xFF43A047, 24, wave(QPointF(20, 380), 320, 30, 20), BrushKind::marker);
    const bool insideSaved = inside.save(folder.filePath("engine-inside-lines.png"));

    // The saves have all run by now, so one failed file does not keep the others from being
    // written.
    return strokesSaved && erasedSaved && zoomedInSaved && zoomedOutSaved && brushesSaved && insideSaved ? 0 : 1;
}
