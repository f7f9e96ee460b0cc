/*
 * Checks how LineArtMaking recognises clean line art, cleans it and extracts lines from other
 * pictures, using painted pictures whose shapes are known. Qt Test calls a slot ending in _data
 * first, and the slot of the same name then runs once for each row. Most checks come down to
 * counting pixels of a given opacity, either near points along a known path or in an area that
 * should stay empty. The photo test also runs the fill regions over the result, since lines are of
 * use only if a fill stops at them.
 */
#include "app/modules/own_picture/line_art_making.h"
#include "line_art_fixtures.h"

#include <controllers/fill/line_art_regions.h>

#include <QBuffer>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace LineArtFixtures;

// Lets a Drawing travel through a test data column. It has to stand outside any namespace and
// before the first use of the type as a column.
Q_DECLARE_METATYPE(LineArtFixtures::Drawing)

namespace {

// The fill tool takes a line-art pixel at least half opaque for a barrier.
constexpr int barrier = 128;

// The pixels in area at least opacity opaque.
int linesIn(const QImage &lineArt, const QRect &area, int opacity = barrier)
{
    // Clipping lets callers ask for areas past the edge. For a null image the area is empty and
    // the count is 0.
    const QRect inside = area & lineArt.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qAlpha(lineArt.pixel(x, y)) >= opacity;
    return count;
}

// Looks at a square of 2 * reach + 1 pixels a side, so a reach of 2 means 5 by 5 around the point.
bool lineNear(const QImage &lineArt, QPointF point, int reach)
{
    return linesIn(lineArt, QRect(point.toPoint(), QSize(1, 1)).adjusted(-reach, -reach, reach, reach)) > 0;
}

// The points must not be empty, as the share would be 0 / 0, which is not a number and fails every
// comparison.
double shareWithLineNear(const QImage &lineArt, const std::vector<QPointF> &points, int reach)
{
    const auto near = std::count_if(points.begin(), points.end(),
        [&](QPointF point) { return lineNear(lineArt, point, reach); });
    return double(near) / double(points.size());
}

std::vector<QPointF> alongPath(const QPainterPath &path, int count)
{
    std::vector<QPointF> points;
    // i / count stays below 1, so the start of a closed path isn't counted again as its end.
    for (int i = 0; i < count; ++i)
        points.push_back(path.pointAtPercent(i / double(count)));
    return points;
}

// Puts pictures with and without transparency on the same footing: clear pixels turn white, and
// half-clear ones turn into the colour seen on paper.
QImage onWhite(const QImage &picture)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// JPEG has no transparency, so the picture is laid on white first. Quality 60 is low enough to
// leave faint marks around the lines, which the checks on clean line art have to bear.
QImage asJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    onWhite(picture).save(&buffer, "JPG", 60);
    return QImage::fromData(bytes, "JPG");
}

// The format has an alpha channel, so transparent or half-transparent paper stays as given.
QImage blank(QSize size, QColor paper)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(paper);
    return picture;
}

} // namespace

class TestLineArtMaking : public QObject
{
    Q_OBJECT

private slots:
    void isCleanLineArt_data();
    void isCleanLineArt();
    void cleanedMakesWhiteTransparentAndKeepsTheLines_data();
    void cleanedMakesWhiteTransparentAndKeepsTheLines();
    void extractedOutlinesTheShapesOfAPhoto_data();
    void extractedOutlinesTheShapesOfAPhoto();
    void extractedKeepsDrawnStrokesWithoutThePaper_data();
    void extractedKeepsDrawnStrokesWithoutThePaper();
    void moreDetailNeverGivesFewerLines();
    void oddPicturesGiveLineArtOfTheirSize_data();
    void oddPicturesGiveLineArtOfTheirSize();
};

void TestLineArtMaking::isCleanLineArt_data()
{
    // The names and types of the columns must match the QFETCH lines of the test.
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("clean");
    QTest::newRow("black lines on white") << lineArt(Qt::black, 3, Qt::white).picture << true;
    QTest::newRow("thin anti-aliased grey lines") << lineArt(QColor(90, 90, 90), 1.2, Qt::white).picture << true;
    QTest::newRow("maroon lines") << lineArt(QColor(128, 0, 0), 3, Qt::white).picture << true;
    QTest::newRow("navy lines on transparent paper") << lineArt(QColor(20, 30, 110), 2, Qt::transparent).picture
                                                     << true;
    QTest::newRow("black lines saved as JPEG") << asJpeg(lineArt(Qt::black, 2, Qt::white).picture) << true;
    QTest::newRow("photo") << photoScene().picture << false;
    QTest::newRow("pencil drawing on grey paper") << pencilDrawing().picture << false;
    // This picture and the shaded one have black outlines three pixels wide, just like the first
    // row. Only their filled areas make them not clean.
    QTest::newRow("flat-colour cartoon") << flatCartoon() << false;
    QTest::newRow("shaded drawing") << shadedDrawing() << false;
    // A page without any lines doesn't count as line art either.
    QTest::newRow("blank page") << blank(pictureSize, Qt::white) << false;
}

