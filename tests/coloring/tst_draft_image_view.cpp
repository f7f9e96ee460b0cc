/*
 * Checks the drafts screen against a real draft store: what it lists and in which order, and how
 * it opens, deletes, rereads and refreshes drafts. A fresh fixture is built before a test and
 * dropped after it. Tests put drafts in through the program's provider, which the screen hears of,
 * or straight into the database file, which it does not. They then open the screen alone or as a
 * tab of the home, send pointer, key or window events, and compare the grid's cards, the store and
 * the route stack. Results arrive through the event loop, so most waiting is done by polling.
 */
#include "filled_png.h"
#include "paint_fixture.h"

#include <controllers/drawables/image_drawable.h>

#include "app/data/time_text.h"
#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/draft_image/views/widgets/pull_to_refresh.h"
#include "app/modules/grids/hint_line.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/pictures/draft_picture_text.h"
#include "app/providers/draft_thumbnail_provider.h"
#include "app/routes/app_pages.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/tab_controller.h"
#include "framework/widgets/picture_view.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QPainter>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>

using namespace coloring;

namespace {
// The default size has the 4:5 shape of the grid's cells; tests that check sizes or store many
// drafts pass their own.
QByteArray pngOf(const QColor &color, QSize size = {80, 100})
{
    return filledPng(size, color);
}

// Goes through the program's own provider, so a drafts screen that is already open shows the
// change without a refresh.
bool store(qint64 id, const QByteArray &png)
{
    return finished(DraftImageProvider::instance().saveDraftPicture(id, png));
}

// The point is in the coordinates of the card's parent. Callers use it as a point of the grid's
// viewport, or map it from there to the window.
QPoint centreOf(DraftCard *card)
{
    return card->geometry().center();
}

// Another program (or another window of this one) writes the draft file: nothing in this process
// hears of it.
bool storeElsewhere(const QString &databaseFile, qint64 id, const QByteArray &png, const QString &created = QStringLiteral("2026-12-15 10:00:00.000"),
                    const QString &updated = TimeText::now())
{
    // Each step runs only if the one before it worked, and the two cleanup calls at the end run in
    // either case. The table must exist already: opening a missing file would give an empty
    // database, and preparing the insert would then fail.
    sqlite3 *db = nullptr;
    bool written = sqlite3_open(databaseFile.toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    written = written && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO DraftImage (id, image, created_at, updated_at) VALUES (?, ?, ?, ?)", -1, &statement, nullptr) == SQLITE_OK;
    if (written) {
        const QByteArray text = DraftPictureText::encode(png).toUtf8();
        sqlite3_bind_int64(statement, 1, id);
        // SQLITE_TRANSIENT makes SQLite take its own copy. The byte arrays die at the end of this
        // block, before the statement is finalized.
        sqlite3_bind_text(statement, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        // A null QString turns into a zero-length text here, not into an SQL NULL, because
        // constData() of an empty array still points at a terminator.
        const QByteArray createTime = created.toUtf8(), updateTime = updated.toUtf8();
        sqlite3_bind_text(statement, 3, createTime.constData(), int(createTime.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 4, updateTime.constData(), int(updateTime.size()), SQLITE_TRANSIENT);
        // An insert returns no rows, so success is SQLITE_DONE and not SQLITE_ROW.
        written = sqlite3_step(statement) == SQLITE_DONE;
    }
    // Finalizing comes before closing, since SQLite refuses to close a connection with a live
    // statement. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return written;
}

// The click is sent to the viewport with the card's centre as its position, so the grid itself has
// to work out which card was hit.
void tapCard(DraftGrid *grid, DraftCard *card)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(card));
}

// Returns null when the draft has no card now. That covers a deleted draft and also one that is in
// the list but scrolled too far away to have a card built, so callers check before they use the
// result.
DraftCard *cardOf(DraftGrid *grid, qint64 id)
{
    for (DraftCard *card : grid->cards()) {
        if (card->id() == id)
            return card;
    }
    return nullptr;
}

// Tells whether loading is over, not whether it worked: a failed card counts as done. With no
// cards the answer is true, so tests that need a card check for one first.
bool thumbnailsShown(DraftGrid *grid)
{
    const QList<DraftCard *> cards = grid->cards();
    return std::all_of(cards.cbegin(), cards.cend(), [](DraftCard *card) { return card->picture()->state() != PictureView::State::Loading; });
}
} // namespace

// Qt Test runs the private slots by name, with init and cleanup around each test function and,
// where a _data slot exists, around each of its rows. The plain private members below are helpers
// and are not run as tests.
class TestDraftImageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyStoreSaysHowDraftsComeAbout();
    void showsTheMostRecentlySavedFirst();
    void aDraftThatIsNotAPictureShowsABrokenCard();
    void tapReopensTheDraftAndSavingKeepsOneDraft();
    void manyDraftsScrollAndTheLastOpens_data();
    void manyDraftsScrollAndTheLastOpens();
    void theLastDraftDeletedAfterScrolling();
    void longPressAsksBeforeDeleting_data();
    void longPressAsksBeforeDeleting();
    void aDoubleYesDeletesOnce();
    void refreshRereadsTheStore_data();
    void refreshRereadsTheStore();
    void aSavedDraftShowsWithoutARefresh();
    void lifecycleRereadsOnlyOnReturnFromTheBackground_data();
    void lifecycleRereadsOnlyOnReturnFromTheBackground();
    void failedReadKeepsTheLastList();
    void leavingADraftReturnsToTheDraftTabShowingTheSave();
    void aSwipeStartingOnACardCancelsItsPress();

private:
    DraftImageView *openDrafts() { return m_fixture->openDrafts(); }
    HomeView *openHome();
    QList<qint64> shownIds(DraftImageView *view) const;

