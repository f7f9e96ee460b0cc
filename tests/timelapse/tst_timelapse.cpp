// The replay of a painting: its frames from the blank page to the finished picture (every brush
// kind, fills, erasing, every sitting of a reopened draft, and nothing that was undone), the video
// written from them read back with FFmpeg's own libraries, what a cancel, a full disk or an
// unwritable folder leave behind, and the replay as the user meets it in the render dialog.
#include "paint_fixture.h"

#include "app/modules/paint/render/render_image_dialog.h"
#include "app/modules/timelapse/timelapse_export.h"
#include "app/modules/timelapse/timelapse_frames.h"
#include "app/modules/timelapse/timelapse_player.h"
#include "app/modules/timelapse/views/replay_dialog.h"
#include "app/pictures/canvas_capture.h"
#include "services/desktop_paths.h"

#include <scribbo.h>

#include <QDir>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

using namespace coloring;

namespace {

// Opaque ARGB values, far enough apart that no pixel is near both: their red channels are 244 and
// 33.
constexpr QRgb red = 0xFFF44336;
constexpr QRgb blue = 0xFF2196F3;

// The user's videos folder, in a temporary folder of the test.
class TestPaths : public DesktopPaths
{
public:
    explicit TestPaths(QString videos) : m_videos(std::move(videos)) {}
    QString videosDirectory() const override { return m_videos; }

private:
    QString m_videos;
};

// Encodes the controller's present state into the bytes TimelapseScript reads, so the frames are
// made from a stored document and not from the live widget.
QByteArray documentOf(PaintWidget *paint)
{
    return scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(paint->controller()));
}

// Frames at the capture's own size, so the last one can be compared with the capture exactly.
TimelapseFrames framesOf(PaintWidget *paint)
{
    const CanvasCapture::Canvas canvas = paint->captureCanvas();
    return TimelapseFrames(TimelapseScript::fromDocument(documentOf(paint)), canvas,
                           CanvasCapture::pixelSize(canvas.contentSize, canvas.lineArt.size()));
}

// Counts the pixels whose red, green and blue each differ from color by less than 30; alpha is
// ignored. Against red (244, 67, 54) a pixel of (220, 60, 50) counts, but (214, 67, 54) does not,
// as its red is off by exactly 30.
int pixelsNear(const QImage &image, QRgb color)
{
    // The cast of each row to QRgb below needs 32-bit pixels that are not premultiplied, whatever
    // format the picture came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += std::abs(qRed(row[x]) - qRed(color)) < 30 && std::abs(qGreen(row[x]) - qGreen(color)) < 30
                && std::abs(qBlue(row[x]) - qBlue(color)) < 30;
    }
    return count;
}

