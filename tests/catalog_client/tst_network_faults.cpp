/*
 * Runs the catalogue client against servers that fail in chosen ways and checks what the user
 * sees, what the lists keep and what the log says. Each test row gets a fresh fixture holding the
 * application frame and a sound HTTPS server; the search test adds a second, faulty server and
 * switches the configured address between the two. Loads start from user-level actions such as
 * setting the search text, scrolling, clicking or pressing F5, and the tests then poll the
 * controllers and widgets until they settle. Limits on time and size must be set before the load
 * they are meant to end.
 */
#include "catalogue_fixture.h"
#include "log_watch.h"

#include "app/modules/coloring_book/views/coloring_book_view.h"
#include "app/modules/grids/lazy_grid.h"
#include "app/modules/grids/load_failed_line.h"
#include "app/modules/grids/paged_picture_grid.h"
#include "app/modules/search/controllers/search_controller.h"
#include "app/network/http_client.h"
#include "config/app_config.h"
#include "framework/core/controller_registry.h"
#include "framework/core/log.h"
#include "framework/core/network_image_loader.h"
#include "framework/core/translations.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Upper bound for every polled wait. The waits return as soon as their condition holds, so a large
// value costs time only when a test fails.
constexpr int networkTimeoutMs = 30000;
// Small bounds, so every fault ends within a second or two. The short stall timeout and deadline
// apply only to the faults they are for, so a busy machine cannot end the others early.
constexpr qint64 answerCap = 512 * 1024;
// The expected texts in the data rows spell this value and the deadline out as "800 ms" and "2000
// ms", so a change here must be made there too.
constexpr auto stallTimeout = 800ms;
constexpr auto deadline = 2000ms;
constexpr auto generousTime = std::chrono::milliseconds(networkTimeoutMs);

const QString searchRoute = QStringLiteral("/search");
// The sound server's answers and its request log are keyed by this exact target, query included,
// so it must agree with the text "cat" that the tests search for.
const QString firstPage = QStringLiteral("/api/v1/coloring_images/search?page=1&q=cat");

enum class Fault { Refused, ResetMidway, Garbage, WrongHost, Expired, Endless, AnnouncedTooLarge, DeepJson, Stall, Trickle };

// A loopback address where nothing listens.
QString closedAddress()
{
    // Port 0 lets the system pick a free port. Closing the probe gives the port up again, so a
    // connection to it is refused at once instead of timing out.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// Replaces only the server address and keeps the rest of the current configuration. The search
// test calls it before each load to send the same controller to another server.
void pointAt(const QString &address)
{
    AppConfig config = AppConfig::current();
    config.serverAddress = address;
    AppConfig::setCurrent(config);
}

QStringList errorLines(const LogWatch &log)
{
    QStringList lines = log.messages();
    lines.removeIf([](const QString &line) { return !line.startsWith(QLatin1String("Error: ")); });
    return lines;
}

// Keeps the list's order and any duplicates, so comparing with {1, 2} also proves that a page was
// not appended twice.
QList<qint64> idsOf(const RxList<ColoringImage> &items)
{
    QList<qint64> ids;
    for (const ColoringImage &item : items.value())
        ids.append(item.id());
    return ids;
}

} // namespace

// Lets the enum be stored in a QTest data column. The macro specializes a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class TestNetworkFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CatalogueFixture::trustTestCertificate();
        Log::setInfoEnabled(false);
    }
    // QTest calls this before each data row and cleanup() after it, so request counts, canned
    // answers and client limits never carry over from one row to the next.
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void serverFaultsFailOneLoadAndKeepTheList_data();
    void serverFaultsFailOneLoadAndKeepTheList();
    void emptyListAfterAFailureOffersARetry_data();
    void emptyListAfterAFailureOffersARetry();
    void logExcerptsEscapeAndCut_data();
    void logExcerptsEscapeAndCut();
    void aTricklingPictureEndsAtItsDeadline();

private:
    CannedHttpsServer &server() { return m_fixture->server; }

    std::unique_ptr<CatalogueFixture> m_fixture;
};

