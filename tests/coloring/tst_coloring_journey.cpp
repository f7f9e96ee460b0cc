// The coloring loop as a user meets it in a window that changes size: color, save, reopen the
// draft, color further, render and download; and closing the window with unsaved strokes.
#include "paint_fixture.h"

#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/pictures/draft_picture_text.h"
#include "framework/widgets/loading_overlay.h"

#include <views/widgets/zoom_container.h>

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QGuiApplication>
#include <QPainter>

using namespace coloring;

namespace {

constexpr QRgb blue = 0xFF0284C7;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb green = 0xFF4CAF50;
// The capture's scale from the 480-wide content to the 1080-wide picture.
constexpr qreal captureScale = 1080.0 / 480.0;

QImage draftPicture(const DraftImage &draft)
{
    return QImage::fromData(DraftPictureText::decode(draft.image.value_or(QString()))).convertToFormat(QImage::Format_ARGB32);
}

// The window's pixels, as the screen shows them.
QImage screenOf(QWidget &shell)
{
    return shell.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Resizes the window and lets the layouts settle.
void resizeWindow(QWidget &shell, QSize size)
{
    shell.resize(size);
    QTRY_COMPARE(shell.size(), size);
    QCoreApplication::processEvents();
}

bool isDark(QRgb pixel)
{
    return qAlpha(pixel) > 200 && qGray(pixel) < 60;
}

// The bounds of the line art's ring as the window shows it, in the window's coordinates.
QRect ringOnScreen(QWidget &shell, PaintWidget *paint)
{
    const QImage screen = screenOf(shell);
    const QRect canvas(paint->canvas()->mapTo(&shell, QPoint(0, 0)), paint->canvas()->size());
    QRect ring;
    for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
        for (int x = canvas.left(); x <= canvas.right(); ++x) {
            if (isDark(screen.pixel(x, y)))
                ring |= QRect(x, y, 1, 1);
        }
    }
    return ring;
}

// A stroke of real mouse events between two points of the window, as a user aims at what is shown.
void drawOnScreen(QWidget &shell, PaintWidget *paint, QPointF from, QPointF to)
{
    QWidget *input = inputOf(paint);
    const auto at = [&](qreal step) { return input->mapFrom(&shell, (from + (to - from) * step).toPoint()); };
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, at(0));
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(input, at(step / 8.0));
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, at(1));
    QCoreApplication::processEvents();
}

} // namespace

class TestColoringJourney : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colorSaveReopenColorRenderAtAnyWindowSize();
    void strokeStaysOverTheLineArtAtAnyWindowSize();
    void opaqueDraftOfTheEarlierCapturesCanBeColoredFurther();
    void closingTheWindowWithUnsavedStrokesAsks_data();
    void closingTheWindowWithUnsavedStrokesAsks();
    void closingTheWindowWaitsForADraftBeingWritten();
    void closingTheWindowWithNothingUnsavedDoesNotAsk_data();
    void closingTheWindowWithNothingUnsavedDoesNotAsk();

private:
    PaintWidget *openPicture(qint64 id);

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestColoringJourney::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    m_fixture->routeDraftsAndHome();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_fixture->activate());
}

void TestColoringJourney::cleanup()
{
    m_fixture.reset();
}

PaintWidget *TestColoringJourney::openPicture(qint64 id)
{
    return m_fixture->openPaintScreen(false, id, PictureView::fromImage(ringLineArt()));
}

