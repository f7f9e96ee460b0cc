// The fill tool on a 1080 x 1350 line art shown as the paint screen shows it (a 480 x 600
// painting on a 1080 x 1350 canvas). BM_FillRegion fills the largest region end to end: a tap of
// real mouse events into the canvas, the region sought, the fill added and the canvas repainted.
// BM_FillRegionLiteral floods the same region the literal way, one QImage::pixel and setPixel at a
// time through a queue. BM_FillRegionMask is the region search alone. BM_PointerMoveOverFills is
// one pointer move of a stroke with 0 or 200 fills already on the canvas; BM_GradientMoveOverFills
// one pointer move of a gradient fill dragged across the largest region, the live gradient shown.
#include "circles_line_art.h"
#include "widget_benchmarks.h"

#include <scribbo.h>
#include <views/widgets/content_fit.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <queue>

using namespace scribbo;

namespace {

// The canvas, the painting and the line art picture all have a 4:5 shape, so a single scale factor
// serves both axes throughout this file.
constexpr QSize canvasSize(1080, 1350);
constexpr QSizeF contentSize(480, 600);
const QRectF artRect(QPointF(0, 0), contentSize);
// A point of the largest region (inside the frame, outside every circle), in picture pixels.
constexpr QPoint largestRegionPixel(70, 70);


// Maps the centre of a picture pixel to content units. The half pixel keeps the point off pixel
// borders: (70, 70) becomes 70.5 * 480 / 1080, about (31.33, 31.33). The width ratio also serves
// the height, because 600 / 1350 is the same 0.444.
QPointF contentOf(const QPoint &pixel)
{
    return (QPointF(pixel) + QPointF(0.5, 0.5)) * (contentSize.width() / circlesArtSize.width());
}

PainterControllerValue settings(FreeStyleMode mode)
{
    return PainterControllerValue(PainterSettings(FreeStyleSettings(mode, 0xFF0284C7, 5.0), ObjectSettings(),
                                                  TextSettings(), ShapeSettings(), ScaleSettings(true, 1.0, 5.0)));
}

QImage backgroundPicture()
{
    QImage picture(540, 675, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 243, 224));
    return picture;
}

// A paint-screen canvas with the line art's regions, shown and settled.
struct Canvas
{
    // The controller gets its background, content size and regions before the view is built on it,
    // so the first paint already shows the final scene. The closing processEvents drains the
    // start-up events, keeping them out of the first timed iteration.
    explicit Canvas(FreeStyleMode mode) : controller(PainterController::fromValue(settings(mode)))
    {
        controller->setBackground(backgroundDrawable(backgroundPicture()));
        controller->setContentSize(contentSize);
        controller->setFillRegions(std::make_shared<LineArtRegions>(circlesLineArt(), artRect));
        view = std::make_unique<Scribbo>(controller.get(), nullptr);
        view->resize(canvasSize);
        view->show();
        // A constructor cannot skip a benchmark, so the outcome is kept here and each benchmark
        // turns a false value into SkipWithError, which keeps its timed loop from running.
        ready = QTest::qWaitForWindowExposed(view.get());
        QCoreApplication::processEvents();
    }

    QWidget *input() const { return view->canvas()->freeStyleWidget(); }
    QPoint shown(const QPointF &content) const { return contentToView(*controller, input()->size()).map(content).toPoint(); }

    // Declared before view on purpose: members are destroyed in reverse order, so the view, which
    // holds a raw pointer to the controller, goes first.
    std::unique_ptr<PainterController> controller;
    std::unique_ptr<Scribbo> view;
    bool ready = false;
};

// count fills of every region in turn, the largest among them, shown.
void addFills(Canvas &canvas, int count)
{
    // Five separate regions: the frame's inside, the insides of three circles, and the margin
    // outside the frame. With a count of 200 each gets 40 fills, and the changing red value gives
    // each fill its own color.
    const QList<QPoint> taps { largestRegionPixel, QPoint(180, 200), QPoint(420, 440), QPoint(900, 1160), QPoint(20, 20) };
    for (int i = 0; i < count; ++i) {
        const FillDrawablePtr fill = canvas.controller->fillRegions()->fill(contentOf(taps.at(i % taps.size())), qRgba(i, 90, 200, 255));
        canvas.controller->addDrawables({ fill });
    }
    // Lets the canvas repaint with the new fills now, so that the cost does not land in the
    // caller's first timed move.
    QCoreApplication::processEvents();
}

