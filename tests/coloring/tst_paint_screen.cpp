/*
 * Drives the paint screen as a user would, with clicks, keys, wheel turns and mouse drags, and
 * checks what comes of it in the controller, the navigator's routes, the stored drafts and the
 * notices. Every run of a test opens its own screen on a new fixture, acts on it, and then either
 * compares at once or polls with the QTRY macros where the effect arrives through the event loop.
 * Tests with a table run once per row of the slot with the same name and the ending _data. A
 * NoticeSpy is set up before the action whose notice it awaits, and the window is activated before
 * tests that depend on keyboard focus.
 */
#include "filled_png.h"
#include "paint_fixture.h"

#include "app/modules/paint/brush_panel.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/paint_tool_bar.h"
#include "app/modules/paint/render/picture_zoom_view.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/modules/paint/stroke_width_slider.h"
#include "app/pictures/draft_picture_text.h"
#include "app/preferences/recent_colors.h"
#include "framework/widgets/loading_overlay.h"
#include "framework/widgets/notice_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

using namespace coloring;

namespace {
// Gives an empty array when the file cannot be opened. A certificate built from that is null, so a
// missing file shows up later as a failed connection and not here.
QByteArray readFile(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the proportions of the served picture matter to the test, so plain white is enough.
QByteArray pngOf(const QSize &size)
{
    return filledPng(size, Qt::white);
}

// Turns a draft's stored text back into pixels, so that drafts are compared as pictures and not as
// text. Bytes that are no picture give a null QImage, whose size of 0x0 fails the size check in
// the caller.
QImage draftPicture(const DraftImage &draft)
{
    return QImage::fromData(DraftPictureText::decode(draft.image.value_or(QString())));
}

} // namespace

// Qt Test finds the tests by their private slots and runs them in the order declared here. A slot
// ending in _data is not a test but fills the table for its namesake, so the two names must stay
// in step.
class TestPaintScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row of a table too, not just once per test method.
    void init();
    void cleanup();

    void startsDrawingWithTheBundledBackground();
    void canvasTakesTheServedPictureProportions();
    void savingWithoutStrokesWritesNothing_data();
    void savingWithoutStrokesWritesNothing();
    void savingTwiceKeepsOneDraft();
    void saveBeforeTheCanvasExistsFails();
    void storageFailureIsLoggedAndReported();
    void backWithoutStrokes_data();
    void backWithoutStrokes();
    void leaveDialogChoices_data();
    void leaveDialogChoices();
    void escapeAsksAndClosesTheLeaveDialog();
    void toolsByButtonAndKey_data();
    void toolsByButtonAndKey();
    void insideTheLinesByButtonAndKey();
    void eyedropperTakesAColourAndReturnsToTheBrush();
    void strokeWidthPanelNeverCoversTheCanvas();
    void noticesLeaveTheToolsFree();
    void undoAndRedoFollowEveryChange();
    void keyboardUndoRedo();
    void zoomShortcuts_data();
    void zoomShortcuts();
    void navigatesLikeAPaintProgram();
    void strokeWidthTakesOnlyEvenSteps();
    void renderShowsThePaperAtCaptureSize();

private:
    // Replaced for each run. cleanup() empties it because the assignment in init() builds the new
    // fixture before it lets go of an old one, and without the reset two would exist for a moment.
    std::unique_ptr<PaintFixture> m_fixture;
};

void TestPaintScreen::init()
{
    m_fixture = std::make_unique<PaintFixture>();
}

void TestPaintScreen::cleanup()
{
    m_fixture.reset();
}

void TestPaintScreen::startsDrawingWithTheBundledBackground()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    // A failed QVERIFY returns from the test method at once, which is why the lines after it use
    // the pointer without another check.
    QVERIFY(paint);
    QCOMPARE(paint->backgroundImage().size(), QSize(1080, 1350));
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::draw));
    // The value is in ARGB order, with the opaque alpha first.
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFF0284C7));
    QCOMPARE(scribbo::freeStyleStrokeWidth(paint->controller()), 5.0);
    QVERIFY(paint->controller().value().background());
    // The canvas box keeps the picture's proportions.
    const QSize box = paint->canvas()->size();
    // The tolerance covers rounding to whole pixels: half a pixel of width moves the expected
    // height by 0.625, and rounding the height itself adds up to 0.5, so 1.125 in all.
    QVERIFY(qAbs(box.width() * 1350.0 / 1080.0 - box.height()) <= 1.5);
    // A desktop has no system back button: the arrow is there even with nothing beneath.
    QVERIFY(button(paint, QStringLiteral("back")));
    // The name is passed on as the failure message, since the loop would otherwise not tell which
    // button lacks its tool tip.
    for (const char *name : {"undo", "redo", "erase", "draw", "color", "render", "saveDraft"})
        QVERIFY2(!button(paint, QString::fromLatin1(name))->toolTip().isEmpty(), name);
}

