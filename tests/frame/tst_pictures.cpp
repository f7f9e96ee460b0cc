#include "frame_fixture.h"

#include "framework/network_image_loader.h"
#include "framework/picture_view.h"

#include <QBuffer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>

namespace {
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.sslSetup(tls);
        m_server.route("/<arg>", [this](const QString &name) {
            ++requests;
            if (name == QLatin1String("red.png"))
                return QHttpServerResponse("image/png", pngOf({40, 50}, Qt::red));
            if (name == QLatin1String("text.png"))
                return QHttpServerResponse("image/png", QByteArray("this is not a picture"));
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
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
    void initTestCase()
    {
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(QSslCertificate::fromPath(QStringLiteral(TINTARO_TEST_CERT)));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void init()
    {
        m_frame = std::make_unique<FrameFixture>();
        NetworkImageLoader::instance().reset();
    }

    void cleanup()
    {
        NetworkImageLoader::instance().reset();
        m_frame.reset();
    }

    void aPictureLoadsOnceAndIsThenAtHand()
    {
        PictureServer server;
        std::unique_ptr<PictureView> view(PictureView::fromNetwork(server.url(QStringLiteral("red.png"))));
        QCOMPARE(view->state(), PictureView::State::Loading);
        QTRY_COMPARE(view->state(), PictureView::State::Ready);
        QCOMPARE(view->image().size(), QSize(40, 50));
        QCOMPARE(view->image().pixelColor(5, 5), QColor(Qt::red));

        // A second view of the same address shows it at once, without asking the server.
        std::unique_ptr<PictureView> again(PictureView::fromNetwork(server.url(QStringLiteral("red.png"))));
        QCOMPARE(again->state(), PictureView::State::Ready);
        QCOMPARE(server.requests, 1);
    }

    void picturesThatCannotBeHadShowTheErrorMark_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing on the server") << "gone.png";
        QTest::newRow("not a picture") << "text.png";
        QTest::newRow("no address") << "";
    }

    void picturesThatCannotBeHadShowTheErrorMark()
    {
        QFETCH(QString, name);
        PictureServer server;
        const QUrl url = name.isEmpty() ? QUrl() : server.url(name);
        std::unique_ptr<PictureView> view(PictureView::fromNetwork(url));
        QTRY_COMPARE(view->state(), PictureView::State::Failed);
        QVERIFY(view->image().isNull());
    }

    void anUntrustedServerIsRefused()
    {
        QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(QSslConfiguration());
        NetworkImageLoader::instance().reset();
        PictureServer server;
        QFuture<QImage> picture = NetworkImageLoader::instance().load(server.url(QStringLiteral("red.png")));
        QString failure;
        QFuture<void> handled = picture.then([](const QImage &) {}).onFailed([&failure](const PictureLoadError &error) { failure = error.message(); });
        QTRY_VERIFY(handled.isFinished());
        QSslConfiguration::setDefaultConfiguration(saved);
        QVERIFY2(!failure.isEmpty(), "the picture should not load from an untrusted server");
        QCOMPARE(server.requests, 0);
    }

    void aViewGoneBeforeItsPictureArrivesIsLeftAlone()
    {
        PictureServer server;
        QFuture<QImage> pending = NetworkImageLoader::instance().load(server.url(QStringLiteral("red.png")));
        delete PictureView::fromNetwork(server.url(QStringLiteral("red.png")));
        QTRY_VERIFY(pending.isFinished());
        QTest::qWait(0);
        QVERIFY(!NetworkImageLoader::instance().cached(server.url(QStringLiteral("red.png"))).isNull());
    }

    void pictureBytesAtHand()
    {
        std::unique_ptr<PictureView> view(PictureView::fromBytes(pngOf({8, 8}, Qt::blue)));
        QCOMPARE(view->state(), PictureView::State::Ready);
        std::unique_ptr<PictureView> broken(PictureView::fromBytes("[137,80]"));
        QCOMPARE(broken->state(), PictureView::State::Failed);
    }

private:
    std::unique_ptr<FrameFixture> m_frame;
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
