#include "paint_fixture.h"

#include "app/modules/home/views/widgets/download_button.h"
#include "app/modules/home/views/widgets/picture_zoom_view.h"
#include "app/modules/home/views/widgets/render_image_dialog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QWheelEvent>

using namespace coloring;

namespace {
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(20, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A gallery that answers whatever the test gives it, when the test releases it.
class HeldGallery : public GallerySaver
{
public:
    QFuture<QVariantMap> saveImage(const QByteArray &, int quality, const QString &name) override
    {
        names.append(name);
        qualities.append(quality);
        auto promise = std::make_shared<QPromise<QVariantMap>>();
        promise->start();
        m_pending.append(promise);
        return promise->future();
    }

    void answer(const QVariantMap &result)
    {
        auto promise = m_pending.takeFirst();
        promise->addResult(result);
        promise->finish();
    }

    QStringList names;
    QList<int> qualities;

private:
    QList<std::shared_ptr<QPromise<QVariantMap>>> m_pending;
};

QFuture<QByteArray> failedCapture()
{
    QPromise<QByteArray> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error("capture failed")));
    promise.finish();
    return promise.future();
}
} // namespace

class TestRenderImageDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void captureWithoutPictureShowsNotFound_data();
    void captureWithoutPictureShowsNotFound();
    void renderBeforeTheCanvasShowsNotFound();
    void waitsThenShowsThePicture();
    void closingBeforeTheCaptureCompletesDiscardsIt();
    void twoDownloadsMakeTwoFiles();
    void unwritableFolderFails();
    void failingGalleryFailsAndClearsBusy();
    void answerWithoutSuccessFails();
    void zoomStaysBetweenFittedAndTenTimes();
    void closeButtonClosesTheDialog();

private:
    RenderImageDialog *open(QFuture<QByteArray> capture)
    {
        auto *dialog = new RenderImageDialog(std::move(capture));
        Navigator::instance().showDialog(dialog);
        return dialog;
    }

    DownloadButton *openPicture()
    {
        RenderImageDialog *dialog = open(QtFuture::makeReadyFuture(pngOf({120, 150})));
        if (!QTest::qWaitFor([dialog] { return dialog->state() == RenderImageDialog::State::picture; }))
            return nullptr;
        return dialog->findChild<DownloadButton *>();
    }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestRenderImageDialog::captureWithoutPictureShowsNotFound_data()
{
    QTest::addColumn<QFuture<QByteArray>>("capture");
    QTest::newRow("nothing") << QtFuture::makeReadyFuture(QByteArray());
    QTest::newRow("failed") << failedCapture();
    QTest::newRow("not a picture") << QtFuture::makeReadyFuture(QByteArray("not a png"));
}

void TestRenderImageDialog::captureWithoutPictureShowsNotFound()
{
    QFETCH(QFuture<QByteArray>, capture);
    RenderImageDialog *dialog = open(capture);
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::notFound);
    auto *text = dialog->findChild<QLabel *>(QStringLiteral("imgNotFound"));
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible());
    QCOMPARE(text->text(), QStringLiteral("No images found!"));
    QVERIFY(!dialog->findChild<DownloadButton *>());
}

void TestRenderImageDialog::renderBeforeTheCanvasShowsNotFound()
{
    // The background picture is still on its way: the screen has no canvas yet.
    auto *paint = new PaintWidget(nullptr, 5);
    m_fixture->frame.shell().layout();
    paint->renderAndDisplayImage();
    QTRY_VERIFY(qobject_cast<RenderImageDialog *>(topDialog()));
    auto *dialog = qobject_cast<RenderImageDialog *>(topDialog());
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::notFound);
    delete paint;
}

void TestRenderImageDialog::waitsThenShowsThePicture()
{
    QPromise<QByteArray> capture;
    capture.start();
    RenderImageDialog *dialog = open(capture.future());
    QCoreApplication::processEvents();
    QCOMPARE(dialog->state(), RenderImageDialog::State::waiting);
    QVERIFY(!dialog->findChild<DownloadButton *>());
    capture.addResult(pngOf({120, 150}));
    capture.finish();
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::picture);
    auto *picture = dialog->findChild<PictureZoomView *>();
    QCOMPARE(picture->image().size(), QSize(120, 150));
    auto *download = dialog->findChild<DownloadButton *>();
    QCOMPARE(download->text(), QStringLiteral("Download Image"));
    QTRY_VERIFY(download->isVisible());
    QVERIFY(!download->isBusy());
    // The dialog fits inside the window.
    QVERIFY(m_fixture->frame.shell().rect().contains(dialog->geometry()));
}