void TestPaintScreen::canvasTakesTheServedPictureProportions()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Copied before the test certificate is added, so that putting it back removes that
    // certificate again.
    const QSslConfiguration saved = tls;
    // The client side must accept the certificate that the local server presents. The default
    // configuration has to be changed before the screen opens, because the request for the picture
    // is made from there.
    tls.addCaCertificates(QSslCertificate::fromPath(QStringLiteral(TINTARO_TEST_CERT)));
    QSslConfiguration::setDefaultConfiguration(tls);

    QHttpServer server;
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(QSslCertificate(readFile(TINTARO_TEST_CERT), QSsl::Pem));
    serving.setPrivateKey(QSslKey(readFile(TINTARO_TEST_KEY), QSsl::Rsa, QSsl::Pem));
    // The server asks its clients for no certificate of their own.
    serving.setPeerVerifyMode(QSslSocket::VerifyNone);
    server.sslSetup(serving);
    server.route("/static/placeholder.png", [] { return QHttpServerResponse("image/png", pngOf({400, 300})); });
    // Port 0 lets the system choose a free one, so parallel runs do not collide. The number
    // returned goes into the picture's address below, and 0 means that listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port);
    AppConfig config = AppConfig::current();
    // The config is read as it stands when the screen opens, so the address is set first. The host
    // is the numeric loopback address, the same one the server listens on.
    config.placeholderUrl = QUrl(QStringLiteral("https://127.0.0.1:%1/static/placeholder.png").arg(port));
    AppConfig::setCurrent(config);

    PaintWidget *paint = m_fixture->openPaintScreen();
    // The default configuration belongs to the whole process. It is put back ahead of the checks
    // below, since a failed one leaves the method and would let the change reach later tests. The
    // picture has been fetched by then: its size is compared without waiting.
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY(paint);
    QCOMPARE(paint->backgroundImage().size(), QSize(400, 300));
    const QSize box = paint->canvas()->size();
    // 400x300 is 4 to 3, so a box 400 wide must be 300 high, give or take the rounding.
    QVERIFY2(qAbs(box.width() * 3.0 / 4.0 - box.height()) <= 1.5, qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
}

void TestPaintScreen::savingWithoutStrokesWritesNothing_data()
{
    // The number of strokes that are drawn and then all undone; 0 leaves the canvas untouched.
    QTest::addColumn<int>("strokesUndone");
    QTest::newRow("untouched") << 0;
    QTest::newRow("every stroke undone") << 2;
}

void TestPaintScreen::savingWithoutStrokesWritesNothing()
{
    QFETCH(int, strokesUndone);
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    // With 2 this draws from (0.1, 0.2) to (0.3, 0.8) and from (0.3, 0.2) to (0.5, 0.8), so the
    // strokes lie side by side. With 0 both loops are skipped.
    for (int i = 0; i < strokesUndone; ++i)
        drawStroke(paint, {0.1 + i * 0.2, 0.2}, {0.3 + i * 0.2, 0.8});
    for (int i = 0; i < strokesUndone; ++i)
        click(button(paint, QStringLiteral("undo")));
    // After the undos the list is empty while the history still holds strokes to redo. Saving has
    // to go by what is on the canvas, not by whether something was ever drawn.
    QVERIFY(paint->controller().value().drawables().isEmpty());

    // The notice stays while its colour is read; the fixture's short display time may end it
    // before then on a busy machine.
    m_fixture->frame.notices().setTiming({10, 60000});
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Nothing changes!")));
    QVERIFY(!m_fixture->frame.frame().loading().isOverlayShown());
    QCOMPARE(m_fixture->drafts().size(), 0);
    // Comparing the whole list also proves that no success or failure notice came along with this
    // one.
    QCOMPARE(notices.messages(), QStringList{QStringLiteral("Nothing changes!")});
    QVERIFY(m_fixture->frame.notices().current());
    QCOMPARE(m_fixture->frame.notices().current()->background, QColor::fromRgba(0xFF448AFF));
}

void TestPaintScreen::savingTwiceKeepsOneDraft()
{
    // 42 is the id under which the draft is expected in storage below. The first argument says
    // that no other screen lies beneath.
    PaintWidget *paint = m_fixture->openPaintScreen(false, 42);
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    drawStroke(paint);

    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    // Checked straight after the click and without polling: the overlay has to be up before the
    // save gets anywhere.
    QVERIFY(m_fixture->frame.frame().loading().isOverlayShown());
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // Polled, because the notice may be seen before the overlay is taken down.
    QTRY_VERIFY(!m_fixture->frame.frame().loading().isOverlayShown());
    const QList<DraftImage> first = m_fixture->drafts();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.at(0).id, 42);
    // The picture is kept for the comparison at the end, because the second save overwrites the
    // row it came from.
    const QImage firstPicture = draftPicture(first.at(0));
    QCOMPARE(firstPicture.size(), QSize(1080, 1350));

    // A second stroke in another colour, saved with Ctrl+S, replaces the picture of the same row.
    scribbo::setFreeStyleColor(paint->controller(), 0xFFF44336);
    drawStroke(paint, {0.1, 0.9}, {0.9, 0.1});
    QTest::keyClick(paint, Qt::Key_S, Qt::ControlModifier);
    // The spy keeps every message, the first save's included, so the second save is recognised by
    // a count of 2 and not by the text alone.
    QTRY_COMPARE(notices.messages().count(QStringLiteral("Saved changes successfully!")), 2);
    const QList<DraftImage> second = m_fixture->drafts();
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.at(0).id, 42);
    QVERIFY(second.at(0).updateTime.has_value() && !second.at(0).updateTime->isEmpty());
    // QImage compares pixels, so this fails if the second save left the old picture in the row,
    // which the id and the row count would not reveal.
    QVERIFY(draftPicture(second.at(0)) != firstPicture);
}

