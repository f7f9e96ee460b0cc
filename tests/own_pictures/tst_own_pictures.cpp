// Pictures of the user's own on the paint screen, handed over in every way a desktop has: a file
// named, chosen in the file dialog, dropped on the window or pasted, and picture data dropped or
// pasted. Clean line art opens as it is; a photo goes through the "make line art" step; the
// painting is a draft like any other; bad input opens nothing and says why.
#include "own_picture_fixtures.h"
#include "paint_fixture.h"

#include "app/data/own_picture_id.h"
#include "app/modules/own_picture/line_art_making.h"
#include "app/modules/own_picture/line_art_preview.h"
#include "app/modules/own_picture/own_picture_file.h"
#include "app/modules/own_picture/own_picture_opener.h"
#include "app/modules/own_picture/views/make_line_art_dialog.h"
#include "app/modules/own_picture/views/own_picture_entry.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "app/pictures/canvas_capture.h"
#include "app/providers/painting_journal_store.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QtEndian>

#include <unistd.h>

using namespace coloring;
using namespace own_pictures;

namespace {

// How long a picture's reading, line art and opening may take before the test calls it a hang. It
// bounds a hang, it times nothing: under the sanitizers, with four test programs to a core, a
// 6000 x 1500 picture takes over 30 s to open.
constexpr int hangMs = 120000;

constexpr QRgb red = 0xFFF44336;

// The clean drawing as an SVG of its own.
QByteArray svgDrawing(const QString &extra = {})
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">%1"
                          "<circle cx=\"80\" cy=\"100\" r=\"60\" fill=\"none\" stroke=\"black\" stroke-width=\"4\"/>"
                          "<rect x=\"170\" y=\"40\" width=\"110\" height=\"120\" fill=\"none\" stroke=\"black\" stroke-width=\"4\"/></svg>")
        .arg(extra)
        .toUtf8();
}

// A GIF of image in 128 greys. Qt writes no GIF, so the test does: a clear code at least every
// hundred pixels keeps every LZW code eight bits wide, one byte per pixel.
QByteArray gifOf(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xFF));
        gif.append(char(value >> 8));
    };
    word(grey.width());
    word(grey.height());
    gif.append(char(0xF6)); // a global table of 128 colours
    gif.append('\0');
    gif.append('\0');
    for (int level = 0; level < 128; ++level)
        gif.append(QByteArray(3, char(level * 255 / 127)));
    gif.append(',');
    word(0);
    word(0);
    word(grey.width());
    word(grey.height());
    gif.append('\0');
    constexpr char codeSize = 7;
    constexpr quint8 clear = 128;
    constexpr quint8 end = 129;
    gif.append(codeSize);
    QByteArray codes;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            if ((y * grey.width() + x) % 100 == 0)
                codes.append(char(clear));
            codes.append(char(grey.constScanLine(y)[x] >> 1));
        }
    }
    codes.append(char(end));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32Of(type + data), crc.data());
    return chunk + type + data + crc;
}

// A whole, well-formed PNG that claims side x side pixels, with one row of data: decoding it would
// allocate what its header claims.
QByteArray pngBomb(quint32 side)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(side, header.data());
    qToBigEndian<quint32>(side, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray::fromHex("789c030000000001"))
        + pngChunk("IEND", {});
}

// A BMP header that claims side x side pixels of 24 bits, and as many bytes as that takes.
QByteArray bmpBomb(qint32 side)
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(0, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(side, bmp.data() + 18);
    qToLittleEndian<qint32>(side, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    return bmp + QByteArray(4096, '\x7f');
}

} // namespace

class TestOwnPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cleanLineArtOpensAsItIs_data();
    void cleanLineArtOpensAsItIs();
    void ctrlOChoosesAFileInTheFileDialog();
    void aDropOpensTheFileOrPicture_data();
    void aDropOpensTheFileOrPicture();
    void ctrlVPastesAPictureAsANewPage();
    void aPhotoBecomesLineArtAtTheChosenDetail();
    void cancellingTheLineArtStepOpensNothing();
    void badInputOpensNothingAndSaysWhy_data();
    void badInputOpensNothingAndSaysWhy();
    void anOwnPictureIsADraftLikeAnyOther();
    void anOwnPictureLeftUnsavedIsRecovered();
    void openingOverUnsavedWorkAsksFirst();
    void aLargePictureIsHeldToItsLongestSide();

