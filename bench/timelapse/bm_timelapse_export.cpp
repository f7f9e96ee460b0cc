// Saving a painting's replay as an MP4 video: the whole export, from the painting's document to the
// file, for paintings of 100 and 1,000 steps. Reported: how the cost grows with the steps, and how
// fast the export runs against the video's own length.
#include "app/modules/timelapse/timelapse_frames.h"
#include "app/modules/timelapse/timelapse_video.h"
#include "run_times_reporter.h"

#include <controllers/document/painting_document.h>
#include <scribbo.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a drawing of the given number of short three-point strokes and encodes it as a document.
// The positions come from the index alone, so the same count gives the same strokes on each run.
// Stroke 100 starts at x = 20 + 1300 % 400 = 120 and y = 20 + 700 % 560 = 160. The largest
// possible start, (419, 579), still ends its stroke inside the 480 by 600 content.
QByteArray painting(int actions)
{
    const auto controller = scribbo::PainterController::fromValue(scribbo::PainterControllerValue(scribbo::PainterSettings()));
    controller->setContentSize(QSizeF(480, 600));
    for (int action = 0; action < actions; ++action) {
        const qreal y = 20 + (action * 7) % 560;
        const QPointF start(20 + (action * 13) % 400, y);
        // The multiplier runs from 1 to 7, and 7 * 0x1F3F5F is 0xDABB99, which fits in 24 bits, so
        // the colour never carries into the opaque alpha byte.
        controller->addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(
                scribbo::PointList({start, start + QPointF(30, 12), start + QPointF(60, 4)}), 0xFF000000 | (0x1F3F5F * (action % 7 + 1)), 6.0)});
    }
    return scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(*controller));
}

// The image has the 4:5 shape of the 480 by 600 canvas. The fifth ring has radii 500 and 600
// around (540, 675), so even with its 10-pixel pen it stays inside the edges.
QImage lineArt()
{
    QImage art(1080, 1350, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 10));
    for (int ring = 1; ring <= 5; ++ring)
        painter.drawEllipse(QPointF(540, 675), ring * 100, ring * 120);
    return art;
}

// Counts the frames without writing a video. The 64 by 80 size keeps the canvas shape, and the
// count is used as that of the full-size export.
int framesOf(int actions)
{
    const CanvasCapture::Canvas canvas{{}, nullptr, QSizeF(480, 600), lineArt()};
    return TimelapseFrames(TimelapseScript::fromDocument(painting(actions)), canvas, QSize(64, 80)).frameCount();
}

void BM_TimelapseExport(benchmark::State &state)
{
    // The document and the canvas are made before the loop, so their cost is not timed. Reading
    // the script back from the document is inside it.
    const QByteArray document = painting(int(state.range(0)));
    const CanvasCapture::Canvas canvas{{}, nullptr, QSizeF(480, 600), lineArt()};
    QTemporaryDir folder;
    int exported = 0;
    for (auto _ : state) {
        QPromise<QString> promise;
        promise.start();
        TimelapseFrames frames(TimelapseScript::fromDocument(document), canvas, TimelapseFrames::frameSizeFor(canvas, 1080));
        // The counter gives each pass its own file name, "replay 1" and then "replay 2".
        TimelapseVideo::write(promise, frames, folder.path(), QStringLiteral("replay %1").arg(++exported), TimelapseVideo::Format::mp4);
        promise.finish();
    }
}

// The fixed iteration count becomes part of the run's name and the unit decides what the reporter
// stores. Finalize depends on both.
BENCHMARK(BM_TimelapseExport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Must match the registered name exactly, suffix included; otherwise the lookup gives 0
        // and the run counts as not measured.
        const auto run = [](int actions) { return "BM_TimelapseExport/" + std::to_string(actions) + "/iterations:2"; };
        std::printf("\n1,000 / 100 steps: %.2f (target <= 12)\n", ratio(run(1000), run(100)));
        for (const int actions : {100, 1000}) {
            const double videoSeconds = framesOf(actions) / double(TimelapseFrames::framesPerSecond);
            // Times are stored in milliseconds: 4000 becomes 4.0 s, and a 10 s video would then
            // show 2.5 times its own length. A run left out by a filter gives 0 and is skipped
            // before the division.
            const double exportSeconds = timeOf(run(actions)) / 1000.0;
            if (exportSeconds > 0)
                std::printf("%d steps: a %.1f s video written in %.1f s, %.1f times its own length\n", actions, videoSeconds, exportSeconds,
                            videoSeconds / exportSeconds);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Made first, so Qt takes its own options out of argc and argv before the benchmark library
    // refuses those it does not know.
    QGuiApplication application(argc, argv);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