void TestPaintScreen::saveBeforeTheCanvasExistsFails()
{
    // The background picture has not arrived yet, so there is no canvas box to capture.
    PaintWidget paint(m_fixture->frame.frame(), nullptr, 3);
    // A drawable is put in by hand, as there is no canvas to draw on. Without it the save would
    // end with the notice that nothing changed and never reach the capture.
    paint.controller().addDrawables({std::make_shared<scribbo::FreeStyleDrawable>(scribbo::PointList({{1, 1}, {5, 5}}), 0xFF000000, 4.0)});
    NoticeSpy notices(m_fixture->frame.notices());
    paint.saveImageToDraft();
    QVERIFY(notices.waitFor(QStringLiteral("Save changes failed. Please try again!")));
    QVERIFY(!m_fixture->frame.frame().loading().isOverlayShown());
    QCOMPARE(m_fixture->drafts().size(), 0);
}

void TestPaintScreen::storageFailureIsLoggedAndReported()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    drawStroke(paint);
    // Storage is taken away only after the screen is open and has a stroke, so that the save is
    // the step that fails. Both this and the reset of the provider's database come before the
    // click.
    ServiceRegistry::instance().unregisterService(ServiceNames::sqlite);
    DraftImageProvider::resetDatabaseForTesting();

    NoticeSpy notices(m_fixture->frame.notices());
    // This is the check on the log as well as a filter: Qt Test fails the test if the announced
    // message never comes. It must be registered before the click that causes it, and the pattern
    // asks for some error text after the colon.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
        "^Error: DraftSaving Instance of 'DraftSaving' saveImageToDraft - error: .+")));
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Save changes failed. Please try again!")));
    QTRY_VERIFY(!m_fixture->frame.frame().loading().isOverlayShown());
}

void TestPaintScreen::backWithoutStrokes_data()
{
    QTest::addColumn<bool>("beneath");
    QTest::addColumn<bool>("noticeShowing");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("routesAfter");
    // Three ways back times three situations make nine rows, and each must end with home as the
    // only route.
    for (const char *how : {"arrow", "Escape", "Alt+Left"}) {
        QTest::addRow("only route, %s: home in its place", how) << false << false << how << QStringList{"/home"};
        QTest::addRow("screen beneath, %s: pops", how) << true << false << how << QStringList{"/home"};
        // The notice does not take the first press for itself.
        QTest::addRow("notice showing, %s: pops at once", how) << true << true << how << QStringList{"/home"};
    }
}

void TestPaintScreen::backWithoutStrokes()
{
    QFETCH(bool, beneath);
    QFETCH(bool, noticeShowing);
    QFETCH(QString, how);
    QFETCH(QStringList, routesAfter);
    PaintWidget *paint = m_fixture->openPaintScreen(beneath);
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    if (noticeShowing) {
        // The long display time keeps the notice up until the back press. With a short one it
        // could vanish first, and the row would test the same thing as the one without a notice.
        m_fixture->frame.notices().setTiming({40, 60000});
        NoticeSpy notices(m_fixture->frame.notices());
        // Copying shows a notice without adding a stroke, so going back still needs no question.
        QTest::keyClick(paint, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(notices.waitFor(QStringLiteral("The picture is copied.")));
    }
    if (how == QLatin1String("arrow"))
        click(button(paint, QStringLiteral("back")));
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(paint, Qt::Key_Escape);
    else
        QTest::keyClick(paint, Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(m_fixture->frame.navigator().routeNames(), routesAfter);
    // Route names alone do not show that the navigator has finished, so pending operations are
    // checked too. With no strokes there is nothing to ask, hence no dialog either.
    QVERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    QVERIFY(!m_fixture->frame.navigator().isDialogOpen());
}

void TestPaintScreen::leaveDialogChoices_data()
{
    // Holds the name of the dialog button to click, and the test also branches on it.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("routesAfter");
    QTest::addColumn<int>("draftsAfter");
    // Routes are listed from the bottom up, so the paint screen is last while it is still open.
    QTest::newRow("cancel") << "cancel" << QStringList{"/home", "/PaintWidget"} << 0;
    QTest::newRow("discard") << "discard" << QStringList{"/home"} << 0;
    QTest::newRow("save") << "save" << QStringList{"/home"} << 1;
}

void TestPaintScreen::leaveDialogChoices()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, routesAfter);
    QFETCH(int, draftsAfter);
    PaintWidget *paint = m_fixture->openPaintScreen(true, 11);
    QVERIFY(paint);
    // Becomes null when the widget is deleted. That makes it possible to check for deletion below,
    // where the plain pointer would dangle; the plain one is used after the choice only when it
    // was to cancel.
    const QPointer<PaintWidget> guarded = paint;
    drawStroke(paint);
    drawStroke(paint, {0.5, 0.1}, {0.5, 0.9});
    const auto drawables = paint->controller().value().drawables();

    click(button(paint, QStringLiteral("back")));
    // The dialog opens through the event loop, so it is polled for. The cast also makes sure that
    // it is the leave dialog and not another one.
    QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<LeaveDialog *>(m_fixture->topDialog());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Save Change"));

    // Set up before the click, since the notice may come while the routes are still changing.
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(dialog, choice));
    // Both conditions are needed: the dialog can be closed while leaving the screen is still under
    // way, and the route names would then be the old ones.
    QTRY_VERIFY(!m_fixture->frame.navigator().hasPendingOperations() && !m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(m_fixture->frame.navigator().routeNames(), routesAfter);
    if (draftsAfter)
        QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    // For a save this is read only after the success notice, because leaving the screen does not
    // wait for the draft to be written.
    QCOMPARE(m_fixture->drafts().size(), draftsAfter);
    // Cancelled, the paint screen keeps its strokes and history; otherwise a new home is the only
    // screen, and a save still completes after the paint screen went.
    if (choice == QLatin1String("cancel")) {
        QCOMPARE(paint->controller().value().drawables().size(), drawables.size());
        QVERIFY(paint->controller().canUndo());
    } else {
        QVERIFY(!guarded);
    }
}

