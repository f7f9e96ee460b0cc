/*
 * Drives the application's list controllers against canned answers and checks what they keep,
 * request and log. A typical test sets its answers, opens a route, waits for the first page and
 * then changes the scroll offset to start further loads; the server's request list shows which
 * addresses were asked for, and in what order. init() builds a new fixture, and with it a new
 * server, for each run of a test, while the trusted certificate is set once for the whole program.
 * Expected error lines have to be announced before the step that writes them.
 */
#include "catalogue_fixture.h"

#include "app/common/controllers/paged_list_controller.h"
#include "app/modules/book_detail/controllers/book_detail_controller.h"
#include "app/modules/coloring_book/controllers/coloring_book_controller.h"
#include "app/modules/coloring_book_detail/controllers/coloring_book_detail_controller.h"
#include "app/modules/newest_image/controllers/newest_image_controller.h"
#include "app/modules/popular_image/controllers/popular_image_controller.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/network/http_client.h"
#include "app/preferences/shared_preference.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/navigator.h"
#include "framework/widgets/notice_queue.h"
#include "platform/service_registry.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The upper bound for waits on the loopback server; a wait that succeeds ends at once.
constexpr int networkTimeoutMs = 30000;

const QString newestRoute = QStringLiteral("/newest-image");
const QString popularRoute = QStringLiteral("/popular-image");
const QString searchRoute = QStringLiteral("/search");
const QString bookListRoute = QStringLiteral("/coloring-book");
const QString bookEntriesRoute = QStringLiteral("/coloring-book-detail");
const QString bookPicturesRoute = QStringLiteral("/book-detail");

QString errorLine(const QString &type, const QString &message)
{
    // arg() fills both places marked %1: type "A" and message "b" give "Error: A Instance of 'A'
    // b". Both values are put in together, so a percent sign inside the message is left alone.
    return QStringLiteral("Error: %1 Instance of '%1' %2").arg(type, message);
}

void expectErrorLine(const QString &type, const QString &message)
{
    // This is an expectation as well as a filter: the test fails when the announced line does not
    // come.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(errorLine(type, message)));
}

// Switches the information log on for one test.
class InfoLog
{
public:
    InfoLog() { Log::setInfoEnabled(true); }
    ~InfoLog() { Log::setInfoEnabled(false); }
};

QList<qint64> idsOf(const RxList<ColoringImage> &items)
{
    QList<qint64> ids;
    for (const ColoringImage &item : items.value())
        ids.append(item.id());
    return ids;
}

// Both ends are included, so range(1, 4) is 1, 2, 3, 4; a first above last gives an empty list.
QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> ids;
    for (qint64 id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

// A connectivity query that answers only when the test says so.
class HeldConnectivity : public Connectivity
{
    Q_OBJECT
public:
    QFuture<ConnectionType> checkConnectivity() override
    {
        // The future is handed out started but unfinished, so whoever waits for it stays waiting
        // until answer() adds the result and finishes it. The one promise serves a single check.
        m_pending.start();
        return m_pending.future();
    }
    void answer(ConnectionType type)
    {
        m_pending.addResult(type);
        m_pending.finish();
    }

private:
    QPromise<ConnectionType> m_pending;
};

// Counts the error lines written while it is installed.
class ErrorLineCounter
{
public:
    // A message handler is a plain function without an object, so the count is static and starts
    // again from zero here. That allows one counter at a time. While it is installed no message is
    // passed on to the previous handler.
    ErrorLineCounter() { s_count = 0, m_previous = qInstallMessageHandler(&count); }
    ~ErrorLineCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void count(QtMsgType type, const QMessageLogContext &, const QString &)
    {
        if (type == QtCriticalMsg)
            ++s_count;
    }
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

} // namespace

class TestCatalogueLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        // bookAddressesFollowLanguage() switches the information log on again for its own run.
        Log::setInfoEnabled(false);
    }
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    // Runs after a failed test too, so the next one does not start with the old server or its
    // address in the settings.
    void cleanup() { m_fixture.reset(); }

    void pagesFollowScrolling_data();
    void pagesFollowScrolling();
    void failedPageIsNotAskedForAgain_data() { family(); }
    void failedPageIsNotAskedForAgain();
    void offlineScrollsSkipPagesWithOneNotice();
    void singlePageListNeverAsksAgain();
    void failedFirstPage_data();
    void failedFirstPage();
    void bookEntriesComeFromBooksOrPictures_data();
    void bookEntriesComeFromBooksOrPictures();
    void bookAddressesFollowLanguage_data();
    void bookAddressesFollowLanguage();
    void failedBookList();
    void bookNamesFollowALanguageSwitch();
    void searchShowsOnlyTheNewestText();
    void stalledServerEndsTheLoad();
    void untrustedCertificateFailsTheLoad();
    void clientFetchesHttpsOnly();
    void routeRemovedDuringRequest_data();
    void routeRemovedDuringRequest();