// The mean difference of two pictures of one size, per channel, from 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    // The loops take their bounds from the first picture alone, so the second must be at least as
    // large or its rows would be read past their end.
    const QImage one = a.convertToFormat(QImage::Format_RGB32);
    const QImage two = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(one.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(two.constScanLine(y));
        for (int x = 0; x < one.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    // Three channels for each pixel: in a picture of 10 pixels, one pixel that is off by 30 in one
    // channel gives 30 / 30 = 1.
    return sum / (3.0 * one.width() * one.height());
}

// A video file as FFmpeg reads it: its duration, size, every frame decoded to RGB.
struct Video
{
    double seconds = 0;
    QSize size;
    QString codec;
    QList<QImage> frames;

    // Opens the container, picks its video stream, and feeds that stream's packets to a decoder,
    // collecting each frame that comes out. A step that fails returns what was gathered so far, so
    // an unreadable file gives no frames and an empty codec name.
    static Video read(const QString &path)
    {
        Video video;
        AVFormatContext *format = nullptr;
        if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
            return video;
        // Set up only after the open has succeeded, because avformat_open_input frees the context
        // itself when it fails.
        const auto closeFormat = qScopeGuard([&format] { avformat_close_input(&format); });
        if (avformat_find_stream_info(format, nullptr) < 0)
            return video;
        const int streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (streamIndex < 0)
            return video;
        AVStream *stream = format->streams[streamIndex];
        // The container's duration counts in units of AV_TIME_BASE, a millionth of a second:
        // 5000000 gives 5.0.
        video.seconds = format->duration / double(AV_TIME_BASE);
        video.size = QSize(stream->codecpar->width, stream->codecpar->height);
        const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        video.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
        AVCodecContext *context = avcodec_alloc_context3(decoder);
        const auto freeContext = qScopeGuard([&context] { avcodec_free_context(&context); });
        avcodec_parameters_to_context(context, stream->codecpar);
        if (avcodec_open2(context, decoder, nullptr) < 0)
            return video;
        AVPacket *packet = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        // Scope guards run in reverse order, so the packet and frame are freed first, then the
        // decoder, then the container.
        const auto freeBoth = qScopeGuard([&] {
            av_packet_free(&packet);
            av_frame_free(&frame);
        });
        // Takes every frame the decoder has ready and stops when it wants more input, has reached
        // its end or reports an error. One packet may yield no frame or several, so this loops.
        const auto receive = [&] {
            while (avcodec_receive_frame(context, frame) == 0) {
                QImage rgb(frame->width, frame->height, QImage::Format_RGB888);
                // The size is the same on both sides, so the scaler only converts the decoder's
                // pixel format to RGB24, the byte order of Format_RGB888.
                SwsContext *scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                                    frame->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr);
                uint8_t *target[] = {rgb.bits()};
                // QImage pads its rows to a multiple of four bytes, so the stride is not simply
                // three times the width: a row of 5 pixels holds 15 bytes of colour but takes 16.
                const int stride[] = {int(rgb.bytesPerLine())};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, stride);
                sws_freeContext(scaler);
                video.frames.append(rgb);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == streamIndex) {
                // A decoder with frames waiting takes no packet until they are taken.
                while (avcodec_send_packet(context, packet) == AVERROR(EAGAIN))
                    receive();
                receive();
            }
            // av_read_frame hands over a new reference each time, so packets of other streams have
            // to be released here as well.
            av_packet_unref(packet);
        }
        // A null packet tells the decoder that the input has ended. The frames it still holds back
        // then come out in the last receive; without this the end of the video would be missing.
        avcodec_send_packet(context, nullptr);
        receive();
        return video;
    }
};

// Every file in folder, hidden ones too.
QStringList filesIn(const QString &folder)
{
    // A folder that does not exist gives an empty list as well, so a test that expects no files
    // should make sure the folder is there.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Every test function, and every data row, runs between its own init and cleanup, so none sees
// another's fixture or videos. Paintings come from strokes on an open paint screen or, where a
// long history is needed, from longPainting.
class TestTimelapse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void framesRunFromTheBlankPageToTheFinishedPicture();
    void whatWasUndoneNeverShows();
    void everySittingOfAReopenedDraftIsReplayed();
    void aLongPaintingFitsInTwentySeconds();
    void theVideoReadsBackAsTheReplay_data();
    void theVideoReadsBackAsTheReplay();
    void aStoppedExportLeavesNoFile_data();
    void aStoppedExportLeavesNoFile();
    void theRenderDialogReplaysAndSavesTheVideo();
    void aDraftWithoutStepsOffersNoReplay();

private:
    PaintWidget *openRing();
    // A painting of actions strokes, made directly on a controller: a long history.
    static QByteArray longPainting(int actions);

    std::unique_ptr<PaintFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_videos;
};

void TestTimelapse::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    m_fixture->routeDraftsAndHome();
    m_videos = std::make_unique<QTemporaryDir>();
    // FrameFixture's destructor empties the service registry, so the paths have to be registered
    // anew for each test. The folder is only named here and not created; saving a video has to
    // make it.
    ServiceRegistry::instance().registerService(ServiceNames::paths,
                                                std::make_shared<TestPaths>(m_videos->filePath(QStringLiteral("Videos/Tintaro"))));
    QVERIFY(m_fixture->activate());
}