    // Filled by init and emptied by cleanup, so a store, window or route stack changed by one row
    // does not reach the next.
    std::unique_ptr<PaintFixture> m_fixture;
};

void TestDraftImageView::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    // This provider is a singleton and outlives the fixture. Ids such as 1 and 2 come back in many
    // tests with other colours, so thumbnails held from an earlier test have to go.
    DraftThumbnailProvider::instance().clear();
    m_fixture->routeDraftsAndHome();
}

void TestDraftImageView::cleanup()
{
    m_fixture.reset();
}

// The real home, its catalogue tabs asking a server that refuses at once.
HomeView *TestDraftImageView::openHome()
{
    // The address and the full route table are set before the navigation, because the home page is
    // built by it. A null result means that the program did not start, the route did not come up,
    // or the page was not a HomeView; callers verify it.
    AppConfig config = AppConfig::current();
    config.serverAddress = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    m_fixture->frame.navigator().setRoutes(AppPages::routes());
    if (!m_fixture->activate())
        return nullptr;
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/home")))
        return nullptr;
    return qobject_cast<HomeView *>(m_fixture->frame.navigator().currentPage());
}

// Lists the built cards in the grid's order. With more drafts than fit this is only part of the
// list, so it is used where a handful of drafts are stored.
QList<qint64> TestDraftImageView::shownIds(DraftImageView *view) const
{
    QList<qint64> ids;
    for (DraftCard *card : view->grid()->cards())
        ids.append(card->id());
    return ids;
}

void TestDraftImageView::emptyStoreSaysHowDraftsComeAbout()
{
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QVERIFY(view->grid()->cards().isEmpty());
    QTRY_VERIFY(view->hint()->isVisible());
    QCOMPARE(view->hint()->text(), QStringLiteral("No drafts yet. Save a picture while you color it (Ctrl+S), and it waits here for you."));

    // The first draft takes its place, and the line comes back when the last one goes.
    QVERIFY(store(8, pngOf(Qt::red)));
    // The open screen learns of the save through the event loop, so the card count is polled
    // rather than compared at once.
    QTRY_COMPARE(view->grid()->cards().size(), 1);
    QVERIFY(view->grid()->isVisible());
    QVERIFY(!view->hint()->isVisible());
    QVERIFY(finished(DraftImageProvider::instance().deleteDraftImage(8)));
    QTRY_VERIFY(view->hint()->isVisible());
}

