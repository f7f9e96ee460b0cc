// At a device pixel ratio of 2 (run with QT_SCALE_FACTOR=2) the paint screen is drawn at the
// screen's own resolution: the line art, the strokes, the tool icons and the drafts' thumbnails
// have edges one device pixel soft, where a picture drawn at ratio 1 and scaled up has edges two
// pixels soft or more. Measured on the pixels of the shown window.

#include "paint_fixture.h"

#include "app/pictures/image_helper.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/paint/paint_tool_bar.h"

#include <QPainter>

using namespace coloring;

namespace {

// The mean width, in pixels, of the soft part of the edges in area: runs of pixels between the
// light and the dark of a row. A sharp edge has at most one such pixel; an edge scaled up from
// half the resolution has about two.
double edgeSoftness(const QImage &image, const QRect &area)
{
    const auto tone = [&image](int x, int y) { return qGray(image.pixel(x, y)); };
    constexpr int light = 200, dark = 70;
    int runs = 0, softPixels = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int x = inside.left();
        while (x < inside.right()) {
            if (tone(x, y) >= light && tone(x + 1, y) < light) {
                int end = x + 1;
                while (end <= inside.right() && tone(end, y) > dark && tone(end, y) < light)
                    ++end;
                if (end <= inside.right() && tone(end, y) <= dark) {
                    ++runs;
                    softPixels += end - x - 1;
                }
                x = end;
            } else {
                ++x;
            }
        }
    }
    return runs > 0 ? double(softPixels) / runs : -1;
}

QRect inWindow(QWidget *widget, QWidget *window, qreal ratio)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)) * ratio, widget->size() * ratio);
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theMeasureTellsSharpFromScaledUp();
    void thePaintScreenIsSharp();
    void draftThumbnailsAreSharp();

private:
    std::unique_ptr<PaintFixture> m_fixture;
};

// The measure itself: a ring drawn at twice the size is sharp, the same ring drawn at its size
// and scaled up twice is not.
void TestHighDpi::theMeasureTellsSharpFromScaledUp()
{
    const auto ring = [](int scale) {
        QImage image(200 * scale, 200 * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 4 * scale));
        painter.drawEllipse(QPointF(100, 100) * scale, 70.0 * scale, 70.0 * scale);
        return image;
    };
    const QImage native = ring(2);
    const QImage scaledUp = ring(1).scaled(400, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(edgeSoftness(native, native.rect()) < 1.4, qPrintable(QString::number(edgeSoftness(native, native.rect()))));
    QVERIFY2(edgeSoftness(scaledUp, scaledUp.rect()) > 1.6, qPrintable(QString::number(edgeSoftness(scaledUp, scaledUp.rect()))));
}

void TestHighDpi::thePaintScreenIsSharp()
{
    QWidget &window = m_fixture->frame.shell();
    window.resize(700, 800);
    PaintWidget *paint = m_fixture->openPaintScreen(false, 5, PictureView::fromImage(ringLineArt()));
    QVERIFY(paint);
    const qreal ratio = paint->devicePixelRatioF();
    QCOMPARE(ratio, 2.0);
    drawStroke(paint, {0.1, 0.1}, {0.9, 0.2});

    const QImage shown = window.grab().toImage();
    QCOMPARE(shown.size(), window.size() * ratio);
    const QRect canvas = inWindow(paint->canvas(), &window, ratio);
    const double lines = edgeSoftness(shown, canvas);
    QVERIFY2(lines > 0 && lines < 1.4, qPrintable(QString::number(lines)));
    // The icons drawn in full ink: the undo arrow, and the back arrow on the header.
    for (const char *tool : {"undo", "back"}) {
        const double icon = edgeSoftness(shown, inWindow(button(paint, QString::fromLatin1(tool)), &window, ratio));
        QVERIFY2(icon > 0 && icon < 1.4, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(tool)).arg(icon)));
    }
}

void TestHighDpi::draftThumbnailsAreSharp()
{
    // A ring drawn at the draft's full size.
    QImage draft(800, 1000, QImage::Format_ARGB32);
    draft.fill(Qt::white);
    {
        QPainter painter(&draft);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 24));
        painter.drawEllipse(QPointF(400, 500), 300, 300);
    }
    QVERIFY(finished(DraftImageProvider::instance().saveDraftPicture(3, ImageHelper::pngOf(draft))));
    m_fixture->routeDraftsAndHome();
    DraftImageView *view = m_fixture->openDrafts();
    QVERIFY(view);
    QTRY_VERIFY(!view->grid()->cards().isEmpty() && view->grid()->cards().first()->picture()->state() == PictureView::State::Ready);
    QWidget &window = m_fixture->frame.shell();
    const QImage shown = window.grab().toImage();
    const double thumbnail = edgeSoftness(shown, inWindow(view->grid()->cards().first(), &window, view->devicePixelRatioF()));
    QVERIFY2(thumbnail > 0 && thumbnail < 1.4, qPrintable(QString::number(thumbnail)));
}

QTEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