void TestLineArtMaking::isCleanLineArt()
{
    QFETCH(QImage, picture);
    QFETCH(bool, clean);
    QCOMPARE(LineArtMaking::isCleanLineArt(picture), clean);
}

void TestLineArtMaking::cleanedMakesWhiteTransparentAndKeepsTheLines_data()
{
    // These rows are all among those that isCleanLineArt has to accept.
    QTest::addColumn<QImage>("picture");
    QTest::newRow("black lines on white") << lineArt(Qt::black, 3, Qt::white).picture;
    QTest::newRow("thin anti-aliased grey lines") << lineArt(QColor(90, 90, 90), 1.2, Qt::white).picture;
    QTest::newRow("navy lines on transparent paper") << lineArt(QColor(20, 30, 110), 2, Qt::transparent).picture;
    QTest::newRow("black lines saved as JPEG") << asJpeg(lineArt(Qt::black, 2, Qt::white).picture);
}

void TestLineArtMaking::cleanedMakesWhiteTransparentAndKeepsTheLines()
{
    QFETCH(QImage, picture);
    const QImage cleaned = LineArtMaking::cleaned(picture);
    QCOMPARE(cleaned.size(), picture.size());
    QCOMPARE(cleaned.format(), QImage::Format_ARGB32_Premultiplied);

    // Both pictures are compared as seen on white paper, because cleaning may trade lightness for
    // transparency. A grey of 128, for instance, looks the same as black at opacity 127.
    const QImage before = onWhite(picture);
    const QImage after = onWhite(cleaned);
    int paper = 0;
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb shown = before.pixel(x, y);
            const QRgb kept = after.pixel(x, y);
            // The channel that differs most decides, so a shift in hue can't hide behind an
            // unchanged brightness.
            const int difference = std::max({ std::abs(qRed(shown) - qRed(kept)),
                std::abs(qGreen(shown) - qGreen(kept)), std::abs(qBlue(shown) - qBlue(kept)) });
            QVERIFY2(difference <= 8, qPrintable(QStringLiteral("over white at %1, %2").arg(x).arg(y)));
            const QRgb pixel = cleaned.pixel(x, y);
            // The darkest channel decides what is paper, so a pale tint such as (255, 255, 200)
            // isn't taken for white. Pixels between paper and ink, such as soft edges, only have
            // to pass the comparison above.
            if (std::min({ qRed(shown), qGreen(shown), qBlue(shown) }) >= 249) {
                ++paper;
                QVERIFY2(qAlpha(pixel) == 0, qPrintable(QStringLiteral("paper at %1, %2").arg(x).arg(y)));
            } else if (qGray(shown) <= 110) {
                ++ink;
                // The colours are stored multiplied by their opacity and would look too dark as
                // they are: a light grey of 200 at opacity 128 is stored as about 100 and would
                // pass for ink.
                QVERIFY2(qAlpha(pixel) >= barrier && qGray(qUnpremultiply(pixel)) <= 110,
                    qPrintable(QStringLiteral("line at %1, %2").arg(x).arg(y)));
            }
        }
    }
    // Without these two counts the loop would also pass on a picture where it found no paper or no
    // ink. At 640 by 480 more than 153600 pixels must be paper.
    QVERIFY(paper > picture.width() * picture.height() / 2);
    QVERIFY(ink > 500);
}

void TestLineArtMaking::extractedOutlinesTheShapesOfAPhoto_data()
{
    // The scene is painted anew at each size, 3.2 and 6.4 times the small one, and the tolerances
    // of the test grow with it.
    QTest::addColumn<QSize>("size");
    QTest::newRow("small") << pictureSize;
    QTest::newRow("as handed over") << QSize(2048, 1536);
    QTest::newRow("large") << QSize(4096, 3072);
}

