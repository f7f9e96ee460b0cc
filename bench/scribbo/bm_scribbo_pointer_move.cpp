// One pointer move on a 1080 x 1350 canvas showing a 480 x 600 painting (as the paint screen
// fits its content into the window), end to end: the mouse event into the canvas, the controller
// update and the repaint, with 10 to 5,000 finished strokes of 200 points already on the canvas.
// BM_PointerMoveLiteral does the same work the literal way: it copies the stroke's points and the
// whole drawable list at every move and repaints every stroke.
#include "pointer_moves.h"
#include "widget_benchmarks.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTest>

#include <benchmark/benchmark.h>


using namespace scribbo;

namespace {

constexpr QSize canvasSize(1080, 1350);
constexpr QSizeF contentSize(480, 600);
constexpr qreal fit = 1080.0 / 480.0;
constexpr int pointsPerStroke = 200;

QImage backgroundPicture()
{
    QImage picture(540, 675, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 243, 224));
    return picture;
}

std::shared_ptr<const FreeStyleDrawable> randomStroke(QRandomGenerator &random)
{
    QList<QPointF> points;
    QPointF at(random.bounded(int(contentSize.width())), random.bounded(int(contentSize.height())));
    for (int i = 0; i < pointsPerStroke; ++i) {
        at += QPointF(random.bounded(-3, 4), random.bounded(-3, 4));
        points.append(at);
    }
    return std::make_shared<FreeStyleDrawable>(PointList(points), qRgba(random.bounded(256), 90, 200, 255), 5.0);
}

// Where the benchmark's pointer goes: a zigzag through the middle of the canvas.
QPoint movePosition(int move)
{
    return QPoint(200 + (move % pointsPerStroke) * 3, 600 + (move % 2) * 7);
}

// The literal canvas: every move copies the stroke's points and the drawable list, compares the
// lists the way a value change does, and the repaint draws the background and every stroke.
class LiteralCanvas : public QWidget
{
public:
    LiteralCanvas(const QList<DrawablePtr> &drawables, BackgroundDrawablePtr background)
        : m_drawables(drawables), m_background(std::move(background))
    {
    }

    qsizetype comparedLength = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_points = { event->position() / fit };
        m_drawables.append(std::make_shared<FreeStyleDrawable>(PointList(m_points), 0xFF0284C7, 5.0));
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        QList<QPointF> points = m_points;
        points.append(event->position() / fit);
        m_points = points;
        QList<DrawablePtr> drawables = m_drawables;
        drawables.last() = std::make_shared<FreeStyleDrawable>(PointList(points), 0xFF0284C7, 5.0);
        comparedLength += compare(drawables, m_drawables);
        m_drawables = drawables;
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        canvas.scale(fit, fit);
        m_background->draw(canvas, contentSize);
        canvas.resetTransform();
        QImage layer(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(devicePixelRatio());
        layer.fill(Qt::transparent);
        {
            QPainter layerPainter(&layer);
            layerPainter.scale(fit, fit);
            for (const DrawablePtr &drawable : m_drawables)
                drawable->draw(layerPainter, contentSize);
        }
        canvas.drawImage(QPointF(0, 0), layer);
    }

private:
    static qsizetype compare(const QList<DrawablePtr> &a, const QList<DrawablePtr> &b)
    {
        qsizetype same = 0;
        while (same < a.size() && same < b.size() && a.at(same) == b.at(same))
            ++same;
        return same;
    }

    QList<QPointF> m_points;
    QList<DrawablePtr> m_drawables;
    BackgroundDrawablePtr m_background;
};

void BM_PointerMove(benchmark::State &state)
{
    QRandomGenerator random(7);
    const auto controller = PainterController::fromValue(PainterControllerValue(
            PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(),
                            TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0))));
    controller->setBackground(backgroundDrawable(backgroundPicture()));
    controller->setContentSize(contentSize);
    for (int i = 0; i < state.range(0); ++i)
        controller->addDrawables({ randomStroke(random) });
    runCanvasMoves(state, *controller, canvasSize, pointsPerStroke, movePosition);
}

void BM_PointerMoveLiteral(benchmark::State &state)
{
    QRandomGenerator random(7);
    QList<DrawablePtr> drawables;
    for (int i = 0; i < state.range(0); ++i)
        drawables.append(randomStroke(random));
    LiteralCanvas canvas(drawables, backgroundDrawable(backgroundPicture()));
    canvas.resize(canvasSize);
    canvas.show();
    if (!QTest::qWaitForWindowExposed(&canvas))
        state.SkipWithError("the canvas was never shown");
    QCoreApplication::processEvents();
    runPointerMoves(state, &canvas, pointsPerStroke, movePosition);
    benchmark::DoNotOptimize(canvas.comparedLength);
}

BENCHMARK(BM_PointerMove)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveLiteral)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the ratios between runs of this same program.
class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nmove at 5000 strokes / move at 10 strokes:            %.2f (target <= 1.2)\n",
                    ratio("BM_PointerMove/5000", "BM_PointerMove/10"));
        for (const char *strokes : { "10", "100", "1000", "5000" }) {
            std::printf("literal / cached move at %4s strokes:                 %.1f%s\n", strokes,
                        ratio(std::string("BM_PointerMoveLiteral/") + strokes, std::string("BM_PointerMove/") + strokes),
                        std::string(strokes) == "1000" ? " (target >= 20)" : "");
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, reporter);
}