void TestPaintScreen::escapeAsksAndClosesTheLeaveDialog()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    drawStroke(paint);
    QTest::keyClick(paint, Qt::Key_Escape);
    QTRY_VERIFY(qobject_cast<LeaveDialog *>(m_fixture->topDialog()));
    // Escape again, where the keyboard now is (in the dialog), closes it; the screen stays with
    // its stroke.
    QVERIFY(m_fixture->topDialog()->isAncestorOf(QApplication::focusWidget()) || m_fixture->topDialog()->parentWidget() == QApplication::focusWidget());
    // Sent to the focused widget and not to the paint screen, to follow the path a real key press
    // takes while the dialog has the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList{"/PaintWidget"});
    QCOMPARE(paint->controller().value().drawables().size(), 1);

    // A tap on the backdrop also keeps the user here.
    QTest::keyClick(paint, Qt::Key_Escape);
    QTRY_VERIFY(m_fixture->topDialog());
    // The point lies in the top left corner of the topmost dialog layer widget, away from the
    // dialog itself, so the click meets the backdrop.
    QTest::mouseClick(m_fixture->frame.shell().dialogLayer()->top(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(m_fixture->frame.navigator().routeNames(), QStringList{"/PaintWidget"});
}

void TestPaintScreen::toolsByButtonAndKey_data()
{
    // An entry that starts with "key " is a key press; any other entry is the name of a button to
    // click.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("mode");
    // The brush kind expected afterwards. It is checked in every row, also where the mode is not
    // drawing, because changing tools must not lose it.
    QTest::addColumn<QString>("brush");
    const QString erase = nameOf(scribbo::FreeStyleMode::erase);
    const QString draw = nameOf(scribbo::FreeStyleMode::draw);
    const QString fill = nameOf(scribbo::FreeStyleMode::fill);
    const QString pick = nameOf(scribbo::FreeStyleMode::pick);
    QTest::newRow("eraser button twice") << QStringList{"erase", "erase"} << erase << "pen";
    QTest::newRow("brush button twice") << QStringList{"draw", "draw"} << draw << "pen";
    QTest::newRow("fill button twice") << QStringList{"fill", "fill"} << fill << "pen";
    QTest::newRow("E") << QStringList{"key E"} << erase << "pen";
    QTest::newRow("E twice") << QStringList{"key E", "key E"} << erase << "pen";
    QTest::newRow("E then B") << QStringList{"key E", "key B"} << draw << "pen";
    QTest::newRow("F then E") << QStringList{"key F", "key E"} << erase << "pen";
    QTest::newRow("eraser button then B") << QStringList{"erase", "key B"} << draw << "pen";
    // A number key does two things: it picks the kind of brush and goes back to drawing, here from
    // the eraser.
    QTest::newRow("2 while erasing") << QStringList{"key E", "key 2"} << draw << "marker";
    // Four kinds in a row, of which the last one counts.
    QTest::newRow("3 to 6") << QStringList{"key 3", "key 4", "key 5", "key 6"} << draw << "airbrush";
    QTest::newRow("1 after a kind") << QStringList{"key 4", "key 1"} << draw << "pen";
    QTest::newRow("watercolour button while filling") << QStringList{"fill", "watercolor"} << draw << "watercolor";
    // The eraser goes between choosing crayon and returning to the brush, and B must bring back
    // crayon and not the pen the screen starts with.
    QTest::newRow("the kind stays through the eraser") << QStringList{"crayon", "key E", "key B"} << draw << "crayon";
    QTest::newRow("I") << QStringList{"key I"} << pick << "pen";
    QTest::newRow("eyedropper button") << QStringList{"pencil", "pick"} << pick << "pencil";
}

// Every press selects a tool, and the stroke-width panel stays for every one that strokes: the
// canvas is never left without a tool. The brush kinds show while drawing only.
void TestPaintScreen::toolsByButtonAndKey()
{
    QFETCH(QStringList, presses);
    QFETCH(QString, mode);
    QFETCH(QString, brush);
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    auto *panel = paint->findChild<BrushPanel *>();
    for (const QString &press : presses) {
        // For "key E" the part from position 4 is "E", which the key sequence turns into
        // Qt::Key_E.
        if (press.startsWith(QLatin1String("key ")))
            QTest::keyClick(paint, QKeySequence::fromString(press.mid(4))[0].key());
        else
            click(button(paint, press));
    }
    QCOMPARE(modeOf(paint), mode);
    QCOMPARE(scribbo::toString(scribbo::freeStyleBrush(paint->controller())), QStringLiteral("BrushKind.") + brush);
    // Only these two modes draw lines with a width; fill and pick take a single point, so the
    // panel is hidden for them.
    const bool strokes = mode == nameOf(scribbo::FreeStyleMode::draw) || mode == nameOf(scribbo::FreeStyleMode::erase);
    QCOMPARE(panel->isVisible(), strokes);
    QCOMPARE(button(paint, brush)->isVisible(), mode == nameOf(scribbo::FreeStyleMode::draw));
    // The button stays checked even while it is hidden, so the kind in use shows again as soon as
    // drawing resumes.
    QCOMPARE(button(paint, brush)->isChecked(), true);
    QVERIFY(button(paint, QStringLiteral("erase"))->toolTip().endsWith(QStringLiteral("(E)")));
    QVERIFY(button(paint, QStringLiteral("draw"))->toolTip().endsWith(QStringLiteral("(B)")));
    QVERIFY(button(paint, QStringLiteral("airbrush"))->toolTip().endsWith(QStringLiteral("(6)")));
}

// L or the tool bar's button turns keeping inside the lines on and off, the button showing it.
void TestPaintScreen::insideTheLinesByButtonAndKey()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QAbstractButton *toggle = button(paint, QStringLiteral("insideLines"));
    // Each check looks at the controller and the button together, since either could change
    // without the other.
    QVERIFY(!scribbo::freeStyleInsideLines(paint->controller()) && !toggle->isChecked());
    QTest::keyClick(paint, Qt::Key_L);
    QVERIFY(scribbo::freeStyleInsideLines(paint->controller()) && toggle->isChecked());
    click(toggle);
    QVERIFY(!scribbo::freeStyleInsideLines(paint->controller()) && !toggle->isChecked());
    click(toggle);
    QVERIFY(scribbo::freeStyleInsideLines(paint->controller()));
    // Keeping inside the lines is a setting beside the tools: switching it must not change the
    // mode.
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::draw));
}