void TestLineArtMaking::extractedOutlinesTheShapesOfAPhoto()
{
    QFETCH(QSize, size);
    const Scene scene = photoScene(size);
    const QImage lineArt = LineArtMaking::extracted(scene.picture, LineArtMaking::defaultDetail);
    QCOMPARE(lineArt.size(), size);
    QCOMPARE(lineArt.format(), QImage::Format_ARGB32_Premultiplied);

    // Lines lie on the outlines, give or take a line's width.
    const double scale = size.width() / double(pictureSize.width());
    // Gives 3 pixels for the small picture, 10 for the middle one (9.6 rounded up) and 20 for the
    // large one.
    const int reach = int(std::ceil(3 * scale));
    QPainterPath ball;
    ball.addEllipse(scene.ballCentre, scene.ballRadius, scene.ballRadius);
    QPainterPath house;
    house.addRect(scene.house);
    // Of 360 points around the ball at least 342 need a line nearby.
    QVERIFY(shareWithLineNear(lineArt, alongPath(ball, 360), reach) >= 0.95);
    QVERIFY(shareWithLineNear(lineArt, alongPath(house, 400), reach) >= 0.95);

    // The shading of the ball and the gradient and noise of the sky make none.
    const double insideBall = scene.ballRadius * 0.9 / std::sqrt(2.0);
    const QRect ballInside = QRectF(scene.ballCentre - QPointF(insideBall, insideBall),
        QSizeF(2 * insideBall, 2 * insideBall)).toRect();
    QCOMPARE(linesIn(lineArt, ballInside), 0);
    // The strip ends a little above the ball, at 125 for the small picture, and so above the house
    // at 150 too. A few specks are allowed: 640 by 125 pixels may hold 80.
    const QRect sky = QRectF(0, 0, size.width(), scene.ballCentre.y() - scene.ballRadius - 10 * scale).toRect();
    QVERIFY(linesIn(lineArt, sky) <= sky.width() * sky.height() / 1000);

    // A fill in the ball fills the ball and stops at its outline.
    const scribbo::LineArtRegions regions(lineArt, QRectF(QPointF(0, 0), QSizeF(lineArt.size())));
    const auto fill = regions.maskAt(scene.ballCentre);
    QVERIFY(fill.has_value());
    const QRectF ballBounds = ball.boundingRect();
    const double margin = 4 * scale;
    // A gap in the outline would let the fill run into the sky and beyond these bounds.
    QVERIFY2(ballBounds.adjusted(-margin, -margin, margin, margin).contains(fill->rect),
        qPrintable(QStringLiteral("fill over %1, %2 %3x%4")
                       .arg(fill->rect.x())
                       .arg(fill->rect.y())
                       .arg(fill->rect.width())
                       .arg(fill->rect.height())));
    // The lower limit catches a fill stopped early by lines inside the ball. With a radius of 95
    // it must be at least 190 - 8 = 182 wide and high.
    QVERIFY(fill->rect.width() >= ballBounds.width() - 2 * margin);
    QVERIFY(fill->rect.height() >= ballBounds.height() - 2 * margin);
}

void TestLineArtMaking::extractedKeepsDrawnStrokesWithoutThePaper_data()
{
    // The whole drawing goes into the column, because the test needs the strokes as well as the
    // picture.
    QTest::addColumn<Drawing>("drawing");
    QTest::newRow("pencil on grey paper") << pencilDrawing();
    QTest::newRow("thin grey lines on white") << lineArt(QColor(90, 90, 90), 1.2, Qt::white);
    QTest::newRow("navy lines on transparent paper") << lineArt(QColor(20, 30, 110), 2, Qt::transparent);
}

void TestLineArtMaking::extractedKeepsDrawnStrokesWithoutThePaper()
{
    QFETCH(Drawing, drawing);
    const QImage lineArt = LineArtMaking::extracted(drawing.picture, LineArtMaking::defaultDetail);
    QCOMPARE(lineArt.size(), drawing.picture.size());

    // A stroke makes one line along it.
    for (const QPainterPath &stroke : drawing.strokes)
        QVERIFY(shareWithLineNear(lineArt, alongPath(stroke, 200), 2) >= 0.97);

    // The paper away from the strokes stays clear: no grain, no blotches.
    QImage nearStrokes(lineArt.size(), QImage::Format_Grayscale8);
    // A map of where lines may be: white in a band 16 wide, 8 to either side of a stroke's middle,
    // and black elsewhere. It is painted without smoothing, so a pixel is either one or the other.
    nearStrokes.fill(Qt::black);
    QPainter painter(&nearStrokes);
    painter.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &stroke : drawing.strokes)
        painter.drawPath(stroke);
    painter.end();
    int stray = 0;
    for (int y = 0; y < lineArt.height(); ++y)
        for (int x = 0; x < lineArt.width(); ++x)
            stray += qAlpha(lineArt.pixel(x, y)) > 0 && qGray(nearStrokes.pixel(x, y)) == 0;
    // Even the faintest pixel outside the bands counts, not only those that would stop a fill.
    QCOMPARE(stray, 0);
}

