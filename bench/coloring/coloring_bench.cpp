#include "app/pictures/canvas_capture.h"

#include <scribbo.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
// The paint screen's canvas as a capture takes it: a white background, a line art of 1080 x 1350
// pixels and state.range(0) strokes of 30 points over the 480 x 600 content.
CanvasCapture::Canvas paintedCanvas(int strokes)
{
    QImage white(1080, 1350, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage lineArt(1080, 1350, QImage::Format_ARGB32_Premultiplied);
    lineArt.fill(Qt::transparent);
    QPainter art(&lineArt);
    art.setPen(QPen(Qt::black, 8));
    for (int i = 0; i < 12; ++i)
        art.drawEllipse(QPointF(540, 675), 40.0 + i * 40, 60.0 + i * 50);
    art.end();

    QList<scribbo::DrawablePtr> drawables;
    for (int i = 0; i < strokes; ++i) {
        QList<QPointF> points;
        for (int j = 0; j < 30; ++j)
            points.append(QPointF(20 + (i * 37 + j * 11) % 440, 30 + (i * 53 + j * 7) % 540));
        drawables.append(std::make_shared<scribbo::FreeStyleDrawable>(scribbo::PointList(points), qRgb(i % 40 * 6, 120, 255 - i % 40 * 6), 12.0));
    }
    return {scribbo::DrawableList(drawables), scribbo::backgroundDrawable(white), QSizeF(480, 600), lineArt};
}

void measureCapture(benchmark::State &state, QFuture<QByteArray> (*capture)(const CanvasCapture::Canvas &))
{
    const CanvasCapture::Canvas canvas = paintedCanvas(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        QFuture<QByteArray> png = capture(canvas);
        png.waitForFinished();
        bytes = png.result().size();
    }
    state.counters["png_bytes"] = double(bytes);
}

// A capture from the start to the PNG bytes: the copy of the painting, its rendering at 1080 x 1350
// and the encoding.
void BM_DraftCapture(benchmark::State &state)
{
    measureCapture(state, &CanvasCapture::draftPng);
}
BENCHMARK(BM_DraftCapture)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCapture(benchmark::State &state)
{
    measureCapture(state, &CanvasCapture::renderedPng);
}
BENCHMARK(BM_RenderCapture)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
