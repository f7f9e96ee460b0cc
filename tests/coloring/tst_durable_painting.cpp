// The painting outlives its screen: drafts come back with their history, a picture with a draft
// continues it, a draft kept only as a flattened picture can be colored further, what the user
// left unsaved is recovered, and nothing is stored without its line art or over an unread draft.
#include "paint_fixture.h"

#include "app/modules/paint/line_art_failed_line.h"
#include "app/modules/paint/work/paint_screen_opener.h"
#include "app/pictures/canvas_capture.h"
#include "app/pictures/draft_picture_text.h"
#include "app/providers/painting_journal_store.h"
#include "framework/widgets/app_shell.h"
#include "framework/widgets/notice_queue.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>

#include <sqlite3.h>

using namespace coloring;

namespace {

// Both colours are opaque (alpha FF), so a pixel painted with one of them can be compared exactly.
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb red = 0xFFF44336;
// A loopback address on port 1, for tests where the line art must not arrive from its address.
const QString refused = QStringLiteral("https://127.0.0.1:1/line-art.png");

// The conversion puts all captures into one format, so two of them compare pixel by pixel and
// qAlpha reads plain, unpremultiplied colours.
QImage capture(PaintWidget *paint)
{
    return CanvasCapture::draftPicture(paint->captureCanvas()).convertToFormat(QImage::Format_ARGB32);
}

QRgb pixelAt(const QImage &picture, QPointF content)
{
    return picture.pixel(inPicture(picture, content));
}

// The spy exists before the click, so the notice cannot slip past it. The queue is cleared
// afterwards, so this notice is not left over when the test goes on. Returns false if the success
// notice does not come.
bool save(PaintFixture &fixture, PaintWidget *paint)
{
    NoticeSpy notices(fixture.frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    const bool saved = notices.waitFor(QStringLiteral("Saved changes successfully!"));
    fixture.frame.notices().clear();
    return saved;
}

// The back arrow; true when it asked whether to save.
bool backAsks(PaintFixture &fixture, PaintWidget *paint)
{
    click(button(paint, QStringLiteral("back")));
    QCoreApplication::processEvents();
    // Any other dialog does not count: it must offer "discard". On true the dialog is left open,
    // and the caller has to answer it.
    return fixture.topDialog() && button(fixture.topDialog(), QStringLiteral("discard"));
}

// Returns 0 for a failed read and for a missing journal as well as for an empty one. A test that
// must tell these apart has to read the store itself.
int journalEntries()
{
    auto read = PaintingJournalStore::read();
    if (!finished(read) || !read.result())
        return 0;
    return int(read.result()->entries.size());
}

// A draft as earlier versions stored it: the painting and the lines flattened into one picture.
QImage flattenedDraft()
{
    QImage picture = ringLineArt();
    QPainter painter(&picture);
    // Destination-over paints beneath what is already there, so the fills below show where the
    // line art is transparent and the ring's line stays on top.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    // Green inside the ring's upper half; a translucent blue in its lower half.
    painter.fillRect(QRectF(440, 470, 200, 150), QColor::fromRgba(green));
    // Alpha 100 leaves this half translucent. The rectangles are in picture pixels, not in the
    // content coordinates that strokes and pixelAt() use.
    painter.fillRect(QRectF(440, 720, 200, 150), QColor(0, 0, 255, 100));
    return picture;
}

// PNG is lossless and keeps alpha, so the translucent half of a flattened draft reaches the store
// unchanged.
QString pictureText(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return DraftPictureText::encode(png);
}

// Runs sql on the file through a connection of its own, past the provider. True means that the
// statement ran, not that it changed a row.
bool execute(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool done = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed on failure too: sqlite3_open normally hands back a handle even when it fails, and
    // closing a null handle does nothing.
    sqlite3_close(db);
    return done;
}

} // namespace

// Each test runs on a fresh fixture. A program's end and restart are played within one process:
// the navigator is emptied, home is shown, and recovery is started by hand. Journal checks mostly
// poll with QTRY, because entries need not be there as soon as a stroke or click returns.
class TestDurablePainting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoReachesBackIntoAnEarlierSitting();
    void theSavedStateIsExact_data();
    void theSavedStateIsExact();
    void everyBrushComesBackAsItWasPainted_data();
    void everyBrushComesBackAsItWasPainted();
    void aPictureWithADraftContinuesItAndStartsOverOnlyWhenAsked();
    void aFlattenedDraftCanBePaintedOverAndErased();
    void unsavedWorkIsRecoveredWithItsHistory();
    void everythingUndoneIsRecoveredTwice();
    void aRecoveredPaintingSavedLeavesWithoutAsking();
    void withoutItsLineArtNothingIsStored();
    void aDamagedDocumentOpensTheDraftAsItsPicture();

private:
    // Tests that call reopenDraft(5) depend on this default id.
    PaintWidget *openRing(qint64 id = 5) { return m_fixture->openPaintScreen(false, id, PictureView::fromImage(ringLineArt())); }
    void goHome();
    // Ends the screen as a program that is stopped ends it: no one decides, and the next start
    // shows home.
    bool endProgram();
    // Recovers as a start does: the recovered screen once its canvas is there, or null.
    PaintWidget *recoverPainting();
    // Null if either half fails. The earlier PaintWidget pointer belongs to the ended screen, so
    // callers must go on with the returned one.
    PaintWidget *endAndRecover() { return endProgram() ? recoverPainting() : nullptr; }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestDurablePainting::init()
{
    m_fixture = std::make_unique<PaintFixture>();
    // The tests and helpers go to "/home" by name, so its route has to be there before they run.
    m_fixture->routeDraftsAndHome();
    // Fixtures come and go between tests. Without this, the closing of the last window could quit
    // the application while tests are still to run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_fixture->activate());
}

void TestDurablePainting::cleanup()
{
    // Destroyed here rather than by the assignment in init(), which would build the new fixture
    // while the old one still existed.
    m_fixture.reset();
}

// Leaves without the back arrow, so no question about saving is involved. A QVERIFY that fails in
// here returns from this helper alone; the calling test runs on with the failure recorded.
void TestDurablePainting::goHome()
{
    m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
}

bool TestDurablePainting::endProgram()
{
    // Takes the screen away without the back arrow, so neither "save" nor "discard" is chosen. The
    // routes are set up again after the reset, before home is asked for by name.
    m_fixture->frame.navigator().reset();
    m_fixture->routeDraftsAndHome();
    m_fixture->frame.navigator().toNamed(QStringLiteral("/home"));
    return m_fixture->frame.waitForRoute(QStringLiteral("/home"));
}

PaintWidget *TestDurablePainting::recoverPainting()
{
    PaintScreenOpener::recover(m_fixture->frame.frame(), &m_fixture->frame.shell());
    if (!m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")))
        return nullptr;
    auto *recovered = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    // The route can be current before the canvas exists, so this waits for the canvas. The null
    // check comes first because the lambda dereferences the page.
    return recovered && QTest::qWaitFor([recovered] { return recovered->canvas() != nullptr; }) ? recovered : nullptr;
}

void TestDurablePainting::undoReachesBackIntoAnEarlierSitting()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 12);
    drawContentStroke(paint, {{150, 250}, {330, 250}});
    drawContentStroke(paint, {{150, 350}, {330, 360}});
    // Taken before the save, so the comparison after reopening covers both storing and loading.
    const QImage painted = capture(paint);
    QVERIFY(save(*m_fixture, paint));
    QVERIFY(!backAsks(*m_fixture, paint));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));

    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QCOMPARE(capture(reopened), painted);
    QVERIFY(!reopened->hasUnsavedWork());
    click(button(reopened, QStringLiteral("undo")));
    click(button(reopened, QStringLiteral("undo")));
    // Two strokes were painted, so two undos must empty the canvas and leave nothing more to undo.
    QVERIFY(reopened->controller().value().drawables().isEmpty());
    QVERIFY(!reopened->controller().canUndo());
    // (240, 250) lies on the first stroke, which ran from x 150 to 330 at y 250. Alpha 0 shows
    // that its paint is really gone from the picture.
    QCOMPARE(qAlpha(pixelAt(capture(reopened), {240, 250})), 0);
    QVERIFY(reopened->hasUnsavedWork());
    click(button(reopened, QStringLiteral("redo")));
    click(button(reopened, QStringLiteral("redo")));
    QCOMPARE(capture(reopened), painted);
    // Redoing back to the saved step counts as saved again, so the unsaved state follows the
    // position in the history and not merely whether something was clicked.
    QVERIFY(!reopened->hasUnsavedWork());
}

