// The paint screen under load: 10,000 strokes in ten sittings over two pictures, with erasing,
// undo and redo at random (a fixed seed), each sitting saved as a draft and the next one reopened
// from the drafts screen. Most strokes go through the painter controller as the input layer makes
// them; some of every sitting are real mouse strokes and keyboard undo and redo.
#include "paint_fixture.h"

#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/pictures/canvas_capture.h"
#include "app/pictures/draft_picture_text.h"
#include "framework/core/pending_work.h"
#include "framework/core/translations.h"

#include <QGuiApplication>
#include <QMap>

#include <random>

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (GCC ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

using namespace coloring;

namespace {

constexpr int sittings = 10;
constexpr int strokesPerSitting = 1000;
constexpr int mouseStrokesPerSitting = 4;
// Memory the process may keep after the last paint screen has gone, over what it held before the
// first: caches that stay (SQLite's pages, fonts, glyphs). One leaked paint screen of a sitting
// keeps its 1080 x 1350 picture and its painting, so a leak per sitting goes far beyond this.
constexpr qint64 keptBytes = 48 * 1024 * 1024;

// Heap bytes in use now. Under AddressSanitizer the heap is the sanitizer's and resident memory
// says nothing (shadow memory, quarantine), so its own count is read instead.
qint64 allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// Deletes what was handed to deleteLater, as the event loop would in its next turns.
void settle()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

QImage unpremultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage storedPicture(const DraftImage &draft)
{
    return unpremultiplied(QImage::fromData(DraftPictureText::decode(draft.image.value_or(QString()))));
}

// Pixels equal within tolerance on every premultiplied channel: a picture reopened under a new
// painting goes through premultiplied drawing, which rounds faint edges.
bool samePixels(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (qAbs(qRed(l[x]) - qRed(r[x])) > tolerance || qAbs(qGreen(l[x]) - qGreen(r[x])) > tolerance
                || qAbs(qBlue(l[x]) - qBlue(r[x])) > tolerance || qAbs(qAlpha(l[x]) - qAlpha(r[x])) > tolerance)
                return false;
        }
    }
    return true;
}

// A seeded sequence of strokes, erasures, undos and redos.
class Scribbler
{
public:
    explicit Scribbler(std::uint32_t seed) : m_random(seed) {}

    // One step on the controller, as the input layer would make it; true when it added a stroke.
    bool step(scribbo::PainterController &controller)
    {
        const double roll = uniform(0, 1);
        if (roll < 0.06) {
            controller.undo();
            return false;
        }
        if (roll < 0.10) {
            controller.redo();
            return false;
        }
        scribbo::PointList points{point(controller)};
        const int count = int(uniform(2, 14));
        for (int index = 1; index < count; ++index)
            points = points.appended(points.last() + QPointF(uniform(-30, 30), uniform(-30, 30)));
        const double width = uniform(2, 12);
        if (roll < 0.25) {
            controller.groupDrawables();
            controller.addDrawables({std::make_shared<scribbo::EraseDrawable>(points, width)}, false);
        } else {
            static constexpr QRgb palette[] = {0xFF0284C7, 0xFFF44336, 0xFF4CAF50, 0xFFFFEB3B, 0x80673AB7, 0xFF000000};
            const QRgb color = palette[std::uniform_int_distribution<int>(0, 5)(m_random)];
            controller.addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(points, color, width)});
        }
        return true;
    }

    // A point of the painting in content coordinates, for mouse strokes too.
    QPointF point(const scribbo::PainterController &controller)
    {
        const QSizeF size = controller.contentSize();
        return {uniform(0, size.width()), uniform(0, size.height())};
    }

    bool chance(double probability) { return uniform(0, 1) < probability; }

private:
    double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }

    std::mt19937 m_random;
};

} // namespace

class TestPaintStress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tenThousandStrokesKeepDraftsAndMemoryInStep();

private:
    // Saves with the app bar's button and waits for the notice of success.
    bool save(PaintWidget *paint);
    void closePaintScreen();

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestPaintStress::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    m_fixture->routeDraftsAndHome();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_fixture->activate());
}

void TestPaintStress::cleanup()
{
    m_fixture.reset();
}