// The eyedropper takes the colour under one click, the colour it replaces becoming the second
// colour and the one taken the most recent, and hands the canvas back to the brush.
void TestPaintScreen::eyedropperTakesAColourAndReturnsToTheBrush()
{
    QVERIFY(m_fixture->frame.prepareStore({}));
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    const QRgb first = scribbo::freeStyleColor(paint->controller());
    scribbo::setFreeStyleColor(paint->controller(), 0xFFE53935);
    // With a width of 30 the stroke along y = 100 covers roughly 85 to 115, so the click at (150,
    // 100) meets plain colour and not a blended edge.
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 30);
    drawContentStroke(paint, {{100, 100}, {200, 100}});
    // The colour is set back so that picking has something to change; otherwise the current colour
    // would match the picked one from the start.
    scribbo::setFreeStyleColor(paint->controller(), first);
    click(button(paint, QStringLiteral("pick")));
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::pick));
    // Counted before the click, to show below that picking leaves no dot on the canvas.
    const int strokes = int(paint->controller().value().drawables().size());
    drawContentStroke(paint, {{150, 100}});
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), 0xFFE53935);
    QCOMPARE(scribbo::freeStyleSettings(paint->controller()).secondColor(), first);
    // Polled, as the stored list may be written a little after the colour changes in the
    // controller.
    QTRY_COMPARE(RecentColors::load().value(0), 0xFFE53935);
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::draw));
    QCOMPARE(int(paint->controller().value().drawables().size()), strokes);
}

void TestPaintScreen::strokeWidthPanelNeverCoversTheCanvas()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    auto *panel = paint->findChild<BrushPanel *>();
    QWidget &shell = m_fixture->frame.shell();
    // Gives a widget's rectangle in the shell's coordinates. The widgets have different parents,
    // so their own geometries could not be compared.
    const auto inShell = [&shell](QWidget *widget) { return QRect(widget->mapTo(&shell, QPoint(0, 0)), widget->size()); };
    // A tall narrow window, a large one and a low wide one, where the space left for the canvas
    // differs most.
    for (const QSize window : {QSize(480, 860), QSize(1400, 1000), QSize(900, 500)}) {
        shell.resize(window);
        QTRY_COMPARE(shell.size(), window);
        // Lets the layout that follows the resize finish before positions are read.
        QCoreApplication::processEvents();
        const QRect canvas = inShell(paint->canvas());
        QVERIFY(panel->isVisible());
        QVERIFY2(!inShell(panel).intersects(canvas), qPrintable(QStringLiteral("%1x%2").arg(window.width()).arg(window.height())));
        QVERIFY(!inShell(button(paint, QStringLiteral("undo"))).intersects(canvas));
        // Hiding the panel (the fill tool has no width) leaves the canvas where it was.
        click(button(paint, QStringLiteral("fill")));
        QCoreApplication::processEvents();
        QVERIFY(!panel->isVisible());
        // The canvas rectangle was taken while the panel was visible, so equality means the
        // panel's room is kept when it is hidden.
        QCOMPARE(inShell(paint->canvas()), canvas);
        // Brings the panel back, because the next round begins by requiring it to be visible.
        click(button(paint, QStringLiteral("draw")));
    }
}