// The steps in afterSave are button names, except "stroke", which paints. Undo followed by redo
// must end where the save was, so that row expects no question.
void TestDurablePainting::theSavedStateIsExact_data()
{
    QTest::addColumn<QStringList>("afterSave");
    QTest::addColumn<bool>("asks");
    QTest::newRow("right after the save") << QStringList() << false;
    QTest::newRow("after an undo") << QStringList{QStringLiteral("undo")} << true;
    QTest::newRow("after an undo and a redo") << QStringList{QStringLiteral("undo"), QStringLiteral("redo")} << false;
    QTest::newRow("after another stroke") << QStringList{QStringLiteral("stroke")} << true;
}

void TestDurablePainting::theSavedStateIsExact()
{
    QFETCH(QStringList, afterSave);
    QFETCH(bool, asks);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    drawStroke(paint);
    QVERIFY(save(*m_fixture, paint));
    for (const QString &step : afterSave) {
        if (step == QLatin1String("stroke"))
            drawStroke(paint, {0.3, 0.7}, {0.6, 0.8});
        else
            click(button(paint, step));
    }
    // Checked before the back arrow is clicked, because a click that asks nothing leaves the
    // screen.
    QCOMPARE(paint->hasUnsavedWork(), asks);
    QCOMPARE(backAsks(*m_fixture, paint), asks);
}