void TestLineArtMaking::moreDetailNeverGivesFewerLines()
{
    const QImage picture = photoScene().picture;
    const QRect all(QPoint(0, 0), pictureSize);
    int previous = 0;
    int least = 0;
    // Each result is compared with the one before it, so a single drop fails the test and names
    // its detail. The first has only 0 to beat.
    for (int detail = LineArtMaking::minDetail; detail <= LineArtMaking::maxDetail; detail += 10) {
        const int lines = linesIn(LineArtMaking::extracted(picture, detail), all);
        QVERIFY2(lines >= previous, qPrintable(QStringLiteral("detail %1").arg(detail)));
        // Kept apart from previous, which moves on with every step, for the comparison of both
        // ends after the loop.
        if (detail == LineArtMaking::minDetail)
            least = lines;
        previous = lines;
    }
    // The door and the pebbles show only with more detail.
    QVERIFY(previous > least);

    // Detail out of range is the nearest end of it; the same picture gives the same lines.
    QCOMPARE(LineArtMaking::extracted(picture, -20), LineArtMaking::extracted(picture, LineArtMaking::minDetail));
    QCOMPARE(LineArtMaking::extracted(picture, 500), LineArtMaking::extracted(picture, LineArtMaking::maxDetail));
}

void TestLineArtMaking::oddPicturesGiveLineArtOfTheirSize_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("blank");
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    QImage strip(3, 2, QImage::Format_RGB32);
    strip.fill(Qt::white);
    // One black pixel in the middle of the upper row, with white around it.
    strip.setPixel(1, 0, qRgb(0, 0, 0));
    QImage column(1, 7, QImage::Format_Grayscale8);
    // For this format fill writes the raw byte, a dark grey of 40. The picture has no lighter
    // paper to compare it with.
    column.fill(40);
    // False only skips the checks for an empty result; it doesn't demand that lines are found.
    QTest::newRow("a black pixel") << dot << false;
    QTest::newRow("three by two") << strip << false;
    QTest::newRow("one by seven grey") << column << false;
    QTest::newRow("white page") << blank(pictureSize, Qt::white) << true;
    QTest::newRow("transparent page") << blank(pictureSize, Qt::transparent) << true;
    QTest::newRow("large white page") << blank(QSize(4096, 3072), Qt::white) << true;
    // White shows as white on paper however opaque it is, so this page counts as blank.
    QTest::newRow("half-transparent white") << blank(QSize(300, 200), QColor(255, 255, 255, 100)) << true;
    QTest::newRow("no picture") << QImage() << true;
}

void TestLineArtMaking::oddPicturesGiveLineArtOfTheirSize()
{
    QFETCH(QImage, picture);
    // In this method the name hides the helper blank().
    QFETCH(bool, blank);
    const QImage lineArt = LineArtMaking::extracted(picture, LineArtMaking::maxDetail);
    const QImage cleaned = LineArtMaking::cleaned(picture);
    QCOMPARE(lineArt.size(), picture.size());
    QCOMPARE(cleaned.size(), picture.size());
    // A null picture has no format to compare, only its empty size.
    if (!picture.isNull()) {
        QCOMPARE(lineArt.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(cleaned.format(), QImage::Format_ARGB32_Premultiplied);
    }
    if (blank) {
        // With an opacity of 1 any pixel that isn't fully clear counts, far below what stops a
        // fill.
        QCOMPARE(linesIn(lineArt, lineArt.rect(), 1), 0);
        QCOMPARE(linesIn(cleaned, cleaned.rect(), 1), 0);
        QVERIFY(!LineArtMaking::isCleanLineArt(picture));
    }
}

// The class with Q_OBJECT stands in a source file, so the code moc makes for it is included below,
// after the class.
QTEST_MAIN(TestLineArtMaking)
#include "tst_line_art_making.moc"
