#include "app/helper/draft_picture_text.h"
#include "app/helper/image_helper.h"
#include "app/providers/draft_image_provider.h"
#include "platform/service_registry.h"
#include "platform/services.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype megabyte = 1024 * 1024;

// Compressed picture data is close to uniformly random bytes: about 3.6 text characters per byte.
QByteArray pngLikeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(2024);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    bytes.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
    return bytes;
}

QString jsonEncode(const QByteArray &bytes)
{
    QJsonArray values;
    for (const char byte : bytes)
        values.append(int(quint8(byte)));
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QByteArray jsonDecode(const QString &text)
{
    return ImageHelper::getImageBinary(QJsonDocument::fromJson(text.toUtf8()).array().toVariantList());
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
    ServiceRegistry::instance().registerService(ServiceNames::sqlite, std::make_shared<HostSqliteService>(dir.path()));
    DraftImageProvider &store = DraftImageProvider::instance();
    const QByteArray png = pngLikeBytes(8 * megabyte);

    for (auto _ : state) {
        store.saveDraftPicture(1, png).waitForFinished();
        const QList<DraftImage> drafts = store.getAllDraftImages().result();
        if (drafts.size() != 1 || DraftPictureText::decode(*drafts.first().image) != png) {
            state.SkipWithError("The draft did not read back as saved");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * png.size());

    DraftImageProvider::resetDatabaseForTesting();
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
}
} // namespace

BENCHMARK(BM_DraftEncode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftEncodeQJson)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftDecode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftDecodeQJson)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DraftStoreRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