// A notice after a save rests above the tool bar and the stroke-width panel, and what lies under
// it still takes the pointer: a stroke drawn through it lands on the canvas.
void TestPaintScreen::noticesLeaveTheToolsFree()
{
    // The notice has to stay up through the measuring and the stroke drawn across it.
    m_fixture->frame.notices().setTiming({10, 60000});
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    // A wide window, where the canvas reaches down to the tools.
    QWidget &shell = m_fixture->frame.shell();
    shell.resize(1000, 700);
    QTRY_COMPARE(shell.size(), QSize(1000, 700));
    drawStroke(paint);
    NoticeSpy notices(m_fixture->frame.notices());
    click(button(paint, QStringLiteral("saveDraft")));
    QVERIFY(notices.waitFor(QStringLiteral("Saved changes successfully!")));
    NoticeBar *bar = m_fixture->frame.notices().currentBar();
    QVERIFY(bar);
    const auto inShell = [&shell](QWidget *widget) { return QRect(widget->mapTo(&shell, QPoint(0, 0)), widget->size()); };
    // The bar moves into place when it appears, so it is measured only once it has come to rest.
    QTRY_COMPARE(bar->pos(), bar->restingPosition());
    const QRect notice = inShell(bar);
    // Without this overlap the stroke below would not pass through the notice and would prove
    // nothing.
    QVERIFY(inShell(paint->canvas()).contains(notice.center()));
    QVERIFY(!notice.intersects(inShell(paint->findChild<PaintToolBar *>())));
    QVERIFY(!notice.intersects(inShell(paint->findChild<BrushPanel *>())));

    // A stroke through the notice, given to the window as a user's mouse would.
    QWindow *window = shell.windowHandle();
    const QPoint middle = notice.center();
    // Events given to the window make Qt look up the widget under the pointer, as with a real
    // mouse. Sent to the canvas directly, they would bypass the notice and land in any case.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle - QPoint(40, 0));
    QTest::mouseMove(window, middle);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle + QPoint(40, 0));
    // One stroke from before the save and the one drawn through the notice.
    QCOMPARE(paint->controller().value().drawables().size(), 2);
    click(button(paint, QStringLiteral("undo")));
    QCOMPARE(paint->controller().value().drawables().size(), 1);
}

void TestPaintScreen::undoAndRedoFollowEveryChange()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QAbstractButton *undo = button(paint, QStringLiteral("undo"));
    QAbstractButton *redo = button(paint, QStringLiteral("redo"));
    // Compares both buttons and the controller with the same two answers, so a button that lags
    // behind the history is caught too.
    const auto expect = [&](bool canUndo, bool canRedo) {
        return undo->isEnabled() == canUndo && redo->isEnabled() == canRedo && paint->controller().canUndo() == canUndo
            && paint->controller().canRedo() == canRedo;
    };
    QVERIFY(expect(false, false));
    // A click without movement is a dot: one undoable step on a fresh canvas.
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QVERIFY(expect(true, false));
    click(undo);
    QVERIFY(expect(false, true));
    // A dot after an undo drops what could have been redone.
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QVERIFY(expect(true, false));
    click(undo);
    drawStroke(paint);
    QVERIFY(expect(true, false));
    drawStroke(paint, {0.3, 0.1}, {0.3, 0.9});
    // The dot drawn earlier was undone and then dropped by the first stroke, so just the two
    // strokes are left in the queue.
    QCOMPARE(paint->controller().undoQueue().size(), size_t(2));
    click(undo);
    QVERIFY(expect(true, true));
    click(undo);
    QVERIFY(expect(false, true));
    QVERIFY(paint->controller().value().drawables().isEmpty());
    click(redo);
    QVERIFY(expect(true, true));
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    // A new stroke drops what could have been redone.
    drawStroke(paint, {0.8, 0.1}, {0.8, 0.9});
    QVERIFY(expect(true, false));
    // An erasing stroke is undoable too.
    click(button(paint, QStringLiteral("erase")));
    // A copy of the list with two strokes in it, to compare with after erasing and again after the
    // undo.
    const auto before = paint->controller().value().drawables();
    drawStroke(paint);
    QVERIFY(paint->controller().value().drawables() != before);
    QVERIFY(expect(true, false));
    click(undo);
    // The list holds shared pointers, so this asks for the very same drawables back, not merely
    // equal looking ones.
    QCOMPARE(paint->controller().value().drawables(), before);
    // Undo is still possible, because the two strokes from before the erasing remain in the
    // history.
    QVERIFY(expect(true, true));
}