void BM_FillRegion(benchmark::State &state)
{
    Canvas canvas(FreeStyleMode::fill);
    if (!canvas.ready)
        state.SkipWithError("the canvas was never shown");
    const QPoint tap = canvas.shown(contentOf(largestRegionPixel));
    for (auto _ : state) {
        QTest::mousePress(canvas.input(), Qt::LeftButton, Qt::NoModifier, tap);
        QTest::mouseRelease(canvas.input(), Qt::LeftButton, Qt::NoModifier, tap);
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The undo below empties the canvas after every tap, so exactly one drawable must be here.
        // Both the check and the undo, with its repaint, run while the clock is stopped.
        if (canvas.controller->value().drawables().size() != 1)
            state.SkipWithError("the tap filled nothing");
        canvas.controller->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FillRegionMask(benchmark::State &state)
{
    // Built outside the loop, so preparing the regions from the picture is not counted as search
    // time.
    const LineArtRegions regions(circlesLineArt(), artRect);
    for (auto _ : state)
        benchmark::DoNotOptimize(regions.fill(contentOf(largestRegionPixel), 0xFF0284C7));
}

void BM_FillRegionLiteral(benchmark::State &state)
{
    const QImage art = circlesLineArt();
    qint64 filled = 0;
    for (auto _ : state) {
        QImage result(art.size(), QImage::Format_ARGB32);
        result.fill(Qt::transparent);
        std::queue<QPoint> pending;
        pending.push(largestRegionPixel);
        // A pixel is colored when it is queued, not when it is taken out, so the nonzero test
        // below also serves as the visited mark. Coloring later would let several neighbours queue
        // the same pixel.
        result.setPixel(largestRegionPixel, 0xFF0284C7);
        while (!pending.empty()) {
            const QPoint at = pending.front();
            pending.pop();
            ++filled;
            for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                const QPoint next = at + step;
                // The bounds test must come first, since pixel() is only valid inside the image.
                // Alpha of 128 or more counts as a line, so the fainter half of an antialiased
                // edge is filled.
                if (!art.rect().contains(next) || qAlpha(art.pixel(next)) >= 128 || result.pixel(next) != 0)
                    continue;
                result.setPixel(next, 0xFF0284C7);
                pending.push(next);
            }
        }
        benchmark::DoNotOptimize(result);
    }
    // filled adds up over all iterations, so dividing gives the pixel count of one flood.
    state.counters["pixels"] = double(filled) / double(state.iterations());
}

void BM_PointerMoveOverFills(benchmark::State &state)
{
    Canvas canvas(FreeStyleMode::draw);
    if (!canvas.ready)
        state.SkipWithError("the canvas was never shown");
    addFills(canvas, int(state.range(0)));
    int move = 0;
    // x steps from 200 to 797 while y alternates between 600 and 607. Move 199 is at (797, 607)
    // and move 200 jumps back to (200, 600), where the stroke is ended and the next begun.
    const auto position = [](int move) { return QPoint(200 + (move % 200) * 3, 600 + (move % 2) * 7); };
    QTest::mousePress(canvas.input(), Qt::LeftButton, Qt::NoModifier, position(0));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ++move;
        QTest::mouseMove(canvas.input(), position(move));
        QCoreApplication::processEvents();
        // Starting a new stroke every 200 moves bounds the length of the live one, so later
        // iterations do not time an ever longer stroke.
        if (move % 200 == 0) {
            state.PauseTiming();
            QTest::mouseRelease(canvas.input(), Qt::LeftButton, Qt::NoModifier, position(move));
            QTest::mousePress(canvas.input(), Qt::LeftButton, Qt::NoModifier, position(move));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    QTest::mouseRelease(canvas.input(), Qt::LeftButton, Qt::NoModifier, position(move));
}

void BM_GradientMoveOverFills(benchmark::State &state)
{
    Canvas canvas(FreeStyleMode::fill);
    if (!canvas.ready)
        state.SkipWithError("the canvas was never shown");
    addFills(canvas, int(state.range(0)));
    const QPoint press = canvas.shown(contentOf(largestRegionPixel));
    // Offsets are from the press point: position(0) lies (40, 300) away, about 303 pixels, and is
    // sent before the loop so that the drag is already under way at the first timed move. The
    // button stays down throughout, so the whole run is one drag.
    const auto position = [press](int move) { return press + QPoint(40 + (move % 200) * 3, 300 + (move % 2) * 7); };
    QTest::mousePress(canvas.input(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(canvas.input(), position(0));
    QCoreApplication::processEvents();
    int move = 0;
    for (auto _ : state) {
        QTest::mouseMove(canvas.input(), position(++move));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(canvas.input(), Qt::LeftButton, Qt::NoModifier, position(move));
    // The earlier fills are plain ones, so the last drawable is a gradient only if this drag made
    // it; otherwise the timings would describe something else.
    if (!std::dynamic_pointer_cast<const GradientFillDrawable>(canvas.controller->value().drawables().last()))
        state.SkipWithError("the drag filled no gradient");
}

BENCHMARK(BM_FillRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRegionMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillRegionLiteral)->Unit(benchmark::kMillisecond);
// Each argument becomes part of the run's name, such as BM_PointerMoveOverFills/200. The reporter
// looks runs up by these strings, so a changed argument must be changed there too.
BENCHMARK(BM_PointerMoveOverFills)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientMoveOverFills)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

// The masks of 200 fills of the largest region: the most 200 fills of this picture can keep.
double largestFillsMegabytes()
{
    const LineArtRegions regions(circlesLineArt(), artRect);
    qint64 bytes = 0;
    // Each fill is released at the end of its statement, so one mask at a time is alive here; the
    // result is a sum of sizes, not measured memory use.
    for (int i = 0; i < 200; ++i)
        bytes += regions.fill(contentOf(largestRegionPixel), 0xFF0284C7)->mask().sizeInBytes();
    return double(bytes) / (1024 * 1024);
}

class RatioReporter : public RunTimesReporter
{
public:
    // Called once the runs are over, so the 200 extra region searches behind the mask figure
    // cannot disturb the timings.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nliteral flood / fill from tap to repainted canvas:   %.1f (target >= 20)\n",
                    ratio("BM_FillRegionLiteral", "BM_FillRegion"));
        std::printf("fill from tap to repainted canvas:                   %.2f ms (target < 16.7, one frame at 60 Hz)\n",
                    timeOf("BM_FillRegion"));
        std::printf("move with 200 fills / move with none:                %.2f (target <= 1.2)\n",
                    ratio("BM_PointerMoveOverFills/200", "BM_PointerMoveOverFills/0"));
        std::printf("gradient move with 200 fills:                        %.2f ms (target < 16.7, one frame at 60 Hz)\n",
                    timeOf("BM_GradientMoveOverFills/200"));
        std::printf("masks of 200 fills of the largest region:            %.1f MB\n", largestFillsMegabytes());
    }
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, reporter);
}