bool TestPaintStress::save(PaintWidget *paint)
{
    NoticeSpy notices(m_fixture->frame.notices());
    QTest::mouseClick(button(paint, QStringLiteral("saveDraft")), Qt::LeftButton);
    return notices.waitFor(translate(QStringLiteral("saveChangeSuccess")))
        && QTest::qWaitFor([this] { return m_fixture->frame.frame().pendingWork().isEmpty(); }, 30000);
}

void TestPaintStress::closePaintScreen()
{
    m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    m_fixture->frame.notices().clear();
    settle();
}

void TestPaintStress::tenThousandStrokesKeepDraftsAndMemoryInStep()
{
    // Once through every part (fonts, the database, the worker pools), so that what stays of it
    // is in the baseline.
    PaintWidget *paint = m_fixture->openPaintScreen(false, 1);
    QVERIFY(paint);
    drawStroke(paint);
    QVERIFY(save(paint));
    closePaintScreen();
    QVERIFY(m_fixture->reopenDraft(1));
    closePaintScreen();
    const qint64 baseline = allocatedBytes();

    Scribbler scribbler(20261215);
    QMap<qint64, QImage> saved;
    saved.insert(1, storedPicture(m_fixture->drafts().first()));
    int strokes = 0;
    for (int sitting = 0; sitting < sittings; ++sitting) {
        const qint64 id = 7 + sitting % 2;
        paint = saved.contains(id) ? m_fixture->reopenDraft(id) : m_fixture->openPaintScreen(false, id);
        QVERIFY2(paint, qPrintable(QStringLiteral("sitting %1").arg(sitting)));
        scribbo::PainterController &controller = paint->controller();
        // Reopened with nothing painted yet, the canvas shows what was stored.
        if (saved.contains(id))
            QVERIFY(samePixels(CanvasCapture::draftPicture(paint->captureCanvas()), saved.value(id), 1));

        for (int added = 0; added < strokesPerSitting;) {
            if (added < mouseStrokesPerSitting) {
                scribbo::setFreeStyleMode(controller, scribbler.chance(0.3) ? scribbo::FreeStyleMode::erase : scribbo::FreeStyleMode::draw);
                const scribbo::DrawableList before = controller.value().drawables();
                drawContentStroke(paint, {scribbler.point(controller), scribbler.point(controller), scribbler.point(controller)});
                const scribbo::DrawableList stroked = controller.value().drawables();
                QVERIFY(!(stroked == before));
                QTest::keyClick(&m_fixture->frame.shell(), Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(controller.value().drawables() == before);
                QTest::keyClick(&m_fixture->frame.shell(), Qt::Key_Y, Qt::ControlModifier);
                // A redone erasure regroups what it erases, so the list is alike, not the same objects.
                QCOMPARE(controller.value().drawables().size(), stroked.size());
                QVERIFY(!controller.canRedo());
                ++added;
                continue;
            }
            added += scribbler.step(controller) ? 1 : 0;
            if (added % 250 == 0)
                QCoreApplication::processEvents();
        }
        strokes += strokesPerSitting;

        // What the stored row decodes to is what the canvas captures; there is one row a picture.
        const QImage captured = unpremultiplied(CanvasCapture::draftPicture(paint->captureCanvas()));
        QVERIFY2(save(paint), qPrintable(QStringLiteral("sitting %1").arg(sitting)));
        saved.insert(id, captured);
        const QList<DraftImage> rows = m_fixture->drafts();
        QCOMPARE(rows.size(), saved.size());
        for (const DraftImage &row : rows) {
            QVERIFY(saved.contains(row.id));
            if (row.id == id)
                QVERIFY2(storedPicture(row) == captured, qPrintable(QStringLiteral("sitting %1").arg(sitting)));
        }
        closePaintScreen();
    }
    QCOMPARE(strokes, 10000);
    // No save overwrote another picture's draft.
    for (const DraftImage &row : m_fixture->drafts())
        QVERIFY2(storedPicture(row) == saved.value(row.id), qPrintable(QStringLiteral("draft %1").arg(row.id)));

    const qint64 after = allocatedBytes();
    qInfo("heap in use: %.1f MB before the first paint screen, %.1f MB after the last closed", baseline / 1048576.0, after / 1048576.0);
    QVERIFY2(after - baseline < keptBytes, qPrintable(QStringLiteral("%1 MB more").arg((after - baseline) / 1048576.0)));
}

QTEST_MAIN(TestPaintStress)
#include "tst_paint_stress.moc"