// The "failure" column is a regular expression, not plain text: it is put into a pattern
// unescaped, which is why literal parentheses are escaped here.
void TestNetworkFaults::serverFaultsFailOneLoadAndKeepTheList_data()
{
    QTest::addColumn<Fault>("fault");
    // The failure as the log line gives it, after the operation's text.
    QTest::addColumn<QString>("failure");

    const QString cap = QString::number(answerCap);
    QTest::newRow("refuses the connection") << Fault::Refused << "request failed: Connection refused";
    QTest::newRow("resets mid-answer") << Fault::ResetMidway << "request failed: Connection closed";
    QTest::newRow("answers garbage") << Fault::Garbage << "request failed: Connection closed";
    QTest::newRow("certificate for another host")
        << Fault::WrongHost << "request failed: SSL handshake failed: The host name did not match any of the valid hosts for this certificate";
    QTest::newRow("expired certificate") << Fault::Expired << "request failed: SSL handshake failed: The certificate has expired";
    // How much arrives before the client stops varies from run to run, so the number is matched as
    // digits and checked against a range later. The announced size in the next row is fixed: 4 *
    // 1024 * 1024 = 4194304.
    QTest::newRow("endless body") << Fault::Endless << "the answer is larger than " + cap + " bytes \\((\\d+) bytes received\\)";
    QTest::newRow("announces a huge body") << Fault::AnnouncedTooLarge << "the answer is larger than " + cap + " bytes \\(4194304 bytes announced\\)";
    QTest::newRow("JSON 100,000 deep") << Fault::DeepJson << "invalid JSON at offset 257: nested too deeply";
    QTest::newRow("stalls past the timeout") << Fault::Stall << "no answer within 800 ms";
    QTest::newRow("trickles past the deadline") << Fault::Trickle << "no complete answer within 2000 ms";
}

