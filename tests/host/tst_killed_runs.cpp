// A program killed (SIGKILL) while the user colors, and started again on the same home: the
// painting comes back as it was, with its history, except at most the stroke in progress. Each run
// is this program again in a role, started as dabwell starts, against the real tintaro-catalog;
// the home is a temporary folder.
#include "main_window.h"
#include "program_database.h"
#include "program_home.h"
#include "program_start.h"

#include "app/modules/grids/image_item_widget.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/newest_image/views/newest_image_view.h"
#include "app/modules/paint/paint_widget.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "app/pictures/canvas_capture.h"
#include "app/providers/draft_image_provider.h"
#include "app/providers/painting_journal_store.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/picture_view.h"

#include <scribbo.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int slowMs = 120000;
const QString roleVariable = QStringLiteral("TINTARO_KILLED_RUNS_ROLE");
const QString pointVariable = QStringLiteral("TINTARO_KILL_POINT");

enum class KillPoint { midStroke, afterStroke, duringJournalWrite, duringCompaction };

QString homeFile(const QString &name)
{
    return qEnvironmentVariable("HOME") + u'/' + name;
}

QString databaseFile(const QString &home)
{
    return home + QStringLiteral("/data/tintaro/databases/draft-image-db");
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// The number of entries the journal holds, read past the program through a connection of its own.
int journalEntries()
{
    return int(ProgramDatabase::queryNumber(databaseFile(qEnvironmentVariable("HOME")), "SELECT count(*) FROM DraftJournal", -1));
}

bool waitForRoute(const MainWindow &window, const QString &route)
{
    const Navigator &navigator = window.shell()->frame().navigator();
    return QTest::qWaitFor([&] { return !navigator.hasPendingOperations() && navigator.currentRoute() == route; }, slowMs);
}

template<class View>
View *currentPageAs(const MainWindow &window)
{
    return qobject_cast<View *>(window.shell()->frame().navigator().currentPage());
}

QImage capture(PaintWidget *paint)
{
    return CanvasCapture::draftPicture(paint->captureCanvas()).convertToFormat(QImage::Format_ARGB32);
}

// Stroke n, a zigzag of its own across the canvas, of real mouse events; the release is left out
// when the stroke is to stay in progress.
void stroke(PaintWidget *paint, int n, bool release = true)
{
    QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
    const auto at = [input](double x, double y) { return QPoint(int(x * input->width()), int(y * input->height())); };
    const double y = 0.15 + 0.15 * n;
    QTest::mousePress(input, Qt::LeftButton, {}, at(0.1, y));
    for (int step = 1; step <= 40; ++step)
        QTest::mouseMove(input, at(0.1 + 0.02 * step, y + (step % 2 ? 0.03 : -0.03)));
    if (release)
        QTest::mouseRelease(input, Qt::LeftButton, {}, at(0.9, y));
    QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(KillPoint)

// The run that is killed: opens the first picture of the newest tab and paints, saying after each
// stroke whose entry is stored what the painting looks like.
class PaintingRun : public QObject
{
    Q_OBJECT

private slots:
    void paintUntilKilled()
    {
        const auto point = KillPoint(qEnvironmentVariableIntValue(qPrintable(pointVariable)));
        QVERIFY(!ProgramStart::prepare({QStringLiteral("dabwell")}, ProgramStart::environment()).has_value());
        MainWindow window;
        window.show();
        QVERIFY(waitForRoute(window, QStringLiteral("/home")));
        auto *newest = currentPageAs<HomeView>(window)->findChild<NewestImageView *>();
        LazyGrid *grid = newest->body()->grid();
        QVERIFY(QTest::qWaitFor([grid] { return grid->isVisible() && grid->builtCount() > 0; }, slowMs));
        auto *cell = qobject_cast<ImageItemWidget *>(grid->cell(0));
        QVERIFY(QTest::qWaitFor([cell] { return cell->preview()->state() == PictureView::State::Ready; }, slowMs));
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QVERIFY(waitForRoute(window, QStringLiteral("/PaintWidget")));
        auto *paint = currentPageAs<PaintWidget>(window);
        QVERIFY(QTest::qWaitFor([paint] {
            const auto *lineArt = paint->findChild<PictureView *>();
            return paint->canvas() && lineArt && lineArt->state() == PictureView::State::Ready;
        }, slowMs));

        for (int n = 1; n <= 2; ++n) {
            stroke(paint, n);
            QVERIFY(QTest::qWaitFor([n] { return journalEntries() == n; }, slowMs));
            QVERIFY(capture(paint).save(homeFile(QStringLiteral("painted-%1.png").arg(n))));
        }
        // An undo and a redo are steps of the history too.
        QTest::mouseClick(paint->findChild<QAbstractButton *>(QStringLiteral("undo")), Qt::LeftButton);
        QTest::mouseClick(paint->findChild<QAbstractButton *>(QStringLiteral("redo")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return journalEntries() == 4; }, slowMs));
        say(QStringLiteral("durable 2"));
        // The killer gets ready to catch the step that comes next.
        std::string go;
        std::getline(std::cin, go);

        switch (point) {
        case KillPoint::midStroke:
            stroke(paint, 3, false);
            say(QStringLiteral("mid-stroke"));
            break;
        case KillPoint::afterStroke:
        case KillPoint::duringJournalWrite: {
            // The release adds no point: the stroke as captured before it is the finished one,
            // kept before its entry could be written.
            stroke(paint, 3, false);
            QVERIFY(capture(paint).save(homeFile(QStringLiteral("painted-3.png"))));
            QWidget *input = paint->canvas()->canvas()->freeStyleWidget();
            QTest::mouseRelease(input, Qt::LeftButton, {}, input->rect().center());
            say(QStringLiteral("stroke ended"));
            break;
        }
        case KillPoint::duringCompaction:
            QTest::mouseClick(paint->findChild<QAbstractButton *>(QStringLiteral("saveDraft")), Qt::LeftButton);
            say(QStringLiteral("saving"));
            break;
        }
        // Killed meanwhile; the bound only turns a missed kill into a failure.
        QTest::qWait(4 * slowMs);
        QFAIL("not killed");
    }
};

// The run after the kill: says whether the painting came back, and how it looks.
class RecoveringRun : public QObject
{
    Q_OBJECT

private slots:
    void findThePainting()
    {
        QVERIFY(!ProgramStart::prepare({QStringLiteral("dabwell")}, ProgramStart::environment()).has_value());
        MainWindow window;
        window.show();
        QVERIFY(waitForRoute(window, QStringLiteral("/home")) || waitForRoute(window, QStringLiteral("/PaintWidget")));
        auto left = PaintingJournalStore::read();
        QVERIFY(QTest::qWaitFor([&left] { return left.isFinished(); }, slowMs));
        if (left.result()) {
            QVERIFY(waitForRoute(window, QStringLiteral("/PaintWidget")));
            say(QStringLiteral("recovered"));
        } else {
            // Nothing left to recover: the save it was killed in completed, and the draft holds it.
            auto drafts = DraftImageProvider::instance().getDraftSummaries();
            QVERIFY(QTest::qWaitFor([&drafts] { return drafts.isFinished(); }, slowMs));
            QCOMPARE(drafts.result().size(), 1);
            PaintScreenOpener::openDraft(window.shell()->frame(), &window, drafts.result().first().id);
            QVERIFY(waitForRoute(window, QStringLiteral("/PaintWidget")));
            say(QStringLiteral("from the draft"));
        }
        auto *paint = currentPageAs<PaintWidget>(window);
        QVERIFY(QTest::qWaitFor([paint] {
            const auto *lineArt = paint->findChild<PictureView *>();
            return paint->canvas() && lineArt && lineArt->state() == PictureView::State::Ready;
        }, slowMs));
        QVERIFY(capture(paint).save(homeFile(QStringLiteral("recovered.png"))));
        say(QStringLiteral("steps %1 %2").arg(paint->controller().undoQueue().size()).arg(paint->controller().redoQueue().size()));
    }
};

class KilledRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_address = ProgramHome::startCatalog(m_catalog, m_catalogue.path(), slowMs);
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_catalog.terminate();
        m_catalog.waitForFinished();
    }

    void theKilledPaintingComesBack_data()
    {
        QTest::addColumn<KillPoint>("point");
        QTest::newRow("mid-stroke") << KillPoint::midStroke;
        QTest::newRow("just after a stroke ends") << KillPoint::afterStroke;
        QTest::newRow("during a journal write") << KillPoint::duringJournalWrite;
        QTest::newRow("during compaction") << KillPoint::duringCompaction;
    }

    void theKilledPaintingComesBack()
    {
        QFETCH(KillPoint, point);
        QTemporaryDir home;
        QVERIFY(home.isValid());

        QProcess painting;
        start(painting, home.path(), QStringLiteral("paint"), point);
        QVERIFY(waitForLine(painting, QStringLiteral("durable 2")));
        // The first change of the write-ahead log after the step: its write under way.
        QFileSystemWatcher log({databaseFile(home.path()) + QStringLiteral("-wal")});
        QSignalSpy changed(&log, &QFileSystemWatcher::fileChanged);
        painting.write("go\n");
        switch (point) {
        case KillPoint::midStroke:
            QVERIFY(waitForLine(painting, QStringLiteral("mid-stroke")));
            break;
        case KillPoint::afterStroke:
            QVERIFY(waitForLine(painting, QStringLiteral("stroke ended")));
            break;
        case KillPoint::duringJournalWrite:
        case KillPoint::duringCompaction:
            QVERIFY(changed.count() > 0 || changed.wait(slowMs));
            break;
        }
        painting.kill();
        QVERIFY(painting.waitForFinished(slowMs));
        QCOMPARE(painting.exitStatus(), QProcess::CrashExit);

        QProcess recovering;
        start(recovering, home.path(), QStringLiteral("recover"), point);
        QVERIFY(recovering.waitForFinished(4 * slowMs));
        const QString output = QString::fromUtf8(recovering.readAllStandardOutput());
        QVERIFY2(recovering.exitStatus() == QProcess::NormalExit && recovering.exitCode() == 0, qPrintable(output));

        const QImage recovered(home.filePath(QStringLiteral("recovered.png")));
        const QImage two(home.filePath(QStringLiteral("painted-2.png")));
        const QImage three(home.filePath(QStringLiteral("painted-3.png")));
        QVERIFY(!recovered.isNull() && !two.isNull());
        // Equal to the painting as it was, except at most the stroke the kill interrupted.
        QVERIFY2(recovered == two || (!three.isNull() && recovered == three), qPrintable(output));
        if (recovered == two)
            QVERIFY2(output.contains(QStringLiteral("steps 2 0")), qPrintable(output));
        else
            QVERIFY2(output.contains(QStringLiteral("steps 3 0")), qPrintable(output));
        if (point == KillPoint::duringCompaction)
            QVERIFY(output.contains(QStringLiteral("recovered")) || output.contains(QStringLiteral("from the draft")));
        else
            QVERIFY2(output.contains(QStringLiteral("recovered")), qPrintable(output));
    }

private:
    void start(QProcess &program, const QString &home, const QString &role, KillPoint point)
    {
        QProcessEnvironment environment = ProgramHome::environment(home, m_address);
        environment.insert(roleVariable, role);
        environment.insert(pointVariable, QString::number(int(point)));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.setReadChannel(QProcess::StandardOutput);
        program.start(QCoreApplication::applicationFilePath(), {});
    }

    static bool waitForLine(QProcess &program, const QString &line)
    {
        return QTest::qWaitFor([&] {
            while (program.canReadLine()) {
                if (QString::fromUtf8(program.readLine()).trimmed() == line)
                    return true;
            }
            return program.state() == QProcess::NotRunning;
        }, slowMs) && program.state() == QProcess::Running;
    }

    QTemporaryDir m_catalogue;
    QProcess m_catalog;
    QString m_address;
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString role = qEnvironmentVariable(qPrintable(roleVariable));
    if (role == QLatin1String("paint")) {
        PaintingRun run;
        return QTest::qExec(&run, argc, argv);
    }
    if (role == QLatin1String("recover")) {
        RecoveringRun run;
        return QTest::qExec(&run, argc, argv);
    }
    KilledRunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killed_runs.moc"