void TestColoringJourney::colorSaveReopenColorRenderAtAnyWindowSize()
{
    QWidget &shell = m_fixture->frame.shell();
    PaintWidget *paint = openPicture(5);
    QVERIFY(paint);

    // A blue stroke inside the ring in a phone-shaped window.
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    drawContentStroke(paint, {{200, 300}, {280, 300}});

    // A very different window: wide and short. A red stroke aimed below the ring as it is shown,
    // 0.9 of its height under its centre: content y 300 + 0.9 x 205 (its diameter and line).
    resizeWindow(shell, {1400, 700});
    scribbo::setFreeStyleColor(paint->controller(), red);
    const QRect ring = ringOnScreen(shell, paint);
    QVERIFY(!ring.isEmpty());
    const QPointF below = QPointF(ring.center()) + QPointF(0, 0.9 * ring.height());
    drawOnScreen(shell, paint, below - QPointF(0.45 * ring.width(), 0), below + QPointF(0.45 * ring.width(), 0));

    // Zoomed in with Ctrl+wheel and panned, a green stroke above the ring.
    QWidget *input = inputOf(paint);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(input->width() / 2, input->height() / 2), input->mapToGlobal(QPointF(input->width() / 2, input->height() / 2)),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input, &wheel);
    }
    QVERIFY(paint->controller().zoomTransform().m11() > 1.5);
    // Panned with the middle button, whatever the tool.
    const QTransform beforePan = paint->controller().zoomTransform();
    const QPoint middle(input->width() / 2, input->height() / 2);
    QTest::mousePress(input, Qt::MiddleButton, Qt::NoModifier, middle);
    QTest::mouseMove(input, middle + QPoint(30, 60));
    QTest::mouseRelease(input, Qt::MiddleButton, Qt::NoModifier, middle + QPoint(30, 60));
    QVERIFY(paint->controller().zoomTransform() != beforePan);
    click(button(paint, QStringLiteral("draw")));
    scribbo::setFreeStyleColor(paint->controller(), green);
    drawContentStroke(paint, {{210, 170}, {270, 170}});
    const scribbo::DrawableList drawn = paint->controller().value().drawables();
    QCOMPARE(drawn.size(), 3);
    // Each stroke kept the content coordinates it was drawn at.
    const auto pointsOf = [&drawn](int index) {
        return std::dynamic_pointer_cast<const scribbo::PathDrawable>(drawn.at(index))->points();
    };
    QVERIFY(QLineF(pointsOf(0).first(), QPointF(200, 300)).length() < 1.5);
    QVERIFY(QLineF(pointsOf(1).last(), QPointF(332, 485)).length() < 3);
    QVERIFY(QLineF(pointsOf(2).first(), QPointF(210, 170)).length() < 1.5);

    NoticeSpy notices(m_fixture->frame.notices());
    QTest::keyClick(paint, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    QList<DraftImage> drafts = m_fixture->drafts();
    QCOMPARE(drafts.size(), 1);
    const QImage first = draftPicture(drafts.first());
    QCOMPARE(first.size(), QSize(1080, 1350));
    QCOMPARE(first.pixel(inPicture(first, {240, 300})), blue);
    QCOMPARE(first.pixel(inPicture(first, {240, 480})), red);
    QCOMPARE(first.pixel(inPicture(first, {240, 170})), green);
    // The ring is there; away from strokes and lines the draft is transparent.
    QVERIFY(isDark(first.pixel(inPicture(first, {340, 300}))));
    for (const QPointF empty : {QPointF(20, 20), QPointF(240, 250), QPointF(460, 580), QPointF(100, 300)})
        QCOMPARE(qAlpha(first.pixel(inPicture(first, empty))), 0);

    // Reopened from the drafts screen in yet another window, the draft can be colored further:
    // a stroke where the draft is transparent shows and is saved with the old ones.
    resizeWindow(shell, {700, 1000});
    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QVERIFY(reopened != paint);
    scribbo::setFreeStyleColor(reopened->controller(), 0xFF795548);
    scribbo::setFreeStyleStrokeWidth(reopened->controller(), 20);
    drawContentStroke(reopened, {{60, 560}, {420, 560}});
    QTRY_COMPARE(screenOf(shell).pixel(reopened->canvas()->mapTo(&shell, shownAt(reopened, {240, 560}))), 0xFF795548);
    click(button(reopened, QStringLiteral("saveDraft")));
    QTRY_COMPARE(notices.messages().count(QStringLiteral("Saved changes successfully!")), 2);
    drafts = m_fixture->drafts();
    QCOMPARE(drafts.size(), 1);
    const QImage second = draftPicture(drafts.first());
    QCOMPARE(second.size(), first.size());
    QCOMPARE(second.pixel(inPicture(second, {240, 560})), 0xFF795548);
    QCOMPARE(second.pixel(inPicture(second, {240, 300})), blue);
    QCOMPARE(second.pixel(inPicture(second, {240, 480})), red);
    QCOMPARE(second.pixel(inPicture(second, {240, 170})), green);
    QCOMPARE(qAlpha(second.pixel(inPicture(second, {20, 20}))), 0);

    // Rendered and downloaded: the same size, every stroke, on white paper.
    click(button(reopened, QStringLiteral("render")));
    QTRY_VERIFY(qobject_cast<RenderImageDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::picture);
    click(button(dialog, QStringLiteral("download")));
    QVERIFY(notices.waitFor(QStringLiteral("Save image successfully!")));
    const QStringList files = QDir(m_fixture->galleryFolder()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QImage downloaded = QImage(QDir(m_fixture->galleryFolder()).filePath(files.first())).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(downloaded.size(), first.size());
    for (const auto &[content, colour] : {std::pair{QPointF(240, 560), QRgb(0xFF795548)}, {QPointF(240, 300), blue},
                                          {QPointF(240, 480), red}, {QPointF(240, 170), green}, {QPointF(20, 20), qRgb(255, 255, 255)}})
        QCOMPARE(downloaded.pixel(inPicture(downloaded, content)), colour);
    QVERIFY(isDark(downloaded.pixel(inPicture(downloaded, {340, 300}))));
}

// The window's pixels: the ring found on screen has the stroke at its centre, at every size.
void TestColoringJourney::strokeStaysOverTheLineArtAtAnyWindowSize()
{
    QWidget &shell = m_fixture->frame.shell();
    PaintWidget *paint = openPicture(6);
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 30);
    drawContentStroke(paint, {{240, 300}});

    for (const QSize window : {QSize(480, 860), QSize(1400, 900), QSize(800, 500)}) {
        resizeWindow(shell, window);
        const QImage screen = screenOf(shell);
        const QRect ring = ringOnScreen(shell, paint);
        QVERIFY2(!ring.isEmpty(), qPrintable(QStringLiteral("no ring at %1x%2").arg(window.width()).arg(window.height())));
        QCOMPARE(screen.pixel(ring.center()), blue);
        // The dot keeps its size relative to the ring: 30 of the ring's 200 content units.
        const int dotReach = qFloor(ring.width() * 15.0 / 200) - 2;
        QCOMPARE(screen.pixel(ring.center() + QPoint(dotReach, 0)), blue);
        QVERIFY(screen.pixel(ring.center() + QPoint(dotReach + 5, 0)) != blue);
    }
}