// Each fault against the search list: first while the list is empty (it says so, and a retry
// against a sound server fills it), then on the next page (the list keeps what it had). Every
// failed load writes exactly one error line.
void TestNetworkFaults::serverFaultsFailOneLoadAndKeepTheList()
{
    // The list alone: no grid on screen asks for pages to fill itself.
    m_fixture->frame.shell().hide();
    QFETCH(Fault, fault);
    QFETCH(QString, failure);

    // Stays null for Refused, the one fault that needs an address without a server. The
    // certificate is chosen at construction, the answer in the second switch.
    std::unique_ptr<CannedHttpsServer> faulty;
    switch (fault) {
    case Fault::WrongHost:
        faulty = std::make_unique<CannedHttpsServer>(QStringLiteral(TINTARO_TEST_WRONG_HOST_CERT), QStringLiteral(TINTARO_TEST_WRONG_HOST_KEY));
        break;
    case Fault::Expired:
        faulty = std::make_unique<CannedHttpsServer>(QStringLiteral(TINTARO_TEST_EXPIRED_CERT), QStringLiteral(TINTARO_TEST_EXPIRED_KEY));
        break;
    case Fault::Refused:
        break;
    default:
        faulty = std::make_unique<CannedHttpsServer>();
    }
    // Announces two pages, so after the retry the list still has a next page to ask for. Faults in
    // delivery or certificate reuse it where they can, so that its content cannot be what fails.
    const QByteArray soundPage = CatalogueJson::page(2, {1, 2});
    switch (fault) {
    case Fault::Refused:
        break;
    case Fault::ResetMidway:
        faulty->setAnswerForAll({200, soundPage, false, CannedAnswer::Delivery::ResetMidway});
        break;
    case Fault::Garbage:
        faulty->setAnswerForAll({200, {}, false, CannedAnswer::Delivery::Garbage});
        break;
    case Fault::Endless:
        faulty->setAnswerForAll({200, {}, false, CannedAnswer::Delivery::Endless});
        break;
    case Fault::AnnouncedTooLarge:
        faulty->setAnswerForAll({200, QByteArray(4 * 1024 * 1024, ' ')});
        break;
    case Fault::DeepJson:
        // 200,000 bytes in all, well under the cap of 524,288, so the nesting depth ends this load
        // and not the size.
        faulty->setAnswerForAll({200, QByteArray(100000, '[') + QByteArray(100000, ']')});
        break;
    case Fault::Stall:
        // The last value holds the answer back until it is released. Nothing releases it here, so
        // the client waits until its stall timeout.
        faulty->setAnswerForAll({200, soundPage, true});
        break;
    case Fault::Trickle:
        faulty->setAnswerForAll({200, {}, false, CannedAnswer::Delivery::Trickle});
        break;
    case Fault::WrongHost:
    case Fault::Expired:
        faulty->setAnswerForAll({200, soundPage});
        break;
    }
    const QString faultyAddress = faulty ? faulty->address() : closedAddress();
    // A spy needs an object to watch, and Refused has none. It is dereferenced only for Endless
    // and Trickle, which both have a server.
    std::optional<QSignalSpy> closed;
    if (faulty)
        closed.emplace(faulty.get(), &CannedHttpsServer::streamClosed);
    server().setAnswer(firstPage, {200, soundPage});

    m_fixture->frame.navigator().toNamed(searchRoute);
    QVERIFY(m_fixture->frame.waitForRoute(searchRoute));
    // Looked up only once the route is open, and given its limits before any text is set, because
    // setting the text starts the first load.
    auto &list = m_fixture->frame.controllers().find<SearchController>();
    // At most one of the two time limits is short for a given fault, so the logged text shows
    // which limit ended the load.
    list.client()->setTransferTimeout(fault == Fault::Stall ? stallTimeout : generousTime);
    list.client()->setDeadline(fault == Fault::Trickle ? deadline : generousTime);
    list.client()->setMaxAnswerBytes(answerCap);
    // Watches all three loads below, so the counts add up: one line after the first failure, still
    // one after the retry, two after the failed next page.
    const LogWatch log;
    const QString linePrefix = QStringLiteral("Error: SearchController Instance of 'SearchController' ");

    // An endless body is read only a little past the cap; the server sees the connection closed.
    auto checkBoundedRead = [&](const QString &line) {
        if (fault != Fault::Endless && fault != Fault::Trickle)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!closed->isEmpty(), networkTimeoutMs);
        if (fault == Fault::Endless) {
            const qint64 received = QRegularExpression(QStringLiteral("\\((\\d+) bytes received\\)")).match(line).captured(1).toLongLong();
            // The client notices the excess only after reading a chunk, so some overshoot is
            // allowed: more than 524,288 bytes and at most 655,360.
            QVERIFY2(received > answerCap && received <= answerCap + 128 * 1024, qPrintable(line));
            // The signal's second argument is compared as the server's byte count, which cannot be
            // below what the client received.
            QVERIFY(closed->takeFirst().at(1).toLongLong() >= received);
        }
        // Without this, the close seen after the first page would satisfy the wait for the next
        // page's connection.
        closed->clear();
    };

    // The first page fails: the list is empty and says so.
    pointAt(faultyAddress);
    list.searchTextController().set(QStringLiteral("cat"));
    // The load must begin within the call that sets the text. Otherwise the wait below could pass
    // before anything had started.
    QVERIFY(list.isLoading().value());
    QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading().value(), networkTimeoutMs);
    QVERIFY(list.items().isEmpty());
    QVERIFY(list.firstPageFailed().value());
    QStringList lines = errorLines(log);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^%1getPopularImages - error: %2$").arg(QRegularExpression::escape(linePrefix), failure)).match(lines.first()).hasMatch(),
             qPrintable(lines.first()));
    checkBoundedRead(lines.first());
    // A failed check inside the lambda returns only from the lambda, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;

    // A retry reads the first page again, from a sound server.
    pointAt(server().address());
    list.retry();
    QVERIFY(list.isLoading().value());
    // The failure mark goes as soon as the retry starts, not when its answer arrives.
    QVERIFY(!list.firstPageFailed().value());
    QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading().value(), networkTimeoutMs);
    QCOMPARE(idsOf(list.items()), (QList<qint64>{1, 2}));
    QVERIFY(!list.firstPageFailed().value());
    QCOMPARE(errorLines(log).size(), 1);

    // The next page fails: the list keeps what it had and says nothing of it.
    pointAt(faultyAddress);
    // With the shell hidden no grid scrolls, so moving the controller's offset by hand is what
    // asks for the next page.
    list.scrollController().setOffset(10);
    QVERIFY(list.isLoadingMore().value());
    QTRY_VERIFY_WITH_TIMEOUT(!list.isLoadingMore().value(), networkTimeoutMs);
    QCOMPARE(idsOf(list.items()), (QList<qint64>{1, 2}));
    QVERIFY(!list.firstPageFailed().value());
    // The failed page still counts as outstanding, so the list does not take itself for complete.
    QVERIFY(list.hasMore());
    lines = errorLines(log);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^%1_loadMore - error: %2$").arg(QRegularExpression::escape(linePrefix), failure)).match(lines.last()).hasMatch(),
             qPrintable(lines.last()));
    checkBoundedRead(lines.last());
}