// The kind serves both as the button's name and as the end of the brush's "BrushKind." text, so a
// new row needs a name that fits both.
void TestDurablePainting::everyBrushComesBackAsItWasPainted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("insideLines");
    for (const QString &kind : {QStringLiteral("pen"), QStringLiteral("marker"), QStringLiteral("crayon"),
                                QStringLiteral("pencil"), QStringLiteral("watercolor"), QStringLiteral("airbrush")})
        QTest::newRow(qPrintable(kind)) << kind << false;
    QTest::newRow("crayon inside the lines") << QStringLiteral("crayon") << true;
}

// Chosen by its button and painted with the mouse, a stroke renders the same pixels in the draft
// picture and the rendered picture before saving and after the draft is reopened.
void TestDurablePainting::everyBrushComesBackAsItWasPainted()
{
    QFETCH(QString, kind);
    QFETCH(bool, insideLines);
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    click(button(paint, kind));
    // Makes sure the click took effect. Otherwise a row could pass while painting with some other
    // brush.
    QCOMPARE(scribbo::toString(scribbo::freeStyleBrush(paint->controller())), QStringLiteral("BrushKind.") + kind);
    if (insideLines)
        click(button(paint, QStringLiteral("insideLines")));
    QCOMPARE(scribbo::freeStyleInsideLines(paint->controller()), insideLines);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 16);
    // From inside the ring out across its line.
    drawContentStroke(paint, {{200, 300}, {240, 320}, {280, 300}, {400, 320}});
    const QImage draft = capture(paint);
    // The draft picture leaves bare paper transparent while the rendered picture shows it white,
    // so both are compared.
    const QImage rendered = CanvasCapture::renderedPicture(paint->captureCanvas());
    // This point is inside the ring, so it has paint in all rows; without it an empty capture
    // would pass the clipped row. The next point is outside: the last segment runs from (280, 300)
    // to (400, 320), so at x 390 it is at y 300 + 20 * 110 / 120, about 318, while the ring's line
    // crosses that height near x 340.
    QVERIFY(qAlpha(pixelAt(draft, {240, 320})) > 0);
    // Beyond the ring's line, on the stroke.
    QCOMPARE(qAlpha(pixelAt(draft, {390, 318})) == 0, insideLines);
    QVERIFY(save(*m_fixture, paint));
    QVERIFY(!backAsks(*m_fixture, paint));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));

    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QCOMPARE(capture(reopened), draft);
    QCOMPARE(CanvasCapture::renderedPicture(reopened->captureCanvas()), rendered);
    QVERIFY(!reopened->hasUnsavedWork());
}

