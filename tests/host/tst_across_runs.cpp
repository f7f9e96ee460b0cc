// Two runs of the program over one home: what the first stores (the language, a draft) is what the
// second starts with. Each run is a process of its own (this program again, in a role), started the
// way dabwell starts, with its settings from the environment as a user would give them, against the
// real tintaro-catalog. The home (data, settings, cache, pictures) is a temporary folder.
#include "main_window.h"
#include "program_home.h"
#include "program_start.h"

#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/language/views/language_row.h"
#include "app/modules/language/views/language_view.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "framework/core/pending_work.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "framework/widgets/picture_view.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Network, decoding and a first drawing of the catalogue's pictures, in a sanitizer build on a busy
// machine: generous, and only ever reached when something is wrong.
constexpr int slowMs = 120000;

const QString roleVariable = QStringLiteral("TINTARO_ACROSS_RUNS_ROLE");
const QStringList vietnameseTabs{QStringLiteral("Mới nhất"), QStringLiteral("Phổ biến"), QStringLiteral("Sách"), QStringLiteral("Bản lưu")};
const QStringList englishTabs{QStringLiteral("Newest"), QStringLiteral("Popular"), QStringLiteral("Book"), QStringLiteral("Draft")};

// Where the first run writes the id of the picture it saved a draft of, for the second run to find.
QString openedPictureFile()
{
    return qEnvironmentVariable("HOME") + QStringLiteral("/opened-picture");
}

template<class View>
View *currentPageAs(const MainWindow &window)
{
    return qobject_cast<View *>(window.shell()->frame().navigator().currentPage());
}

bool waitForRoute(const MainWindow &window, const QString &route)
{
    const Navigator &navigator = window.shell()->frame().navigator();
    return QTest::qWaitFor([&] { return !navigator.hasPendingOperations() && navigator.currentRoute() == route; }, slowMs);
}

// The program's start as dabwell's main makes it, with the settings the environment gives.
bool startAsTheProgramDoes()
{
    return !ProgramStart::prepare({QStringLiteral("dabwell")}, ProgramStart::environment()).has_value();
}

// The labels of the tab strip as it painted for the first time, whatever came after.
class FirstTabStripPaint : public QObject
{
public:
    std::optional<QStringList> labels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !labels) {
            if (auto *strip = qobject_cast<TabStrip *>(watched))
                labels = strip->labels();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The first run: stores Vietnamese, opens the first picture of the newest tab, paints a stroke
// and saves the draft, then closes the window.
class FirstRun : public QObject
{
    Q_OBJECT

private slots:
    void storeVietnameseAndSaveADraft()
    {
        QVERIFY(startAsTheProgramDoes());
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(waitForRoute(*window, QStringLiteral("/home")));
        QCOMPARE(currentPageAs<HomeView>(*window)->tabStrip()->labels(), englishTabs);

        // The language list has no entry in the menus; its route is opened as a link would.
        window->shell()->frame().navigator().toNamed(QStringLiteral("/language"));
        QVERIFY(waitForRoute(*window, QStringLiteral("/language")));
        QTest::mouseClick(currentPageAs<LanguageView>(*window)->vietnameseRow(), Qt::LeftButton);
        // Once stored, the list closes itself.
        QVERIFY(waitForRoute(*window, QStringLiteral("/home")));
        auto *home = currentPageAs<HomeView>(*window);
        QTRY_COMPARE(home->tabStrip()->labels(), vietnameseTabs);

        auto *newest = home->findChild<NewestImageView *>();
        QVERIFY(newest);
        LazyGrid *grid = newest->body()->grid();
        QVERIFY(QTest::qWaitFor([grid] { return grid->isVisible() && grid->builtCount() > 0; }, slowMs));
        auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(0));
        QVERIFY(cell);
        QVERIFY(QTest::qWaitFor([cell] { return cell->preview()->state() == PictureView::State::Ready; }, slowMs));
        const qint64 pictureId = cell->image().id();
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());

        QVERIFY(waitForRoute(*window, QStringLiteral("/PaintWidget")));
        auto *paint = currentPageAs<PaintWidget>(*window);
        // A draft is stored with its lines, so the save waits for them.
        QVERIFY(QTest::qWaitFor([paint] {
            const auto *lineArt = paint->findChild<PictureView *>();
            return paint->canvas() != nullptr && lineArt && lineArt->state() == PictureView::State::Ready;
        }, slowMs));
        QCOMPARE(paint->imageId(), pictureId);
        QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
        const QPoint from(input->width() / 4, input->height() / 3);
        const QPoint to(input->width() * 3 / 4, input->height() * 2 / 3);
        QTest::mousePress(input, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(input, from + (to - from) * step / 8);
        QTest::mouseRelease(input, Qt::LeftButton, {}, to);
        QTRY_COMPARE(paint->controller().value().drawables().size(), 1);

        QSignalSpy notices(&window->shell()->frame().notices(), &NoticeQueue::started);
        QTest::mouseClick(paint->findChild<QAbstractButton *>(QStringLiteral("saveDraft")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&notices] { return !notices.isEmpty(); }, slowMs));
        QCOMPARE(notices.first().first().toString(), QStringLiteral("Lưu thay đổi thành công!"));
        QVERIFY(QTest::qWaitFor([&window] { return window->shell()->frame().pendingWork().isEmpty(); }, slowMs));

        QFile opened(openedPictureFile());
        QVERIFY(opened.open(QIODevice::WriteOnly));
        opened.write(QByteArray::number(pictureId));
        opened.close();

        // Closing the window is how the program ends; nothing is left unsaved to ask about.
        QVERIFY(window->close());
        window.reset();
    }
};

