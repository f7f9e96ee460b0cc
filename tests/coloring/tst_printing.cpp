// Printing the paint screen's picture (to a PDF file, rasterised again with poppler's pdftoppm)
// and copying it to the clipboard.
#include "paint_fixture.h"

#include "app/modules/paint/picture_printing.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/pictures/canvas_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>

using namespace coloring;

namespace {

// The fill is painted with this value and the page's middle is compared with it. Its alpha is FF,
// so nothing beneath the fill tints it.
constexpr QRgb red = 0xFFF44336;

// A canvas of size content pixels: a thick ring of line art, its inside painted red.
CanvasCapture::Canvas paintedCanvas(QSizeF size)
{
    // The line art has twice the content's size each way, so 480 x 600 gives an image of 960 x
    // 1200. Its clear background lets the fill show inside the ring.
    QImage lineArt(size.toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    lineArt.fill(Qt::transparent);
    {
        // The painter has a scope of its own so that it has finished with the image before the
        // image is copied into the canvas.
        QPainter painter(&lineArt);
        painter.setPen(QPen(Qt::black, 8));
        painter.drawEllipse(QRectF(QPointF(0, 0), size * 2).adjusted(20, 20, -20, -20));
    }
    // The stroke is a single point in the middle of the content, the spot the page is sampled at
    // later. For 480 x 600 that is (240, 300), with 240 as the last argument.
    const auto fill = std::make_shared<scribbo::FreeStyleDrawable>(
            scribbo::PointList({QPointF(size.width() / 2, size.height() / 2)}), red, std::min(size.width(), size.height()) / 2);
    return {scribbo::DrawableList().appended(fill), nullptr, size, lineArt};
}

// The first page of pdf as a picture at dpi dots per inch.
QImage rasterised(const QString &pdf, int dpi)
{
    QProcess pdftoppm;
    // The path is passed twice, as the input and as the root of the output's name. With
    // -singlefile no page number is added, so picture.pdf becomes picture.pdf.png.
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, pdf});
    // A program that can't start, takes over a minute or exits with an error gives a null image,
    // which the caller must check.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The tolerance absorbs small shifts from rasterising, yet keeps the expected colours apart: red's
// green channel is 67 and white's is 255, a difference of 188.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 && std::abs(qBlue(a) - qBlue(b)) <= 24;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so no screen or dialog carries over.
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void printsToAPdfFittedToThePage_data();
    void printsToAPdfFittedToThePage();
    void ctrlPOpensThePreviewWithTheChoice();
    void theRenderDialogPrints();
    void ctrlCCopiesTheRenderedPicture();

private:
    std::unique_ptr<PaintFixture> m_fixture;
};

void TestPrinting::printsToAPdfFittedToThePage_data()
{
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<PicturePrinting::Content>("printed");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("a tall picture, colored") << QSizeF(480, 600) << PicturePrinting::Content::colored << false;
    QTest::newRow("a wide picture, colored") << QSizeF(480, 300) << PicturePrinting::Content::colored << true;
    QTest::newRow("a tall picture's blank lines") << QSizeF(480, 600) << PicturePrinting::Content::lineArt << false;
}

// One page, turned to the picture's shape, the picture centred within white margins: its middle
// red when colored, white paper inside the ring for the blank lines, the ring black either way.
void TestPrinting::printsToAPdfFittedToThePage()
{
    QFETCH(QSizeF, content);
    QFETCH(PicturePrinting::Content, printed);
    QFETCH(bool, landscape);
    const QImage picture = PicturePrinting::pictureOf(paintedCanvas(content), printed);
    QVERIFY(!picture.isNull());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("picture.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer learns the picture's size before painting begins; the landscape column says
    // which way the page must then lie.
    PicturePrinting::prepare(printer, picture.size());
    QVERIFY(PicturePrinting::print(printer, picture));

    const int dpi = 40;
    const QImage page = rasterised(pdf, dpi);
    QVERIFY2(!page.isNull(), "pdftoppm read no page");
    // A4 at 40 dots per inch: 331 x 468 dots, turned with the picture.
    const QSize a4(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi));
    // One dot of slack allows for rounding of the page size. A wide picture swaps the sides, to
    // about 468 x 331.
    QVERIFY2(qAbs(page.width() - (landscape ? a4.height() : a4.width())) <= 1, qPrintable(QString::number(page.width())));
    QVERIFY2(qAbs(page.height() - (landscape ? a4.width() : a4.height())) <= 1, qPrintable(QString::number(page.height())));
    // The margins stay white; the picture's middle is where the page's is.
    const int margin = qRound(10 / 25.4 * dpi);
    // Ten millimetres are 16 dots here, so the samples lie 8 dots in from the left, top and right
    // edges.
    for (const QPoint edge : {QPoint(margin / 2, page.height() / 2), QPoint(page.width() / 2, margin / 2),
                              QPoint(page.width() - margin / 2, page.height() / 2)})
        QVERIFY(near(page.pixel(edge), qRgb(255, 255, 255)));
    // White here for the blank lines shows that the fill was left out, as the canvas is the same
    // one in both cases.
    const QRgb middle = page.pixel(page.width() / 2, page.height() / 2);
    QVERIFY2(near(middle, printed == PicturePrinting::Content::colored ? red : qRgb(255, 255, 255)),
             qPrintable(QColor(middle).name()));
    // The ring crosses the row through the middle: some dark dots there.
    int dark = 0;
    // The row meets the ring on the left and on the right, hence at least two dots. The red fill
    // has a grey value of about 125, so it isn't counted as dark.
    for (int x = 0; x < page.width(); ++x)
        dark += qGray(page.pixel(x, page.height() / 2)) < 80;
    QVERIFY(dark >= 2);
}

