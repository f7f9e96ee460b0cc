// What opening a photo of the user's own costs: reading it within bounds, looking whether it is
// line art, and making line art of it at the default detail, against Qt decoding the same JPEG.
#include "app/modules/own_picture/line_art_making.h"
#include "app/modules/own_picture/line_art_preview.h"
#include "app/modules/own_picture/own_picture_file.h"
#include "own_picture_fixtures.h"
#include "run_times_reporter.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// A 4000 x 3000 photo of a garden with a camera's grain, as JPEG.
const QByteArray &photoJpeg()
{
    static const QByteArray bytes = own_pictures::encoded(own_pictures::garden(QSize(4000, 3000)), "JPEG");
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