void TestDraftImageView::showsTheMostRecentlySavedFirst()
{
    // Stored in another order than that of their saves; a draft saved once has no change time.
    const QString file = m_fixture->databaseFile();
    // The program makes the draft file with its first save.
    QVERIFY(store(1, pngOf(Qt::gray)));
    // Leaves the file and its table in place but empty, so the three rows written next are the
    // whole list.
    QVERIFY(finished(DraftImageProvider::instance().deleteDraftImage(1)));
    // The change time decides, and the creation time stands in where there is none: draft 10
    // counts as December 10, draft 20 as December 5 and draft 30 as December 1. That gives 10, 20,
    // 30, although 30 was written first and 10 was created earliest.
    QVERIFY(storeElsewhere(file, 30, pngOf(Qt::red), QStringLiteral("2026-12-01 09:00:00.000"), QString()));
    QVERIFY(storeElsewhere(file, 10, pngOf(Qt::green), QStringLiteral("2026-11-20 09:00:00.000"), QStringLiteral("2026-12-10 08:00:00.000")));
    // This change time has six decimals where the others have three, so the order must hold for
    // both lengths.
    QVERIFY(storeElsewhere(file, 20, pngOf(Qt::blue), QStringLiteral("2026-12-05 09:00:00.000"), QStringLiteral("2026-12-05 09:00:00.000123")));

    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QCOMPARE(shownIds(view), QList<qint64>({10, 20, 30}));

    // Saving moves a draft to the front at once.
    QVERIFY(store(30, pngOf(Qt::red)));
    QTRY_COMPARE(shownIds(view), QList<qint64>({30, 10, 20}));
    const QList<DraftCard *> cards = view->grid()->cards();
    // Four columns of cells four parts wide and five high.
    QCOMPARE(cards.at(0)->geometry().top(), cards.at(2)->geometry().top());
    QVERIFY(cards.at(0)->width() < view->width() / 4);
    // Cell sizes are whole pixels. A width one pixel off moves the expected height by 1 / 0.8 =
    // 1.25, which the tolerance of 1.5 still takes in.
    QVERIFY(qAbs(cards.at(0)->width() / 0.8 - cards.at(0)->height()) <= 1.5);
    // Keyed by id because the order has just changed. An id that is not listed here would yield an
    // invalid colour and fail the comparison.
    const QHash<qint64, QColor> colours{{30, Qt::red}, {10, Qt::green}, {20, Qt::blue}};
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    for (DraftCard *card : cards) {
        QCOMPARE(card->picture()->state(), PictureView::State::Ready);
        const QImage thumbnail = card->picture()->image();
        QCOMPARE(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), colours.value(card->id()));
        // A thumbnail of the card's size, not the whole picture.
        QVERIFY(thumbnail.width() <= card->width() * card->devicePixelRatioF() + DraftThumbnailProvider::sizeStep);
    }
}

void TestDraftImageView::aDraftThatIsNotAPictureShowsABrokenCard()
{
    // Stored as raw text through insertOrUpdate, since saveDraftPicture takes picture bytes and
    // could not produce a text that fails to decode.
    QVERIFY(finished(DraftImageProvider::instance().insertOrUpdate(DraftImage{5, QStringLiteral("{not an array"), {}, {}})));
    QVERIFY(store(6, pngOf(Qt::red)));
    // A picture Qt reads, in a format drafts are never saved in: not read either.
    QImage xpm(8, 8, QImage::Format_RGB32);
    xpm.fill(Qt::blue);
    QByteArray xpmBytes;
    QBuffer buffer(&xpmBytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(xpm.save(&buffer, "XPM"));
    QVERIFY(store(7, xpmBytes));
    // Expected messages are announced before the screen opens, as its loading causes them. Qt Test
    // also fails the test if one of them never comes, so both reasons for failure are really
    // checked: draft 5 breaks while its text is decoded, draft 7 when its decoded bytes are read
    // as a picture.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftThumbnailProvider Instance of 'DraftThumbnailProvider' thumbnail of draft 5 - error: A draft picture text is not JSON: .+")));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftThumbnailProvider Instance of 'DraftThumbnailProvider' thumbnail of draft 7 - error: The draft's bytes are not a picture")));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QCOMPARE(view->grid()->cards().size(), 3);
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    // One broken draft does not spoil its neighbours: 6 lies between the two and still gets its
    // thumbnail.
    QCOMPARE(cardOf(view->grid(), 5)->picture()->state(), PictureView::State::Failed);
    QCOMPARE(cardOf(view->grid(), 6)->picture()->state(), PictureView::State::Ready);
    QCOMPARE(cardOf(view->grid(), 7)->picture()->state(), PictureView::State::Failed);
}

void TestDraftImageView::tapReopensTheDraftAndSavingKeepsOneDraft()
{
    QVERIFY(store(77, pngOf(Qt::magenta, {120, 150})));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    tapCard(view->grid(), view->grid()->cards().first());
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    QVERIFY(paint);
    // The paint screen carries the draft's id, which is what lets a later save replace the same
    // row instead of adding a second one.
    QCOMPARE(paint->imageId(), 77);
    QTRY_VERIFY(paint->canvas());
    // A draft kept only as its picture: the whole picture is the painting's first layer, and its
    // dark lines lie over the canvas.
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    const auto layer = std::dynamic_pointer_cast<const scribbo::ImageDrawable>(paint->controller().value().drawables().at(0));
    QVERIFY(layer);
    QCOMPARE(layer->image().size(), QSize(120, 150));
    QCOMPARE(layer->image().pixelColor(3, 3), QColor(Qt::magenta));
    auto *lineArt = paint->canvas()->findChild<PictureView *>();
    QVERIFY(lineArt);
    QCOMPARE(lineArt->image().size(), QSize(120, 150));
    // The line art has the full size of the picture but is clear where the picture is not dark:
    // the magenta at (3, 3) leaves alpha 0, so the layer beneath shows through.
    QCOMPARE(qAlpha(lineArt->image().pixel(3, 3)), 0);

    // Lets events still queued after the route change run before the stroke is drawn on the
    // canvas.
    QCoreApplication::processEvents();
    drawStroke(paint);
    // The spy has to exist before the click, or a notice raised straight away would be missed.
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    const QList<DraftImage> drafts = m_fixture->drafts();
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().id, 77);
    // The count and the id alone would also fit a save that wrote the old picture back; the
    // changed bytes show that the stroke went in.
    QVERIFY(DraftPictureText::decode(*drafts.first().image) != pngOf(Qt::magenta, {120, 150}));
}