// Drafts stored before captures left the paper out are opaque and sized after the window they
// were saved in: white paper, a blue patch and a black line.
void TestColoringJourney::opaqueDraftOfTheEarlierCapturesCanBeColoredFurther()
{
    QImage old(456, 570, QImage::Format_RGB32);
    old.fill(Qt::white);
    {
        QPainter painter(&old);
        painter.fillRect(QRect(50, 50, 100, 100), QColor::fromRgb(blue));
        painter.fillRect(QRect(0, 400, 456, 8), Qt::black);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    old.save(&buffer, "PNG");
    QVERIFY(finished(DraftImageProvider::instance().saveDraftPicture(12, png)));

    PaintWidget *paint = m_fixture->reopenDraft(12);
    QVERIFY(paint);
    scribbo::setFreeStyleColor(paint->controller(), red);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 20);
    // Across the old paper, the black line and the blue patch.
    drawContentStroke(paint, {{40, 300}, {440, 300}});
    drawContentStroke(paint, {{100, 20}, {100, 200}});
    QWidget &shell = m_fixture->frame.shell();
    const QImage screen = screenOf(shell);
    const auto onScreen = [&](QPointF content) { return screen.pixel(paint->canvas()->mapTo(&shell, shownAt(paint, content))); };
    QCOMPARE(onScreen({240, 300}), red);
    // New paint covers the old colour; the old lines stay on top.
    QCOMPARE(onScreen({100, 100}), red);
    QVERIFY(isDark(onScreen({240, 424})));

    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    const QImage saved = draftPicture(m_fixture->drafts().first());
    QCOMPARE(saved.size(), QSize(1080, 1350));
    QCOMPARE(saved.pixel(inPicture(saved, {240, 300})), red);
    QCOMPARE(saved.pixel(inPicture(saved, {140, 140})), blue);
    QCOMPARE(saved.pixel(inPicture(saved, {100, 100})), red);
    QVERIFY(isDark(saved.pixel(inPicture(saved, {240, 424}))));
    QCOMPARE(qAlpha(saved.pixel(inPicture(saved, {300, 550}))), 0);
}

