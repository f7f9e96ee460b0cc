#include "app/modules/own_picture/line_art_making.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A cv::Mat over the pixels of image, sharing them: OpenCV reads and writes image itself.
cv::Mat pixelsOf(QImage &image, int type)
{
    return cv::Mat(image.height(), image.width(), type, image.bits(), std::size_t(image.bytesPerLine()));
}

cv::Mat pixelsOf(const QImage &image, int type)
{
    return cv::Mat(image.height(), image.width(), type, const_cast<uchar *>(image.constBits()),
        std::size_t(image.bytesPerLine()));
}

// picture as it shows on white paper, in RGB byte order whatever the machine's byte order.
QImage onWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// --- Telling line art from other pictures ---

// Paper is a pixel that colour to alpha against white would leave almost clear (at most 8 %
// opaque): white, or transparent, or paper grain and compression noise on white.
constexpr int paperLeast = 235;
// Ink is a pixel as dark as a line drawn in black, grey or a dark colour (navy, maroon, brown and
// dark green all lie below), anti-aliased fringes aside.
constexpr int inkMost = 110;
// Lines are thin: a line and its anti-aliased fringe fit in this width, so they vanish when what is
// not paper is eroded by it, while areas of colour or shading stay.
constexpr int lineWidthMost = 7;
// Line art is mostly paper; a drawing on grey paper or a photo has next to none.
constexpr double paperShareLeast = 0.5;
// Areas of tone (shading, fills in colour or mid grey) cover at most this share: a few small spots
// pass, a shaded or coloured picture does not.
constexpr double toneShareMost = 0.01;

// --- Outlines of any picture ---

// Outlines are found at most at this size on the long side (working pixels): enough for the shapes
// a coloring page has, quick at any size, and the grain of a large photo is averaged away.
constexpr int workingSideMost = 1024;
// Lines are this share of the picture's long side wide, and at least four pixels: the weight of a
// coloring page's lines, and a barrier that the fill tool does not cross.
constexpr double lineWidthShare = 1.0 / 320;
constexpr double lineWidthLeast = 4.0;

// How the steps below weigh what they find, from detail 0 (only the main shapes) to 100 (every
// edge). Each lets more through as detail grows and nothing else changes with it, so more detail
// never gives fewer lines.
struct Sensitivity
{
    // How much a step between two areas changes the picture (in Lab) for its edge to count as
    // one of a main shape; none at full detail.
    double mainContrast;
    // Canny's thresholds on the Sobel gradient of the smoothed picture in Lab.
    double edgeHigh;
    double edgeLow;
    // How much darker than the paper around it a drawn stroke is.
    double strokeContrast;
    // Pieces of line shorter than this share of the working size, on their longer side, are
    // speckles: dust, grain, texture.
    double pieceLeast;
};

Sensitivity sensitivityFor(int detail)
{
    // Most pictures want their main shapes and some more: the middle of the range leans to them.
    const double t = std::pow(detail / double(LineArtMaking::maxDetail), 2.0);
    const auto between = [t](double least, double most) { return least + (most - least) * t; };
    const double edgeHigh = between(160, 50);
    return { between(30, 0), edgeHigh, edgeHigh * 0.45, between(40, 14), between(0.04, 0.008) };
}

// The picture with its noise flattened and its edges kept.
cv::Mat smoothed(const cv::Mat &rgb)
{
    cv::Mat once;
    cv::bilateralFilter(rgb, once, 9, 30, 5);
    cv::Mat result;
    cv::bilateralFilter(once, result, 9, 30, 5);
    return result;
}