void TestDraftImageView::manyDraftsScrollAndTheLastOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("End key") << "end";
    QTest::newRow("Page Down") << "pagedown";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("scroll bar") << "bar";
    QTest::newRow("drag") << "drag";
}

// Far more drafts than fit: only the rows near the view have cards, and any way of scrolling
// reaches the last one, which opens.
void TestDraftImageView::manyDraftsScrollAndTheLastOpens()
{
    QFETCH(QString, how);
    for (qint64 id = 1; id <= 60; ++id)
        QVERIFY(store(id, pngOf(QColor::fromHsv(int(id * 6), 200, 220), {24, 30})));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    DraftGrid *grid = view->grid();
    QCOMPARE(grid->drafts().size(), 60);
    // The list knows all 60 drafts while fewer cards exist, which is why draft 1, the oldest save,
    // has no card yet.
    QVERIFY(grid->builtCount() < 60);
    // Most recently saved first: the first save is last.
    QVERIFY(!cardOf(grid, 1));

    QScrollBar *bar = grid->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    grid->setFocus();
    // The limit of 100 steps keeps a way of scrolling that has no effect from looping forever; the
    // comparison after the loop then fails instead. The End key may need one step, the wheel many.
    for (int step = 0; step < 100 && bar->value() < bar->maximum(); ++step) {
        if (how == QLatin1String("end")) {
            QTest::keyClick(grid, Qt::Key_End);
        } else if (how == QLatin1String("pagedown")) {
            QTest::keyClick(grid, Qt::Key_PageDown);
        } else if (how == QLatin1String("wheel")) {
            const QPoint at = grid->viewport()->rect().center();
            // An angle delta of -120 is one notch of an ordinary wheel, turned towards the user,
            // which scrolls down. The pixel delta stays empty, as it does for a plain mouse.
            QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid->viewport(), &wheel);
        } else if (how == QLatin1String("bar")) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 3));
        } else {
            // Presses 20 pixels above the lower edge and drags upwards in 20 moves of 20 pixels,
            // 400 in total. Dragging up pulls the content along, so the scroll value grows.
            const QPoint from(grid->viewport()->width() / 2, grid->viewport()->height() - 20);
            QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from);
            for (int dy = 20; dy <= 400; dy += 20)
                QTest::mouseMove(grid->viewport(), from - QPoint(0, dy));
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 400));
        }
    }
    QCOMPARE(bar->value(), bar->maximum());
    DraftCard *last = cardOf(grid, 1);
    QVERIFY(last);
    // The last card must lie wholly inside the viewport; a card that is merely built could still
    // be cut off at the edge.
    QVERIFY(grid->viewport()->rect().contains(last->geometry()));
    // The first rows went out of view: no card of theirs is shown.
    QVERIFY(!cardOf(grid, 60));
    // None of the presses used for scrolling was taken for a tap on a card, or the paint screen
    // would be open by now.
    QVERIFY(m_fixture->frame.navigator().currentRoute() == QStringLiteral("/draft-image"));

    tapCard(grid, last);
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    QCOMPARE(qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage())->imageId(), 1);
}

