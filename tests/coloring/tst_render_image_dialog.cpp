/*
 * Drives the render dialog from a future of PNG bytes to its picture, its downloads, its zoom and
 * its size in the window. A test hands the dialog a finished, failed or still pending future, runs
 * the event loop until the dialog reaches the expected state, and then works its buttons or view.
 * Downloads go to the fixture's gallery folder or to a substitute gallery, which has to be
 * installed before the dialog is opened. Outcomes are read from the notices, the stored files and
 * the button's busy state. Each test gets a fresh fixture, so windows, galleries and files don't
 * carry over.
 */
#include "filled_png.h"
#include "paint_fixture.h"

#include "app/modules/paint/render/download_button.h"
#include "app/modules/paint/render/picture_zoom_view.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "framework/widgets/notice_bar.h"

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
    return filledPng(size, QColor(20, 140, 200), QImage::Format_ARGB32);
}

// A gallery that answers whatever the test gives it, when the test releases it.
class HeldGallery : public GallerySaver
{
public:
    // The promise is started but not finished, so the download stays pending until answer is
    // called. The arguments that tests check are recorded first. A QPromise can't be copied, hence
    // the shared pointer in the list.
    QFuture<QVariantMap> saveImage(const QByteArray &, int quality, const QString &name) override
    {
        names.append(name);
        qualities.append(quality);
        auto promise = std::make_shared<QPromise<QVariantMap>>();
        promise->start();
        m_pending.append(promise);
        return promise->future();
    }

    // Answers the oldest pending save. A save must be waiting, as takeFirst needs a list that
    // isn't empty. The result is added before finish, because a finished promise takes no more
    // results.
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

// A future that has already finished with an exception instead of bytes; asking it for its result
// throws that exception again.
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
    void theNoticeSaysWhereThePictureWent();
    void unwritableFolderFails();
    void failingGalleryFailsAndClearsBusy();
    void answerWithoutSuccessFails();
    void zoomStaysBetweenFittedAndTenTimes();
    void closeButtonClosesTheDialog();
    void pictureFillsTheRoomOfTheWindow_data();
    void pictureFillsTheRoomOfTheWindow();
    void aResizedWindowRegrowsThePicture();
    void waitingAndNotFoundStaySmallInALargeWindow();

private:
    // Shows the dialog through the navigator, as its topmost dialog. The returned pointer is good
    // only while the dialog lives, so a test that closes it keeps a QPointer instead.
    RenderImageDialog *open(QFuture<QByteArray> capture)
    {
        auto *dialog = new RenderImageDialog(std::move(capture));
        m_fixture->frame.navigator().showDialog(dialog);
        return dialog;
    }

    // Opens a dialog whose capture is already complete and waits for its picture. It returns null
    // if the picture doesn't appear in time, so callers verify the result before they use it.
    DownloadButton *openPicture(const QSize &size = {120, 150})
    {
        RenderImageDialog *dialog = open(QtFuture::makeReadyFuture(pngOf(size)));
        if (!QTest::qWaitFor([dialog] { return dialog->state() == RenderImageDialog::State::picture; }))
            return nullptr;
        return dialog->findChild<DownloadButton *>();
    }