void TestRenderImageDialog::closingBeforeTheCaptureCompletesDiscardsIt()
{
    QPromise<QByteArray> capture;
    capture.start();
    QPointer<RenderImageDialog> dialog = open(capture.future());
    Navigator::instance().back();
    QTRY_VERIFY(!dialog);
    capture.addResult(pngOf({10, 10}));
    capture.finish();
    QCoreApplication::processEvents();
    QVERIFY(!Navigator::instance().isDialogOpen());
}

void TestRenderImageDialog::twoDownloadsMakeTwoFiles()
{
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices;
    click(download);
    QVERIFY(download->isBusy());
    click(download);
    QTRY_COMPARE(notices.messages().count(QStringLiteral("Save image successfully!")), 2);
    QTRY_VERIFY(!download->isBusy());
    const QStringList files = QDir(m_fixture->galleryFolder()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    static const QRegularExpression name(QStringLiteral("^IMG_\\d{16,}( \\(\\d\\))?\\.png$"));
    for (const QString &file : files)
        QVERIFY2(name.match(file).hasMatch(), qPrintable(file));
    QFile stored(QDir(m_fixture->galleryFolder()).filePath(files.first()));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(QImage::fromData(stored.readAll()).size(), QSize(120, 150));
    QVERIFY(Navigator::instance().isDialogOpen());
}

void TestRenderImageDialog::unwritableFolderFails()
{
    // A file stands where the gallery's folder would go.
    QVERIFY(QDir().mkpath(QFileInfo(m_fixture->galleryFolder()).path()));
    QFile blocker(m_fixture->galleryFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices;
    click(download);
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    QTRY_VERIFY(!download->isBusy());
    QVERIFY(Navigator::instance().isDialogOpen());
}

void TestRenderImageDialog::failingGalleryFailsAndClearsBusy()
{
    m_fixture->useGallery(std::make_shared<FailingGallery>());
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: RenderImageDialog Instance of 'RenderImageDialog' downloadImage - error: .*")));
    click(download);
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    QTRY_VERIFY(!download->isBusy());
    // It can be tried again.
    QVERIFY(download->isEnabled());
}

void TestRenderImageDialog::answerWithoutSuccessFails()
{
    auto gallery = std::make_shared<HeldGallery>();
    m_fixture->useGallery(gallery);
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices;
    click(download);
    QVERIFY(download->isBusy());
    QCOMPARE(gallery->qualities, QList<int>{80});
    gallery->answer({{QStringLiteral("filePath"), QStringLiteral("/nowhere")}});
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    QTRY_VERIFY(!download->isBusy());

    click(download);
    gallery->answer({{QStringLiteral("isSuccess"), true}});
    QVERIFY(notices.waitFor(QStringLiteral("Save image successfully!")));
    QCOMPARE(gallery->names.size(), 2);
    QVERIFY(gallery->names.at(0) != gallery->names.at(1));
}

void TestRenderImageDialog::zoomStaysBetweenFittedAndTenTimes()
{
    QVERIFY(openPicture());
    auto *picture = qobject_cast<RenderImageDialog *>(topDialog())->findChild<PictureZoomView *>();
    const QRectF fitted = picture->pictureRect();
    const auto wheel = [picture](int notches) {
        const QPointF at = QRectF(picture->rect()).center();
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picture, &event);
    };
    wheel(30);
    QCOMPARE(picture->scale(), 10.0);
    QVERIFY(picture->pictureRect().contains(QRectF(picture->rect())));
    // A drag pans, but never past the picture's edge.
    const QPoint centre = picture->rect().center();
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(picture, centre + QPoint(5000, 5000));
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, centre + QPoint(5000, 5000));
    QVERIFY(picture->pictureRect().contains(QRectF(picture->rect())));
    QCOMPARE(picture->pictureRect().topLeft(), QPointF(picture->rect().topLeft()));
    wheel(-40);
    QCOMPARE(picture->scale(), 1.0);
    QCOMPARE(picture->pictureRect(), fitted);
}

void TestRenderImageDialog::closeButtonClosesTheDialog()
{
    QVERIFY(openPicture());
    auto *dialog = qobject_cast<RenderImageDialog *>(topDialog());
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
}

QTEST_MAIN(TestRenderImageDialog)
#include "tst_render_image_dialog.moc"