// Where the picture changes by contrast or more at the scale of the main shapes: the gradient of
// smooth blurred to that scale, where small things and fine texture average away.
cv::Mat mainChanges(const cv::Mat &smooth, double contrast)
{
    constexpr double shapeScale = 2.0;
    cv::Mat blurred;
    cv::GaussianBlur(smooth, blurred, { 0, 0 }, shapeScale);
    cv::Mat lab;
    cv::cvtColor(blurred, lab, cv::COLOR_RGB2Lab);
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(lab, dx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
    cv::Sobel(lab, dy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
    cv::Mat squares = dx.mul(dx) + dy.mul(dy);
    cv::Mat channels[3];
    cv::split(squares, channels);
    const cv::Mat strength = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    // A sharp step of height h, blurred, is h / (shapeScale * sqrt(2 pi)) steep at its middle
    // (the Sobel kernel weighs 8 for a unit slope).
    const double steepness = contrast / (shapeScale * std::sqrt(2.0 * CV_PI));
    return strength >= steepness * steepness;
}

// Edges between areas of different colour. Where an edge falls between two pixels, both are
// taken: an edge finder picks either, as the noise has it, and its line would wobble.
cv::Mat colourEdges(const cv::Mat &smooth, const Sensitivity &sensitivity)
{
    cv::Mat lab;
    cv::cvtColor(smooth, lab, cv::COLOR_RGB2Lab);
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(lab, dx, CV_16S, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Sobel(lab, dy, CV_16S, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Mat thin;
    cv::Canny(dx, dy, thin, sensitivity.edgeLow, sensitivity.edgeHigh, true);

    cv::Mat fx;
    cv::Mat fy;
    dx.convertTo(fx, CV_32F);
    dy.convertTo(fy, CV_32F);
    cv::Mat squares = fx.mul(fx) + fy.mul(fy);
    cv::Mat channels[3];
    cv::split(squares, channels);
    cv::Mat strength = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    // Beside an edge pixel, the pixels whose gradient is within about 85 % of the strongest around.
    cv::Mat strongest;
    cv::dilate(strength, strongest, cv::Mat());
    cv::Mat nearThin;
    cv::dilate(thin, nearThin, cv::Mat());
    return nearThin & (strength >= strongest * 0.7);
}

// Strokes drawn darker than the paper around them, as a whole (an edge finder would give both
// sides of each stroke). Wide dark areas are no strokes: their closing is as dark as they are.
cv::Mat drawnStrokes(const cv::Mat &smooth, const Sensitivity &sensitivity)
{
    // Working pixels.
    constexpr int strokeWidthMost = 9;
    cv::Mat grey;
    cv::cvtColor(smooth, grey, cv::COLOR_RGB2GRAY);
    cv::Mat darker;
    cv::morphologyEx(grey, darker, cv::MORPH_BLACKHAT,
        cv::getStructuringElement(cv::MORPH_ELLIPSE, { strokeWidthMost, strokeWidthMost }), { -1, -1 }, 1,
        cv::BORDER_REPLICATE);
    return darker > sensitivity.strokeContrast;
}

// A gap of a working pixel or two in a line closes, and lines as close as that merge.
constexpr int gapClosing = 3;

// lines without the pieces shorter than least on their longer side.
void removeSpeckles(cv::Mat &lines, int least)
{
    cv::Mat labels;
    cv::Mat stats;
    cv::Mat centroids;
    const int count = cv::connectedComponentsWithStats(lines, labels, stats, centroids, 8, CV_32S);
    std::vector<uchar> keep(std::size_t(count), 0);
    for (int label = 1; label < count; ++label) {
        const int extent = std::max(stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        keep[std::size_t(label)] = extent >= least ? 255 : 0;
    }
    for (int y = 0; y < lines.rows; ++y) {
        const int *label = labels.ptr<int>(y);
        uchar *line = lines.ptr<uchar>(y);
        for (int x = 0; x < lines.cols; ++x)
            line[x] = keep[std::size_t(label[x])];
    }
}

// lines (working pixels) drawn black on transparent at size, about halfWidth picture pixels to
// either side of where they were found. Each line is first a band of that width with a rim one
// working pixel wide; blurred and cut again at half, its sides lose the steps and wobbles of the
// working pixels, and scaled up to size, the cut gets an anti-aliased rim one picture pixel wide.
QImage drawn(const cv::Mat &lines, QSize size, double halfWidth)
{
    constexpr double smoothing = 1.2;
    const double scale = lines.cols / double(size.width());
    cv::Mat distance;
    cv::distanceTransform(~lines, distance, cv::DIST_L2, cv::DIST_MASK_5, CV_32F);
    cv::Mat band;
    // An edge is found two pixels wide where it falls between them. A band narrower than 1.5
    // working pixels to either side would fade in the blur.
    distance.convertTo(band, CV_32F, -1.0, std::max(1.5, halfWidth * scale - 0.5) + 0.5);
    band = cv::min(cv::max(band, 0.0), 1.0);
    cv::GaussianBlur(band, band, { 0, 0 }, smoothing);
    if (band.cols != size.width() || band.rows != size.height())
        cv::resize(band, band, { size.width(), size.height() }, 0, 0, cv::INTER_LINEAR);
    // The blurred side rises by 1 / (smoothing * sqrt(2 pi)) a working pixel.
    const double steepness = 255.0 * smoothing * std::sqrt(2.0 * CV_PI) / scale;
    QImage coverage(size, QImage::Format_Alpha8);
    cv::Mat opacity = pixelsOf(coverage, CV_8U);
    band.convertTo(opacity, CV_8U, steepness, 127.5 - 0.5 * steepness);
    return coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

namespace LineArtMaking {

bool isCleanLineArt(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage flat = onWhite(picture);
    const cv::Mat rgb = pixelsOf(flat, CV_8UC3);
    cv::Mat channels[3];
    cv::split(rgb, channels);
    cv::Mat least;
    cv::min(channels[0], channels[1], least);
    cv::min(least, channels[2], least);
    cv::Mat luminance;
    cv::cvtColor(rgb, luminance, cv::COLOR_RGB2GRAY);

    const cv::Mat notPaper = least < paperLeast;
    const cv::Mat ink = luminance <= inkMost;
    cv::Mat areas;
    cv::erode(notPaper, areas, cv::getStructuringElement(cv::MORPH_ELLIPSE, { lineWidthMost, lineWidthMost }),
        { -1, -1 }, 1, cv::BORDER_REPLICATE);
    const cv::Mat tone = areas & ~ink;

    const double pixels = double(rgb.total());
    const double paperShare = 1.0 - cv::countNonZero(notPaper) / pixels;
    const double toneShare = cv::countNonZero(tone) / pixels;
    return cv::countNonZero(ink) > 0 && paperShare >= paperShareLeast && toneShare <= toneShareMost;
}

QImage cleaned(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    // Colour to alpha against white: each pixel becomes the most transparent colour that, over
    // white, shows as the pixel did. Over white, a premultiplied channel p of opacity a shows as
    // p + 255 - a; the least of the three sets the opacity and the rest stays as colour.
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int clear = 255 - qAlpha(in[x]);
            const int red = qRed(in[x]) + clear;
            const int green = qGreen(in[x]) + clear;
            const int blue = qBlue(in[x]) + clear;
            const int least = std::min({ red, green, blue });
            const int opacity = 255 - least;
            // Paper grain and compression noise on white would otherwise lie as a haze over the
            // painting.
            out[x] = opacity <= 6 ? 0 : qRgba(red - least, green - least, blue - least, opacity);
        }
    }
    return result;
}

QImage extracted(const QImage &picture, int detail)
{
    if (picture.isNull())
        return {};
    const QImage flat = onWhite(picture);
    const cv::Mat rgb = pixelsOf(flat, CV_8UC3);
    const int side = std::max(flat.width(), flat.height());
    const double scale = std::min(1.0, workingSideMost / double(side));
    cv::Mat working = rgb;
    if (scale < 1.0)
        cv::resize(rgb, working,
            { std::max(1, int(std::lround(rgb.cols * scale))), std::max(1, int(std::lround(rgb.rows * scale))) }, 0, 0,
            cv::INTER_AREA);
    const Sensitivity sensitivity = sensitivityFor(std::clamp(detail, minDetail, maxDetail));

    // Edges of colour areas where they outline main shapes, strokes drawn dark on light paper,
    // each without speckles, joined where they almost touch.
    const cv::Mat smooth = smoothed(working);
    const int pieceLeast = std::max(2, int(std::lround(std::max(working.cols, working.rows) * sensitivity.pieceLeast)));
    cv::Mat lines = colourEdges(smooth, sensitivity);
    if (sensitivity.mainContrast > 0)
        lines &= mainChanges(smooth, sensitivity.mainContrast);
    cv::Mat strokes = drawnStrokes(smooth, sensitivity);
    removeSpeckles(strokes, pieceLeast);
    lines |= strokes;
    cv::morphologyEx(lines, lines, cv::MORPH_CLOSE,
        cv::getStructuringElement(cv::MORPH_ELLIPSE, { gapClosing, gapClosing }));
    removeSpeckles(lines, pieceLeast);
    return drawn(lines, flat.size(), std::max(lineWidthLeast, side * lineWidthShare) / 2);
}

} // namespace LineArtMaking