void TestDurablePainting::aPictureWithADraftContinuesItAndStartsOverOnlyWhenAsked()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    drawStroke(paint);
    QVERIFY(save(*m_fixture, paint));
    // The whole stored list is kept, to show at the end that starting over and discarding did not
    // touch the draft.
    const QList<DraftImage> stored = m_fixture->drafts();
    goHome();

    // From a grid: the picture's address no longer answers, and the draft has its line art.
    PaintScreenOpener::openPicture(m_fixture->frame.frame(), &m_fixture->frame.shell(), refused, 5);
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/PaintWidget")));
    auto *continued = qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage());
    QTRY_VERIFY(continued->canvas());
    QCOMPARE(continued->origin(), PaintOpening::Origin::draft);
    QCOMPARE(continued->controller().value().drawables().size(), 1);
    // The undo step shows that the painting came back with its history and not just as a picture.
    QVERIFY(continued->controller().canUndo());

    QAbstractButton *startOver = button(continued, QStringLiteral("startOver"));
    QVERIFY(startOver && startOver->isVisible());
    click(startOver);
    QVERIFY(m_fixture->topDialog());
    click(button(m_fixture->topDialog(), QStringLiteral("no")));
    QCOMPARE(continued->controller().value().drawables().size(), 1);
    // The answered dialog may take a moment to go. Clicking on before that could find the old
    // dialog on top instead of a new one.
    QTRY_VERIFY(!m_fixture->topDialog());
    click(startOver);
    click(button(m_fixture->topDialog(), QStringLiteral("yes")));
    QTRY_VERIFY(!m_fixture->topDialog());
    QVERIFY(continued->controller().value().drawables().isEmpty());
    // Starting over changes the open painting but not the stored draft, so it counts as unsaved
    // work.
    QVERIFY(continued->hasUnsavedWork());

    // Leaving without saving keeps the draft as it was stored.
    QVERIFY(backAsks(*m_fixture, continued));
    click(button(m_fixture->topDialog(), QStringLiteral("discard")));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    QCOMPARE(m_fixture->drafts(), stored);
    QCOMPARE(journalEntries(), 0);
}