void TestNetworkFaults::emptyListAfterAFailureOffersARetry_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("byKey");

    // A single page, so a grid with room to spare has no further page to ask for. The books come
    // under a key of their own and without pagination.
    const QByteArray pictures = CatalogueJson::page(1, {5, 6});
    const QByteArray books = "{\"coloring_books\":" + CatalogueJson::array({5, 6}) + '}';
    const struct
    {
        const char *name;
        QString route;
        QString target;
        QByteArray answer;
    } lists[] = {
        {"newest", QStringLiteral("/newest-image"), QStringLiteral("/api/v1/coloring_images?page=1"), pictures},
        {"popular", QStringLiteral("/popular-image"), QStringLiteral("/api/v1/coloring_images/popular?page=1"), pictures},
        {"search", searchRoute, firstPage, pictures},
        {"books", QStringLiteral("/coloring-book"), QStringLiteral("/api/v1/coloring_books"), books},
        {"book entries", QStringLiteral("/coloring-book-detail"), QStringLiteral("/api/v1/coloring_books/15?page=1"), pictures},
        {"book pictures", QStringLiteral("/book-detail"), QStringLiteral("/api/v1/coloring_books/15?page=1"), pictures},
    };
    // Six lists, each retried by button and by key, make twelve rows.
    for (const auto &list : lists) {
        QTest::addRow("%s, button", list.name) << list.route << list.target << list.answer << false;
        QTest::addRow("%s, F5", list.name) << list.route << list.target << list.answer << true;
    }
}