void TestDraftImageView::theLastDraftDeletedAfterScrolling()
{
    for (qint64 id = 1; id <= 40; ++id)
        QVERIFY(store(id, pngOf(Qt::yellow, {24, 30})));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    DraftGrid *grid = view->grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End);
    DraftCard *last = cardOf(grid, 1);
    QVERIFY(last);
    // A right click asks for deletion too, without the wait of a long press.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, centreOf(last));
    QTRY_VERIFY(m_fixture->topDialog());
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(m_fixture->topDialog(), QStringLiteral("yes")));
    QVERIFY(notices.waitFor(QStringLiteral("Deleted successfully!")));
    // The grid's list has already shrunk when the notice is seen, so no polling is needed here.
    QCOMPARE(grid->drafts().size(), 39);
    QVERIFY(!cardOf(grid, 1));
    // Still at the end of the list, which now ends one card earlier.
    QVERIFY(cardOf(grid, 2));
    // The range may shrink with the list. The view has to follow to the new end and not stay at a
    // value worked out for 40 drafts.
    QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
}

void TestDraftImageView::longPressAsksBeforeDeleting_data()
{
    // The second column holds the ids expected to remain, latest save first: drafts 1 and 2 are
    // stored in that order, so the full list reads 2, 1.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("no") << "no" << QList<qint64>{2, 1};
    QTest::newRow("beside the dialog") << "" << QList<qint64>{2, 1};
    QTest::newRow("yes") << "yes" << QList<qint64>{2};
}

void TestDraftImageView::longPressAsksBeforeDeleting()
{
    QFETCH(QString, answer);
    QFETCH(QList<qint64>, left);
    QVERIFY(store(1, pngOf(Qt::red)));
    QVERIFY(store(2, pngOf(Qt::green)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    DraftCard *first = cardOf(view->grid(), 1);
    QVERIFY(first);

    QWidget *viewport = view->grid()->viewport();
    // The button is pressed and not released: the polling on the next line keeps the event loop
    // running, so the hold can grow into a long press. The release follows only once the dialog is
    // open.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centreOf(first));
    QTRY_VERIFY(m_fixture->topDialog());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centreOf(first));
    QWidget *dialog = m_fixture->topDialog();
    QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("Delete"));
    // The held press opened the dialog; it did not also open the draft.
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/draft-image"));

    // The grid, at the moment the notice appears.
    QList<qint64> shownAtNotice;
    // Ends the connection when the test returns. It is declared after the list that the lambda
    // writes to, so it is destroyed first and the lambda cannot run on a dead variable.
    QObject context;
    // The lambda runs while the signal is being emitted, so it records the grid exactly at the
    // notice. A check after waiting would also pass if the card vanished a little later.
    connect(&m_fixture->frame.notices(), &NoticeQueue::started, &context, [&] { shownAtNotice = shownIds(view); });
    NoticeSpy notices(m_fixture->frame.notices());
    if (answer.isEmpty())
        QTest::mouseClick(m_fixture->frame.shell().dialogLayer()->top(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    else
        click(button(dialog, answer));
    // Waits for the dialog to be gone before anything is compared, since its closing is a
    // navigator operation of its own.
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    if (answer == QLatin1String("yes")) {
        QVERIFY(notices.waitFor(QStringLiteral("Deleted successfully!")));
        QCOMPARE(shownAtNotice, left);
    }
    QTRY_COMPARE(shownIds(view), left);
    // The grid and the store are checked separately: a card could disappear while its row stays.
    QCOMPARE(m_fixture->drafts().size(), left.size());
    // Closing the dialog must take only the dialog off; the drafts page stays on the stack.
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList{"/draft-image"});
}

// With a screen beneath the drafts, a second back would pop it; the second click changes nothing.
void TestDraftImageView::aDoubleYesDeletesOnce()
{
    QVERIFY(store(1, pngOf(Qt::red)));
    QVERIFY(store(2, pngOf(Qt::green)));
    // Home goes beneath the drafts, so that an extra back would show as a missing "/draft-image"
    // in the route names.
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QTest::mouseClick(view->grid()->viewport(), Qt::RightButton, Qt::NoModifier, centreOf(cardOf(view->grid(), 1)));
    QTRY_VERIFY(m_fixture->topDialog());
    NoticeSpy notices(m_fixture->frame.notices());
    doubleClick(button(m_fixture->topDialog(), QStringLiteral("yes")));
    QVERIFY(notices.waitFor(QStringLiteral("Deleted successfully!")));
    // A second back might still be queued after the notice, so the navigator has to be idle before
    // the stack is compared.
    QTRY_VERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    QCOMPARE(m_fixture->frame.navigator().routeNames(), (QStringList{"/home", "/draft-image"}));
    QCOMPARE(shownIds(view), QList<qint64>{2});
    QCoreApplication::processEvents();
    // Counted after another turn of the event loop, so that a second deletion has had a chance to
    // report itself.
    QCOMPARE(notices.messages().count(QStringLiteral("Deleted successfully!")), 1);
}

void TestDraftImageView::refreshRereadsTheStore_data()
{
    QTest::addColumn<bool>("pull");
    QTest::newRow("pull down from the top") << true;
    QTest::newRow("F5") << false;
}

void TestDraftImageView::refreshRereadsTheStore()
{
    QFETCH(bool, pull);
    QVERIFY(store(1, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QVERIFY(storeElsewhere(m_fixture->databaseFile(), 2, pngOf(Qt::green)));
    // The row written from outside is not shown yet, so the second card that appears later can
    // only come from the reread.
    QCOMPARE(view->grid()->cards().size(), 1);
    // Whether the placeholder grid took the view's place while the list was read again.
    bool placeholderShown = false;
    QObject context;
    // The placeholder may be up only briefly and polling could miss it. Sampling at each change of
    // isLoading catches it, and |= keeps a hit once it has been seen.
    connect(&m_fixture->frame.controllers().find<DraftImageController>().isLoading, &ObservableBase::changed, &context,
            [&] { placeholderShown |= view->isShowingPlaceholder(); });

    QWidget *viewport = view->grid()->viewport();
    if (pull) {
        const QPoint from(viewport->width() / 2, 20);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int dy = 20; dy <= 4 * PullToRefresh::triggerDistance; dy += 20)
            QTest::mouseMove(viewport, from + QPoint(0, dy));
        // Read while the button is still down, to show that the pull has passed the trigger before
        // it is let go.
        QVERIFY(view->pullToRefresh()->pullDistance() >= PullToRefresh::triggerDistance);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 4 * PullToRefresh::triggerDistance));
    } else {
        QTest::keyClick(view, Qt::Key_F5);
    }
    QTRY_COMPARE(view->grid()->cards().size(), 2);
    QTRY_VERIFY(!view->isShowingPlaceholder());
    QVERIFY(placeholderShown);
    // A short pull does nothing.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
    QTest::mouseMove(viewport, QPoint(5, 320));
    // The first half of the test left this flag set. It is cleared right before the release, so
    // only what the short pull causes can set it again.
    placeholderShown = false;
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(5, 320));
    QCoreApplication::processEvents();
    QVERIFY(!placeholderShown);
}

