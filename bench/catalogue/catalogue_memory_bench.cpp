// Resident memory of the app while its newest tab is scrolled from top to bottom through a
// catalogue of 10,000 pictures. The catalogue is served over loopback HTTPS in the content server's
// page form (24 records a page), each entry with its own 120 x 150 preview, so no cache can share
// two entries' pictures. The grid is moved a screenful at a time through its scroll bar, which asks
// for further pages as a user's scrolling does, and each screenful's previews are let arrive before
// the next. The window has the host's default size and the picture loader its disk cache, as in
// the app.
//
// Figures: the peak resident set (VmHWM) once 1,000, 5,000 and 10,000 entries have been on screen,
// the resident set at the end, and the cells and picture views alive at the end. The grid with its
// usual bound on the cells it keeps out of view (every_cell_kept:0) is set against the same grid
// keeping every cell it built (every_cell_kept:1); both run in this process one after the other,
// each from freshly trimmed memory and a reset peak, and the ratios close the output.
//
//   QT_QPA_PLATFORM=offscreen build/default/bin/catalogue_memory_bench

#include "catalogue_fixture.h"
#include "frame_fixture.h"

#include "api/pagination.h"
#include "api/picture_paths.h"
#include "api/query_values.h"
#include "api/record_writer.h"
#include "server/tls_credentials.h"

#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/routes/app_pages.h"
#include "config/app_config.h"
#include "framework/core/controller_registry.h"
#include "framework/core/network_image_loader.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"
#include "platform/service_registry.h"

#include <QAbstractHttpServer>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

constexpr qint64 entryCount = 10000;
constexpr std::array<qint64, 3> checkpoints{1000, 5000, 10000};
constexpr int waitMs = 60000;

// The newest list of the content server, entries 1 to entryCount, and the previews its records
// point at. Pictures are drawn on request and not kept, so the server adds nothing that grows.
class LongCatalogueServer : public QAbstractHttpServer
{
public:
    LongCatalogueServer()
    {
        sslSetup(TlsCredentials::fromPemFiles(QStringLiteral(TINTARO_TEST_CERT), QStringLiteral(TINTARO_TEST_KEY)).configuration);
        m_port = listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        QHttpServerResponder responder = makeResponder(request, socket);
        const QUrl url = request.url();
        const QStringList segments = url.path().split(u'/');
        if (url.path() == QLatin1String("/api/v1/coloring_images")) {
            if (const std::optional<int> page = QueryValues::page(QUrlQuery(url))) {
                responder.write(pageJson(*page), "application/json");
                return true;
            }
        } else if (segments.size() == 5 && segments.at(1) == QLatin1String("static") && segments.at(2) == QLatin1String("pictures")
                   && segments.at(4) == PicturePaths::previewFile) {
            if (const std::optional<qint64> id = QueryValues::id(segments.at(3)); id && *id >= 1 && *id <= entryCount) {
                responder.write(previewPng(*id), "image/png");
                return true;
            }
        }
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return true;
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    QByteArray pageJson(int page) const
    {
        const QDateTime created(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        QList<CatalogPicture> pictures;
        for (qint64 id = qint64(page - 1) * Pagination::pageSize + 1; id <= std::min<qint64>(entryCount, qint64(page) * Pagination::pageSize); ++id)
            pictures.append({id, {QStringLiteral("Picture %1").arg(id), QStringLiteral("Tranh %1").arg(id)}, {}, created.addSecs(-id), created, 0, {}, {}});
        QList<const CatalogPicture *> listed;
        for (const CatalogPicture &picture : std::as_const(pictures))
            listed.append(&picture);
        const RecordWriter writer(QStringLiteral("https://") + address(), CatalogLanguage::English);
        const QJsonObject body{
            {QStringLiteral("coloring_images"), writer.pictures(listed)},
            {QStringLiteral("pagination"), Pagination::describe(page, entryCount)},
        };
        return QJsonDocument(body).toJson(QJsonDocument::Compact);
    }

    quint16 m_port = 0;
};

LongCatalogueServer *server = nullptr;

// The picture loader's disk cache in a directory of the run's own.
class CachePaths : public PathProvider
{
public:
    explicit CachePaths(QString directory) : m_directory(std::move(directory)) {}
    QString temporaryDirectory() const override { return m_directory; }
    QString applicationSupportDirectory() const override { return m_directory; }
    QString cacheDirectory() const override { return m_directory; }
    QString videosDirectory() const override { return m_directory; }

private:
    QString m_directory;
};

struct Memory
{
    double peakMb = 0;
    double residentMb = 0;
};

Memory memoryNow()
{
    Memory memory;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "VmHWM:")
            memory.peakMb = fields.at(1).toDouble() / 1024;
        else if (fields.at(0) == "VmRSS:")
            memory.residentMb = fields.at(1).toDouble() / 1024;
    }
    return memory;
}