void TestTimelapse::cleanup()
{
    m_fixture->frame.notices().clear();
    m_fixture.reset();
    // The videos folder is deleted last, once the screens that may still be writing to it are
    // gone.
    m_videos.reset();
}

// Callers check the pointer before they use it. The 5 is the number the reopened draft test later
// hands to reopenDraft.
PaintWidget *TestTimelapse::openRing()
{
    return m_fixture->openPaintScreen(true, 5, PictureView::fromImage(ringLineArt()));
}

QByteArray TestTimelapse::longPainting(int actions)
{
    const auto controller = scribbo::PainterController::fromValue(scribbo::PainterControllerValue(scribbo::PainterSettings()));
    // The same page size as the canvases that the callers of longPainting build by hand.
    controller->setContentSize(QSizeF(480, 600));
    for (int action = 0; action < actions; ++action) {
        // Keeps every stroke on the page. The start height runs from 20 to 573 and begins again at
        // action 80, where 560 % 560 is 0; the x of the far end is at most 60 + 399 = 459 of 480.
        const qreal y = 20 + (action * 7) % 560;
        controller->addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(
                scribbo::PointList({QPointF(20 + action % 400, y), QPointF(60 + action % 400, y + 10)}), action % 2 ? red : blue, 4.0)});
    }
    return scribbo::PaintingDocument::encode(scribbo::PaintingDocument::stateOf(*controller));
}

// Strokes of every brush kind, a fill and erasing: the first frame is the blank page, the steps
// come in order, and the last frame is the finished picture to the pixel.
void TestTimelapse::framesRunFromTheBlankPageToTheFinishedPicture()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    for (const scribbo::BrushKind kind : scribbo::allBrushKinds) {
        paint->chooseBrush(kind);
        // The product gives each kind a colour of its own and the OR makes it opaque: a kind of
        // value 0 gets 0xFF203040, a kind of value 1 gets 0xFF406080.
        scribbo::setFreeStyleColor(paint->controller(), 0xFF000000 | (0x203040 * (int(kind) + 1)));
        const qreal y = 150 + int(kind) * 50;
        drawContentStroke(paint, {{60, y}, {420, y + 10}});
    }
    paint->toggleFreeStyleFill();
    scribbo::setFreeStyleColor(paint->controller(), red);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, {240, 300}));
    // The fill may arrive some turns after the click. It has to be in the history, as the seventh
    // step after six brush strokes, before erasing starts, or the steps would come in another
    // order.
    QTRY_COMPARE(paint->controller().undoQueue().size(), std::size_t(7));
    paint->toggleFreeStyleErase();
    drawContentStroke(paint, {{240, 100}, {240, 500}});

    TimelapseFrames frames = framesOf(paint);
    const CanvasCapture::Canvas canvas = paint->captureCanvas();
    // Eight steps: six strokes, the fill and the erasing. The extra one is the blank page at frame
    // 0, and the hold frames repeat the end.
    QCOMPARE(frames.frameCount(), 8 * TimelapseFrames::framesPerStep + 1 + TimelapseFrames::holdFrames);
    // An empty layer rendered over the canvas gives the page with nothing painted on it, which is
    // what frame 0 must equal.
    QImage blankLayer(frames.frameSize(), QImage::Format_ARGB32_Premultiplied);
    blankLayer.fill(Qt::transparent);
    QCOMPARE(frames.frame(0), CanvasCapture::renderedOver(canvas, blankLayer));
    const QImage finished = CanvasCapture::renderedPicture(canvas);
    QCOMPARE(frames.frame(frames.frameCount() - 1), finished);
    // Each step shows once its frame is reached; going back shows the earlier state again.
    QCOMPARE(frames.stepAt(TimelapseFrames::framesPerStep), 1);
    // Step 7 is the fill, step 6 the last brush stroke before it, so the red gained between the
    // two frames comes from the fill.
    const QImage afterFill = frames.frame(7 * TimelapseFrames::framesPerStep);
    QVERIFY(pixelsNear(afterFill, red) > pixelsNear(frames.frame(6 * TimelapseFrames::framesPerStep), red) + 1000);
    // The line above went back to step 6, so this asks for step 7 a second time: the picture must
    // not depend on which frames were asked for before.
    QCOMPARE(frames.frame(7 * TimelapseFrames::framesPerStep), afterFill);
    QCOMPARE(frames.frame(frames.frameCount() - 1), finished);
}

