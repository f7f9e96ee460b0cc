// One pointer move of each brush kind on a 1080 x 1350 canvas showing a 480 x 600 painting, end
// to end (mouse event, controller update, repaint), with 10 or 5,000 finished strokes of that kind
// of 200 points already on the canvas: BM_BrushMove/<kind>/<strokes>, kind 0 the round pen.
// BM_BrushMoveInside/<kind>/10 draws the same kind kept inside the lines of a 1080 x 1350 line art.
#include "circles_line_art.h"
#include "pointer_moves.h"
#include "widget_benchmarks.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace scribbo;

namespace {

constexpr QSize canvasSize(1080, 1350);
constexpr QSizeF contentSize(480, 600);
constexpr int pointsPerStroke = 200;
constexpr double strokeWidth = 5;

DrawablePtr randomStroke(QRandomGenerator &random, BrushKind kind)
{
    QList<QPointF> points;
    QPointF at(random.bounded(int(contentSize.width())), random.bounded(int(contentSize.height())));
    for (int i = 0; i < pointsPerStroke; ++i) {
        at += QPointF(random.bounded(-3, 4), random.bounded(-3, 4));
        points.append(at);
    }
    const QRgb color = qRgba(random.bounded(256), 90, 200, 255);
    if (kind == BrushKind::pen)
        return std::make_shared<FreeStyleDrawable>(PointList(points), color, strokeWidth);
    return std::make_shared<BrushDrawable>(PointList(points), BrushDrawable::Brush { kind, color, strokeWidth, false });
}

// A zigzag through the band between the line art's third and fourth rows of circles, inside its
// frame: one region from end to end.
QPoint movePosition(int move)
{
    return QPoint(200 + (move % pointsPerStroke) * 3, 560 + (move % 2) * 7);
}

void moveBrush(benchmark::State &state, bool insideLines)
{
    const BrushKind kind = BrushKind(state.range(0));
    QRandomGenerator random(7);
    const auto controller = PainterController::fromValue(PainterControllerValue(
            PainterSettings(FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, strokeWidth), ObjectSettings(),
                            TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0))));
    setFreeStyleBrush(*controller, kind);
    setFreeStyleInsideLines(*controller, insideLines);
    QImage paper(540, 675, QImage::Format_ARGB32_Premultiplied);
    paper.fill(QColor(255, 243, 224));
    controller->setBackground(backgroundDrawable(paper));
    controller->setContentSize(contentSize);
    controller->setFillRegions(std::make_shared<LineArtRegions>(circlesLineArt(), QRectF(QPointF(0, 0), contentSize)));
    for (int i = 0; i < state.range(1); ++i)
        controller->addDrawables({ randomStroke(random, kind) });
    runCanvasMoves(state, *controller, canvasSize, pointsPerStroke, movePosition);
}

void BM_BrushMove(benchmark::State &state)
{
    moveBrush(state, false);
}

void BM_BrushMoveInside(benchmark::State &state)
{
    moveBrush(state, true);
}

// Ten strokes of moves each: a single run, so the canvas of 5,000 strokes is built once.
constexpr int moves = 10 * pointsPerStroke;
BENCHMARK(BM_BrushMove)->ArgsProduct({ { 0, 1, 2, 3, 4, 5 }, { 10, 5000 } })->Iterations(moves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrushMoveInside)->ArgsProduct({ { 0, 1, 2, 3, 4, 5 }, { 10 } })->Iterations(moves)->Unit(benchmark::kMicrosecond);

class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %22s %22s %22s\n", "kind", "5000 / 10 strokes", "kind / round pen", "inside / free");
        std::printf("%-12s %22s %22s %22s\n", "", "(target <= 1.3)", "(target <= 3)", "(target <= 2)");
        const auto run = [](const char *benchmark, BrushKind kind, int strokes) {
            return std::string(benchmark) + "/" + std::to_string(int(kind)) + "/" + std::to_string(strokes)
                    + "/iterations:" + std::to_string(moves);
        };
        for (const BrushKind kind : allBrushKinds) {
            const std::string at10 = run("BM_BrushMove", kind, 10);
            std::printf("%-12s %22.2f %22.2f %22.2f\n", qPrintable(toString(kind).section(QLatin1Char('.'), 1)),
                        ratio(run("BM_BrushMove", kind, 5000), at10), ratio(at10, run("BM_BrushMove", BrushKind::pen, 10)),
                        ratio(run("BM_BrushMoveInside", kind, 10), at10));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, reporter);
}