    // Whether the open render dialog shows its picture as large as the window allows: fitted into
    // the room the dialog frame gives (the window less its margins of 24) less what the card puts
    // around the picture, with the card closely around it, inside the window.
    bool fillsTheRoom(QString &why)
    {
        auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
        auto *picture = dialog->findChild<PictureZoomView *>();
        // A window of 480 x 860 leaves a room of 432 x 812.
        const QSize room = m_fixture->frame.shell().size().shrunkBy({24, 24, 24, 24});
        // What the card adds is measured from the live widgets, so the check holds whatever the
        // buttons and paddings take up.
        const QSize chrome = dialog->size() - picture->size();
        // If the card added 32 x 112, say, 400 x 700 would be left, and a picture of 120 x 150
        // would be expected at 400 x 500.
        const QSizeF expected = QSizeF(picture->image().size()).scaled(QSizeF(room - chrome), Qt::KeepAspectRatio);
        const QRectF shown = picture->pictureRect();
        // Widgets have whole pixels while the scaled picture may not, so two pixels of difference
        // are allowed.
        const auto near = [](qreal a, qreal b) { return qAbs(a - b) <= 2; };
        // The text is filled in on success too, because callers also use it for the checks that
        // follow.
        why = QStringLiteral("window %1x%2, card %3x%4, view %5x%6, picture %7x%8, expected %9x%10")
                  .arg(m_fixture->frame.shell().width()).arg(m_fixture->frame.shell().height())
                  .arg(dialog->width()).arg(dialog->height()).arg(picture->width()).arg(picture->height())
                  .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height());
        // The picture has to reach the expected size, the view has to lie closely around it, and
        // the card has to stay within the window. A view with empty bands beside the picture would
        // fail the second part.
        return near(shown.width(), expected.width()) && near(shown.height(), expected.height())
               && near(shown.width(), picture->width()) && near(shown.height(), picture->height())
               && m_fixture->frame.shell().rect().contains(dialog->geometry());
    }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestRenderImageDialog::captureWithoutPictureShowsNotFound_data()
{
    // The futures in this column are all finished before the dialog sees them; only what they hold
    // differs.
    QTest::addColumn<QFuture<QByteArray>>("capture");
    QTest::newRow("nothing") << QtFuture::makeReadyFuture(QByteArray());
    QTest::newRow("failed") << failedCapture();
    QTest::newRow("not a picture") << QtFuture::makeReadyFuture(QByteArray("not a png"));
    // Qt reads it, but captures are never made in it.
    QTest::newRow("a picture in another format") << QtFuture::makeReadyFuture(QByteArray("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"));
}

void TestRenderImageDialog::captureWithoutPictureShowsNotFound()
{
    QFETCH(QFuture<QByteArray>, capture);
    RenderImageDialog *dialog = open(capture);
    // The dialog may take up the capture in a later turn of the event loop, so the state is
    // polled, not read once.
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::notFound);
    auto *text = dialog->findChild<QLabel *>(QStringLiteral("imgNotFound"));
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible());
    QCOMPARE(text->text(), QStringLiteral("No images found!"));
    // Without a picture there is nothing to save, so no download button may exist at all, not even
    // a hidden one.
    QVERIFY(!dialog->findChild<DownloadButton *>());
}

void TestRenderImageDialog::renderBeforeTheCanvasShowsNotFound()
{
    // The background picture is still on its way: the screen has no canvas yet.
    auto *paint = new PaintWidget(m_fixture->frame.frame(), nullptr, 5);
    m_fixture->frame.shell().layout();
    // Asking for a picture this early must still open a dialog, which then reports that there is
    // none.
    paint->renderAndDisplayImage();
    QTRY_VERIFY(qobject_cast<RenderImageDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::notFound);
    // The screen was made here and not by the fixture, so the test deletes it, while the frame it
    // was built on still exists: cleanup runs only afterwards.
    delete paint;
}

void TestRenderImageDialog::waitsThenShowsThePicture()
{
    QPromise<QByteArray> capture;
    // Started and left unfinished, the promise keeps the dialog waiting for as long as the test
    // needs.
    capture.start();
    RenderImageDialog *dialog = open(capture.future());
    // One round of events gives the dialog the chance to leave the waiting state too soon.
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
    // The guarded pointer shows when the dialog is really gone, not merely hidden.
    QPointer<RenderImageDialog> dialog = open(capture.future());
    m_fixture->frame.navigator().back();
    // The deletion is awaited before the result is delivered; otherwise the late result would
    // reach a dialog that is still alive and the case would not be tested.
    QTRY_VERIFY(!dialog);
    capture.addResult(pngOf({10, 10}));
    capture.finish();
    // Anything the late result set off runs now. It must neither touch the deleted dialog nor
    // bring one back.
    QCoreApplication::processEvents();
    QVERIFY(!m_fixture->frame.navigator().isDialogOpen());
}