// A save (here as the paint screen saves) shows on the drafts screen by itself, without the
// placeholder and without rebuilding the cards already there.
void TestDraftImageView::aSavedDraftShowsWithoutARefresh()
{
    QVERIFY(store(1, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    bool placeholderShown = false;
    QObject context;
    connect(&m_fixture->frame.controllers().find<DraftImageController>().isLoading, &ObservableBase::changed, &context,
            [&] { placeholderShown |= view->isShowingPlaceholder(); });
    QVERIFY(store(2, pngOf(Qt::green)));
    QTRY_COMPARE(shownIds(view), (QList<qint64>{2, 1}));
    // Checked after the new list is up, so the flag covers the whole update.
    QVERIFY(!placeholderShown);
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    QCOMPARE(cardOf(view->grid(), 2)->picture()->image().pixelColor(5, 5), QColor(Qt::green));

    // Saved again, the draft shows its new picture.
    QVERIFY(store(1, pngOf(Qt::blue)));
    // The card is looked up afresh at each poll, and checked for null, because the grid may
    // replace or briefly lack it while it takes in the new save.
    QTRY_VERIFY(cardOf(view->grid(), 1) && cardOf(view->grid(), 1)->picture()->image().pixelColor(5, 5) == QColor(Qt::blue));
}

void TestDraftImageView::lifecycleRereadsOnlyOnReturnFromTheBackground_data()
{
    // The change says what happens to the window, rereads whether the store must be read again,
    // and logged which lifecycle calls the controller must report. Losing the focus leaves the
    // window visible and so must not cause a reread.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rereads");
    QTest::addColumn<QStringList>("logged");
    QTest::newRow("focus to another program and back") << "focus" << false << QStringList{"onInactive"};
    QTest::newRow("minimised and restored") << "minimise" << true << QStringList{"onHidden", "onPaused", "onResumed"};
    QTest::newRow("hidden and shown") << "hide" << true << QStringList{"onHidden", "onPaused", "onResumed"};
}

void TestDraftImageView::lifecycleRereadsOnlyOnReturnFromTheBackground()
{
    QFETCH(QString, change);
    QFETCH(bool, rereads);
    QFETCH(QStringList, logged);
    QVERIFY(store(1, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QTRY_VERIFY(thumbnailsShown(view->grid()));
    // Kept to compare identity later, and only in the row without a reread; in the others the grid
    // may have replaced the card, so the pointer is not used again.
    DraftCard *card = cardOf(view->grid(), 1);
    // Serves as a marker: draft 2 can appear only if the store is read again.
    QVERIFY(storeElsewhere(m_fixture->databaseFile(), 2, pngOf(Qt::green)));
    bool placeholderShown = false;
    QObject context;
    connect(&m_fixture->frame.controllers().find<DraftImageController>().isLoading, &ObservableBase::changed, &context,
            [&] { placeholderShown |= view->isShowingPlaceholder(); });

    // The information log is off at start; switched on here, it shows each lifecycle change.
    Log::setInfoEnabled(true);
    // Each name is also a demand: a lifecycle message that does not arrive fails the test.
    for (const QString &name : logged)
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Info: DraftImageController Instance of 'DraftImageController' ") + name));
    QWidget &window = m_fixture->frame.shell();
    if (change == QLatin1String("focus")) {
        // The state signal is emitted by hand, so the row does not depend on a window manager
        // moving the focus.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    } else if (change == QLatin1String("minimise")) {
        window.showMinimized();
        // Restoring before the window is really minimised could skip the trip to the background
        // that this row is about.
        QTRY_VERIFY(window.isMinimized());
        window.showNormal();
    } else {
        window.hide();
        window.show();
    }
    // The switch is global, so it is turned off again before further work logs lines that nobody
    // expects.
    Log::setInfoEnabled(false);
    if (rereads) {
        QTRY_COMPARE(shownIds(view), (QList<qint64>{2, 1}));
    } else {
        // That nothing happens cannot be polled for. The navigator and the event queue are drained
        // first, so a wrongly started reread would have had its chance to show.
        QTRY_VERIFY(!m_fixture->frame.navigator().hasPendingOperations());
        QCoreApplication::processEvents();
        QCOMPARE(shownIds(view), QList<qint64>{1});
    }
    // Unlike a refresh asked for by the user, a reread on return stays silent.
    QVERIFY(!placeholderShown);
    // The draft that did not change kept its card or got its thumbnail again at once.
    QVERIFY(cardOf(view->grid(), 1));
    if (!rereads)
        QCOMPARE(cardOf(view->grid(), 1), card);
}

void TestDraftImageView::failedReadKeepsTheLastList()
{
    QVERIFY(store(8, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    // Without the sqlite service, and with the provider's database reset, the next read fails,
    // while the screen still holds the list from its first read.
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
    DraftImageProvider::resetDatabaseForTesting();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftImageController Instance of 'DraftImageController' getAllDraftImages - error: .+")));
    NoticeSpy notices(m_fixture->frame.notices());
    m_fixture->frame.controllers().find<DraftImageController>().getAllDraftImages();
    QTRY_VERIFY(!view->isShowingPlaceholder());
    QCOMPARE(shownIds(view), QList<qint64>{8});
    // The failure goes to the log alone; the user keeps the old list and sees no notice.
    QVERIFY(notices.messages().isEmpty());
}

// From the home's draft tab to the paint screen and back through the leave dialog, three times:
// each time back on the draft tab of the same home, which shows what was saved.
void TestDraftImageView::leavingADraftReturnsToTheDraftTabShowingTheSave()
{
    // A draft with room left to color: a cyan band on a transparent picture.
    QImage picture(120, 150, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the band is fully drawn before the
    // picture is saved.
    QPainter(&picture).fillRect(0, 0, 120, 20, Qt::cyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QVERIFY(store(9, png));
    HomeView *home = openHome();
    QVERIFY(home);
    // A QPointer turns null when its object is destroyed, so the check in the loop shows that the
    // home's controller outlived the trip to the paint screen.
    const QPointer<HomeController> homeController = &m_fixture->frame.controllers().find<HomeController>();
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(3).center());
    // The tab's page is waited for, as it need not exist before the tab is chosen. Index 3 means
    // the draft tab in the strip, the pages and the controller alike.
    QTRY_VERIFY(qobject_cast<DraftImageView *>(home->tabPages()->page(3)));
    auto *drafts = qobject_cast<DraftImageView *>(home->tabPages()->page(3));
    // The discard sits between two saves, so the last round also shows that a thrown-away stroke
    // does not hinder the next save.
    for (const char *choice : {"save", "discard", "save"}) {
        QTRY_VERIFY(!drafts->isShowingPlaceholder() && drafts->grid()->cards().size() == 1);
        QTRY_VERIFY(drafts->grid()->isVisible() && thumbnailsShown(drafts->grid()));
        // Taken anew in each round: after a save it must differ from what the card shows, after a
        // discard it must be equal.
        const QImage shownBefore = drafts->grid()->cards().first()->picture()->image();
        tapCard(drafts->grid(), drafts->grid()->cards().first());
        QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
        QCOMPARE(m_fixture->frame.navigator().routeNames(), (QStringList{"/home", "/PaintWidget"}));
        auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
        QTRY_VERIFY(paint->canvas());
        QCoreApplication::processEvents();
        drawStroke(paint);
        click(button(paint, QStringLiteral("back")));
        QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
        NoticeSpy notices(m_fixture->frame.notices());
        click(button(m_fixture->topDialog(), QString::fromLatin1(choice)));
        const bool saved = QLatin1String(choice) == QLatin1String("save");
        if (saved)
            QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
        QTRY_COMPARE(m_fixture->frame.navigator().routeNames(), QStringList{"/home"});
        QCOMPARE(m_fixture->frame.navigator().currentPage(), home);
        QVERIFY(!homeController.isNull());
        QCOMPARE(homeController->tabController()->index(), 3);
        QCOMPARE(home->tabPages()->page(3), drafts);
        if (saved) {
            // The new thumbnail comes after the return, so it is polled for. The empty check goes
            // first because first() needs a card and thumbnailsShown is true for an empty grid.
            QTRY_VERIFY(!drafts->grid()->cards().isEmpty() && thumbnailsShown(drafts->grid())
                        && drafts->grid()->cards().first()->picture()->image() != shownBefore);
        } else {
            QCOMPARE(drafts->grid()->cards().first()->picture()->image(), shownBefore);
        }
    }
    // The trips back must reuse the one home and not leave others behind in the window.
    QCOMPARE(m_fixture->frame.shell().findChildren<HomeView *>().size(), 1);
}

// A swipe to the next tab that starts on a draft takes the pointer over: the press is cancelled,
// so no long press opens the delete dialog and no tap opens the draft.
void TestDraftImageView::aSwipeStartingOnACardCancelsItsPress()
{
    QVERIFY(store(3, pngOf(Qt::red)));
    HomeView *home = openHome();
    QVERIFY(home);
    QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(3).center());
    QTRY_VERIFY(qobject_cast<DraftImageView *>(home->tabPages()->page(3)));
    auto *drafts = qobject_cast<DraftImageView *>(home->tabPages()->page(3));
    QTRY_VERIFY(!drafts->grid()->cards().isEmpty());
    // The page has to finish sliding in first; a card's position taken during the slide would be
    // out of date by the time of the press.
    QTRY_COMPARE(home->tabPages()->position(), 3.0);
    DraftGrid *grid = drafts->grid();
    // The events go to the window and not to the grid's viewport, so Qt delivers them as it does
    // real input and the tab pages can take the pointer from the grid. The start point is mapped
    // to the window for this.
    QWindow *window = m_fixture->frame.shell().windowHandle();
    const QPoint start = grid->viewport()->mapTo(&m_fixture->frame.shell(), centreOf(grid->cards().first()));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QVERIFY(grid->isPressing());
    // Twelve moves of 20 pixels to the right bring in the tab on the left, so the index goes from
    // 3 to 2.
    for (int dx = 20; dx <= 240; dx += 20)
        QTest::mouseMove(window, start + QPoint(dx, 0));
    // Checked before the release: the press must be dropped during the swipe, or letting go could
    // still count as a tap.
    QVERIFY(!grid->isPressing());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(240, 0));
    QTRY_COMPARE(m_fixture->frame.controllers().find<HomeController>().tabController()->index(), 2);
    QVERIFY(!grid->isPressing());
    QVERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList{"/home"});
}

// Supplies main() with an application object and runs the class. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestDraftImageView)
#include "tst_draft_image_view.moc"