private:
    // The five paginated lists with their addresses and log texts.
    void family();
    // Opens route (with the book arguments for the book routes) and returns its list controller;
    // the search list starts searching for "cat".
    PagedListController *openList(const QString &route);
    bool waitForFirstPage(PagedListController *list);
    // Notifies a scroll offset and waits until the next-page load it may start has ended.
    void scrollTo(PagedListController *list, double offset);
    void storeLanguage(const QString &code);

    CannedHttpsServer &server() { return m_fixture->server; }

    std::unique_ptr<CatalogueFixture> m_fixture;
};

void TestCatalogueLists::family()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("firstLog");
    QTest::addColumn<QString>("nextLog");

    // The newest list logs a failed first page and a failed later page with the same text; the
    // other four have one text for each, hence the two log columns.
    QTest::newRow("newest") << newestRoute << "NewestImageController" << "/api/v1/coloring_images?page=" << ""
                            << "getNewestImagePagination - error: " << "getNewestImagePagination - error: ";
    QTest::newRow("popular") << popularRoute << "PopularImageController" << "/api/v1/coloring_images/popular?page=" << ""
                             << "getPopularImages - error: " << "_loadMore - error: ";
    // The page number goes between prefix and suffix: page 2 of this row is
    // "/api/v1/coloring_images/search?page=2&q=cat", with the text that openList() enters.
    QTest::newRow("search") << searchRoute << "SearchController" << "/api/v1/coloring_images/search?page=" << "&q=cat"
                            << "getPopularImages - error: " << "_loadMore - error: ";
    QTest::newRow("book entries") << bookEntriesRoute << "ColoringBookDetailController" << "/api/v1/coloring_books/15?page=" << ""
                                  << "getPopularImages - error: " << "_loadMore - error: ";
    QTest::newRow("book pictures") << bookPicturesRoute << "BookDetailController" << "/api/v1/coloring_books/15?page=" << ""
                                   << "getPopularImages - error: " << "_loadMore - error: ";
}

PagedListController *TestCatalogueLists::openList(const QString &route)
{
    QVariantMap arguments;
    // Both book routes are opened for book 15, the number in the addresses of family().
    if (route == bookEntriesRoute || route == bookPicturesRoute)
        arguments = {{QStringLiteral("book_id"), 15}, {QStringLiteral("book_title"), QStringLiteral("Sea")}};
    m_fixture->frame.navigator().toNamed(route, arguments);
    // A route that does not open gives null, which the tests check before they use the list.
    if (!m_fixture->frame.waitForRoute(route))
        return nullptr;

    if (route == newestRoute)
        return &m_fixture->frame.controllers().find<NewestImageController>();
    if (route == popularRoute)
        return &m_fixture->frame.controllers().find<PopularImageController>();
    if (route == bookEntriesRoute)
        return &m_fixture->frame.controllers().find<ColoringBookDetailController>();
    if (route == bookPicturesRoute)
        return &m_fixture->frame.controllers().find<BookDetailController>();
    // Any route not named above ends here and is taken for the search. Opening the search page
    // loads nothing; setting the text starts the first load.
    auto &search = m_fixture->frame.controllers().find<SearchController>();
    search.searchTextController().set(QStringLiteral("cat"));
    return &search;
}

bool TestCatalogueLists::waitForFirstPage(PagedListController *list)
{
    // The flag falls after a failed load as well as a good one, so the caller still has to look at
    // the items. It must be up already when this is called, or the wait ends before the load has
    // begun.
    return QTest::qWaitFor([list] { return !list->isLoading().value(); }, networkTimeoutMs);
}

void TestCatalogueLists::scrollTo(PagedListController *list, double offset)
{
    list->scrollController().setOffset(offset);
    // When the offset starts no load, the flag is down and this passes at once. A timeout marks
    // the test as failed but returns from this helper only, so the calling test runs on.
    QTRY_VERIFY_WITH_TIMEOUT(!list->isLoadingMore().value(), networkTimeoutMs);
}

void TestCatalogueLists::storeLanguage(const QString &code)
{
    // The order matters: the store has to be registered before SharedPreference::init() asks for
    // it, and the fake store keeps that load pending until it is released. Tests call this before
    // they open a list, so that the first address is already built with the stored language.
    m_fixture->frame.preferences = std::make_shared<FakePreferenceStore>(QHash<QString, QString>{{QStringLiteral("language_code"), code}});
    m_fixture->frame.registerServices();
    SharedPreference::init();
    QTRY_VERIFY(m_fixture->frame.preferences->loadRequested());
    QVERIFY(m_fixture->frame.preferences->releaseLoad());
    QTRY_VERIFY(SharedPreference::isReady());
}

void TestCatalogueLists::pagesFollowScrolling_data()
{
    family();
}