void TestRenderImageDialog::twoDownloadsMakeTwoFiles()
{
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices(m_fixture->frame.notices());
    click(download);
    // The button is busy as soon as the click returns, so the next click falls within the first
    // download.
    QVERIFY(download->isBusy());
    // A click during a running download isn't dropped: it makes a second file and a second notice.
    click(download);
    QTRY_COMPARE(notices.messages().count(QStringLiteral("Save image successfully!")), 2);
    QTRY_VERIFY(!download->isBusy());
    const QStringList files = QDir(m_fixture->galleryFolder()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    // At least 16 digits follow the prefix. A suffix such as " (1)" is accepted as well, for two
    // downloads that arrive at the same name.
    static const QRegularExpression name(QStringLiteral("^IMG_\\d{16,}( \\(\\d\\))?\\.png$"));
    for (const QString &file : files)
        QVERIFY2(name.match(file).hasMatch(), qPrintable(file));
    // The stored file is decoded again, so an empty or truncated file would not pass on its name
    // alone.
    QFile stored(QDir(m_fixture->galleryFolder()).filePath(files.first()));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(QImage::fromData(stored.readAll()).size(), QSize(120, 150));
    QVERIFY(m_fixture->frame.navigator().isDialogOpen());
}

void TestRenderImageDialog::theNoticeSaysWhereThePictureWent()
{
    DownloadButton *download = openPicture();
    QVERIFY(download);
    m_fixture->frame.notices().setTiming({40, 60000});
    NoticeSpy notices(m_fixture->frame.notices());
    click(download);
    QVERIFY(notices.waitFor(QStringLiteral("Save image successfully!")));
    const QStringList files = QDir(m_fixture->galleryFolder()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QTRY_VERIFY(m_fixture->frame.notices().currentBar());
    QLabel *detail = m_fixture->frame.notices().currentBar()->detailLine();
    QVERIFY(detail->isVisible());
    // Without the places where a long path may break.
    const QString shown = detail->text().remove(QChar(0x200B));
    const QString path = QDir::toNativeSeparators(QDir(m_fixture->galleryFolder()).filePath(files.first()));
    // Both spellings of the path are accepted. With the home folder /home/user, the file
    // /home/user/a.png may be shown in full or as ~/a.png; the mid call cuts off the home folder's
    // length to build the short form.
    QVERIFY2(shown == QStringLiteral("Saved as ") + path
                     || shown == QStringLiteral("Saved as ~") + path.mid(QDir::toNativeSeparators(QDir::homePath()).size()),
             qPrintable(shown));
}

void TestRenderImageDialog::unwritableFolderFails()
{
    // A file stands where the gallery's folder would go.
    QVERIFY(QDir().mkpath(QFileInfo(m_fixture->galleryFolder()).path()));
    // An ordinary file at the folder's path makes creating the folder fail whatever rights the
    // user has. The parent folder is made first, because opening a file doesn't create missing
    // folders.
    QFile blocker(m_fixture->galleryFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices(m_fixture->frame.notices());
    // The expected message has to be announced before the click that causes it. This is also a
    // check: the test fails if the message never comes.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: RenderImageDialog Instance of 'RenderImageDialog' downloadImage - error: Cannot create the folder .+")));
    click(download);
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    QTRY_VERIFY(!download->isBusy());
    QVERIFY(m_fixture->frame.navigator().isDialogOpen());
}

void TestRenderImageDialog::failingGalleryFailsAndClearsBusy()
{
    // The gallery is replaced before the dialog opens, so that the dialog can't have picked up the
    // earlier one.
    m_fixture->useGallery(std::make_shared<FailingGallery>());
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: RenderImageDialog Instance of 'RenderImageDialog' downloadImage - error: .*")));
    click(download);
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    // The busy state has to end on failure too, or the button would look as if it were still
    // saving.
    QTRY_VERIFY(!download->isBusy());
    // It can be tried again.
    QVERIFY(download->isEnabled());
}

void TestRenderImageDialog::answerWithoutSuccessFails()
{
    // The test keeps its own pointer to the gallery, to read what was asked of it and to decide
    // when it answers.
    auto gallery = std::make_shared<HeldGallery>();
    m_fixture->useGallery(gallery);
    DownloadButton *download = openPicture();
    QVERIFY(download);
    NoticeSpy notices(m_fixture->frame.notices());
    click(download);
    QVERIFY(download->isBusy());
    // Comparing the whole list checks two things: the quality is 80, and the click asked for
    // exactly one save.
    QCOMPARE(gallery->qualities, QList<int>{80});
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: RenderImageDialog Instance of 'RenderImageDialog' downloadImage - error: the gallery did not store the picture$")));
    // The answer has a path but no isSuccess entry. A path alone must not count as a stored
    // picture.
    gallery->answer({{QStringLiteral("filePath"), QStringLiteral("/nowhere")}});
    QVERIFY(notices.waitFor(QStringLiteral("Save image failed! Please try again")));
    QTRY_VERIFY(!download->isBusy());

    click(download);
    // The answer follows the click directly, so the click must already have reached saveImage;
    // otherwise no promise would be waiting.
    gallery->answer({{QStringLiteral("isSuccess"), true}});
    QVERIFY(notices.waitFor(QStringLiteral("Save image successfully!")));
    QCOMPARE(gallery->names.size(), 2);
    // The second attempt makes up a new name instead of using the failed one again.
    QVERIFY(gallery->names.at(0) != gallery->names.at(1));
}

void TestRenderImageDialog::zoomStaysBetweenFittedAndTenTimes()
{
    QVERIFY(openPicture());
    auto *picture = qobject_cast<RenderImageDialog *>(m_fixture->topDialog())->findChild<PictureZoomView *>();
    const QRectF fitted = picture->pictureRect();
    // One notch of a usual wheel is 120 units, so 30 notches send 3600. The event is sent, not
    // posted, so the view has handled it when the call returns.
    const auto wheel = [picture](int notches) {
        const QPointF at = QRectF(picture->rect()).center();
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picture, &event);
    };
    // Far more notches than needed, so that the scale runs into its upper limit.
    wheel(30);
    QCOMPARE(picture->scale(), 10.0);
    QVERIFY(picture->pictureRect().contains(QRectF(picture->rect())));
    // A drag pans, but never past the picture's edge.
    const QPoint centre = picture->rect().center();
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, centre);
    // The drag goes much further than the picture reaches. Moved down and right, the picture must
    // stop with its top left corner on the view's, leaving no gap.
    QTest::mouseMove(picture, centre + QPoint(5000, 5000));
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, centre + QPoint(5000, 5000));
    QVERIFY(picture->pictureRect().contains(QRectF(picture->rect())));
    QCOMPARE(picture->pictureRect().topLeft(), QPointF(picture->rect().topLeft()));
    // More notches down than went up, so the lower limit is tested too. At scale 1 the picture
    // must be back exactly where it began, with nothing left of the drag.
    wheel(-40);
    QCOMPARE(picture->scale(), 1.0);
    QCOMPARE(picture->pictureRect(), fitted);
}