// The second run: Vietnamese from the first frame, and the draft listed.
class SecondRun : public QObject
{
    Q_OBJECT

private slots:
    void startsInVietnameseAndListsTheDraft()
    {
        QFile opened(openedPictureFile());
        QVERIFY(opened.open(QIODevice::ReadOnly));
        const qint64 pictureId = opened.readAll().toLongLong();

        FirstTabStripPaint firstPaint;
        qApp->installEventFilter(&firstPaint);
        QVERIFY(startAsTheProgramDoes());
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitFor([&firstPaint] { return firstPaint.labels.has_value(); }, slowMs));
        QCOMPARE(*firstPaint.labels, vietnameseTabs);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tintaro - Tranh tô màu"));

        QVERIFY(waitForRoute(window, QStringLiteral("/home")));
        auto *home = currentPageAs<HomeView>(window);
        TabStrip *strip = home->tabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(3).center());
        DraftImageView *drafts = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            drafts = home->findChild<DraftImageView *>();
            return drafts && drafts->isVisible() && !drafts->isShowingPlaceholder() && !drafts->grid()->cards().isEmpty();
        }, slowMs));
        QCOMPARE(drafts->grid()->drafts().size(), 1);
        QCOMPARE(drafts->grid()->drafts().first().id, pictureId);
        DraftCard *card = drafts->grid()->cards().first();
        QVERIFY(QTest::qWaitFor([card] { return card->picture()->state() != PictureView::State::Loading; }, slowMs));
        QCOMPARE(card->picture()->state(), PictureView::State::Ready);
        qApp->removeEventFilter(&firstPaint);
    }
};

class AcrossRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_address = ProgramHome::startCatalog(m_catalog, m_home.filePath("catalogue"), slowMs);
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_catalog.terminate();
        m_catalog.waitForFinished();
    }

    void theLanguageAndADraftComeBackInTheNextRun()
    {
        QVERIFY(run(QStringLiteral("first")));
        // Between the runs the home holds the stored language.
        const QSettings stored(m_home.filePath(QStringLiteral("config/tintaro/preferences.ini")), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("language_code")).toString(), QStringLiteral("vi"));
        QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("data/tintaro/databases/draft-image-db"))));
        QVERIFY(run(QStringLiteral("second")));
    }

private:
    // Runs this program in role over the temporary home; true when every check of the run passed.
    bool run(const QString &role)
    {
        // The home's desktop is English, so that Vietnamese can only come from the stored language.
        QProcessEnvironment environment = ProgramHome::environment(m_home.path(), m_address);
        environment.insert(roleVariable, role);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), {});
        // Each run ends by itself; the bound only turns a hang into a failure.
        if (!program.waitForFinished(4 * slowMs)) {
            program.kill();
            program.waitForFinished();
            qWarning("The %s run did not end", qPrintable(role));
            return false;
        }
        return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    QTemporaryDir m_home;
    QProcess m_catalog;
    QString m_address;
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString role = qEnvironmentVariable(qPrintable(roleVariable));
    if (role == QLatin1String("first")) {
        FirstRun run;
        return QTest::qExec(&run, argc, argv);
    }
    if (role == QLatin1String("second")) {
        SecondRun run;
        return QTest::qExec(&run, argc, argv);
    }
    AcrossRunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_across_runs.moc"