void TestDurablePainting::aFlattenedDraftCanBePaintedOverAndErased()
{
    // Stored directly through the provider and not by a paint screen, so the draft is a picture
    // without a painting document.
    QVERIFY(finished(DraftImageProvider::instance().insertOrUpdate(DraftImage{5, pictureText(flattenedDraft()), {}, {}})));
    PaintWidget *paint = m_fixture->reopenDraft(5);
    QVERIFY(paint);
    QCOMPARE(paint->origin(), PaintOpening::Origin::flattenedDraft);
    QVERIFY(!paint->hasUnsavedWork());
    QVERIFY(paint->controller().fillRegions());
    // The ring's centre is (240, 300) and its radius 100, so this point is on its line. Red below
    // 60 means line: the red paint has 244 there and the green 76.
    const QPointF line(240 + 100, 300);
    QVERIFY(qRed(pixelAt(capture(paint), line)) < 60);

    // New paint goes over the old colour, and under the lines.
    scribbo::setFreeStyleColor(paint->controller(), red);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 16);
    drawContentStroke(paint, {{200, 240}, {360, 240}});
    QCOMPARE(pixelAt(capture(paint), {240, 240}), red);
    // (320, 240) is 80 across and 60 up from the centre, a distance of 100, so the red stroke
    // crosses the line exactly here.
    const QRgb crossed = pixelAt(capture(paint), {320, 240});
    QVERIFY2(qRed(crossed) < 60, qPrintable(QString::number(crossed, 16)));

    // The eraser takes the old colour down to the paper.
    click(button(paint, QStringLiteral("erase")));
    drawContentStroke(paint, {{220, 260}, {260, 260}});
    QCOMPARE(qAlpha(pixelAt(capture(paint), {240, 260})), 0);

    // A fill over translucent old colour shows the fill's colour, not a mix with it.
    click(button(paint, QStringLiteral("fill")));
    scribbo::setFreeStyleColor(paint->controller(), green);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, {240, 350}));
    QCoreApplication::processEvents();
    QCOMPARE(pixelAt(capture(paint), {240, 350}), green);
    // The lines stay on top of it all.
    QVERIFY(qRed(pixelAt(capture(paint), line)) < 60 && qGreen(pixelAt(capture(paint), line)) < 60);
}

void TestDurablePainting::unsavedWorkIsRecoveredWithItsHistory()
{
    PaintWidget *paint = openRing(9);
    QVERIFY(paint);
    drawStroke(paint);
    drawStroke(paint, {0.3, 0.7}, {0.6, 0.8});
    drawStroke(paint, {0.2, 0.5}, {0.8, 0.5});
    click(button(paint, QStringLiteral("undo")));
    const QImage painted = capture(paint);
    // Three strokes and one undo make four entries: an undo is added to the journal and does not
    // take its stroke out. The wait also ensures that all four are stored before the program ends.
    QTRY_COMPARE(journalEntries(), 4);

    // The program ends without anyone deciding: the screen goes, the journal stays.
    QVERIFY(endProgram());
    QCOMPARE(journalEntries(), 4);
    NoticeSpy notices(m_fixture->frame.notices());
    PaintWidget *recovered = recoverPainting();
    QVERIFY(recovered);
    QVERIFY(notices.waitFor(QStringLiteral("Your unsaved coloring was restored.")));
    QCOMPARE(recovered->imageId(), 9);
    QCOMPARE(capture(recovered), painted);
    QVERIFY(recovered->controller().canRedo());
    // Of three strokes, two are still applied and the undone one waits to be redone.
    QCOMPARE(recovered->controller().undoQueue().size(), size_t(2));
    QVERIFY(recovered->hasUnsavedWork());

    // Recovered again after a second end, before any new stroke.
    recovered = endAndRecover();
    QVERIFY(recovered);
    QCOMPARE(capture(recovered), painted);

    // "Discard" drops it for good.
    QVERIFY(backAsks(*m_fixture, recovered));
    click(button(m_fixture->topDialog(), QStringLiteral("discard")));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    QTRY_COMPARE(journalEntries(), 0);
    // journalEntries() would give 0 for a failed read too, so the store is read directly: the read
    // must succeed and find no painting.
    auto again = PaintingJournalStore::read();
    QVERIFY(finished(again));
    QVERIFY(!again.result().has_value());
    QVERIFY(m_fixture->drafts().isEmpty());
}

// Undone to a blank canvas, the painting is still its history: a second end and recovery keep
// the steps to redo.
void TestDurablePainting::everythingUndoneIsRecoveredTwice()
{
    PaintWidget *paint = openRing(9);
    QVERIFY(paint);
    drawStroke(paint);
    drawStroke(paint, {0.3, 0.7}, {0.6, 0.8});
    QVERIFY(save(*m_fixture, paint));
    click(button(paint, QStringLiteral("undo")));
    click(button(paint, QStringLiteral("undo")));
    // Two entries, not four: after the save the two strokes no longer count, and the two undos do.
    QTRY_COMPARE(journalEntries(), 2);
    // The second round starts from a recovered painting without a new stroke, so recovery itself
    // must leave enough behind to recover from again.
    for (int end = 0; end < 2; ++end) {
        paint = endAndRecover();
        QVERIFY(paint);
        QVERIFY2(paint->controller().value().drawables().isEmpty(), qPrintable(QString::number(end)));
        QCOMPARE(paint->controller().redoQueue().size(), size_t(2));
    }
}