void TestTimelapse::whatWasUndoneNeverShows()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    scribbo::setFreeStyleColor(paint->controller(), blue);
    drawContentStroke(paint, {{60, 100}, {420, 100}});
    // Undone and redone: it was made, so it shows.
    drawContentStroke(paint, {{60, 300}, {420, 300}});
    paint->undo();
    paint->redo();
    // Undone and left undone, waiting to be redone: it never shows.
    scribbo::setFreeStyleColor(paint->controller(), red);
    drawContentStroke(paint, {{60, 200}, {420, 200}});
    paint->undo();
    // The test means something only while the red stroke is still waiting to be redone.
    QVERIFY(paint->controller().canRedo());

    TimelapseFrames frames = framesOf(paint);
    // Two steps, the blue strokes: the undo and redo add none of their own, and the red stroke is
    // not counted.
    QCOMPARE(frames.frameCount(), 2 * TimelapseFrames::framesPerStep + 1 + TimelapseFrames::holdFrames);
    for (int index = 0; index < frames.frameCount(); ++index)
        QVERIFY2(pixelsNear(frames.frame(index), red) == 0, qPrintable(QStringLiteral("frame %1 shows the undone stroke").arg(index)));
    QVERIFY(pixelsNear(frames.frame(frames.frameCount() - 1), blue) > 2000);
}

void TestTimelapse::everySittingOfAReopenedDraftIsReplayed()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    scribbo::setFreeStyleColor(paint->controller(), red);
    drawContentStroke(paint, {{60, 100}, {420, 100}});
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::keyClick(paint, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // Leaves the paint screen altogether, so the second sitting starts from the saved draft and
    // not from the widget that is still in memory.
    m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));

    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    scribbo::setFreeStyleStrokeWidth(reopened->controller(), 20);
    scribbo::setFreeStyleColor(reopened->controller(), blue);
    drawContentStroke(reopened, {{60, 300}, {420, 300}});

    TimelapseFrames frames = framesOf(reopened);
    // The reopened draft already shows the red stroke, yet the replay must begin before it, at the
    // blank page.
    QCOMPARE(pixelsNear(frames.frame(0), red), 0);
    // The first step belongs to the first sitting: red is there and the blue of the second sitting
    // is not yet.
    const QImage first = frames.frame(TimelapseFrames::framesPerStep);
    QVERIFY(pixelsNear(first, red) > 2000);
    QCOMPARE(pixelsNear(first, blue), 0);
    QCOMPARE(frames.frame(frames.frameCount() - 1), CanvasCapture::renderedPicture(reopened->captureCanvas()));
}

void TestTimelapse::aLongPaintingFitsInTwentySeconds()
{
    const QByteArray document = longPainting(1000);
    CanvasCapture::Canvas canvas{{}, nullptr, QSizeF(480, 600), ringLineArt()};
    // A fifth of the page's size in the same 4:5 shape. Only the count and the steps are asked for
    // below, and no frame is drawn.
    TimelapseFrames frames(TimelapseScript::fromDocument(document), canvas, QSize(96, 120));
    // The count no longer grows with framesPerStep for each step; it stops at the longest replay
    // plus the hold.
    QCOMPARE(frames.frameCount(), TimelapseFrames::longestSeconds * TimelapseFrames::framesPerSecond + TimelapseFrames::holdFrames);
    // Every step is passed through, several in a frame, in order.
    QCOMPARE(frames.stepAt(0), 0);
    // The last frame before the hold must already have reached the final step, so that the hold
    // shows the finished picture.
    QCOMPARE(frames.stepAt(frames.frameCount() - TimelapseFrames::holdFrames - 1), 1000);
    for (int index = 1; index < frames.frameCount(); ++index)
        QVERIFY(frames.stepAt(index) >= frames.stepAt(index - 1));
    // With so many steps, even two neighbouring frames in the middle must be at least one step
    // apart.
    QVERIFY(frames.stepAt(300) - frames.stepAt(299) >= 1);
}