void TestColoringJourney::closingTheWindowWithUnsavedStrokesAsks_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("windowClosed");
    QTest::addColumn<int>("draftsAfter");
    QTest::newRow("cancel keeps the window open") << "cancel" << false << 0;
    QTest::newRow("discard closes") << "discard" << true << 0;
    QTest::newRow("save closes once the row is written") << "save" << true << 1;
}

void TestColoringJourney::closingTheWindowWithUnsavedStrokesAsks()
{
    QFETCH(QString, choice);
    QFETCH(bool, windowClosed);
    QFETCH(int, draftsAfter);
    QWidget &shell = m_fixture->frame.shell();
    PaintWidget *paint = openPicture(8);
    QVERIFY(paint);
    drawStroke(paint);

    QVERIFY(!shell.close());
    QVERIFY(shell.isVisible());
    QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<LeaveDialog *>(m_fixture->topDialog());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Save Change"));

    if (choice == QLatin1String("save")) {
        // The window waits for the row: it is still open while the save runs.
        click(button(dialog, choice));
        QVERIFY(shell.isVisible());
        QTRY_VERIFY(!shell.isVisible());
        QCOMPARE(m_fixture->drafts().size(), 1);
        QCOMPARE(m_fixture->drafts().first().id, 8);
    } else {
        click(button(dialog, choice));
        QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    }
    QCOMPARE(!shell.isVisible(), windowClosed);
    QCOMPARE(m_fixture->drafts().size(), draftsAfter);
    // Whatever happened, the strokes are as they were.
    QCOMPARE(paint->controller().value().drawables().size(), 1);
}

// Leaving through "save" opens home at once while the draft is still being written; a close
// asked for then waits for the row.
void TestColoringJourney::closingTheWindowWaitsForADraftBeingWritten()
{
    QWidget &shell = m_fixture->frame.shell();
    PaintWidget *paint = openPicture(10);
    QVERIFY(paint);
    drawStroke(paint);
    click(button(paint, QStringLiteral("back")));
    QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
    click(button(m_fixture->topDialog(), QStringLiteral("save")));
    QVERIFY(!shell.close());
    QVERIFY(shell.isVisible());
    QTRY_VERIFY(!shell.isVisible());
    QCOMPARE(m_fixture->drafts().size(), 1);
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
}

void TestColoringJourney::closingTheWindowWithNothingUnsavedDoesNotAsk_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("untouched") << "";
    QTest::newRow("every stroke undone") << "draw undo";
    QTest::newRow("saved since the last stroke") << "draw save";
}

void TestColoringJourney::closingTheWindowWithNothingUnsavedDoesNotAsk()
{
    QFETCH(QString, before);
    QWidget &shell = m_fixture->frame.shell();
    PaintWidget *paint = openPicture(9);
    QVERIFY(paint);
    NoticeSpy notices(m_fixture->frame.notices());
    for (const QString &step : before.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("draw"))
            drawStroke(paint);
        else if (step == QLatin1String("undo"))
            click(button(paint, QStringLiteral("undo")));
        else if (step == QLatin1String("save"))
            click(button(paint, QStringLiteral("saveDraft")));
    }
    if (before.endsWith(QLatin1String("save"))) {
        QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
        // A stroke after the save would make it unsaved again: the window asks.
        drawStroke(paint, {0.1, 0.8}, {0.9, 0.8});
        QVERIFY(!shell.close());
        QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
        click(button(m_fixture->topDialog(), QStringLiteral("cancel")));
        QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
        click(button(paint, QStringLiteral("undo")));
    }
    QVERIFY(shell.close());
    QVERIFY(!shell.isVisible());
    QVERIFY(!m_fixture->frame.navigator().isDialogOpen());
}

QTEST_MAIN(TestColoringJourney)
#include "tst_coloring_journey.moc"