void TestPrinting::ctrlPOpensThePreviewWithTheChoice()
{
    PaintWidget *paint = m_fixture->openPaintScreen(false, 5, PictureView::fromImage(ringLineArt()));
    QVERIFY(paint);
    QTest::keyClick(paint, Qt::Key_P, Qt::ControlModifier);
    QPrintPreviewDialog *preview = nullptr;
    // The preview is looked up anew on each round, since it may not exist yet when the key press
    // returns.
    QVERIFY(QTest::qWaitFor([&] {
        preview = paint->findChild<QPrintPreviewDialog *>(QStringLiteral("printPreview"));
        return preview && preview->isVisible();
    }));
    auto *choice = preview->findChild<QComboBox *>(QStringLiteral("printContent"));
    QVERIFY(choice);
    QCOMPARE(choice->count(), 2);
    QVERIFY(button(paint, QStringLiteral("print"))->toolTip().endsWith(QStringLiteral("(Ctrl+P)")));
    // Only the guarded pointer may be used after the reject: it turns null once the preview is
    // deleted, which may take a turn of the event loop.
    const QPointer<QPrintPreviewDialog> watched(preview);
    preview->reject();
    QTRY_VERIFY(!watched);
}

// The render dialog's print button opens the same preview, over the dialog.
void TestPrinting::theRenderDialogPrints()
{
    PaintWidget *paint = m_fixture->openPaintScreen(false, 5, PictureView::fromImage(ringLineArt()));
    QVERIFY(paint);
    click(button(paint, QStringLiteral("render")));
    RenderImageDialog *dialog = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
        return dialog && dialog->state() == RenderImageDialog::State::picture;
    }));
    click(button(dialog, QStringLiteral("print")));
    QPrintPreviewDialog *preview = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        // The search starts at the paint screen, so the preview must be its descendant even when
        // the dialog's button opened it.
        preview = paint->findChild<QPrintPreviewDialog *>(QStringLiteral("printPreview"));
        return preview && preview->isVisible();
    }));
    const QPointer<QPrintPreviewDialog> watched(preview);
    preview->reject();
    QTRY_VERIFY(!watched);
    // Closing the preview must leave the render dialog beneath it open.
    QVERIFY(m_fixture->frame.navigator().isDialogOpen());
}

void TestPrinting::ctrlCCopiesTheRenderedPicture()
{
    PaintWidget *paint = m_fixture->openPaintScreen(false, 5, PictureView::fromImage(ringLineArt()));
    QVERIFY(paint);
    // The stroke puts paint on the canvas, so the comparison covers more than the line art.
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 30);
    drawContentStroke(paint, {{200, 300}, {280, 300}});
    // An emptied clipboard keeps an earlier picture from passing for the copy.
    QApplication::clipboard()->clear();
    // The spy is set up before the key press, so that a notice shown at once is caught too.
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::keyClick(paint, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(notices.waitFor(QStringLiteral("The picture is copied.")));
    const QImage copied = QApplication::clipboard()->image();
    const QImage rendered = CanvasCapture::renderedPicture(paint->captureCanvas());
    QCOMPARE(copied.size(), rendered.size());
    // Images of different formats compare as unequal, and the clipboard may hand back another
    // format than it was given, so both are brought to RGB32.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), rendered.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