void TestCatalogueLists::pagesFollowScrolling()
{
    // The list alone: no grid on screen asks for pages to fill itself.
    m_fixture->frame.shell().hide();
    QFETCH(QString, route);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    const QString page1 = prefix + "1" + suffix, page2 = prefix + "2" + suffix, page3 = prefix + "3" + suffix;
    // The first page is held so that the test can scroll while it loads. It alone carries the
    // total of 3; the later pages have no pagination, and the total has to survive them.
    server().setAnswer(page1, {200, CatalogueJson::page(3, {1, 2}), true});
    server().setAnswer(page2, {200, CatalogueJson::page(std::nullopt, {3, 4})});
    server().setAnswer(page3, {200, CatalogueJson::page(std::nullopt, {5, 6})});

    PagedListController *list = openList(route);
    QVERIFY(list);
    QVERIFY(list->isLoading().value());
    QSignalSpy firstRequest(&server(), &CannedHttpsServer::requested);
    QVERIFY(firstRequest.wait(networkTimeoutMs));

    // Scrolling while the first page loads asks for nothing.
    list->scrollController().setOffset(5);
    QVERIFY(!list->isLoadingMore().value());
    // A true result also proves that the request for page 1 was still waiting.
    QVERIFY(server().release(page1));
    QVERIFY(waitForFirstPage(list));
    QCOMPARE(idsOf(list->items()), range(1, 2));
    QCOMPARE(list->totalPages(), 3);
    QCOMPARE(list->page(), 1);
    QVERIFY(list->hasMore());

    // The first scroll takes the list from page 1 to page 2, and ids 3 and 4 are added behind 1
    // and 2. Page 2 of 3 leaves more to load.
    scrollTo(list, 200);
    QCOMPARE(idsOf(list->items()), range(1, 4));
    QVERIFY(list->hasMore());
    // Scrolling back up loads too.
    scrollTo(list, 100);
    // Page 3 of 3 has been loaded, and that turns hasMore() off.
    QCOMPARE(idsOf(list->items()), range(1, 6));
    QVERIFY(!list->hasMore());

    list->scrollController().setOffset(400);
    list->scrollController().setOffset(0);
    // There is no wait before this check: after the last page a scroll may not even raise the
    // flag.
    QVERIFY(!list->isLoadingMore().value());
    QCOMPARE(list->page(), 3);
    // Each page was asked for once, so neither the scroll during the first load nor the last two
    // sent a request.
    QCOMPARE(server().requests(), (QStringList{page1, page2, page3}));
}

void TestCatalogueLists::failedPageIsNotAskedForAgain()
{
    QFETCH(QString, route);
    QFETCH(QString, type);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, nextLog);
    const QString page1 = prefix + "1" + suffix, page2 = prefix + "2" + suffix, page3 = prefix + "3" + suffix;
    server().setAnswer(page1, {200, CatalogueJson::page(3, {1, 2})});
    server().setAnswer(page2, {500, "{\"error\":\"down\"}"});
    server().setAnswer(page3, {200, CatalogueJson::page(std::nullopt, {5, 6})});

    PagedListController *list = openList(route);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));

    expectErrorLine(type, nextLog + "the server answered with status 500");
    // The failed page still counts: the page number moves from 1 to 2 and the items stay as they
    // were, with more to load.
    scrollTo(list, 10);
    QCOMPARE(idsOf(list->items()), range(1, 2));
    QCOMPARE(list->page(), 2);
    QVERIFY(list->hasMore());

    // The next scroll asks for page 3, not for page 2 again. Ids 5 and 6 follow 1 and 2 directly,
    // and the gap between them stays.
    scrollTo(list, 20);
    QCOMPARE(idsOf(list->items()), (QList<qint64>{1, 2, 5, 6}));
    QVERIFY(!list->hasMore());
    QCOMPARE(server().requests(), (QStringList{page1, page2, page3}));
}

void TestCatalogueLists::offlineScrollsSkipPagesWithOneNotice()
{
    // Long enough that the first network notice is still showing at the second check.
    m_fixture->frame.notices().setTiming({1000, 60000});
    const QString page1 = QStringLiteral("/api/v1/coloring_images?page=1");
    server().setAnswer(page1, {200, CatalogueJson::page(3, {1, 2})});
    PagedListController *list = openList(newestRoute);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));

    // Created after the first page has loaded, so that it counts the notices of the scrolls alone.
    QSignalSpy notices(&m_fixture->frame.notices(), &NoticeQueue::started);
    m_fixture->frame.connectivity->setType(Connectivity::ConnectionType::None);
    scrollTo(list, 10);
    scrollTo(list, 20);
    // Each offline scroll moves the page number on, from 1 to 2 and then to 3, without a request,
    // while the two checks together start one notice.
    QCOMPARE(list->page(), 3);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.first().first().toString(), translate(QStringLiteral("networkError")));

    // Back online, the skipped pages are not fetched, and none lies beyond the last.
    m_fixture->frame.connectivity->setType(Connectivity::ConnectionType::Wifi);
    scrollTo(list, 30);
    // Page 3 was skipped, not loaded, so hasMore() is still true and this scroll counts on to 4.
    // That number is above the total of 3, so no request goes out even though the network is back.
    QCOMPARE(list->page(), 4);
    QVERIFY(list->hasMore());
    QCOMPARE(idsOf(list->items()), range(1, 2));
    QCOMPARE(server().requests(), QStringList{page1});
    QCOMPARE(notices.count(), 1);
}

