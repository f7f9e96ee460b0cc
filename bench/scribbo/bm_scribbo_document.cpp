// Stored paintings and the autosave journal, on a 480 x 600 painting over a 1080 x 1350 line art.
// BM_DocumentOpen reads a document of N actions (strokes of 30 points, with a fill and an erase
// every 25 actions) and gives it to a controller. BM_DocumentSize writes a painting of 1000
// strokes and counts its bytes, next to the PNG of the same painting 1080 pixels wide.
// BM_Stroke is a 60-point stroke as the input layer records it (an addition, then one replacement
// per further point); BM_JournalEntry is what the journal then does on the same thread for the
// finished stroke; BM_JournalEntryEncode is what is left to a worker thread.
#include "circles_line_art.h"
#include "widget_benchmarks.h"

#include <scribbo.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace scribbo;

namespace {

constexpr QSizeF contentSize(480, 600);


const LineArtRegions &regions()
{
    static const LineArtRegions regions(circlesLineArt(), QRectF(QPointF(0, 0), contentSize));
    return regions;
}

std::unique_ptr<PainterController> newController()
{
    auto controller = PainterController::fromValue(PainterControllerValue(PainterSettings(
            FreeStyleSettings(FreeStyleMode::draw, 0xFF0284C7, 5.0), ObjectSettings(), TextSettings(), ShapeSettings(),
            ScaleSettings(true, 1.0, 5.0))));
    controller->setContentSize(contentSize);
    return controller;
}

// Records steps on a controller as the input layer does.
class Painting
{
public:
    explicit Painting(PainterController &controller) : m_controller(controller) { }

    // The points of a stroke wandering from somewhere on the painting, in content coordinates as
    // a pointer gives them (view pixels mapped through the fit: any fraction).
    QList<QPointF> nextStroke(int points)
    {
        ++m_strokes;
        QList<QPointF> stroke { QPointF(20 + (m_strokes * 7919 % 4400) / 10.0, 20 + (m_strokes * 104729 % 5600) / 10.0) };
        for (int point = 1; point < points; ++point)
            stroke.append(stroke.last()
                          + QPointF(std::sin(point * 0.3 + m_strokes) * 2.37, std::cos(point * 0.2 + m_strokes) * 1.91));
        return stroke;
    }

    // A stroke along points, as the input layer records it: added at the first, then replaced by
    // its growth at every further one.
    void stroke(const QList<QPointF> &points, bool erasing = false)
    {
        const PointList start { points.first() };
        PathDrawablePtr current;
        if (erasing) {
            current = std::make_shared<EraseDrawable>(start, 12.0);
            m_controller.groupDrawables();
            m_controller.addDrawables({ current }, false);
        } else {
            current = std::make_shared<FreeStyleDrawable>(start, qRgba(m_strokes % 256, 120, 200, 255), 5.0);
            m_controller.addDrawables({ current });
        }
        for (qsizetype point = 1; point < points.size(); ++point) {
            const PathDrawablePtr grown = current->extended(points.at(point));
            m_controller.replaceDrawable(current, grown);
            current = grown;
        }
    }

    // A tap into one of four regions in turn, the largest first: every four fills hold the same
    // mix of sizes, so paintings of 100 and of 10000 actions are alike but for their length.
    void fill()
    {
        static const QList<QPointF> taps { QPointF(31, 31), QPointF(80, 89), QPointF(187, 195), QPointF(400, 515) };
        const FillDrawablePtr fill = regions().fill(taps.at(m_fills % taps.size()), qRgba(230, m_fills % 256, 60, 255));
        ++m_fills;
        if (fill)
            m_controller.addDrawables({ fill });
    }

    // actions steps: strokes of 30 points, every 25th a fill and the one after it an erase.
    void mixture(int actions)
    {
        for (int action = 0; action < actions; ++action) {
            if (action % 25 == 12)
                fill();
            else
                stroke(nextStroke(30), action % 25 == 13);
        }
    }

private:
    PainterController &m_controller;
    int m_strokes = 0;
    int m_fills = 0;
};

void BM_DocumentOpen(benchmark::State &state)
{
    auto source = newController();
    Painting(*source).mixture(int(state.range(0)));
    const QByteArray document = PaintingDocument::encode(PaintingDocument::stateOf(*source));
    source.reset();
    for (auto _ : state) {
        auto controller = newController();
        PaintingDocument::restore(*controller, PaintingDocument::decode(document));
        benchmark::DoNotOptimize(controller->undoQueue().size());
        state.PauseTiming();
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(document.size());
}

qint64 documentBytes = 0;
qint64 pngBytes = 0;

void BM_DocumentSize(benchmark::State &state)
{
    auto controller = newController();
    Painting painting(*controller);
    for (int stroke = 0; stroke < 1000; ++stroke)
        painting.stroke(painting.nextStroke(30));
    const PaintingState painted = PaintingDocument::stateOf(*controller);
    for (auto _ : state)
        documentBytes = PaintingDocument::encode(painted).size();

    QImage image(1080, qRound(1080 * contentSize.height() / contentSize.width()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(image.width() / contentSize.width(), image.height() / contentSize.height());
        Painter(nullptr, controller->value().drawables()).paint(painter, contentSize);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    pngBytes = png.size();
    state.counters["document_bytes"] = double(documentBytes);
    state.counters["png_bytes"] = double(pngBytes);
}

using Clock = std::chrono::steady_clock;

void BM_Stroke(benchmark::State &state)
{
    auto controller = newController();
    Painting painting(*controller);
    for (auto _ : state) {
        const QList<QPointF> points = painting.nextStroke(60);
        const auto start = Clock::now();
        painting.stroke(points);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_JournalEntry(benchmark::State &state)
{
    auto controller = newController();
    Painting painting(*controller);
    PaintingJournal journal(*controller);
    PaintingJournal::Entry last;
    const auto keep = [&](const PaintingJournal::Entry &entry) { last = entry; };
    QObject::connect(&journal, &PaintingJournal::entryReady, &journal, keep);
    for (auto _ : state) {
        painting.stroke(painting.nextStroke(60));
        const auto start = Clock::now();
        emit controller->actionFinished();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (last.kind() != PaintingJournal::EntryKind::pushAction)
            state.SkipWithError("the stroke did not give a push entry");
    }
}

void BM_JournalEntryEncode(benchmark::State &state)
{
    auto controller = newController();
    PaintingJournal journal(*controller);
    PaintingJournal::Entry last;
    const auto keep = [&](const PaintingJournal::Entry &entry) { last = entry; };
    QObject::connect(&journal, &PaintingJournal::entryReady, &journal, keep);
    Painting painting(*controller);
    painting.stroke(painting.nextStroke(60));
    emit controller->actionFinished();
    for (auto _ : state)
        benchmark::DoNotOptimize(last.encode());
    state.counters["bytes"] = double(last.encode().size());
}

BENCHMARK(BM_DocumentOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalEntryEncode)->Unit(benchmark::kMicrosecond);

class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nopen 10000 actions / open 100:                     %.1f (target <= 120)\n",
                    ratio("BM_DocumentOpen/10000", "BM_DocumentOpen/100"));
        std::printf("document of 1000 strokes of 30 points:             %lld bytes\n", static_cast<long long>(documentBytes));
        std::printf("PNG of the same painting 1080 px wide:             %lld bytes\n", static_cast<long long>(pngBytes));
        std::printf("journal entry on the UI thread / its 60-point stroke: %.1f%% (target <= 5%%)\n",
                    100 * ratio("BM_JournalEntry/manual_time", "BM_Stroke/manual_time"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    return runWidgetBenchmarks(argc, argv, reporter);
}