private:
    QString write(const QString &name, const QByteArray &bytes);
    // Waits for the paint screen of an own picture to show its canvas.
    PaintWidget *ownPaintScreen();
    MakeLineArtDialog *lineArtStep();

    std::unique_ptr<PaintFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_files;
    OwnPictureEntry *m_entry = nullptr;
};

void TestOwnPictures::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    m_fixture->routeDraftsAndHome();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_files = std::make_unique<QTemporaryDir>();
    m_entry = new OwnPictureEntry(m_fixture->frame.shell());
    m_entry->setReady();
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    QVERIFY(m_fixture->activate());
}

void TestOwnPictures::cleanup()
{
    m_fixture->frame.notices().clear();
    delete m_entry;
    m_fixture.reset();
    m_files.reset();
}

QString TestOwnPictures::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

PaintWidget *TestOwnPictures::ownPaintScreen()
{
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")))
        return nullptr;
    auto *paint = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    if (!paint || !QTest::qWaitFor([paint] { return paint->canvas() != nullptr; }, hangMs))
        return nullptr;
    QCoreApplication::processEvents();
    return paint;
}

MakeLineArtDialog *TestOwnPictures::lineArtStep()
{
    MakeLineArtDialog *step = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (step = qobject_cast<MakeLineArtDialog *>(m_fixture->topDialog())) != nullptr; }, hangMs);
    return shown ? step : nullptr;
}

void TestOwnPictures::cleanLineArtOpensAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("PNG") << "drawing.png" << encoded(cleanDrawing(), "PNG");
    QTest::newRow("JPEG") << "drawing.jpg" << encoded(cleanDrawing(), "JPEG");
    QTest::newRow("WebP") << "drawing.webp" << encoded(cleanDrawing(), "WEBP");
    QTest::newRow("BMP") << "drawing.bmp" << encoded(cleanDrawing(), "BMP");
    QTest::newRow("GIF") << "drawing.gif" << gifOf(cleanDrawing());
    QTest::newRow("SVG") << "drawing.svg" << svgDrawing();
    QTest::newRow("a PNG named as something else") << "drawing.jpg" << encoded(cleanDrawing(), "PNG");
}

// Opened by name, as a command line or a file manager names it: the drawing is the line art, its
// white made transparent, on paper of its own shape, and the picture is stored under an id of its
// own.
void TestOwnPictures::cleanLineArtOpensAsItIs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    m_entry->openFiles({write(name, bytes)});
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QVERIFY(!m_fixture->topDialog());
    QVERIFY(OwnPictureId::isOwn(paint->imageId()));
    QCOMPARE(paint->imageId(), OwnPictureId::of(OwnPictureFile::fromBytes(bytes).fingerprint));

    const QImage lineArt = paint->captureCanvas().lineArt.convertToFormat(QImage::Format_ARGB32);
    QVERIFY(qAbs(lineArt.width() * 2 - lineArt.height() * 3) <= 3);
    QCOMPARE(qAlpha(lineArt.pixel(lineArt.width() / 2, 5)), 0);
    // The circle's left side, at mid-height.
    const int y = lineArt.height() / 2;
    int darkest = 255;
    int opaque = 0;
    for (int x = lineArt.width() / 20; x < lineArt.width() * 3 / 20; ++x) {
        darkest = std::min(darkest, qGray(lineArt.pixel(x, y)));
        opaque = std::max(opaque, qAlpha(lineArt.pixel(x, y)));
    }
    QCOMPARE_LT(darkest, 60);
    QCOMPARE_GT(opaque, 200);
    const QSizeF content = paint->controller().contentSize();
    QVERIFY(qAbs(content.width() / content.height() - 1.5) < 0.01);
}