void TestCatalogueLists::singlePageListNeverAsksAgain()
{
    const QString page1 = QStringLiteral("/api/v1/coloring_images/popular?page=1");
    server().setAnswer(page1, {200, CatalogueJson::page(1, {1, 2, 3})});
    PagedListController *list = openList(popularRoute);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));

    // The offsets 50 to 250 all differ, so each one is a real change of position.
    for (int offset = 1; offset <= 5; ++offset)
        scrollTo(list, offset * 50);
    // The only page is also the last, yet loading it as the first page does not turn hasMore()
    // off. Five scrolls count on from 1 to 6, and every number from 2 upwards is above the total
    // of 1, so none of them sends a request.
    QCOMPARE(list->page(), 6);
    QVERIFY(list->hasMore());
    QCOMPARE(idsOf(list->items()), range(1, 3));
    QCOMPARE(server().requests(), QStringList{page1});
}

void TestCatalogueLists::failedFirstPage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<qint64>>("kept");

    const QString text = QStringLiteral("getNewestImagePagination - error: ");
    // The third of four entries has a string as its id. Entries are taken in order, so 1 and 2 are
    // kept when the reading stops there, and 4 does not get into the list.
    const QByteArray faultyThird = "{\"pagination\":{\"total_pages\":1},\"coloring_images\":[" + CatalogueJson::picture(1) + ','
        + CatalogueJson::picture(2) + ",{\"id\":\"3\",\"name\":\"Three\",\"created_at\":\"a\",\"updated_at\":\"b\"},"
        + CatalogueJson::picture(4) + "]}";

    // The three success statuses other than 200 write two lines each, one with the status and the
    // body and one with the status alone. A 500 writes a single line, and its body does not appear
    // there.
    QTest::newRow("204 delivered") << 204 << QByteArray() << QStringList{text + "204 : ", text + "204"} << QList<qint64>{};
    QTest::newRow("201 with a body") << 201 << QByteArray("{\"ok\":true}")
                                     << QStringList{text + "201 : {\"ok\":true}", text + "201"} << QList<qint64>{};
    // The body in the status line is outside text: cut to 200 characters, control characters escaped.
    const QByteArray hostile = "line one\nError: forged line\x1b[2J" + QByteArray(300, 'x');
    // The text before the x run is 31 characters long, which makes 331 in all. A cut at 200 leaves
    // 200 - 31 = 169 of the x and reports 331 - 200 = 131 as left out. The newline and the escape
    // character count as one each, since the cut is measured before they are written out.
    QTest::newRow("203 with a long, hostile body")
        << 203 << hostile
        << QStringList{text + "203 : line one\\nError: forged line\\u001b[2J" + QString(169, QLatin1Char('x')) + "... [131 more characters]", text + "203"}
        << QList<qint64>{};
    QTest::newRow("500") << 500 << QByteArray("{}") << QStringList{text + "the server answered with status 500"} << QList<qint64>{};
    // The first page has to bring the total. Later pages may come without it, as
    // pagesFollowScrolling() shows.
    QTest::newRow("no pagination") << 200 << CatalogueJson::page(std::nullopt, {1, 2})
                                   << QStringList{text + "type error: \"pagination\" should be an object but is missing"}
                                   << QList<qint64>{};
    // The value of 3.0 is whole, but a number written with a fraction is not taken for an integer.
    QTest::newRow("fractional total") << 200 << QByteArray("{\"pagination\":{\"total_pages\":3.0},\"coloring_images\":[]}")
                                      << QStringList{text + "type error: \"total_pages\" should be an integer but is a non-integer number"}
                                      << QList<qint64>{};
    QTest::newRow("null pictures") << 200 << QByteArray("{\"pagination\":{\"total_pages\":1},\"coloring_images\":null}")
                                   << QStringList{text + "type error: \"coloring_images\" should be an array but is null"}
                                   << QList<qint64>{};
    QTest::newRow("array answer") << 200 << QByteArray("[1,2]")
                                  << QStringList{text + "type error: the answer should be an object but is an array"} << QList<qint64>{};
    // The text is 14 bytes long, so offset 14 is the place just behind its last byte, where a
    // value should begin.
    QTest::newRow("cut-off JSON") << 200 << QByteArray("{\"pagination\":")
                                  << QStringList{text + "invalid JSON at offset 14: unexpected end"} << QList<qint64>{};
    QTest::newRow("faulty third entry") << 200 << faultyThird
                                        << QStringList{text + "type error: \"id\" should be an integer but is a string"}
                                        << QList<qint64>{1, 2};
}

void TestCatalogueLists::failedFirstPage()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, messages);
    QFETCH(QList<qint64>, kept);

    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {status, body});
    // Announced before the route opens, because opening it starts the load that writes these
    // lines.
    for (const QString &message : messages)
        expectErrorLine(QStringLiteral("NewestImageController"), message);
    PagedListController *list = openList(newestRoute);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));
    QCOMPARE(idsOf(list->items()), kept);
    // Only a list left empty says it failed; entries kept before a faulty one stay on show.
    QCOMPARE(list->firstPageFailed().value(), kept.isEmpty());
    // A failed first page leaves the same position as a good one: page 1, with more to load.
    QCOMPARE(list->page(), 1);
    QVERIFY(list->hasMore());
}