void TestPaintScreen::keyboardUndoRedo()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    drawStroke(paint);
    QTest::keyClick(paint, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(paint->controller().value().drawables().isEmpty());
    QTest::keyClick(paint, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    // Redo has two shortcuts: the stroke is taken away again here so that Ctrl+Y can bring it back
    // as Ctrl+Shift+Z did.
    QTest::keyClick(paint, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(paint, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    // Shortcuts leave the canvas alone while a dialog is open.
    click(button(paint, QStringLiteral("color")));
    QTRY_VERIFY(m_fixture->topDialog());
    // Had the key gone through, the one stroke would be gone.
    QTest::keyClick(paint, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(paint->controller().value().drawables().size(), 1);
}

void TestPaintScreen::zoomShortcuts_data()
{
    // '=' is Ctrl+=, '+' Ctrl++ (Shift+= on most keyboards), '-' Ctrl+- and '0' Ctrl+0.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<qreal>("scale");
    // One step multiplies the scale by the square root of 2, so two steps double it.
    QTest::newRow("ctrl =") << "=" << std::sqrt(2.0);
    QTest::newRow("ctrl +") << "+" << std::sqrt(2.0);
    QTest::newRow("two steps double") << "=+" << 2.0;
    QTest::newRow("in and out") << "==-" << std::sqrt(2.0);
    // Four steps reach 4 and the fifth would give about 5.66, so it stops at 5 and the remaining
    // presses change nothing.
    QTest::newRow("never past 5") << "=========" << 5.0;
    // The first minus is held at 1. If it were remembered as a debt, the plus after it would not
    // lead to a zoom from which the next minus returns to 1.
    QTest::newRow("never below 1") << "-=--" << 1.0;
    QTest::newRow("fit") << "===0" << 1.0;
}

void TestPaintScreen::zoomShortcuts()
{
    QFETCH(QString, keys);
    QFETCH(qreal, scale);
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    const QHash<QChar, Qt::Key> key{{u'=', Qt::Key_Equal}, {u'+', Qt::Key_Plus}, {u'-', Qt::Key_Minus}, {u'0', Qt::Key_0}};
    // The steps zoom about the middle of the canvas.
    const QPointF middle = QRectF(inputOf(paint)->rect()).center();
    // The point of the picture that lies under the middle of the canvas before zooming, found by
    // mapping the view back to content.
    const QPointF underMiddle = scribbo::contentToView(paint->controller(), inputOf(paint)->size()).inverted().map(middle);
    for (QChar typed : keys)
        QTest::keyClick(paint, key.value(typed), Qt::ControlModifier);
    const QTransform zoom = paint->controller().zoomTransform();
    QCOMPARE(zoom.m11(), scale);
    // The same point must still be in the middle, at the limits as well. Comparing the scale alone
    // would miss a picture that slides aside while zooming.
    QVERIFY(QLineF(scribbo::contentToView(paint->controller(), inputOf(paint)->size()).map(underMiddle), middle).length() < 1e-6);
    // Fitting also has to clear any shift, so the whole transform is compared with the identity
    // and not just its scale.
    if (keys.endsWith(u'0'))
        QCOMPARE(zoom, QTransform());
    QVERIFY(paint->controller().value().drawables().isEmpty());

    // Not while a dialog is open.
    click(button(paint, QStringLiteral("color")));
    QTRY_VERIFY(m_fixture->topDialog());
    // Two keys, so that a change would show at different scales: had both gone through, a picture
    // at 2 would end at the square root of 2.
    QTest::keyClick(paint, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(paint, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(paint->controller().zoomTransform(), zoom);
}

// Zoomed in with Ctrl+wheel, moved around with the wheel, Space+drag and a middle drag, a stroke
// still lands where it is drawn on the picture.
void TestPaintScreen::navigatesLikeAPaintProgram()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    QWidget *input = inputOf(paint);
    QWindow *window = input->window()->windowHandle();
    const auto onWindow = [input](QPoint at) { return input->mapTo(input->window(), at); };
    const QPoint middle = input->rect().center();
    // Angles are in eighths of a degree, 120 to a usual wheel notch. The pixel delta is left
    // empty, as with a plain mouse wheel.
    const auto sendWheel = [&](QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent wheel(middle, input->mapToGlobal(middle), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input, &wheel);
    };
    sendWheel(QPoint(0, 4 * 120), Qt::ControlModifier);
    // Four notches at 1.2 each give 1.2 to the power of 4, about 2.07. That leaves part of the
    // picture outside the view, so there is room to move it below.
    QCOMPARE(paint->controller().zoomTransform().m11(), std::pow(1.2, 4));
    QTransform before = paint->controller().zoomTransform();
    sendWheel(QPoint(0, -120), Qt::NoModifier);
    // One notch moves the picture by 60. The translation is multiplied on the right, so it applies
    // after the scale and counts in view pixels, not in picture units.
    QCOMPARE(paint->controller().zoomTransform(), before * QTransform::fromTranslate(0, -60));

    // Space with the pointer on the canvas, whatever has the keyboard, then a drag through the window.
    before = paint->controller().zoomTransform();
    // The pointer is put on the canvas first, because Space turns to moving only while it is
    // there.
    QTest::mouseMove(window, onWindow(middle));
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(input->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, onWindow(middle));
    QTest::mouseMove(window, onWindow(middle + QPoint(25, 10)));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, onWindow(middle + QPoint(25, 10)));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(paint->controller().zoomTransform(), before * QTransform::fromTranslate(25, 10));
    // After Space is released, the canvas shows the tool's own drawn cursor again in place of the
    // hand.
    QCOMPARE(input->cursor().shape(), Qt::BitmapCursor);

    before = paint->controller().zoomTransform();
    QTest::mousePress(window, Qt::MiddleButton, Qt::NoModifier, onWindow(middle));
    QTest::mouseMove(window, onWindow(middle - QPoint(15, 30)));
    QTest::mouseRelease(window, Qt::MiddleButton, Qt::NoModifier, onWindow(middle - QPoint(15, 30)));
    QCOMPARE(paint->controller().zoomTransform(), before * QTransform::fromTranslate(-15, -30));
    // None of the moves may leave a stroke, even though one of them used the left button.
    QVERIFY(paint->controller().value().drawables().isEmpty());

    // The points are in picture coordinates, and the stroke is drawn with the zoom and all the
    // shifts from above still in force.
    drawContentStroke(paint, {{200, 200}, {230, 210}});
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    // The cast gives null for a drawable that is not a path, which the next check catches before
    // its points are read.
    const auto stroke = std::dynamic_pointer_cast<const scribbo::PathDrawable>(paint->controller().value().drawables().at(0));
    QVERIFY(stroke);
    // Mouse positions are whole pixels, so the point may be off by a fraction of a picture unit.
    QVERIFY(QLineF(stroke->points().first(), QPointF(200, 200)).length() < 1);
    QVERIFY(QLineF(stroke->points().last(), QPointF(230, 210)).length() < 1);
}

void TestPaintScreen::strokeWidthTakesOnlyEvenSteps()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    auto *panel = paint->findChild<BrushPanel *>();
    StrokeWidthSlider *slider = panel->slider();
    // Relies on the number being the last label in the panel; a label added after it would be
    // picked up instead.
    auto *value = panel->findChildren<QLabel *>().last();
    QCOMPARE(value->text(), QStringLiteral("5.0"));
    QCOMPARE(slider->strokeWidth(), 5.0);

    slider->setFocus();
    // The starting width of 5 lies between two steps: Right goes up to 6, and Left then goes a
    // full step down to 4.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(scribbo::freeStyleStrokeWidth(paint->controller()), 6.0);
    QCOMPARE(value->text(), QStringLiteral("6.0"));
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(scribbo::freeStyleStrokeWidth(paint->controller()), 4.0);

    // A press and a drag land on even widths only, within 2 to 40.
    const QPoint start(slider->width() / 3, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QVERIFY(std::fmod(scribbo::freeStyleStrokeWidth(paint->controller()), 2) == 0);
    QVERIFY(scribbo::freeStyleStrokeWidth(paint->controller()) > 4);
    // The drag runs on to about 20 pixels past the slider's right end, to see the width held at 40
    // there.
    for (int x = start.x(); x <= slider->width() + 20; x += 7) {
        QTest::mouseMove(slider, QPoint(x, slider->height() / 2));
        const double width = scribbo::freeStyleStrokeWidth(paint->controller());
        QVERIFY2(width >= 2 && width <= 40 && std::fmod(width, 2) == 0, qPrintable(QString::number(width)));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() + 20, slider->height() / 2));
    QCOMPARE(scribbo::freeStyleStrokeWidth(paint->controller()), 40.0);
    QCOMPARE(value->text(), QStringLiteral("40.0"));

    // The same width serves erasing.
    click(button(paint, QStringLiteral("erase")));
    QCOMPARE(value->text(), QStringLiteral("40.0"));
    // The slider's own value is compared with its maximum and not with 40, since its units need
    // not be widths.
    QCOMPARE(slider->value(), slider->maximum());
}

void TestPaintScreen::renderShowsThePaperAtCaptureSize()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    // No strokes needed to render.
    click(button(paint, QStringLiteral("render")));
    QTRY_VERIFY(qobject_cast<RenderImageDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<RenderImageDialog *>(m_fixture->topDialog());
    // The dialog may open before the picture is ready, so its state is polled before the view is
    // looked up.
    QTRY_COMPARE(dialog->state(), RenderImageDialog::State::picture);
    auto *picture = dialog->findChild<PictureZoomView *>(QStringLiteral("picture"));
    QVERIFY(picture);
    const QImage rendered = picture->image();
    // The white paper at the capture's resolution, whatever the window.
    QCOMPARE(rendered.size(), QSize(1080, 1350));
    // The first pixel, the last one (indexes run to 1079 and 1349) and the centre. qRgb has full
    // alpha, so a transparent background would fail as well.
    for (const QPoint corner : {QPoint(0, 0), QPoint(1079, 1349), QPoint(540, 675)})
        QCOMPARE(rendered.pixel(corner), qRgb(255, 255, 255));
}

// Supplies main() with an application object and runs the class. As the class is declared in a
// source file, its moc output has to be included after it.
QTEST_MAIN(TestPaintScreen)
#include "tst_paint_screen.moc"
