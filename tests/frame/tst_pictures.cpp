/*
 * Checks how pictures are fetched, decoded, refused and shown, by running a loader and its views
 * against a small HTTPS server on loopback. The test certificate is added to the process-wide TLS
 * defaults once, before the tests, so that requests to that server can pass verification. Each
 * test gets a frame of its own and reaches the loader through it, so a byte cap set in one test
 * does not carry over. Loads and the server share the test's event loop: a test starts a load,
 * lets events run until the view or future settles, then compares state, message or request count.
 */
#include "filled_png.h"
#include "frame_fixture.h"

#include "framework/core/background_work.h"
#include "framework/core/network_image_loader.h"
#include "framework/widgets/frame.h"
#include "framework/widgets/picture_view.h"

#include <QBuffer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/stat.h>

namespace {
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    return filledPng(size, colour, QImage::Format_ARGB32);
}

QByteArray xpmOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "XPM");
    return bytes;
}

// Gives the same bytes on every call, which lets a test use the size of one call as the cap for
// what the server encodes in another.
QByteArray noisyPng()
{
    QImage image(200, 200, QImage::Format_RGB32);
    // Neighbouring pixels differ in every channel, so PNG cannot shrink them to a few bytes as it
    // does a flat colour. qRgb keeps the low 8 bits: at x = 10, y = 3 red is 370 ^ 3 = 369, stored
    // as 113.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37) ^ y, (y * 91) ^ x, x * y));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An unreadable file gives an empty array, so a wrong certificate path shows up later as a failed
// TLS connection, not here.
QByteArray readFile(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Pictures served over HTTPS on loopback, counting the requests that reach the server.
class PictureServer
{
public:
    PictureServer()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(readFile(TINTARO_TEST_CERT), QSsl::Pem));
        tls.setPrivateKey(QSslKey(readFile(TINTARO_TEST_KEY), QSsl::Rsa, QSsl::Pem));
        // Concerns the server's side only: clients are not asked for a certificate. Whether the
        // client checks the server's is up to the client's own configuration.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        // Has to come before listen(), so that the port speaks TLS from its first connection.
        m_server.sslSetup(tls);
        // Runs only for a request that came through the TLS handshake, so a connection the client
        // breaks off earlier is not counted. The handler runs in the test's own thread, which is
        // why a plain int is enough.
        m_server.route("/<arg>", [this](const QString &name) {
            ++requests;
            if (name == QLatin1String("red.png"))
                return QHttpServerResponse("image/png", pngOf({40, 50}, Qt::red));
            if (name == QLatin1String("text.png"))
                return QHttpServerResponse("image/png", QByteArray("this is not a picture"));
            if (name == QLatin1String("truncated.png")) {
                const QByteArray whole = noisyPng();
                // The first half still holds the PNG signature and header, so format and size read
                // well and only the pixel data runs out.
                return QHttpServerResponse("image/png", whole.left(whole.size() / 2));
            }
            if (name == QLatin1String("bomb.png"))
                return QHttpServerResponse("image/png", pngClaiming({30000, 30000}));
            if (name == QLatin1String("wide.png"))
                return QHttpServerResponse("image/png", pngClaiming({8000, 5001}));
            // Announced as image/png although the bytes are XPM, so a loader that went by the
            // content type would not notice.
            if (name == QLatin1String("red.xpm"))
                return QHttpServerResponse("image/png", xpmOf({40, 50}, Qt::red));
            if (name == QLatin1String("noisy.png"))
                return QHttpServerResponse("image/png", noisyPng());
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system pick a free one, so test runs side by side do not collide; url()
        // builds its addresses with the port returned.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString &name) const { return QUrl(QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(name)); }
    int requests = 0;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the first init(), so the certificate is in the defaults before any frame makes
    // its loader.
    void initTestCase()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(QSslCertificate::fromPath(QStringLiteral(TINTARO_TEST_CERT)));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void init() { m_frame = std::make_unique<FrameFixture>(); }
    void cleanup() { m_frame.reset(); }

    void aPictureLoadsOnceAndIsThenAtHand()
    {
        PictureServer server;
        std::unique_ptr<PictureView> view(PictureView::fromNetwork(loader(), server.url(QStringLiteral("red.png"))));
        // No events have run since the view was made, so no answer can have arrived yet.
        QCOMPARE(view->state(), PictureView::State::Loading);
        QTRY_COMPARE(view->state(), PictureView::State::Ready);
        QCOMPARE(view->image().size(), QSize(40, 50));
        QCOMPARE(view->image().pixelColor(5, 5), QColor(Qt::red));

        // A second view of the same address shows it at once, without asking the server.
        std::unique_ptr<PictureView> again(PictureView::fromNetwork(loader(), server.url(QStringLiteral("red.png"))));
        // Compared without waiting: the picture has to be there when the view is made.
        QCOMPARE(again->state(), PictureView::State::Ready);
        QCOMPARE(server.requests, 1);
    }

    void picturesThatCannotBeHadShowTheErrorMark_data()
    {
        QTest::addColumn<QString>("name");
        // Bytes the loader may fetch; zero keeps the default.
        QTest::addColumn<qint64>("maxBytes");
        // The loader's failure after the address.
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing on the server") << "gone.png" << qint64(0) << ".*Not Found";
        QTest::newRow("not a picture") << "text.png" << qint64(0) << "not a picture";
        QTest::newRow("no address") << "" << qint64(0) << "";
        QTest::newRow("truncated") << "truncated.png" << qint64(0) << "not a picture";
        // Refused on its header, before anything of its claimed 3.6 GB is allocated.
        QTest::newRow("30,000 x 30,000 pixel bomb") << "bomb.png" << qint64(0) << "30000 x 30000 pixels is more than 40000000";
        // 8000 x 5001 is 40,008,000 pixels; one row fewer would be exactly 40,000,000.
        QTest::newRow("one row over the bound") << "wide.png" << qint64(0) << "8000 x 5001 pixels is more than 40000000";
        // Read by Qt wherever it runs, but not a format pictures come in.
        QTest::newRow("a format other than the picture formats") << "red.xpm" << qint64(0) << "xpm pictures are not read";
        QTest::newRow("more bytes than the cap") << "noisy.png" << qint64(4096) << "more than 4096 bytes";
    }

    void picturesThatCannotBeHadShowTheErrorMark()
    {
        QFETCH(QString, name);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, failure);
        PictureServer server;
        if (maxBytes > 0)
            loader().setMaxBytes(maxBytes);
        const QUrl url = name.isEmpty() ? QUrl() : server.url(name);
        std::unique_ptr<PictureView> view(PictureView::fromNetwork(loader(), url));
        QTRY_COMPARE(view->state(), PictureView::State::Failed);
        QVERIFY(view->image().isNull());

        QString message;
        // The view tells only that it failed, so the address is loaded again for the reason. A
        // failure of another type would pass this handler by and leave message empty.
        QFuture<void> handled = loader().load(url).then([](const QImage &) {}).onFailed([&message](const PictureLoadError &error) {
            message = error.message();
        });
        QTRY_VERIFY(handled.isFinished());
        // The address is escaped because its dots would match any character, while the failure
        // column is a pattern, as ".*Not Found" shows. Anchoring rejects extra text on either
        // side.
        const QString expected = name.isEmpty() ? QStringLiteral("no picture address") : QRegularExpression::escape(url.toString() + ": ") + failure;
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(message).hasMatch(), qPrintable(message));
    }

    // Picture addresses come from the catalogue's answers; only https ones with a host are
    // fetched. A named pipe behind a file address once froze the user-interface thread.
    void onlyHttpsAddressesAreFetched()
    {
        PictureServer server;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
        // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does
        // here.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QUrl served = server.url(QStringLiteral("red.png"));
        QUrl plain = served;
        plain.setScheme(QStringLiteral("http"));
        // The third address has the right scheme but no host; the others have another scheme. Both
        // halves of the rule are tried.
        const QList<QUrl> addresses = {plain, QUrl::fromLocalFile(pipe), QUrl(QStringLiteral("https:///red.png")),
                                       QUrl(QStringLiteral("ftp://127.0.0.1/red.png")), QUrl(QStringLiteral("data:image/png;base64,AAAA"))};
        for (const QUrl &address : addresses) {
            QString message;
            QFuture<void> handled = loader().load(address).then([](const QImage &) {}).onFailed([&message](const PictureLoadError &error) {
                message = error.message();
            });
            QTRY_VERIFY(handled.isFinished());
            QCOMPARE(message, address.toString() + QStringLiteral(": only https addresses with a host are fetched"));
        }
        QCOMPARE(server.requests, 0);
    }

    void picturesWithinTheBoundsLoad()
    {
        PictureServer server;
        // The cap equals the picture's size to the byte, so this also pins that the cap itself is
        // still allowed.
        loader().setMaxBytes(noisyPng().size());
        QFuture<QImage> picture = loader().load(server.url(QStringLiteral("noisy.png")));
        QTRY_VERIFY(picture.isFinished());
        QCOMPARE(picture.result().size(), QSize(200, 200));
    }

    void anUntrustedServerIsRefused()
    {
        QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(QSslConfiguration());
        loader().reset();
        PictureServer server;
        QFuture<QImage> picture = loader().load(server.url(QStringLiteral("red.png")));
        QString failure;
        QFuture<void> handled = picture.then([](const QImage &) {}).onFailed([&failure](const PictureLoadError &error) { failure = error.message(); });
        QTRY_VERIFY(handled.isFinished());
        // Put back before the checks below, since a failing check returns from the test at once
        // and later tests need the added certificate.
        QSslConfiguration::setDefaultConfiguration(saved);
        QVERIFY2(!failure.isEmpty(), "the picture should not load from an untrusted server");
        // The client gives up during the handshake, before it sends any HTTP request.
        QCOMPARE(server.requests, 0);
    }

    void aViewGoneBeforeItsPictureArrivesIsLeftAlone()
    {
        PictureServer server;
        QFuture<QImage> pending = loader().load(server.url(QStringLiteral("red.png")));
        // Deleted before any event has run, so its load is certainly still under way.
        delete PictureView::fromNetwork(loader(), server.url(QStringLiteral("red.png")));
        QTRY_VERIFY(pending.isFinished());
        // Runs what is still queued once the load has ended, where a call into the deleted view
        // would show.
        QTest::qWait(0);
        QVERIFY(!loader().cached(server.url(QStringLiteral("red.png"))).isNull());
    }

    // A frame closed while one of its pictures is decoded: the decoding ends with nobody to hand
    // the picture to, and the load ends cancelled instead of calling into the gone loader.
    void aLoaderGoneWhileDecodingIsLeftAlone()
    {
        PictureServer server;
        // Every worker waits, so the picture's decoding waits in the queue for as long as needed.
        QThreadPool *workers = BackgroundWork::pool();
        QSemaphore go;
        for (int i = 0; i < workers->maxThreadCount(); ++i)
            workers->start([&go] { go.acquire(); });
        QFuture<QImage> pending = loader().load(server.url(QStringLiteral("red.png")));
        auto *network = loader().findChild<QNetworkAccessManager *>();
        QVERIFY(network);
        QSignalSpy answered(network, &QNetworkAccessManager::finished);
        // Once the network has answered, only the decoding is left, and it cannot start while
        // every worker waits.
        QVERIFY(answered.wait());
        QVERIFY(!pending.isFinished());

        // The order matters: the frame goes while the decoding is still queued, and only then are
        // the workers let go, one permit each.
        m_frame.reset();
        go.release(workers->maxThreadCount());
        // The waiting tasks hold a reference to go, so they must have ended before this test
        // returns.
        QVERIFY(workers->waitForDone(60000));
        QTRY_VERIFY(pending.isFinished());
        QVERIFY(pending.isCanceled());
        m_frame = std::make_unique<FrameFixture>();
    }

    void pictureBytesAtHand()
    {
        std::unique_ptr<PictureView> view(PictureView::fromBytes(pngOf({8, 8}, Qt::blue)));
        QCOMPARE(view->state(), PictureView::State::Ready);
        std::unique_ptr<PictureView> broken(PictureView::fromBytes("[137,80]"));
        QCOMPARE(broken->state(), PictureView::State::Failed);
    }

    // A page of thin lines shown far smaller than it is (a cover on a card) keeps its lines
    // whole instead of breaking them into dots.
    void thinLinesStayWholeWhenShownSmall()
    {
        QImage page(1000, 1250, QImage::Format_RGB32);
        page.fill(Qt::white);
        // Lines stand at x = 3, 43, 83 and so on up to 963; at a tenth of the size they fall in
        // columns 0, 4, 8 up to 96.
        for (int x = 3; x < page.width(); x += 40) {
            for (int y = 0; y < page.height(); ++y)
                page.setPixel(x, y, qRgb(0, 0, 0));
        }
        std::unique_ptr<PictureView> view(PictureView::fromImage(page));
        view->resize(100, 125);
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Guards the column arithmetic below: on a display scaled by 2 the grab would be 200
        // pixels wide.
        QCOMPARE(shown.width(), 100);
        // Each line is a tenth of a pixel wide on screen: the column it falls in is a little grey
        // from top to bottom, where sampling the picture would miss it altogether.
        for (int x = 3; x < page.width(); x += 40) {
            for (int y = 0; y < shown.height(); ++y) {
                // Averaging one black pixel with nine white ones gives about 255 x 0.9 = 230,
                // below 250; a column whose line was skipped would stay at 255.
                QVERIFY2(qGray(shown.pixel(x / 10, y)) < 250,
                         qPrintable(QStringLiteral("the line at %1 is missing at row %2").arg(x).arg(y)));
            }
        }
    }

private:
    // Ask for it anew after the frame is replaced: a reference kept from before would point to a
    // loader that is gone.
    NetworkImageLoader &loader() const { return m_frame->frame().pictures(); }

    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