void TestCatalogueLists::bookEntriesComeFromBooksOrPictures_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QByteArray>("firstPage");
    QTest::addColumn<QByteArray>("secondPage");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::addColumn<QString>("failure");

    // Each first page announces two pages, so the scroll in the test has a second one to ask for
    // in every row.
    const QByteArray pagination = "{\"pagination\":{\"total_pages\":2},";
    const QByteArray pictures = "\"coloring_images\":" + CatalogueJson::array({1, 2});
    const QByteArray morePictures = "{\"coloring_images\":" + CatalogueJson::array({3}) + '}';

    // On the book entries route an array of books wins over the pictures even when it is empty.
    // Null counts as no books at all and lets the pictures through, as the next row shows.
    QTest::newRow("empty books hide pictures") << bookEntriesRoute << pagination + "\"coloring_books\":[]," + pictures + '}'
                                               << QByteArray("{\"coloring_books\":[]}") << QList<qint64>{} << QString();
    QTest::newRow("null books show pictures") << bookEntriesRoute << pagination + "\"coloring_books\":null," + pictures + '}'
                                              << morePictures << QList<qint64>{1, 2, 3} << QString();
    // The second page carries both kinds. The sub-books win there too, so 9 is added and the
    // pictures 1 and 2 are left out.
    QTest::newRow("sub-books on every page") << bookEntriesRoute << pagination + "\"coloring_books\":" + CatalogueJson::array({7, 8}) + '}'
                                             << "{\"coloring_books\":" + CatalogueJson::array({9}) + ',' + pictures + '}'
                                             << QList<qint64>{7, 8, 9} << QString();
    // The first page fails because it has neither kind, but its total of 2 still counts: the
    // scroll loads the second page, and its picture 3 is shown alone.
    QTest::newRow("neither") << bookEntriesRoute << pagination + "\"coloring_books\":null}" << morePictures << QList<qint64>{3}
                             << "type error: \"coloring_images\" should be an array but is missing";
    // The pictures route goes by the pictures alone, so book 7 does not show up although it stands
    // first in the answer.
    QTest::newRow("pictures of a book") << bookPicturesRoute << pagination + "\"coloring_books\":" + CatalogueJson::array({7}) + ',' + pictures + '}'
                                        << morePictures << QList<qint64>{1, 2, 3} << QString();
    // On this route pictures that are null, as on the first page, or absent, as on the second,
    // make an empty page. The same absence is an error for the book entries in the row "neither".
    QTest::newRow("book without pictures") << bookPicturesRoute << pagination + "\"coloring_images\":null}"
                                           << QByteArray("{}") << QList<qint64>{} << QString();
}

void TestCatalogueLists::bookEntriesComeFromBooksOrPictures()
{
    QFETCH(QString, route);
    QFETCH(QByteArray, firstPage);
    QFETCH(QByteArray, secondPage);
    QFETCH(QList<qint64>, shown);
    QFETCH(QString, failure);

    server().setAnswer(QStringLiteral("/api/v1/coloring_books/15?page=1"), {200, firstPage});
    server().setAnswer(QStringLiteral("/api/v1/coloring_books/15?page=2"), {200, secondPage});
    const QString type = route == bookEntriesRoute ? QStringLiteral("ColoringBookDetailController") : QStringLiteral("BookDetailController");
    // A failure in these rows concerns the first page, so the text for first pages is the one
    // expected.
    if (!failure.isEmpty())
        expectErrorLine(type, "getPopularImages - error: " + failure);

    PagedListController *list = openList(route);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));
    scrollTo(list, 10);
    QCOMPARE(idsOf(list->items()), shown);
    // Both pages are asked for in every row, also after a first page that failed.
    QCOMPARE(server().requests().size(), 2);
}

void TestCatalogueLists::bookAddressesFollowLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("target");

    QTest::newRow("books, vi") << "vi" << bookListRoute << "/vi/api/v1/coloring_books";
    QTest::newRow("books, en") << "en" << bookListRoute << "/api/v1/coloring_books";
    QTest::newRow("book entries, vi") << "vi" << bookEntriesRoute << "/vi/api/v1/coloring_books/15?page=1";
    QTest::newRow("book entries, en") << "en" << bookEntriesRoute << "/api/v1/coloring_books/15?page=1";
    // The pictures of a book are asked for without the "/vi" prefix although the stored language
    // is Vietnamese; the book list and the book entries do carry it.
    QTest::newRow("book pictures, vi") << "vi" << bookPicturesRoute << "/api/v1/coloring_books/15?page=1";
}

