#include "app/helper/draft_picture_text.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/widgets/widget_capture.h"

#include <scribbo.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
// A canvas of the paint screen's usual size with a background and a few dozen strokes.
struct PaintedCanvas
{
    PaintedCanvas()
        : controller(scribbo::PainterController::fromValue(scribbo::PainterControllerValue(scribbo::PainterSettings())))
    {
        QImage white(1080, 1350, QImage::Format_RGB32);
        white.fill(Qt::white);
        controller->setBackground(scribbo::backgroundDrawable(white));
        for (int i = 0; i < 40; ++i) {
            QList<QPointF> points;
            for (int j = 0; j < 30; ++j)
                points.append(QPointF(20 + (i * 37 + j * 11) % 420, 30 + (i * 53 + j * 7) % 520));
            controller->addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(scribbo::PointList(points), qRgb(i * 6, 120, 255 - i * 6), 12.0)});
        }
        view = std::make_unique<scribbo::Scribbo>(controller.get(), nullptr);
        view->resize(456, 570);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
    }

    std::unique_ptr<scribbo::PainterController> controller;
    std::unique_ptr<scribbo::Scribbo> view;
};

QByteArray pngOf(const QSize &size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 60; ++i)
        painter.fillRect(QRect((i * 97 + seed) % size.width(), (i * 61) % size.height(), 40, 30), QColor::fromHsv((i * 13 + seed) % 360, 200, 230));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void BM_CanvasCapture(benchmark::State &state)
{
    PaintedCanvas canvas;
    WidgetCapture capture;
    capture.bind(canvas.view.get());
    qint64 bytes = 0;
    for (auto _ : state) {
        QFuture<QByteArray> png = capture.capture();
        png.waitForFinished();
        bytes = png.result().size();
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_CanvasCapture)->Unit(benchmark::kMillisecond);

// Every build decodes each draft's stored text and picture anew.
void BM_DraftGridBuild(benchmark::State &state)
{
    QList<DraftImage> drafts;
    for (int i = 0; i < state.range(0); ++i)
        drafts.append(DraftImage{i, DraftPictureText::encode(pngOf({912, 1140}, i)), {}, {}});
    DraftGrid grid;
    grid.resize(480, 800);
    for (auto _ : state)
        grid.showDrafts(drafts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DraftGridBuild)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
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