void TestOwnPictures::ctrlOChoosesAFileInTheFileDialog()
{
    const QString path = write(QStringLiteral("chosen.png"), encoded(cleanDrawing(), "PNG"));
    QTest::keyClick(&m_fixture->frame.shell(), Qt::Key_O, Qt::ControlModifier);
    QFileDialog *dialog = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (dialog = m_fixture->frame.shell().findChild<QFileDialog *>(QStringLiteral("openPictureDialog"))) != nullptr; }));
    QVERIFY(dialog->nameFilters().join(QLatin1Char(' ')).contains(QLatin1String("*.svg")));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Typed into the dialog's name field and accepted with Enter, as a user does.
    dialog->setDirectory(m_files->path());
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("chosen.png"));
    QTest::keyClick(name, Qt::Key_Return);
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QCOMPARE(paint->imageId(), OwnPictureId::of(OwnPictureFile::fromFile(path).fingerprint));
}

void TestOwnPictures::aDropOpensTheFileOrPicture_data()
{
    QTest::addColumn<bool>("asFile");
    QTest::newRow("a file from the file manager") << true;
    QTest::newRow("picture data from another program") << false;
}

// Dropped where the window system delivers it: the window, which finds the widget under the
// pointer that takes drops.
void TestOwnPictures::aDropOpensTheFileOrPicture()
{
    QFETCH(bool, asFile);
    const QImage drawing = cleanDrawing();
    QMimeData data;
    if (asFile)
        data.setUrls({QUrl::fromLocalFile(write(QStringLiteral("dropped.png"), encoded(drawing, "PNG")))});
    else
        data.setImageData(drawing);
    QWindow *window = m_fixture->frame.shell().window()->windowHandle();
    const QPoint at = m_fixture->frame.shell().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    QVERIFY(drop.isAccepted());
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QVERIFY(OwnPictureId::isOwn(paint->imageId()));

    // Text is not a picture: the window does not take it.
    QMimeData text;
    text.setText(QStringLiteral("a picture"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestOwnPictures::ctrlVPastesAPictureAsANewPage()
{
    NoticeSpy notices(m_fixture->frame.notices());
    QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    QTest::keyClick(&m_fixture->frame.shell(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(notices.waitFor(QStringLiteral("The clipboard holds no picture.")));
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));

    const QImage drawing = cleanDrawing(QSize(600, 900));
    QGuiApplication::clipboard()->setImage(drawing);
    QTest::keyClick(&m_fixture->frame.shell(), Qt::Key_V, Qt::ControlModifier);
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QCOMPARE(paint->captureCanvas().lineArt.size(), drawing.size());

    // Copied from the paint screen and pasted back: the finished picture is a page of its own.
    QVERIFY(m_fixture->activate());
    scribbo::setFreeStyleMode(paint->controller(), scribbo::FreeStyleMode::fill);
    scribbo::setFreeStyleColor(paint->controller(), red);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, {240, 360}));
    QVERIFY(QTest::qWaitFor([paint] { return !paint->controller().value().drawables().isEmpty(); }));
    QTest::keyClick(paint, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), CanvasCapture::renderedPicture(paint->captureCanvas()).size());
    const qint64 first = paint->imageId();
    QTest::keyClick(paint, Qt::Key_V, Qt::ControlModifier);
    // A colored picture is not clean line art: the step to make it line art comes first.
    MakeLineArtDialog *step = lineArtStep();
    QVERIFY(step);
    QTest::keyClick(step->detailSlider(), Qt::Key_Return);
    // The fill is unsaved: the user is asked before the new page takes its place.
    QVERIFY(QTest::qWaitFor([this] { return m_fixture->topDialog() && button(m_fixture->topDialog(), QStringLiteral("discard")); }, hangMs));
    click(button(m_fixture->topDialog(), QStringLiteral("discard")));
    PaintWidget *pasted = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        pasted = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
        return pasted && pasted->imageId() != first && pasted->canvas();
    }, hangMs));
    QCOMPARE(pasted->captureCanvas().lineArt.size(), copied.size());
}