void TestCatalogueLists::bookAddressesFollowLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, route);
    QFETCH(QString, target);

    storeLanguage(language);
    const QByteArray entries = CatalogueJson::array({7, 8});
    // Both keys hold the same ids, so one check serves the three routes whichever key a controller
    // reads. No other target has an answer: a wrong address would get 404 and leave the list
    // empty.
    server().setAnswer(target, {200, "{\"pagination\":{\"total_pages\":1},\"coloring_books\":" + entries + ",\"coloring_images\":" + entries + '}'});

    RxList<ColoringImage> *items = nullptr;
    Rx<bool> *loading = nullptr;
    // The log stays on until the test function returns, early returns from failed checks included.
    const InfoLog infoLog;
    if (route == bookListRoute) {
        // The book list hands its base address to the information log (which start-up switches off).
        const QString base = QStringLiteral("https://%1%2").arg(server().address(), target.chopped(QStringLiteral("coloring_books").size()));
        // The base address is the target without its last 14 characters, "coloring_books": for
        // Vietnamese it ends in "/vi/api/v1/". The line is announced before the route opens and
        // the load writes it.
        QTest::ignoreMessage(QtInfoMsg, qPrintable("Info: ColoringBookController Instance of 'ColoringBookController' getColoringBooks - url: " + base));
        m_fixture->frame.navigator().toNamed(route);
        QVERIFY(m_fixture->frame.waitForRoute(route));
        // The book list is not one of the paged lists that openList() knows, so its controller is
        // fetched here and only its items and its loading flag are passed on to the common checks.
        auto &books = m_fixture->frame.controllers().find<ColoringBookController>();
        items = &books.items();
        loading = &books.isLoading();
    } else {
        PagedListController *list = openList(route);
        QVERIFY(list);
        items = &list->items();
        loading = &list->isLoading();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!loading->value(), networkTimeoutMs);
    // One request in all, and with the expected address: the language is applied to the first
    // load, not by a second one.
    QCOMPARE(server().requests(), QStringList{target});
    QCOMPARE(idsOf(*items), (QList<qint64>{7, 8}));
}

void TestCatalogueLists::bookNamesFollowALanguageSwitch()
{
    storeLanguage(QStringLiteral("en"));
    // The two languages get different ids, so the list itself shows which answer filled it.
    server().setAnswer(QStringLiteral("/api/v1/coloring_books"), {200, "{\"coloring_books\":" + CatalogueJson::array({7, 8}) + '}'});
    server().setAnswer(QStringLiteral("/vi/api/v1/coloring_books"), {200, "{\"coloring_books\":" + CatalogueJson::array({9}) + '}'});
    m_fixture->frame.navigator().toNamed(bookListRoute);
    QVERIFY(m_fixture->frame.waitForRoute(bookListRoute));
    auto &books = m_fixture->frame.controllers().find<ColoringBookController>();
    QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading().value(), networkTimeoutMs);
    QCOMPARE(idsOf(books.items()), (QList<qint64>{7, 8}));

    // As the language screen switches: the locale first, then the stored choice.
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    SharedPreference::setString(QStringLiteral("language_code"), QStringLiteral("vi"));
    // The request is awaited before the flag. Until the switch takes effect the flag is still down
    // from the first load, and waiting for it alone could end with the old list in place.
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().contains(QStringLiteral("/vi/api/v1/coloring_books")), networkTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading().value(), networkTimeoutMs);
    // The new answer replaces the list: 7 and 8 are gone, not followed by 9.
    QCOMPARE(idsOf(books.items()), QList<qint64>{9});

    // A locale announced again without a change of language reads nothing.
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    // Gives handlers queued by the repeated locale a turn before the requests are counted.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(server().requests().size(), 2);
    m_fixture->frame.translations().updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});
}

void TestCatalogueLists::failedBookList()
{
    server().setAnswer(QStringLiteral("/api/v1/coloring_books"), {204, {}});
    // As with the 204 of the newest list, two lines are written. The body is empty, so nothing
    // follows the colon in the first.
    expectErrorLine(QStringLiteral("ColoringBookController"), QStringLiteral("getColoringBooks - error: 204 : "));
    expectErrorLine(QStringLiteral("ColoringBookController"), QStringLiteral("getColoringBooks - error: 204"));
    m_fixture->frame.navigator().toNamed(bookListRoute);
    QVERIFY(m_fixture->frame.waitForRoute(bookListRoute));
    auto &books = m_fixture->frame.controllers().find<ColoringBookController>();
    // The flag is up as soon as the route is on show, so its fall in the next step marks the end
    // of this load.
    QVERIFY(books.isLoading().value());
    QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading().value(), networkTimeoutMs);
    QVERIFY(books.items().isEmpty());
}

