// The drafts screen with many drafts of 1080 x 1350 pictures in a real SQLite file, in a phone-sized
// window on the offscreen platform, each measure in a process of its own :
//   drafts_screen_bench open [drafts, default 200]
//     Opening it: the time until the first screenful of cards shows its pictures, and the longest
//     stall of the user-interface thread meanwhile (the longest gap between two ticks of a 1 ms
//     timer), against the earlier way of building the grid, which read every draft whole and
//     decoded every picture on the user-interface thread before showing anything.
//   drafts_screen_bench scroll [drafts, default 1000]
//     Scrolling through them, screenful by screenful, each waiting for its pictures: the resident
//     memory before and after, and the highest seen on the way.
#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/pictures/draft_picture_text.h"
#include "app/providers/draft_image_provider.h"
#include "frame_fixture.h"
#include "framework/core/controller_registry.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"
#include "platform/service_registry.h"
#include "services/sqlite/host_sqlite_service.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <malloc.h>

namespace {

class NoControllers : public Bindings
{
public:
    void dependencies(ControllerRegistry &) override {}
};

class HomeStandIn : public QWidget
{
public:
    explicit HomeStandIn(Frame &) {}
};

// A colored draft: shapes on a transparent picture, as the paint screen stores them.
QByteArray draftPng(int variant)
{
    QImage picture(1080, 1350, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setPen(QPen(QColor::fromHsv((variant * 37 + i * 29) % 360, 200, 220), 40, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(80 + i * 70, 100 + variant % 7 * 30), QPointF(1000 - i * 60, 1250 - i * 40));
    }
    painter.setPen(QPen(Qt::black, 10));
    painter.drawEllipse(QPointF(540, 675), 420, 520);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Resident memory in MB (VmRSS).
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.simplified().split(' ').value(1).toDouble() / 1024;
    }
    return 0;
}

// The longest time between two ticks of a 1 ms timer while it runs: how long the user-interface
// thread was busy without coming back to the event loop.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 longestMs() const { return std::max(m_longest, m_sinceTick.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

bool store(int drafts)
{
    QList<QByteArray> variants;
    for (int variant = 0; variant < 8; ++variant)
        variants.append(draftPng(variant));
    QFuture<void> last;
    for (int id = 1; id <= drafts; ++id)
        last = DraftImageProvider::instance().saveDraftPicture(id, variants.at(id % variants.size()));
    return QTest::qWaitFor([&last] { return last.isFinished(); }, 600000);
}

bool cardsOnScreenShown(DraftGrid *grid)
{
    const QList<DraftCard *> cards = grid->cards();
    return !cards.isEmpty()
        && std::all_of(cards.cbegin(), cards.cend(), [](DraftCard *card) { return card->picture()->state() != PictureView::State::Loading; });
}

// The earlier grid: every draft read whole, every picture decoded on this thread, then shown.
void earlierWay(int drafts)
{
    const auto before = residentMb();
    QElapsedTimer clock;
    clock.start();
    QFuture<QList<DraftImage>> read = DraftImageProvider::instance().getAllDraftImages();
    read.waitForFinished();
    QList<QImage> pictures;
    for (const DraftImage &draft : read.result())
        pictures.append(QImage::fromData(DraftPictureText::decode(draft.image.value_or(QString()))));
    const qint64 elapsed = clock.elapsed();
    const auto after = residentMb();
    std::printf("earlier way, %d drafts: every picture decoded on the UI thread in %lld ms, one stall of as long; %.0f MB more held\n",
                drafts, elapsed, after - before);
}

DraftImageView *openDrafts(Navigator &navigator)
{
    navigator.toNamed(QStringLiteral("/draft-image"));
    if (!QTest::qWaitFor([&navigator] { return qobject_cast<DraftImageView *>(navigator.currentPage()) != nullptr; }))
        return nullptr;
    return qobject_cast<DraftImageView *>(navigator.currentPage());
}

void newWay(Navigator &navigator, int drafts)
{
    StallWatch stalls;
    QElapsedTimer clock;
    clock.start();
    DraftImageView *view = openDrafts(navigator);
    if (!view || !QTest::qWaitFor([view] { return cardsOnScreenShown(view->grid()); }, 120000)) {
        std::printf("the drafts screen never showed its pictures\n");
        return;
    }
    std::printf("this way, %d drafts: first screenful of %lld cards shown in %lld ms; longest UI stall %lld ms\n", drafts,
                qlonglong(view->grid()->cards().size()), clock.elapsed(), stalls.longestMs());
}

void scrollThrough(Navigator &navigator, int drafts)
{
    DraftImageView *view = qobject_cast<DraftImageView *>(navigator.currentPage());
    DraftGrid *grid = view->grid();
    if (!QTest::qWaitFor([grid, drafts] { return grid->drafts().size() == drafts; }, 120000))
        return;
    const auto before = residentMb();
    StallWatch stalls;
    double highest = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&highest] { highest = std::max(highest, residentMb()); });
    sampler.start(20);
    QScrollBar *bar = grid->verticalScrollBar();
    int screens = 0;
    while (true) {
        if (!QTest::qWaitFor([grid] { return cardsOnScreenShown(grid); }, 120000))
            return;
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
        ++screens;

    }
    const auto after = residentMb();
    std::printf("scrolled through %d drafts (%d screens): resident %.0f MB before, %.0f MB after, highest %.0f MB (sampled every "
                "20 ms); longest UI stall %lld ms\n",
                drafts, screens, before, after, std::max(highest, after), stalls.longestMs());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool scroll = argc > 1 && QByteArray(argv[1]) == "scroll";
    const int drafts = argc > 2 ? std::atoi(argv[2]) : scroll ? 1000 : 200;

    QTemporaryDir folder;
    FrameFixture frame;
    ServiceRegistry::instance().registerService(ServiceNames::sqlite,
                                                std::make_shared<HostSqliteService>(folder.filePath(QStringLiteral("databases"))));
    Navigator &navigator = frame.navigator();
    navigator.setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
                         routePage<HomeStandIn, NoControllers>(QStringLiteral("/home"))});
    navigator.toNamed(QStringLiteral("/home"));
    if (!store(drafts))
        return 1;
    std::printf("resident with %d drafts stored: %.0f MB\n", drafts, residentMb());
    if (scroll) {
        // What storing left behind goes back to the system before the screen opens.
        malloc_trim(0);
        if (!openDrafts(navigator))
            return 1;
        scrollThrough(navigator, drafts);
        return 0;
    }
    newWay(navigator, drafts);
    navigator.back();
    earlierWay(drafts);
    return 0;
}
