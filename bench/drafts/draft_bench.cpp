/*
 * Times the codec that turns picture bytes into draft text and back, with QJsonDocument doing the
 * same work and plain memcpy as yardsticks. The inputs come from one seeded generator, so runs of
 * the same size work on identical bytes. A further benchmark takes a picture through the draft
 * store on a temporary SQLite directory. After the run the reporter looks up the collected times
 * by benchmark name and size and prints ratios, so the registrations and its tables have to change
 * together.
 */
#include "app/pictures/draft_picture_text.h"
#include "app/pictures/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "platform/service_registry.h"
#include "platform/services.h"
#include "run_times_reporter.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr qsizetype megabyte = 1024 * 1024;

// Compressed picture data is close to uniformly random bytes: about 3.6 text characters per byte.
QByteArray pngLikeBytes(qsizetype size)
{
    // The 3.6 characters follow from the digits: of the 256 values 10 take one digit, 90 take two
    // and 156 take three, 658 in all or 2.57 on average, plus a comma each.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each call, which keeps the codec and memcpy times
    // comparable.
    QRandomGenerator random(2024);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    // Overwrites eight bytes with eight, so the size stays as asked; the explicit length belongs
    // to the signature's eight bytes.
    bytes.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
    return bytes;
}

QString jsonEncode(const QByteArray &bytes)
{
    QJsonArray values;
    // The cast through quint8 keeps values in 0 to 255; where char is signed, the signature's
    // first byte 0x89 would otherwise be written as -119 instead of 137.
    for (const char byte : bytes)
        values.append(int(quint8(byte)));
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QByteArray jsonDecode(const QString &text)
{
    return ImageHelper::getImageBinary(QJsonDocument::fromJson(text.toUtf8()).array().toVariantList());
}

// The floors the codec is measured against: copying the picture's bytes, and copying its text's
// UTF-16 bytes (what encoding has to write and decoding has to read), each into a buffer that is
// already there.
void BM_MemcpyPng(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    QByteArray copy(bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.constData(), bytes.size());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop a memcpy whose
        // result nobody reads.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_MemcpyText(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    const QString text = DraftPictureText::encode(bytes);
    QString copy(text.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), text.constData(), text.size() * sizeof(QChar));
        benchmark::ClobberMemory();
    }
    // Counts picture bytes, not the roughly 7.1 bytes of UTF-16 text copied for each, so the
    // throughput compares directly with the codec's.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DraftEncode(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    for (auto _ : state)
        benchmark::DoNotOptimize(DraftPictureText::encode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DraftEncodeQJson(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    for (auto _ : state)
        benchmark::DoNotOptimize(jsonEncode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DraftDecode(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    const QString text = DraftPictureText::encode(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(DraftPictureText::decode(text));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DraftDecodeQJson(benchmark::State &state)
{
    const QByteArray bytes = pngLikeBytes(state.range(0) * megabyte);
    const QString text = DraftPictureText::encode(bytes);
    // Checked once before timing: the general JSON parser must get the same bytes from the codec's
    // text. After a mismatch the loop below does not run.
    if (jsonDecode(text) != bytes)
        state.SkipWithError("QJsonDocument read the text back differently");
    for (auto _ : state)
        benchmark::DoNotOptimize(jsonDecode(text));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Saves an 8 MB picture as a draft (encoding included) and reads every draft back into bytes.
void BM_DraftStoreRoundTrip(benchmark::State &state)
{
    QTemporaryDir dir;
    // The service is registered before the provider is used, and dir is declared first so that the
    // database directory outlives both.
    ServiceRegistry::instance().registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(dir.path()));
    DraftImageProvider &store = DraftImageProvider::instance();
    const QByteArray png = pngLikeBytes(8 * megabyte);

    for (auto _ : state) {
        // Each iteration saves under id 1, so the check for exactly one draft also requires a
        // repeated save to replace the earlier one.
        store.saveDraftPicture(1, png).waitForFinished();
        const QList<DraftImage> drafts = store.getAllDraftImages().result();
        // Decoding and comparing are part of the measured time.
        if (drafts.size() != 1 || DraftPictureText::decode(*drafts.first().image) != png) {
            state.SkipWithError("The draft did not read back as saved");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * png.size());

    // Reached after a failed read too, since the loop is left by break; the provider is reset
    // while its service is still registered.
    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
}
} // namespace

// Sizes in megabytes of picture bytes.
void pictureSizes(benchmark::internal::Benchmark *benchmark)
{
    // Each size becomes the suffix of the run's name, such as BM_DraftEncode/4, which the reporter
    // uses for its lookup.
    for (const int megabytes : {1, 2, 4, 8, 16})
        benchmark->Arg(megabytes);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MemcpyPng)->Apply(pictureSizes);
BENCHMARK(BM_MemcpyText)->Apply(pictureSizes);
BENCHMARK(BM_DraftEncode)->Apply(pictureSizes);
BENCHMARK(BM_DraftEncodeQJson)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftDecode)->Apply(pictureSizes);
BENCHMARK(BM_DraftDecodeQJson)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
// Wall-clock time includes the waits on the store's futures, which this thread's CPU time would
// miss.
BENCHMARK(BM_DraftStoreRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// Prints the usual table, then ratios between runs of this same program: the cost per megabyte of
// the large sizes against 1 MB, and the codec against copying the same bytes.
class RatioReporter : public RunTimesReporter
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto time = [this](const char *name, int megabytes) { return timeOf(std::string(name) + "/" + std::to_string(megabytes)); };
        // A time that is not positive yields 0.00 instead of a division by zero.
        const auto over = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };

        std::printf("\ncost per MB against 1 MB (linear: 1)      2 MB    4 MB    8 MB   16 MB\n");
        for (const char *name : {"BM_DraftEncode", "BM_DraftDecode", "BM_MemcpyText", "BM_MemcpyPng"}) {
            std::printf("  %-39s", name);
            // With 4 ms for 1 MB and 40 ms for 8 MB this prints 40 / 8 / 4 = 1.25, a quarter
            // dearer per megabyte.
            for (const int megabytes : {2, 4, 8, 16})
                std::printf(" %7.2f", over(time(name, megabytes) / megabytes, time(name, 1)));
            std::printf("\n");
        }

        std::printf("\ncodec / memcpy (target <= 10)     1 MB    2 MB    4 MB    8 MB   16 MB\n");
        const std::pair<const char *, const char *> pairs[] = {
            {"BM_DraftEncode", "BM_MemcpyText"},
            {"BM_DraftDecode", "BM_MemcpyText"},
            {"BM_DraftEncode", "BM_MemcpyPng"},
        };
        for (const auto &[codec, copy] : pairs) {
            // Adding 3 skips the BM_ prefix, so names in pairs must keep it.
            std::printf("  %-14s / %-15s", codec + 3, copy + 3);
            for (const int megabytes : {1, 2, 4, 8, 16})
                std::printf(" %7.1f", over(time(codec, megabytes), time(copy, megabytes)));
            std::printf("\n");
        }
    }
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RatioReporter reporter;
    return runBenchmarks(argc, argv, reporter);
}