void TestCatalogueLists::searchShowsOnlyTheNewestText()
{
    // The list alone: no grid on screen asks for pages to fill itself.
    m_fixture->frame.shell().hide();
    const QString prefix = QStringLiteral("/api/v1/coloring_images/search?page=1&q=");
    // Each text has ids of its own, in the tens, twenties and thirties, so the items tell which
    // search filled the list. The first three answers are held, which lets the test choose when
    // each one arrives.
    server().setAnswer(prefix + "c", {200, CatalogueJson::page(1, {10, 11}), true});
    server().setAnswer(prefix + "ca", {200, CatalogueJson::page(1, {20, 21}), true});
    server().setAnswer(prefix + "cat", {200, CatalogueJson::page(2, {30, 31}), true});
    server().setAnswer(QStringLiteral("/api/v1/coloring_images/search?page=2&q=cat"), {200, CatalogueJson::page(std::nullopt, {32})});
    server().setAnswer(prefix, {200, CatalogueJson::page(1, {40})});

    m_fixture->frame.navigator().toNamed(searchRoute);
    QVERIFY(m_fixture->frame.waitForRoute(searchRoute));
    auto &search = m_fixture->frame.controllers().find<SearchController>();
    // The empty field of a newly opened page starts no search.
    QVERIFY(!search.isLoading().value());
    QSignalSpy requested(&server(), &CannedHttpsServer::requested);
    QSignalSpy cleared(&search.items(), &ObservableBase::changed);

    // The checks inside the loop come straight after each text, with no event handled in between:
    // the list is emptied and the flag raised at once, although the request may have to wait.
    for (const QString &text : {QStringLiteral("c"), QStringLiteral("ca"), QStringLiteral("cat")}) {
        search.searchTextController().set(text);
        QVERIFY(search.items().isEmpty());
        QVERIFY(search.isLoading().value());
    }
    // Three texts make three changes, so every text clears the list, even one that is empty
    // already.
    QCOMPARE(cleared.count(), 3);
    // One search is under way at a time: the texts typed meanwhile wait for it, and only the
    // newest of them is asked for, as soon as it ends.
    QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, networkTimeoutMs);
    QCOMPARE(server().requests(), QStringList{prefix + "c"});

    // Every reply of the search client ends on this signal, before the controller reads it.
    QSignalSpy replies(search.client()->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished);
    // Releases one held answer and returns when the client has received it and the posted events
    // have run, which is when the controller reads it. Without these steps the checks for an empty
    // list below could pass simply because the answer had not been read yet.
    auto deliver = [&](const QString &text) {
        const qsizetype before = replies.count();
        QVERIFY(server().release(prefix + text));
        QTRY_COMPARE_WITH_TIMEOUT(replies.count(), before + 1, networkTimeoutMs);
        QCoreApplication::sendPostedEvents();
    };

    // The older text's answer neither fills the list nor ends the loading; the newest goes out.
    deliver(QStringLiteral("c"));
    QVERIFY(search.items().isEmpty());
    // The flag has to stay up without a gap, since the search for "cat" is still to come.
    QVERIFY(search.isLoading().value());
    QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 2, networkTimeoutMs);
    QCOMPARE(server().requests().last(), prefix + "cat");
    deliver(QStringLiteral("cat"));
    QTRY_VERIFY(!search.isLoading().value());
    QCOMPARE(idsOf(search.items()), (QList<qint64>{30, 31}));
    // The text "ca" was replaced while it waited, so no request was ever sent for it.
    QVERIFY(!server().requests().contains(prefix + "ca"));

    // Further pages follow the newest text.
    scrollTo(&search, 10);
    QCOMPARE(idsOf(search.items()), (QList<qint64>{30, 31, 32}));

    // An empty field searches too, with an empty "q".
    search.searchTextController().set(QString());
    // The old results go as soon as the text changes, before the answer with 40 is there.
    QVERIFY(search.items().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!search.isLoading().value(), networkTimeoutMs);
    QCOMPARE(idsOf(search.items()), QList<qint64>{40});
    QCOMPARE(server().requests().last(), prefix);
}

void TestCatalogueLists::stalledServerEndsTheLoad()
{
    // The text "a+b&c=d é" as it must arrive: plus as %2B, ampersand as %26, equals sign as %3D,
    // space as %20 and é as its two UTF-8 bytes, %C3%A9. A bare ampersand would end the value of
    // "q" and begin another parameter.
    const QString target = QStringLiteral("/api/v1/coloring_images/search?page=1&q=a%2Bb%26c%3Dd%20%C3%A9");
    // Held and not released anywhere in this test, so the client waits for an answer that does not
    // come.
    server().setAnswer(target, {200, CatalogueJson::page(1, {1}), true});
    m_fixture->frame.navigator().toNamed(searchRoute);
    QVERIFY(m_fixture->frame.waitForRoute(searchRoute));
    auto &search = m_fixture->frame.controllers().find<SearchController>();
    // A first search leaves its connection open, so the stalled one goes out on it at once: the
    // deadline then times the server's silence alone, never a handshake on a busy machine.
    CannedAnswer open{200, CatalogueJson::page(1, {2})};
    open.keepAlive = true;
    server().setAnswer(QStringLiteral("/api/v1/coloring_images/search?page=1&q=warm"), open);
    search.searchTextController().set(QStringLiteral("warm"));
    // The one item proves that the first search was answered; the flag alone would also fall after
    // a failure.
    QTRY_VERIFY_WITH_TIMEOUT(!search.isLoading().value() && search.items().size() == 1, networkTimeoutMs);
    // Shortened after the first search, whose handshake may take longer than 300 ms.
    search.client()->setTransferTimeout(300ms);

    expectErrorLine(QStringLiteral("SearchController"), QStringLiteral("getPopularImages - error: no answer within 300 ms"));
    search.searchTextController().set(QStringLiteral("a+b&c=d é"));
    QVERIFY(search.isLoading().value());
    QTRY_VERIFY_WITH_TIMEOUT(!search.isLoading().value(), networkTimeoutMs);
    // The request did reach the server, so what ended the load was the silence after it, not a
    // failed connection.
    QCOMPARE(server().requests().last(), target);
    QVERIFY(search.items().isEmpty());
}