void TestOwnPictures::aPhotoBecomesLineArtAtTheChosenDetail()
{
    m_entry->openFiles({write(QStringLiteral("photo.jpg"), encoded(garden(QSize(800, 600)), "JPEG"))});
    MakeLineArtDialog *step = lineArtStep();
    QVERIFY(step);
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
    LineArtPreview *preview = step->preview();
    QVERIFY(QTest::qWaitFor([preview] { return !preview->isBusy(); }, hangMs));
    QVERIFY(!preview->lineArt().isNull());
    const QImage atDefault = preview->lineArt();

    // The slider from the keyboard: Home keeps only the main shapes (the windows go), five pages
    // up is the default again, with the same lines.
    QTest::keyClick(step->detailSlider(), Qt::Key_Home);
    QCOMPARE(preview->detail(), 0);
    QVERIFY(QTest::qWaitFor([preview] { return !preview->isBusy(); }, hangMs));
    QVERIFY(preview->lineArt() != atDefault);
    for (int page = 0; page < 5; ++page)
        QTest::keyClick(step->detailSlider(), Qt::Key_PageUp);
    QCOMPARE(preview->detail(), LineArtMaking::defaultDetail);
    QVERIFY(QTest::qWaitFor([preview] { return !preview->isBusy(); }, hangMs));
    const QImage chosen = preview->lineArt();
    QCOMPARE(chosen, atDefault);

    click(step->useButton());
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QVERIFY(!m_fixture->topDialog());
    QCOMPARE(paint->captureCanvas().lineArt, chosen);
    // The fill keeps to the outline of the house's wall: the sky and the tree stay unpainted.
    scribbo::setFreeStyleMode(paint->controller(), scribbo::FreeStyleMode::fill);
    scribbo::setFreeStyleColor(paint->controller(), red);
    const QSizeF content = paint->controller().contentSize();
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, {content.width() * 0.25, content.height() * 0.68}));
    QVERIFY(QTest::qWaitFor([paint] { return !paint->controller().value().drawables().isEmpty(); }));
    const QImage painted = CanvasCapture::draftPicture(paint->captureCanvas()).convertToFormat(QImage::Format_ARGB32);
    const auto at = [&](qreal x, qreal y) { return painted.pixel(int(x * painted.width()), int(y * painted.height())); };
    QCOMPARE(at(0.25, 0.68), red);
    QCOMPARE(at(0.45, 0.7), red);
    QCOMPARE(qAlpha(at(0.05, 0.05)), 0);
    QCOMPARE(qAlpha(at(0.7, 0.4)), 0);
    QCOMPARE(qAlpha(at(0.1, 0.9)), 0);
}

void TestOwnPictures::cancellingTheLineArtStepOpensNothing()
{
    m_entry->openFiles({write(QStringLiteral("photo.png"), encoded(photo(), "PNG"))});
    MakeLineArtDialog *step = lineArtStep();
    QVERIFY(step);
    click(button(step, QStringLiteral("cancel")));
    QTRY_VERIFY(!m_fixture->topDialog());
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
    auto sitting = PaintingJournalStore::read();
    QVERIFY(finished(sitting));
    QVERIFY(!sitting.result());
}

