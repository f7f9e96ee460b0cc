/*
 * Hands picture files built in memory to LineArtNormaliser::normalise and checks what comes back.
 * One test samples pixels of the line art and preview made from usable pictures, the other
 * compares the failure text for unusable ones. Both pass the same two target sizes.
 */
#include "filled_png.h"

#include "import/line_art_normaliser.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

namespace {
// Both sizes are 4:5, as are the pictures in the successful rows, so scaling keeps their
// proportions.
const QSize lineArtSize(1080, 1350);
const QSize previewSize(320, 400);

// White paper with a black frame line and a red dot in the middle.
QByteArray drawn(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), 4), Qt::black);
    // For 400 x 500 the dot covers x 198 to 202 and y 248 to 252, so the pixel at (200, 250) is
    // its centre.
    painter.fillRect(QRect(size.width() / 2 - 2, size.height() / 2 - 2, 5, 5), Qt::red);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// A publisher's picture files made into the catalogue's line art and previews.
class TestLineArtNormaliser : public QObject
{
    Q_OBJECT

private slots:
    void whiteBecomesTransparentAndLinesStay_data();
    void whiteBecomesTransparentAndLinesStay();
    void picturesThatCannotBeUsedSayWhy_data();
    void picturesThatCannotBeUsedSayWhy();
};

void TestLineArtNormaliser::whiteBecomesTransparentAndLinesStay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << drawn({400, 500}, "PNG") << "png" << QSize(400, 500);
    // Halved to 1080 x 1350, while the 400 x 500 picture above keeps its size: larger pictures are
    // reduced, smaller ones are not enlarged.
    QTest::newRow("a PNG larger than the line art") << drawn({2160, 2700}, "PNG") << "png" << lineArtSize;
    // Scaled 27 times, from 40 x 50 to 1080 x 1350. The red square then spans x 513 to 567 and y
    // 648 to 702, around the sampled middle (540, 675).
    QTest::newRow("SVG drawn at the line art's size") << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="50">)"
                                                                    R"(<rect width="40" height="50" fill="white"/><rect width="40" height="1" fill="black"/>)"
                                                                    R"(<rect x="19" y="24" width="2" height="2" fill="red"/></svg>)")
                                                      << "svg" << lineArtSize;
}

void TestLineArtNormaliser::whiteBecomesTransparentAndLinesStay()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    const LineArtNormaliser::Normalised made = LineArtNormaliser::normalise(bytes, suffix, lineArtSize, previewSize);
    QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure));
    QCOMPARE(made.lineArt.size(), size);
    // For 400 x 500 this samples (100, 125), which is bare paper; the next check samples (100, 0)
    // on the frame line.
    QCOMPARE(made.lineArt.pixelColor(size.width() / 4, size.height() / 4).alpha(), 0);
    QCOMPARE(made.lineArt.pixelColor(size.width() / 4, 0).alpha(), 255);
    const QColor middle = made.lineArt.pixelColor(size.width() / 2, size.height() / 2);
    QCOMPARE(middle.alpha(), 255);
    // The limits leave room for colours blended slightly by scaling.
    QVERIFY(middle.red() > 200 && middle.green() < 60);

    // The preview is the picture on white paper, at the grids' size.
    QCOMPARE(made.preview.size(), previewSize);
    QVERIFY(!made.preview.hasAlphaChannel());
    QCOMPARE(made.preview.pixelColor(previewSize.width() / 4, previewSize.height() / 4), QColor(Qt::white));
}

void TestLineArtNormaliser::picturesThatCannotBeUsedSayWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("failure");
    const QByteArray png = drawn({40, 50}, "PNG");
    // A PNG's signature and header chunk take 33 bytes, so 30 bytes end inside the header.
    QTest::newRow("cut short") << png.left(30) << "png" << "not a png picture";
    // The bytes are a sound BMP, so the content has to be checked against the suffix.
    QTest::newRow("another format under the suffix") << drawn({40, 50}, "BMP") << "png" << "not a png picture";
    QTest::newRow("not a drawing") << QByteArray("<svg") << "svg" << "not an SVG drawing";
    QTest::newRow("another kind of file") << png << "gif" << "not a picture file (gif)";
    // Refused on its header, before anything of its claimed size is made.
    QTest::newRow("pixel bomb") << pngClaiming({30000, 30000}) << "png" << "30000 x 30000 pixels is more than 40000000";
}

void TestLineArtNormaliser::picturesThatCannotBeUsedSayWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, failure);
    const LineArtNormaliser::Normalised made = LineArtNormaliser::normalise(bytes, suffix, lineArtSize, previewSize);
    QVERIFY(made.lineArt.isNull());
    // Only the start is compared, so the message may go on with further detail.
    QVERIFY2(made.failure.startsWith(failure), qPrintable(made.failure));
}

QTEST_MAIN(TestLineArtNormaliser)
#include "tst_line_art_normaliser.moc"