// Every catalogue list left empty by a failed load shows the failure line in the current language
// instead of a blank page; its button, or F5, reads the list again.
void TestNetworkFaults::emptyListAfterAFailureOffersARetry()
{
    QFETCH(QString, route);
    QFETCH(QString, target);
    QFETCH(QByteArray, answer);
    QFETCH(bool, byKey);

    server().setAnswer(target, {500, "{}"});
    // Created before navigating, because most of these lists start loading when their route opens.
    const LogWatch log;
    QVariantMap arguments;
    // Matches the two book detail routes; the id 15 is the one in their targets.
    if (route.contains(QLatin1String("detail")))
        arguments = {{QStringLiteral("book_id"), 15}, {QStringLiteral("book_title"), QStringLiteral("Sea")}};
    m_fixture->frame.navigator().toNamed(route, arguments);
    QVERIFY(m_fixture->frame.waitForRoute(route));
    QWidget *page = m_fixture->frame.navigator().currentPage();
    // The search page asks for nothing until it has a text.
    if (route == searchRoute)
        m_fixture->frame.controllers().find<SearchController>().searchTextController().set(QStringLiteral("cat"));

    auto *line = page->findChild<LoadFailedLine *>();
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), networkTimeoutMs);
    auto *books = qobject_cast<ColoringBookView *>(page);
    // The book view hands out its grid directly, while the other pages hold theirs inside a
    // PagedPictureGrid.
    LazyGrid *grid = books ? books->grid() : page->findChild<PagedPictureGrid *>()->grid();
    QVERIFY(!grid->isVisible());
    QCOMPARE(line->message()->text(), QStringLiteral("Couldn't load this list."));
    QCOMPARE(line->retryButton()->text(), QStringLiteral("Try again"));
    QCOMPARE(errorLines(log).size(), 1);
    // The visible line must change its texts in place, without another load.
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    QCOMPARE(line->message()->text(), QStringLiteral("Không tải được danh sách này."));
    QCOMPARE(line->retryButton()->text(), QStringLiteral("Thử lại"));

    // Replaced before the retry is triggered, so the second request for the same target succeeds.
    server().setAnswer(target, {200, answer});
    if (byKey)
        QTest::keyClick(page, Qt::Key_F5);
    else
        QTest::mouseClick(line->retryButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(grid->isVisible(), networkTimeoutMs);
    QVERIFY(!line->isVisible());
    QCOMPARE(grid->count(), 2);
    // The failed load and one retry: neither the click nor the key may ask twice.
    QCOMPARE(server().requests().count(target), 2);
    QCOMPARE(errorLines(log).size(), 1);

    // Once the list has entries, F5 reads it again through the grid's own shortcut, not the hidden
    // line's: one more request, and the same entries.
    QTest::keyClick(page, Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(server().requests().count(target) == 3 && grid->isVisible(), networkTimeoutMs);
    QCOMPARE(grid->count(), 2);
    QVERIFY(!line->isVisible());
    QCOMPARE(errorLines(log).size(), 1);
}

void TestNetworkFaults::logExcerptsEscapeAndCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString twoHundred(200, QLatin1Char('a'));
    QTest::newRow("plain") << QStringLiteral("{\"error\":\"gone\"}") << QStringLiteral("{\"error\":\"gone\"}");
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\nb\r\nc\td") << QStringLiteral("a\\nb\\r\\nc\\td");
    QTest::newRow("terminal escape and DEL") << QStringLiteral("\x1b[2Jx\x7f") << QStringLiteral("\\u001b[2Jx\\u007f");
    QTest::newRow("C1 control and line separator") << QStringLiteral("a\u0085b\u2028c") << QStringLiteral("a\\u0085b\\u2028c");
    QTest::newRow("non-ASCII kept") << QStringLiteral("Sách tô màu") << QStringLiteral("Sách tô màu");
    QTest::newRow("exactly 200") << twoHundred << twoHundred;
    QTest::newRow("201") << twoHundred + 'b' << twoHundred + "... [1 more characters]";
    // 1 << 20 is 1,048,576 characters; less the 200 kept, 1,048,376 are left out.
    QTest::newRow("megabyte") << QString(1 << 20, QLatin1Char('a')) << twoHundred + "... [1048376 more characters]";
    // The emoji takes two UTF-16 units, at positions 199 and 200, so a cut after 200 would split
    // it. The excerpt stops at 199 and counts three units left out: the pair and the "z".
    QTest::newRow("cut inside a surrogate pair") << QString(199, QLatin1Char('a')) + QStringLiteral("\U0001F600z")
                                                 << QString(199, QLatin1Char('a')) + "... [3 more characters]";
    // The limit applies to the text before escaping: 200 line breaks are all kept, though they
    // print as 400 characters, and only the "x" is cut.
    QTest::newRow("escapes count as one") << QString(200, QLatin1Char('\n')) + 'x' << QStringLiteral("\\n").repeated(200) + "... [1 more characters]";
}

void TestNetworkFaults::logExcerptsEscapeAndCut()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Log::excerpt(text), expected);
}

// A picture whose bytes keep coming, one every 20 ms, never stalls long enough for the transfer
// timeout: the whole download's deadline ends it, and the connection is closed.
void TestNetworkFaults::aTricklingPictureEndsAtItsDeadline()
{
    server().setAnswerForAll({200, {}, false, CannedAnswer::Delivery::Trickle});
    QSignalSpy closed(&server(), &CannedHttpsServer::streamClosed);
    NetworkImageLoader &loader = m_fixture->frame.frame().pictures();
    loader.setDeadline(deadline);
    QString failure;
    // The error handler turns the failure into a normally finished future. Had the picture loaded,
    // the message would stay empty and the check on its ending would fail.
    QFuture<void> handled = loader.load(QUrl(QStringLiteral("https://%1/static/pictures/7/line-art.png").arg(server().address())))
                                    .then([](const QImage &) {})
                                    .onFailed([&failure](const PictureLoadError &error) { failure = error.message(); });
    QTRY_VERIFY_WITH_TIMEOUT(handled.isFinished(), networkTimeoutMs);
    QVERIFY2(failure.endsWith(QStringLiteral(": no complete picture within 2000 ms")), qPrintable(failure));
    // The server learns of the closed connection some time after the client gives up, so this is
    // polled as well.
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, networkTimeoutMs);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestNetworkFaults)
#include "tst_network_faults.moc"