void TestCatalogueLists::untrustedCertificateFailsTheLoad()
{
    // Without the test authority the server's certificate is unknown, and that is never ignored.
    const QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    // A copy of the default whose authorities are replaced by those of the system, which drops the
    // test certificate from the list.
    QSslConfiguration untrusting = trusting;
    untrusting.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(untrusting);
    // Puts the trust back on every way out, failed checks included. The default configuration
    // belongs to the whole program, so later tests would otherwise fail in their handshakes.
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(trusting); });
    // A good answer is ready, so an empty list can only come from the refused connection.
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(1, {1})});

    // The known start of the line is escaped and so matched literally. The details after it come
    // from the TLS library and may differ, so any text is accepted there.
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QRegularExpression::escape(errorLine(QStringLiteral("NewestImageController"),
                                                                                 QStringLiteral("getNewestImagePagination - error: request failed: SSL handshake failed")))
                                            + ".*"));
    PagedListController *list = openList(newestRoute);
    QVERIFY(list);
    QVERIFY(waitForFirstPage(list));
    QVERIFY(list->items().isEmpty());
    // The connection ended before a request head was sent, so the server recorded nothing.
    QVERIFY(server().requests().isEmpty());
}

void TestCatalogueLists::clientFetchesHttpsOnly()
{
    HttpClient client;
    const QString plain = QStringLiteral("http://%1/api/v1/coloring_images?page=1").arg(server().address());
    QFuture<HttpResponse> answer = client.get(QUrl(plain));
    // The refusal comes from get() itself: the future is finished before the event loop has had a
    // turn.
    QVERIFY(answer.isFinished());
    try {
        // Throws the failure stored in the future. If it returns normally, the address was fetched
        // and the next line fails the test.
        answer.waitForFinished();
        QFAIL("fetched");
    } catch (const HttpFailure &failure) {
        QCOMPARE(QString::fromStdString(failure.what()), "refused to fetch " + plain + ": only https addresses are fetched");
    }
    QVERIFY(server().requests().isEmpty());
}

void TestCatalogueLists::routeRemovedDuringRequest_data()
{
    QTest::addColumn<bool>("duringNetworkCheck");
    QTest::newRow("during the network check") << true;
    QTest::newRow("during the request") << false;
}

void TestCatalogueLists::routeRemovedDuringRequest()
{
    QFETCH(bool, duringNetworkCheck);
    const QString target = QStringLiteral("/api/v1/coloring_books/15?page=1");
    // Held, so that the request is still open when the route is left.
    server().setAnswer(target, {200, CatalogueJson::page(1, {1}), true});
    server().setAnswer(QStringLiteral("/api/v1/coloring_images?page=1"), {200, CatalogueJson::page(1, {})});

    // The newest list lies below, loaded.
    m_fixture->frame.navigator().toNamed(newestRoute);
    QVERIFY(m_fixture->frame.waitForRoute(newestRoute));
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->frame.controllers().find<NewestImageController>().isLoading().value(), networkTimeoutMs);
    // Holds what the newest list asked for, so the later comparisons show just what the book route
    // adds.
    const QStringList before = server().requests();
    auto connectivity = std::make_shared<HeldConnectivity>();
    // Replaces the service only now that the newest list is loaded. From here a network check
    // stays open until the test answers it.
    if (duringNetworkCheck)
        ServiceRegistry::instance().registerService(ServiceNames::connectivity, connectivity);

    ErrorLineCounter errors;
    // The guarded pointer turns null when the controller is deleted, which is how the test sees
    // below that it has gone.
    QPointer<PagedListController> list = openList(bookPicturesRoute);
    QVERIFY(list);
    QSignalSpy abandoned(&server(), &CannedHttpsServer::heldConnectionClosed);
    // The request must have arrived before the route is left, or there would be no held connection
    // to give up.
    if (!duringNetworkCheck)
        QTRY_COMPARE_WITH_TIMEOUT(server().requests(), before + QStringList{target}, networkTimeoutMs);

    m_fixture->frame.navigator().back();
    QVERIFY(m_fixture->frame.waitForRoute(newestRoute));
    // Going back deletes the controller and takes it out of the registry while its check or its
    // request is still open.
    QVERIFY(list.isNull());
    QVERIFY(!m_fixture->frame.controllers().isRegistered<BookDetailController>());

    if (duringNetworkCheck) {
        // The check ends after its controller: the request is never sent.
        connectivity->answer(Connectivity::ConnectionType::Wifi);
        // Work that follows the answer may post further events, so several turns are given before
        // the requests are compared.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::sendPostedEvents();
        QCOMPARE(server().requests(), before);
    } else {
        // The removed controller's request is dropped with it.
        QVERIFY(abandoned.wait(networkTimeoutMs));
        // The server sends this signal for a request still in its waiting list, so the client
        // closed the connection without having had its answer.
        QCOMPARE(abandoned.first().first().toString(), target);
    }
    // Giving up a load by leaving its page is not a failure: neither case may write an error line.
    QCOMPARE(errors.count(), 0);
}

QTEST_MAIN(TestCatalogueLists)
#include "tst_catalogue_lists.moc"