void TestOwnPictures::badInputOpensNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString notPicture = QStringLiteral("it is not a picture.");
    const QString incomplete = QStringLiteral("the file is incomplete.");
    const QString tooLarge = QStringLiteral("the picture is too large.");
    const QString unsafe = QStringLiteral("the drawing refers to other files or holds a script.");
    const QByteArray png = encoded(photo(), "PNG");
    const QByteArray jpeg = encoded(photo(), "JPEG");
    const QByteArray gif = gifOf(cleanDrawing());
    const QByteArray webp = encoded(cleanDrawing(), "WEBP");
    QTest::newRow("text named as a picture") << "notes.png" << QByteArray("Shopping: milk, bread\n") << notPicture;
    QTest::newRow("an empty file") << "empty.png" << QByteArray() << notPicture;
    QTest::newRow("a PDF") << "page.png" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n") << notPicture;
    QTest::newRow("a PNG cut in half") << "cut.png" << png.left(png.size() / 2) << incomplete;
    QTest::newRow("a JPEG cut in half") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << incomplete;
    QTest::newRow("a GIF cut short") << "cut.gif" << gif.left(gif.size() - 10) << incomplete;
    QTest::newRow("a WebP cut short") << "cut.webp" << webp.left(webp.size() - 10) << incomplete;
    QTest::newRow("a PNG of 30000 x 30000 pixels") << "bomb.png" << pngBomb(30000) << tooLarge;
    QTest::newRow("a BMP of 7000 x 7000 pixels") << "bomb.bmp" << bmpBomb(7000) << tooLarge;
    QTest::newRow("an SVG showing another file") << "outside.svg"
                                                 << svgDrawing(QStringLiteral("<image xlink:href=\"/etc/hostname.png\" width=\"10\" height=\"10\"/>")) << unsafe;
    QTest::newRow("an SVG showing an address") << "web.svg"
                                               << svgDrawing(QStringLiteral("<image href=\"https://example.com/a.png\" width=\"10\" height=\"10\"/>")) << unsafe;
    QTest::newRow("an SVG with a script") << "script.svg" << svgDrawing(QStringLiteral("<script>alert(1)</script>")) << unsafe;
    QTest::newRow("an SVG with an event handler") << "onload.svg"
                                                  << svgDrawing().replace("<svg ", "<svg onload=\"alert(1)\" ") << unsafe;
    QTest::newRow("an SVG with a style from elsewhere") << "style.svg"
                                                        << svgDrawing(QStringLiteral("<style>@import url(file:///tmp/a.css);</style>")) << unsafe;
    QTest::newRow("an SVG with an external entity")
        << "entity.svg"
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>") + svgDrawing(QStringLiteral("<text>&x;</text>"))
        << unsafe;
    QTest::newRow("a broken SVG") << "broken.svg" << svgDrawing().left(120) << notPicture;
    QTest::newRow("a file that is not there") << "" << QByteArray() << QStringLiteral("the file does not exist.");
    QTest::newRow("a folder") << "." << QByteArray() << notPicture;
    QTest::newRow("a file that cannot be read") << "locked.png" << encoded(cleanDrawing(), "PNG") << QStringLiteral("the file cannot be read.");
}

// Each opens nothing, stores nothing, and a notice names the file and says why.
void TestOwnPictures::badInputOpensNothingAndSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString path;
    if (name.isEmpty()) {
        path = m_files->filePath(QStringLiteral("vanished.png"));
        name = QStringLiteral("vanished.png");
    } else if (name == QLatin1String(".")) {
        path = m_files->path();
        name = QFileInfo(path).fileName();
    } else {
        path = write(name, bytes);
    }
    if (name == QLatin1String("locked.png")) {
        QVERIFY(QFile::setPermissions(path, {}));
        // The superuser reads every file it may open; a process's own memory, read from its
        // start, still fails.
        if (geteuid() == 0) {
            path = QStringLiteral("/proc/self/mem");
            name = QStringLiteral("mem");
        }
    }
    NoticeSpy notices(m_fixture->frame.notices());
    m_entry->openFiles({path});
    QVERIFY2(notices.waitFor(QStringLiteral("Cannot open “%1”: %2").arg(name, reason)), qPrintable(notices.messages().join(QLatin1Char('\n'))));
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
    QVERIFY(!m_fixture->topDialog());
    auto sitting = PaintingJournalStore::read();
    QVERIFY(finished(sitting));
    QVERIFY(!sitting.result());
}

// Saved, listed on the drafts tab, reopened with its own line art on paper of its shape; opening
// the same file again continues the draft.
void TestOwnPictures::anOwnPictureIsADraftLikeAnyOther()
{
    const QString path = write(QStringLiteral("mine.png"), encoded(cleanDrawing(), "PNG"));
    m_entry->openFiles({path});
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    const qint64 id = paint->imageId();
    const QImage lineArt = paint->captureCanvas().lineArt;
    const QSizeF content = paint->controller().contentSize();
    scribbo::setFreeStyleColor(paint->controller(), red);
    drawContentStroke(paint, {{40, 160}, {200, 160}});
    const QImage painted = CanvasCapture::draftPicture(paint->captureCanvas());
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::keyClick(paint, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    QCOMPARE(m_fixture->drafts().size(), 1);
    QCOMPARE(m_fixture->drafts().first().id, id);
    m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    // The file may be gone by the next day: the draft keeps its line art.
    QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));

    PaintWidget *reopened = m_fixture->reopenDraft(id);
    QVERIFY(reopened);
    QCOMPARE(reopened->captureCanvas().lineArt.convertToFormat(QImage::Format_ARGB32), lineArt.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(reopened->controller().contentSize(), content);
    QCOMPARE(CanvasCapture::draftPicture(reopened->captureCanvas()), painted);
    m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));

    m_entry->openFiles({path + QStringLiteral(".moved")});
    PaintWidget *again = ownPaintScreen();
    QVERIFY(again);
    QCOMPARE(again->imageId(), id);
    QCOMPARE(again->origin(), PaintOpening::Origin::draft);
    QCOMPARE(CanvasCapture::draftPicture(again->captureCanvas()), painted);
}