void TestTimelapse::theVideoReadsBackAsTheReplay_data()
{
    QTest::addColumn<TimelapseVideo::Format>("format");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("extension");
    // The codec column holds the names avcodec_get_name gives, as Video::read stores them.
    QTest::newRow("MP4") << TimelapseVideo::Format::mp4 << "h264" << ".mp4";
    QTest::newRow("WebM") << TimelapseVideo::Format::webm << "vp9" << ".webm";
}

// Read back with libavformat: its length, its frames, its size; the first frame the blank page
// and the last the finished picture, within what the codec changes.
void TestTimelapse::theVideoReadsBackAsTheReplay()
{
    QFETCH(TimelapseVideo::Format, format);
    QFETCH(QString, codec);
    QFETCH(QString, extension);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 24);
    scribbo::setFreeStyleColor(paint->controller(), red);
    drawContentStroke(paint, {{60, 100}, {420, 100}});
    paint->toggleFreeStyleFill();
    scribbo::setFreeStyleColor(paint->controller(), blue);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, {240, 300}));
    QTRY_COMPARE(paint->controller().undoQueue().size(), std::size_t(2));

    TimelapseExport exporter;
    QSignalSpy finished(&exporter, &TimelapseExport::finished);
    QSignalSpy progress(&exporter, &TimelapseExport::progressChanged);
    const QString folder = m_videos->filePath(QStringLiteral("out"));
    QVERIFY(exporter.start(documentOf(paint), paint->captureCanvas(), folder, format));
    // Runs the event loop until the export reports its end, for at most two minutes, and fails if
    // it does not.
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().at(0).value<TimelapseExport::Outcome>(), TimelapseExport::Outcome::saved);
    const QString path = finished.first().at(1).toString();
    QVERIFY(path.endsWith(extension));
    // The finished video must be the only file, with nothing left beside it from the writing.
    QCOMPARE(filesIn(folder), QStringList(QFileInfo(path).fileName()));
    QVERIFY(!progress.isEmpty());

    const CanvasCapture::Canvas canvas = paint->captureCanvas();
    // The expected frames are built here a second time from the same document and canvas, at the
    // size the export should have chosen.
    TimelapseFrames frames(TimelapseScript::fromDocument(documentOf(paint)), canvas,
                           TimelapseFrames::frameSizeFor(canvas, TimelapseExport::videoSide));
    QCOMPARE(progress.last().at(1).toInt(), frames.frameCount());
    const Video video = Video::read(path);
    QCOMPARE(video.codec, codec);
    QCOMPARE(video.size, frames.frameSize());
    QVERIFY(std::max(video.size.width(), video.size.height()) <= TimelapseExport::videoSide);
    QCOMPARE(video.frames.size(), frames.frameCount());
    // Allows a tenth of a second for the rounding of times in the container.
    QVERIFY2(std::abs(video.seconds - frames.frameCount() / double(TimelapseFrames::framesPerSecond)) < 0.1,
             qPrintable(QString::number(video.seconds)));
    // Both codecs lose some detail, so the pictures are compared by their mean difference: under 4
    // of 255, about 1.6 percent.
    QVERIFY2(meanDifference(video.frames.first(), frames.frame(0)) < 4, qPrintable(QString::number(meanDifference(video.frames.first(), frames.frame(0)))));
    // The capture has a size of its own, so it is brought to the video's size before the
    // comparison.
    const QImage finishedPicture = CanvasCapture::renderedPicture(canvas).scaled(video.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(meanDifference(video.frames.last(), finishedPicture) < 4, qPrintable(QString::number(meanDifference(video.frames.last(), finishedPicture))));
}

