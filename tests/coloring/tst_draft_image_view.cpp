#include "paint_fixture.h"

#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/controllers/draft_image_controller.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/draft_image/views/widgets/pull_to_refresh.h"
#include "app/helper/draft_picture_text.h"
#include "app/modules/home/views/home_view.h"
#include "app/modules/home/views/widgets/tab_pages.h"
#include "app/modules/home/views/widgets/tab_strip.h"
#include "app/routes/app_pages.h"
#include "framework/picture_view.h"
#include "framework/controller_registry.h"
#include "framework/log.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>

using namespace coloring;

namespace {
QByteArray pngOf(const QColor &color, QSize size = {80, 100})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool store(qint64 id, const QByteArray &png)
{
    return finished(DraftImageProvider::instance().saveDraftPicture(id, png));
}

QPoint centreOf(DraftCard *card)
{
    return card->geometry().center();
}
} // namespace

class TestDraftImageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyStoreShowsAnEmptyGrid();
    void showsEveryDraftInStoreOrder();
    void aDraftThatIsNotAPictureShowsABrokenCard();
    void tapReopensTheDraftAndSavingKeepsOneDraft();
    void longPressAsksBeforeDeleting_data();
    void longPressAsksBeforeDeleting();
    void refreshRereadsTheStore_data();
    void refreshRereadsTheStore();
    void returningToTheForegroundRereads();
    void failedReadKeepsTheLastList();
    void homesDraftTabShowsWhatThePaintScreenSaved();

private:
    DraftImageView *openDrafts();
    QList<qint64> shownIds(DraftImageView *view) const;

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestDraftImageView::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    Navigator::instance().setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
                                     routePage<QWidget, NoControllers>(QStringLiteral("/home"))});
}

void TestDraftImageView::cleanup()
{
    m_fixture.reset();
}

DraftImageView *TestDraftImageView::openDrafts()
{
    // The window is active before the screen opens, so no return to the foreground rereads the
    // list behind a test's back.
    if (!m_fixture->activate())
        return nullptr;
    Navigator::instance().toNamed(QStringLiteral("/draft-image"));
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/draft-image")))
        return nullptr;
    auto *view = qobject_cast<DraftImageView *>(Navigator::instance().currentPage());
    if (!view || !QTest::qWaitFor([view] { return !view->isShowingPlaceholder(); }))
        return nullptr;
    return view;
}

QList<qint64> TestDraftImageView::shownIds(DraftImageView *view) const
{
    QList<qint64> ids;
    for (DraftCard *card : view->grid()->cards())
        ids.append(card->id());
    return ids;
}

void TestDraftImageView::emptyStoreShowsAnEmptyGrid()
{
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QVERIFY(view->grid()->cards().isEmpty());
    for (QLabel *label : view->findChildren<QLabel *>())
        QVERIFY2(!label->isVisible() || label->text().isEmpty(), qPrintable(label->text()));
}

void TestDraftImageView::showsEveryDraftInStoreOrder()
{
    QVERIFY(store(30, pngOf(Qt::red)));
    QVERIFY(store(10, pngOf(Qt::green)));
    QVERIFY(store(20, pngOf(Qt::blue)));
    QList<qint64> stored;
    for (const DraftImage &draft : m_fixture->drafts())
        stored.append(draft.id);

    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QCOMPARE(shownIds(view), stored);
    const QList<DraftCard *> cards = view->grid()->cards();
    // Four columns of cells four parts wide and five high.
    QCOMPARE(cards.at(0)->geometry().top(), cards.at(2)->geometry().top());
    QVERIFY(cards.at(0)->width() < view->width() / 4);
    QVERIFY(qAbs(cards.at(0)->width() / 0.8 - cards.at(0)->height()) <= 1.5);
    const QHash<qint64, QColor> colours{{30, Qt::red}, {10, Qt::green}, {20, Qt::blue}};
    for (DraftCard *card : cards) {
        QCOMPARE(card->picture()->state(), PictureView::State::Ready);
        QCOMPARE(card->picture()->image().pixelColor(5, 5), colours.value(card->id()));
    }
}