void TestRenderImageDialog::closeButtonClosesTheDialog()
{
    QVERIFY(openPicture());
    auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
}

void TestRenderImageDialog::pictureFillsTheRoomOfTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("image");
    // Whether the room's width limits the picture (else its height does).
    QTest::addColumn<bool>("widthBound");
    // The room is 432 x 812. At full width the picture would be 540 high, which fits, so the width
    // is the limit.
    QTest::newRow("phone, upright picture") << QSize(480, 860) << QSize(120, 150) << true;
    QTest::newRow("phone, wide picture") << QSize(480, 860) << QSize(400, 200) << true;
    // The room is 1352 x 952. At full height the picture would be about 762 wide, so the height is
    // the limit.
    QTest::newRow("large, upright picture") << QSize(1400, 1000) << QSize(120, 150) << false;
    QTest::newRow("large, wide picture") << QSize(1400, 1000) << QSize(400, 200) << true;
    // The room is 1352 x 552. At full width the picture would be about 760 high, too much, so the
    // height is the limit although the picture is wide.
    QTest::newRow("low, wide picture") << QSize(1400, 600) << QSize(1600, 900) << false;
}

void TestRenderImageDialog::pictureFillsTheRoomOfTheWindow()
{
    QFETCH(QSize, window);
    QFETCH(QSize, image);
    QFETCH(bool, widthBound);
    // The window gets its size before the dialog opens, so this tests the first layout; growing an
    // open dialog is tested separately.
    m_fixture->frame.shell().resize(window);
    QVERIFY(openPicture(image));
    auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
    QString why;
    QTRY_VERIFY2(fillsTheRoom(why), qPrintable(why));
    const QSize room = window.shrunkBy({24, 24, 24, 24});
    // The card takes the whole room in the picture's limiting direction, and no more than it needs
    // in the other.
    if (widthBound) {
        // The limiting side must match to the pixel, while the other only has to stay clearly
        // short of the room. That catches a card stretched over the whole window around a small
        // picture.
        QCOMPARE(dialog->width(), room.width());
        QVERIFY2(dialog->height() < room.height() - 100, qPrintable(why));
    } else {
        QCOMPARE(dialog->height(), room.height());
        QVERIFY2(dialog->width() < room.width() - 20, qPrintable(why));
    }
    QVERIFY(dialog->findChild<DownloadButton *>()->isVisible());
}