void TestDurablePainting::aRecoveredPaintingSavedLeavesWithoutAsking()
{
    PaintWidget *paint = openRing(9);
    QVERIFY(paint);
    drawStroke(paint);
    QTRY_COMPARE(journalEntries(), 1);
    PaintWidget *recovered = endAndRecover();
    QVERIFY(recovered);

    QVERIFY(save(*m_fixture, recovered));
    QVERIFY(!recovered->hasUnsavedWork());
    QVERIFY(!backAsks(*m_fixture, recovered));
    QVERIFY(m_fixture->frame.waitForRoute(QStringLiteral("/home")));
    QTRY_COMPARE(journalEntries(), 0);
    QCOMPARE(m_fixture->drafts().size(), 1);
}

void TestDurablePainting::withoutItsLineArtNothingIsStored()
{
    // Set up before the screen opens and the save is tried. The test also fails if this message
    // never comes.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("saveImageToDraft - error: draft 7: the line art is not loaded")));
    PaintWidget *paint = m_fixture->openPaintScreen(false, 7, PictureView::fromNetwork(m_fixture->frame.frame().pictures(), QUrl(refused)));
    QVERIFY(paint);
    auto *failed = paint->findChild<LineArtFailedLine *>();
    QTRY_VERIFY(failed && failed->isVisible());
    // Painting works without the line art, which is what gives the refused save something to keep.
    drawStroke(paint);

    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("The picture's lines are not loaded yet, so it cannot be saved. Your coloring is kept.")));
    QVERIFY(m_fixture->drafts().isEmpty());
    // The refused save leaves the stroke in the journal, so it could still be recovered.
    QTRY_COMPARE(journalEntries(), 1);
    QVERIFY(paint->hasUnsavedWork());
    // Trying again keeps the screen as it is while the address still refuses.
    click(failed->retryButton());
    QTRY_VERIFY(failed->isVisible());
}

void TestDurablePainting::aDamagedDocumentOpensTheDraftAsItsPicture()
{
    PaintWidget *paint = openRing();
    QVERIFY(paint);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 16);
    drawContentStroke(paint, {{150, 250}, {330, 250}});
    QVERIFY(save(*m_fixture, paint));
    const QList<DraftImage> stored = m_fixture->drafts();
    goHome();
    // Reset first, so that the provider is not at work on the file while execute() changes it
    // through another connection.
    DraftImageProvider::resetDatabaseForTesting();
    // Cuts the end off the stored document but leaves its row and the draft's picture in place.
    // The message expected below confirms that the document was found and could not be read.
    QVERIFY(execute(m_fixture->databaseFile(), "UPDATE DraftDocument SET document = substr(document, 1, length(document) - 3)"));

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "openDraft - error: draft 5: the painting document cannot be read \\(.+\\); the draft opens as its picture")));
    PaintWidget *reopened = m_fixture->reopenDraft(5);
    QVERIFY(reopened);
    QCOMPARE(reopened->origin(), PaintOpening::Origin::flattenedDraft);
    // The stroke ran through (240, 250), so full alpha there shows that its paint came back from
    // the picture.
    QCOMPARE(qAlpha(pixelAt(capture(reopened), {240, 250})), 255);
    // Opening the draft as its picture must not write anything back over it.
    QCOMPARE(m_fixture->drafts(), stored);
}

QTEST_MAIN(TestDurablePainting)
#include "tst_durable_painting.moc"