void TestTimelapse::aStoppedExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<TimelapseExport::Outcome>("outcome");
    QTest::newRow("cancelled") << "cancel" << TimelapseExport::Outcome::cancelled;
    QTest::newRow("a full disk") << "full" << TimelapseExport::Outcome::diskFull;
    QTest::newRow("a folder that cannot be made") << "folder" << TimelapseExport::Outcome::folderFailed;
    // The outcome is not compared in this row, because the exporter that would report it has been
    // destroyed; only the folder is checked.
    QTest::newRow("the replay closed mid-way") << "close" << TimelapseExport::Outcome::cancelled;
}

void TestTimelapse::aStoppedExportLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(TimelapseExport::Outcome, outcome);
    QString folder = m_videos->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    if (how == QLatin1String("folder")) {
        // Where the folder should be, a file: it can neither be made nor written to.
        QFile blocker(m_videos->filePath(QStringLiteral("blocked")));
        // Opening for writing creates the file, and it stays when blocker closes. A path below a
        // plain file cannot be made by any user, whatever their permissions.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = blocker.fileName() + QStringLiteral("/Tintaro");
    }
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // In place before the limit changes, so a check that fails and returns early still restores
    // it. The limit holds for the whole process and would otherwise reach the tests that follow.
    const auto restoreLimit = qScopeGuard([&before] { setrlimit(RLIMIT_FSIZE, &before); });
    if (how == QLatin1String("full")) {
        // A write past the limit fails with EFBIG, as the program's own writes do, instead of
        // ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the present limits and lowers only the soft one, to 65536 bytes a file. With
        // the hard limit untouched, the process may raise the soft one again.
        rlimit limited = before;
        limited.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    }
    const CanvasCapture::Canvas canvas{{}, nullptr, QSizeF(480, 600), ringLineArt()};
    auto exporter = std::make_unique<TimelapseExport>();
    QSignalSpy finished(exporter.get(), &TimelapseExport::finished);
    QSignalSpy progress(exporter.get(), &TimelapseExport::progressChanged);
    QVERIFY(exporter->start(longPainting(600), canvas, folder, TimelapseVideo::Format::mp4));
    if (how == QLatin1String("cancel") || how == QLatin1String("close")) {
        // Waits for the first progress, so the export is stopped while it is under way and not
        // before it has begun.
        QVERIFY(progress.wait(60000));
        if (how == QLatin1String("cancel"))
            exporter->cancel();
        else
            exporter.reset();
    }
    // After a close there is no exporter left to wait for, so the folder is looked at straight
    // away: the destructor itself must have ended the export and removed its file.
    if (exporter) {
        QVERIFY(finished.wait(120000));
        QCOMPARE(finished.first().at(0).value<TimelapseExport::Outcome>(), outcome);
    }
    if (how != QLatin1String("folder"))
        QCOMPARE(filesIn(folder), QStringList());
}