void TestRenderImageDialog::aResizedWindowRegrowsThePicture()
{
    QVERIFY(openPicture());
    auto *picture = qobject_cast<RenderImageDialog *>(m_fixture->topDialog())->findChild<PictureZoomView *>();
    QString why;
    QTRY_VERIFY2(fillsTheRoom(why), qPrintable(why));
    // Measured at the window size the fixture starts with. The last comparison needs that size to
    // be 480 x 860 as well.
    const QSizeF phone = picture->pictureRect().size();

    m_fixture->frame.shell().resize(1400, 1000);
    QTRY_VERIFY2(fillsTheRoom(why), qPrintable(why));
    // The fit alone could hold at a size that barely changed, so a real gain in height is required
    // as well.
    QVERIFY2(picture->pictureRect().height() > phone.height() + 200, qPrintable(why));

    m_fixture->frame.shell().resize(480, 860);
    QTRY_VERIFY2(fillsTheRoom(why), qPrintable(why));
    // The size depends on the window alone: having been large in between must leave no trace.
    QCOMPARE(picture->pictureRect().size(), phone);
}

void TestRenderImageDialog::waitingAndNotFoundStaySmallInALargeWindow()
{
    m_fixture->frame.shell().resize(1400, 1000);
    QPromise<QByteArray> capture;
    capture.start();
    RenderImageDialog *dialog = open(capture.future());
    // The room here is 1352 x 952, so a card that grew as it does for a picture would far exceed
    // these limits. Visibility is part of the check because a dialog not yet shown could be small
    // too.
    const auto small = [dialog] { return dialog->width() <= 320 && dialog->height() <= 200 && dialog->isVisible(); };
    QTRY_VERIFY(small());
    capture.addResult(QByteArray());
    capture.finish();
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::notFound);
    QTRY_VERIFY(dialog->findChild<QLabel *>(QStringLiteral("imgNotFound"))->isVisible());
    // Checked once, without retrying: with its text visible, the card must already have its small
    // size.
    QVERIFY2(small(), qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
}

QTEST_MAIN(TestRenderImageDialog)
#include "tst_render_image_dialog.moc"