void TestDraftImageView::aDraftThatIsNotAPictureShowsABrokenCard()
{
    QVERIFY(finished(DraftImageProvider::instance().insertOrUpdate(DraftImage{5, QStringLiteral("{not an array"), {}, {}})));
    QVERIFY(store(6, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QCOMPARE(view->grid()->cards().size(), 2);
    QList<PictureView::State> states;
    for (DraftCard *card : view->grid()->cards())
        states.append(card->picture()->state());
    QVERIFY(states.contains(PictureView::State::Failed));
    QVERIFY(states.contains(PictureView::State::Ready));
}

void TestDraftImageView::tapReopensTheDraftAndSavingKeepsOneDraft()
{
    QVERIFY(store(77, pngOf(Qt::magenta, {120, 150})));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QTest::mouseClick(view->grid(), Qt::LeftButton, Qt::NoModifier, centreOf(view->grid()->cards().first()));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(Navigator::instance().currentPage());
    QVERIFY(paint);
    QCOMPARE(paint->imageId(), 77);
    QTRY_VERIFY(paint->canvas());
    QVERIFY(paint->controller().value().drawables().isEmpty());
    // The drafts screen lies beneath, so there is a back arrow; the stored picture lies over the canvas.
    QVERIFY(button(paint, QStringLiteral("back")));
    auto *lineArt = paint->canvas()->findChild<PictureView *>();
    QVERIFY(lineArt);
    QCOMPARE(lineArt->image().size(), QSize(120, 150));
    QCOMPARE(lineArt->image().pixelColor(3, 3), QColor(Qt::magenta));

    QCoreApplication::processEvents();
    drawStroke(paint);
    NoticeSpy notices;
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    const QList<DraftImage> drafts = m_fixture->drafts();
    QCOMPARE(drafts.size(), 1);
    QCOMPARE(drafts.first().id, 77);
    QVERIFY(DraftPictureText::decode(*drafts.first().image) != pngOf(Qt::magenta, {120, 150}));
}

void TestDraftImageView::longPressAsksBeforeDeleting_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("no") << "no" << QList<qint64>{1, 2};
    QTest::newRow("beside the dialog") << "" << QList<qint64>{1, 2};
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
    DraftCard *first = nullptr;
    for (DraftCard *card : view->grid()->cards())
        first = card->id() == 1 ? card : first;
    QVERIFY(first);

    QTest::mousePress(view->grid(), Qt::LeftButton, Qt::NoModifier, centreOf(first));
    QTRY_VERIFY(topDialog());
    QTest::mouseRelease(view->grid(), Qt::LeftButton, Qt::NoModifier, centreOf(first));
    QWidget *dialog = topDialog();
    QCOMPARE(dialog->findChild<QLabel *>()->text(), QStringLiteral("Delete"));
    // The held press opened the dialog; it did not also open the draft.
    QCoreApplication::processEvents();
    QCOMPARE(Navigator::instance().currentRoute(), QStringLiteral("/draft-image"));

    // The grid, at the moment the notice appears.
    QList<qint64> shownAtNotice;
    QObject context;
    connect(&NoticeQueue::instance(), &NoticeQueue::started, &context, [&] { shownAtNotice = shownIds(view); });
    NoticeSpy notices;
    if (answer.isEmpty())
        QTest::mouseClick(AppShell::current()->dialogLayer()->top(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    else
        click(button(dialog, answer));
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
    if (answer == QLatin1String("yes")) {
        QVERIFY(notices.waitFor(QStringLiteral("Deleted successfully!")));
        QCOMPARE(shownAtNotice, left);
    }
    QTRY_COMPARE(shownIds(view), left);
    QCOMPARE(m_fixture->drafts().size(), left.size());
    QCOMPARE(Navigator::instance().routeNames(), QStringList{"/draft-image"});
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
    QVERIFY(store(2, pngOf(Qt::green)));
    QCOMPARE(view->grid()->cards().size(), 1);
    // Whether the placeholder grid took the view's place while the list was read again.
    bool placeholderShown = false;
    QObject context;
    connect(&findController<DraftImageController>().isLoading, &ObservableBase::changed, &context,
            [&] { placeholderShown |= view->isShowingPlaceholder(); });

    if (pull) {
        QWidget *grid = view->grid();
        const QPoint from(grid->width() / 2, 20);
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, from);
        for (int dy = 20; dy <= 4 * PullToRefresh::triggerDistance; dy += 20)
            QTest::mouseMove(grid, from + QPoint(0, dy));
        QVERIFY(view->pullToRefresh()->pullDistance() >= PullToRefresh::triggerDistance);
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 4 * PullToRefresh::triggerDistance));
    } else {
        QTest::keyClick(view, Qt::Key_F5);
    }
    QTRY_COMPARE(view->grid()->cards().size(), 2);
    QTRY_VERIFY(!view->isShowingPlaceholder());
    QVERIFY(placeholderShown);
    // A short pull does nothing.
    QWidget *grid = view->grid();
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
    QTest::mouseMove(grid, QPoint(5, 320));
    placeholderShown = false;
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 320));
    QCoreApplication::processEvents();
    QVERIFY(!placeholderShown);
}