// Gives freed heap back to the system and restarts the peak from the resident set as it is now,
// so a run is not charged with what the one before it left behind.
void startMeasuring()
{
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

struct Run
{
    double startMb = 0;
    std::array<double, checkpoints.size()> peakMb{};
    double endResidentMb = 0;
    qsizetype cells = 0;
    qsizetype pictureViews = 0;
    double seconds = 0;
};

// Whether every cell on screen is built and its preview has arrived or failed. first is moved to
// the first cell on screen.
bool screenSettled(LazyGrid *grid, qsizetype &first, qsizetype &shown)
{
    while (first + 1 < grid->count() && grid->cellRect(first).bottom() < 0)
        ++first;
    while (first > 0 && grid->cellRect(first - 1).bottom() >= 0)
        --first;
    const int height = grid->viewport()->height();
    qsizetype index = first;
    for (; index < grid->count() && grid->cellRect(index).top() < height; ++index) {
        auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(index));
        if (!cell || cell->preview()->state() == PictureView::State::Loading)
            return false;
    }
    shown = index;
    return true;
}

std::optional<Run> scrollThrough(bool keepEveryCell)
{
    startMeasuring();
    Run run;
    run.startMb = memoryNow().residentMb;
    QElapsedTimer clock;
    clock.start();

    QTemporaryDir cache(QDir::tempPath() + QStringLiteral("/catalogue_memory_bench-XXXXXX"));
    std::optional<Run> result;
    {
        FrameFixture frame;
        ServiceRegistry::instance().registerService(ServiceNames::paths, std::make_shared<CachePaths>(cache.path()));
        AppConfig config;
        config.serverAddress = server->address();
        AppConfig::setCurrent(config);
        frame.navigator().setRoutes(AppPages::routes());
        frame.navigator().toNamed(QStringLiteral("/home"));
        if (!frame.waitForRoute(QStringLiteral("/home")))
            return std::nullopt;
        QWidget *page = frame.navigator().currentPage();
        auto &controller = frame.controllers().find<NewestImageController>();
        LazyGrid *grid = page->findChild<NewestImageView *>()->body()->grid();
        if (keepEveryCell)
            grid->setSpareCells(std::numeric_limits<qsizetype>::max());
        if (!QTest::qWaitFor([grid] { return grid->isVisible() && grid->count() > 0; }, waitMs))
            return std::nullopt;

        QScrollBar *bar = grid->verticalScrollBar();
        qsizetype first = 0;
        qsizetype shown = 0;
        std::size_t next = 0;
        while (next < checkpoints.size()) {
            if (!QTest::qWaitFor([&] { return !controller.isLoadingMore().value() && screenSettled(grid, first, shown); }, waitMs))
                return std::nullopt;
            for (; next < checkpoints.size() && shown >= checkpoints.at(next); ++next)
                run.peakMb.at(next) = memoryNow().peakMb;
            if (bar->value() < bar->maximum())
                bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
            else if (controller.hasMore())
                bar->setValue(bar->value() - 1); // at the bottom only a change of the offset asks for the next page
            else if (next < checkpoints.size())
                return std::nullopt;
        }
        run.endResidentMb = memoryNow().residentMb;
        run.cells = grid->builtCount();
        run.pictureViews = page->findChildren<PictureView *>().size();
        run.seconds = clock.elapsed() / 1000.0;
        result = run;
    }
    return result;
}

std::optional<Run> bounded;
std::optional<Run> everyCellKept;

void BM_ScrollNewestTab(benchmark::State &state)
{
    const bool keepEveryCell = state.range(0) == 1;
    std::optional<Run> run;
    for (auto _ : state) {
        run = scrollThrough(keepEveryCell);
        if (!run) {
            state.SkipWithError("the catalogue did not scroll to its end");
            return;
        }
        state.SetIterationTime(run->seconds);
    }
    state.counters["start_MB"] = run->startMb;
    state.counters["peak_MB_1k"] = run->peakMb.at(0);
    state.counters["peak_MB_5k"] = run->peakMb.at(1);
    state.counters["peak_MB_10k"] = run->peakMb.at(2);
    state.counters["end_rss_MB"] = run->endResidentMb;
    state.counters["cells"] = double(run->cells);
    state.counters["picture_views"] = double(run->pictureViews);
    (keepEveryCell ? everyCellKept : bounded) = run;
}
// Bounded first, so that it starts from a fresh process.
BENCHMARK(BM_ScrollNewestTab)->ArgName("every_cell_kept")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CatalogueFixture::trustTestCertificate();
    LongCatalogueServer catalogue;
    if (catalogue.port() == 0) {
        std::fprintf(stderr, "the catalogue server could not listen\n");
        return 1;
    }
    server = &catalogue;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (bounded && everyCellKept) {
        std::printf("\nPeak resident memory, every cell kept / bounded cells:\n");
        for (std::size_t i = 0; i < checkpoints.size(); ++i) {
            std::printf("  after %5lld entries: %7.1f MB / %6.1f MB = %.2f\n", static_cast<long long>(checkpoints.at(i)), everyCellKept->peakMb.at(i),
                        bounded->peakMb.at(i), everyCellKept->peakMb.at(i) / bounded->peakMb.at(i));
        }
    }
    return 0;
}
