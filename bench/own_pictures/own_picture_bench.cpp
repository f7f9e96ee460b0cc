// What opening a photo of the user's own costs: reading it within bounds, looking whether it is
// line art, and making line art of it at the default detail, against Qt decoding the same JPEG.
#include "app/modules/own_picture/line_art_making.h"
#include "app/modules/own_picture/line_art_preview.h"
#include "app/modules/own_picture/own_picture_file.h"
#include "run_times_reporter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A 4000 x 3000 scene with a camera's grain: gradients, shapes of several colours, noise.
const QByteArray &photoJpeg()
{
    static const QByteArray bytes = [] {
        QImage scene(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, scene.height());
        sky.setColorAt(0, QColor(110, 160, 225));
        sky.setColorAt(1, QColor(215, 225, 235));
        painter.fillRect(scene.rect(), sky);
        QRandomGenerator random(7);
        painter.setPen(Qt::NoPen);
        for (int shape = 0; shape < 40; ++shape) {
            QRadialGradient shade(random.bounded(4000), random.bounded(3000), 200 + random.bounded(400));
            shade.setColorAt(0, QColor::fromHsv(random.bounded(360), 160, 230));
            shade.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 120));
            painter.setBrush(shade);
            const QRectF box(shade.center() - QPointF(300, 200), QSizeF(200 + random.bounded(600), 200 + random.bounded(500)));
            if (shape % 2)
                painter.drawEllipse(box);
            else
                painter.drawRoundedRect(box, 40, 40);
        }
        painter.end();
        for (int y = 0; y < scene.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(scene.scanLine(y));
            for (int x = 0; x < scene.width(); ++x) {
                const int grain = int(random.bounded(13)) - 6;
                const QRgb pixel = row[x];
                row[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                              std::clamp(qBlue(pixel) + grain, 0, 255));
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        scene.save(&buffer, "JPEG", 90);
        return jpeg;
    }();
    return bytes;
}

void BM_DecodePhoto(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage::fromData(photoJpeg()));
}

void BM_OpenPhotoAsLineArt(benchmark::State &state)
{
    for (auto _ : state) {
        const OwnPictureFile::Read read = OwnPictureFile::fromBytes(photoJpeg());
        if (LineArtMaking::isCleanLineArt(read.picture))
            state.SkipWithError("the photo passed for line art");
        benchmark::DoNotOptimize(LineArtMaking::extracted(LineArtPreview::workingPicture(read.picture), LineArtMaking::defaultDetail));
    }
}

BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPhotoAsLineArt)->Unit(benchmark::kMillisecond)->Iterations(5);

class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n12-megapixel photo opened as line art / decoded alone: %.2f\n",
                    ratio("BM_OpenPhotoAsLineArt/iterations:5", "BM_DecodePhoto/iterations:5"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