void TestDraftImageView::returningToTheForegroundRereads()
{
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    QVERIFY(store(4, pngOf(Qt::red)));
    QCOMPARE(view->grid()->cards().size(), 0);
    // The information log is off at start; switched on here, it shows each lifecycle change.
    Log::setInfoEnabled(true);
    QTest::ignoreMessage(QtInfoMsg, "Info: DraftImageController Instance of 'DraftImageController' onInactive");
    QTest::ignoreMessage(QtInfoMsg, "Info: DraftImageController Instance of 'DraftImageController' onResumed");
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    emit application->applicationStateChanged(Qt::ApplicationInactive);
    QCOMPARE(view->grid()->cards().size(), 0);
    emit application->applicationStateChanged(Qt::ApplicationActive);
    Log::setInfoEnabled(false);
    QTRY_COMPARE(shownIds(view), QList<qint64>{4});
}

void TestDraftImageView::failedReadKeepsTheLastList()
{
    QVERIFY(store(8, pngOf(Qt::red)));
    DraftImageView *view = openDrafts();
    QVERIFY(view);
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
    DraftImageProvider::resetDatabaseForTesting();
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftImageController Instance of 'DraftImageController' getAllDraftImages - error: .+")));
    NoticeSpy notices;
    findController<DraftImageController>().getAllDraftImages();
    QTRY_VERIFY(!view->isShowingPlaceholder());
    QCOMPARE(shownIds(view), QList<qint64>{8});
    QVERIFY(notices.messages().isEmpty());
}

// From the home's draft tab to the paint screen and, through the leave dialog's "save", to a new
// home whose draft tab shows the new picture.
void TestDraftImageView::homesDraftTabShowsWhatThePaintScreenSaved()
{
    QVERIFY(store(9, pngOf(Qt::cyan, {120, 150})));
    // The catalogue tabs ask a server that refuses at once.
    AppConfig config = AppConfig::current();
    config.serverAddress = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    Navigator::instance().setRoutes(AppPages::routes());
    QVERIFY(m_fixture->activate());
    Navigator::instance().toNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    const auto openDraftTab = []() -> DraftImageView * {
        auto *home = qobject_cast<HomeView *>(Navigator::instance().currentPage());
        QTest::mouseClick(home->tabStrip(), Qt::LeftButton, {}, home->tabStrip()->tabRect(3).center());
        if (!QTest::qWaitFor([home] { return qobject_cast<DraftImageView *>(home->tabPages()->page(3)); }))
            return nullptr;
        auto *drafts = qobject_cast<DraftImageView *>(home->tabPages()->page(3));
        return QTest::qWaitFor([drafts] { return !drafts->isShowingPlaceholder() && drafts->grid()->cards().size() == 1; })
            ? drafts
            : nullptr;
    };
    DraftImageView *drafts = openDraftTab();
    QVERIFY(drafts);
    QTRY_VERIFY(drafts->grid()->isVisible());
    QTest::mouseClick(drafts->grid(), Qt::LeftButton, Qt::NoModifier, centreOf(drafts->grid()->cards().first()));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(Navigator::instance().currentPage());
    QTRY_VERIFY(paint->canvas());
    QCoreApplication::processEvents();
    drawStroke(paint);
    click(button(paint, QStringLiteral("back")));
    QTRY_VERIFY(topDialog());
    NoticeSpy notices;
    click(button(topDialog(), QStringLiteral("save")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    QTRY_COMPARE(Navigator::instance().routeNames(), (QStringList{"/home", "/PaintWidget", "/home"}));

    // The home on top is a new one; its draft tab shares the drafts read before the save, and the
    // next read (here F5, which only the visible drafts screen hears) shows the picture just saved.
    drafts = openDraftTab();
    QVERIFY(drafts);
    QTest::keyClick(drafts, Qt::Key_F5);
    QTRY_COMPARE(drafts->grid()->cards().first()->picture()->image().size(), QSize(1080, 1350));
}

QTEST_MAIN(TestDraftImageView)
#include "tst_draft_image_view.moc"