void TestOwnPictures::anOwnPictureLeftUnsavedIsRecovered()
{
    m_entry->openFiles({write(QStringLiteral("mine.svg"), svgDrawing())});
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    const qint64 id = paint->imageId();
    const QSizeF content = paint->controller().contentSize();
    drawContentStroke(paint, {{40, 160}, {200, 160}});
    const QImage painted = CanvasCapture::draftPicture(paint->captureCanvas());
    QTRY_VERIFY_WITH_TIMEOUT([] {
        auto read = PaintingJournalStore::read();
        return finished(read) && read.result() && !read.result()->entries.isEmpty();
    }(), hangMs);

    // The program ends without the user deciding; the next start brings the painting back.
    m_fixture->frame.navigator().reset();
    m_fixture->routeDraftsAndHome();
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    PaintScreenOpener::recover(m_fixture->frame.frame(), &m_fixture->frame.shell());
    PaintWidget *recovered = ownPaintScreen();
    QVERIFY(recovered);
    QCOMPARE(recovered->imageId(), id);
    QCOMPARE(recovered->controller().contentSize(), content);
    QCOMPARE(CanvasCapture::draftPicture(recovered->captureCanvas()), painted);
}

void TestOwnPictures::openingOverUnsavedWorkAsksFirst()
{
    m_entry->openFiles({write(QStringLiteral("first.png"), encoded(cleanDrawing(), "PNG"))});
    PaintWidget *first = ownPaintScreen();
    QVERIFY(first);
    drawContentStroke(first, {{40, 160}, {200, 160}});

    m_entry->openFiles({write(QStringLiteral("second.png"), encoded(cleanDrawing(QSize(600, 900)), "PNG"))});
    QVERIFY(QTest::qWaitFor([this] { return m_fixture->topDialog() && button(m_fixture->topDialog(), QStringLiteral("cancel")); }));
    click(button(m_fixture->topDialog(), QStringLiteral("cancel")));
    QTRY_VERIFY(!m_fixture->topDialog());
    QCOMPARE(m_fixture->frame.navigator().currentPage(), first);
    QVERIFY(first->hasUnsavedWork());

    NoticeSpy notices(m_fixture->frame.notices());
    m_entry->openFiles({m_files->filePath(QStringLiteral("second.png"))});
    QVERIFY(QTest::qWaitFor([this] { return m_fixture->topDialog() && button(m_fixture->topDialog(), QStringLiteral("save")); }));
    click(button(m_fixture->topDialog(), QStringLiteral("save")));
    // The new screen may come to live where the first one was: the first one's going is what tells.
    const QPointer<PaintWidget> firstScreen(first);
    QVERIFY(QTest::qWaitFor([this, &firstScreen] {
        auto *now = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
        return !firstScreen && now && now->canvas();
    }, hangMs));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // It took the first one's place.
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList({QStringLiteral("/home"), QStringLiteral("/PaintWidget")}));
    QCOMPARE(m_fixture->drafts().size(), 1);
}

void TestOwnPictures::aLargePictureIsHeldToItsLongestSide()
{
    m_entry->openFiles({write(QStringLiteral("wide.png"), encoded(cleanDrawing(QSize(6000, 1500)), "PNG"))});
    PaintWidget *paint = ownPaintScreen();
    QVERIFY(paint);
    QCOMPARE(paint->captureCanvas().lineArt.size(), QSize(OwnPictureFile::longestSide, 1024));
}

QTEST_MAIN(TestOwnPictures)
#include "tst_own_pictures.moc"