void TestTimelapse::theRenderDialogReplaysAndSavesTheVideo()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 24);
    scribbo::setFreeStyleColor(paint->controller(), red);
    drawContentStroke(paint, {{60, 100}, {420, 100}});
    // Enough steps for a video that takes a while to write.
    for (int stroke = 0; stroke < 10; ++stroke)
        drawContentStroke(paint, {{60, 200.0 + stroke * 20}, {420, 200.0 + stroke * 20}});
    paint->renderAndDisplayImage();
    // The picture is rendered after the dialog opens, so the test waits for the dialog's state and
    // not just for the dialog.
    QVERIFY(QTest::qWaitFor([this] {
        auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
        return dialog && dialog->state() == RenderImageDialog::State::picture;
    }));
    auto *replayButton = button<QToolButton>(m_fixture->topDialog(), QStringLiteral("replay"));
    QVERIFY(replayButton && replayButton->isEnabled());
    click(replayButton);
    ReplayDialog *replay = nullptr;
    // The predicate also stores the dialog it finds; while another dialog, or none, is on top the
    // cast gives null and the wait goes on.
    QVERIFY(QTest::qWaitFor([this, &replay] { return (replay = qobject_cast<ReplayDialog *>(m_fixture->topDialog())) != nullptr; }));
    TimelapsePlayer *player = replay->player();
    // It plays by itself, to the end, and stops there.
    QVERIFY(QTest::qWaitFor([player] { return player->state() == TimelapsePlayer::State::ready; }, 30000));
    QVERIFY(player->isPlaying());
    QVERIFY(QTest::qWaitFor([player] { return !player->isPlaying(); }, 30000));
    QCOMPARE(player->position(), player->frameCount() - 1);
    QCOMPARE(pixelsNear(player->frame(), red) > 0, true);
    // The scrubber at the start shows the blank page; Space plays again.
    auto *scrubber = replay->findChild<QSlider *>(QStringLiteral("scrubber"));
    // The keys go to the scrubber with the focus on it, so this also checks that Space there
    // starts the replay.
    scrubber->setFocus();
    QTest::keyClick(scrubber, Qt::Key_Home);
    QTRY_COMPARE(player->position(), 0);
    QCOMPARE(pixelsNear(player->frame(), red), 0);
    QTest::keyClick(scrubber, Qt::Key_Space);
    QVERIFY(player->isPlaying());

    NoticeSpy notices(m_fixture->frame.notices());
    click(button<QPushButton>(replay, QStringLiteral("saveVideo")));
    const QString folder = m_videos->filePath(QStringLiteral("Videos/Tintaro"));
    // The notice ends with a file name the test does not know yet, so only its beginning is
    // awaited. The full text is checked below, once the folder has shown the name.
    QVERIFY(QTest::qWaitFor([&] { return notices.messages().join(QString()).contains(QStringLiteral("The video is saved: ")); }, 120000));
    const QStringList saved = filesIn(folder);
    QCOMPARE(saved.size(), 1);
    QVERIFY(saved.first().endsWith(QLatin1String(".mp4")));
    QVERIFY(notices.messages().contains(QStringLiteral("The video is saved: ") + QDir(folder).filePath(saved.first())));

    // Escape stops the replay, and a video still being saved with it: no file is left, and the
    // user is told.
    click(button<QPushButton>(replay, QStringLiteral("saveVideo")));
    // Escape must arrive while the export is running, which is why the painting has ten more
    // strokes than the replay checks need.
    QVERIFY(replay->videoExport()->isRunning());
    QTest::keyClick(replay, Qt::Key_Escape);
    QTRY_VERIFY(!qobject_cast<ReplayDialog *>(m_fixture->topDialog()));
    QVERIFY(notices.waitFor(QStringLiteral("The video was not saved.")));
    // The same list as before the second save: the first video is kept and nothing of the second
    // remains.
    QCOMPARE(filesIn(folder), saved);
}

void TestTimelapse::aDraftWithoutStepsOffersNoReplay()
{
    PaintOpening opening;
    opening.imageId = 9;
    // A flattened draft is a plain picture without a history of steps, so there is nothing to
    // replay.
    opening.origin = PaintOpening::Origin::flattenedDraft;
    opening.flattenedDraft = ringLineArt();
    m_fixture->frame.navigator().to(QStringLiteral("PaintWidget"), [opening](Frame &in) { return new PaintWidget(in, nullptr, opening); });
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    // The route can be on top before the canvas exists, and rendering needs the canvas.
    QVERIFY(QTest::qWaitFor([paint] { return paint->canvas() != nullptr; }));
    paint->renderAndDisplayImage();
    QVERIFY(QTest::qWaitFor([this] {
        auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
        return dialog && dialog->state() == RenderImageDialog::State::picture;
    }));
    auto *replayButton = button<QToolButton>(m_fixture->topDialog(), QStringLiteral("replay"));
    QVERIFY(replayButton);
    // The button is still there but disabled, and its tooltip has to tell the user why.
    QVERIFY(!replayButton->isEnabled());
    QVERIFY(replayButton->toolTip().contains(QLatin1String("cannot be replayed")));
}

QTEST_MAIN(TestTimelapse)
#include "tst_timelapse.moc"
