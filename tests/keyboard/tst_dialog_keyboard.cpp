// Dialogs keep the keyboard to themselves: Tab and Backtab cycle through their own controls, the
// screen beneath hears none of its keys, Escape closes every dialog and the focus goes back where
// it was. With the host's SQLite and picture folder in temporary folders, real key presses on the
// widget holding the focus.
#include "filled_png.h"
#include "keys_at_focus.h"
#include "paint_fixture.h"

#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/draft_image/views/widgets/delete_draft_dialog.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "app/modules/setting/bindings/setting_binding.h"
#include "app/modules/setting/views/about_dialog.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/setting/views/setting_view.h"
#include "app/routes/app_pages.h"
#include "framework/core/translations.h"
#include "framework/widgets/focus_ring.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

using namespace coloring;

using namespace keyboard;

namespace {

// Saves a plain yellow picture as the draft of id and reports whether that worked. The delete
// dialog needs it: without a draft the grid has no cell to press Delete on.
bool storeDraft(qint64 id)
{
    return finished(DraftImageProvider::instance().saveDraftPicture(id, filledPng({80, 100}, Qt::yellow)));
}

// What the tooltip test calls an icon button: a button that shows no text.
bool isIconButton(const QAbstractButton *button)
{
    // isVisible() also asks for every parent to be shown, so this gives false for all buttons of a
    // screen that is not up yet.
    return button->isVisible() && button->text().isEmpty() && !button->icon().isNull();
}

} // namespace

// Each test function and each data row gets its own PaintFixture, so strokes, drafts and open
// dialogs do not carry over. The tests open a dialog with keys, then compare the dialog layer, the
// navigator, the drafts and the focus with what they were before.
class TestDialogKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row too, not just once for each function.
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theRenderDialogKeepsTheKeyboard();
    void escapeClosesEveryDialog_data();
    void escapeClosesEveryDialog();
    void enterGivesTheDefaultAnswer_data();
    void enterGivesTheDefaultAnswer();
    void iconButtonsHaveToolTipsAndNamesInBothLanguages();

private:
    // Opens dialog as a user would, from the widget that then is opener, on route.
    void openDialog(const QString &dialog, QString &route, QPointer<QWidget> &opener);
    // Where press() sends a key when no widget holds the focus.
    QWidget *window() { return &m_fixture->frame.shell(); }

    DialogLayer *dialogs() const { return m_fixture->frame.shell().dialogLayer(); }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestDialogKeyboard::theRenderDialogKeepsTheKeyboard()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QVERIFY(m_fixture->activate());
    // One stroke gives the controller one drawable, which later shows whether an undo got through
    // to the paint screen.
    drawStroke(paint);
    QVERIFY(tabTo(window(), button(paint, QStringLiteral("render"))));
    press(window(), Qt::Key_Return);
    QTRY_VERIFY(dialogs()->top());
    DialogFrame *frame = dialogs()->top();
    auto *render = qobject_cast<RenderImageDialog *>(frame->content());
    QVERIFY(render);
    // The dialog opens before its picture is ready, and its buttons show after that, so the focus
    // stops are read later.
    QTRY_COMPARE(render->state(), RenderImageDialog::State::picture);
    // The frame itself has the focus, not one of the buttons, so the first Tab below lands on the
    // first stop.
    QVERIFY(frame->hasFocus());

    // Space and the paint screen's shortcuts do nothing beneath the dialog.
    press(window(), Qt::Key_Space);
    // Were it heard beneath, Ctrl+Z would take the one drawable away and Ctrl+S would leave a
    // draft; the checks below look for both.
    press(window(), Qt::Key_Z, Qt::ControlModifier);
    press(window(), Qt::Key_S, Qt::ControlModifier);
    // Lets queued work run first, so that a late reaction to the keys would show in the checks.
    QCoreApplication::processEvents();
    QCOMPARE(dialogs()->top(), frame);
    QVERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    QCOMPARE(paint->controller().value().drawables().size(), 1);
    QVERIFY(m_fixture->drafts().isEmpty());

    // Tab walks the dialog's controls and from the last comes back to the first; Backtab the
    // other way round.
    const QList<QWidget *> stops = frame->focusStops();
    // The order is part of the check, since the walk below is compared with this list position by
    // position.
    QCOMPARE(stops.size(), 4);
    QCOMPARE(stops.at(0)->objectName(), QStringLiteral("print"));
    QCOMPARE(stops.at(1)->objectName(), QStringLiteral("replay"));
    QCOMPARE(stops.at(2)->objectName(), QStringLiteral("close"));
    QCOMPARE(stops.at(3)->objectName(), QStringLiteral("download"));
    QList<QWidget *> walked;
    // Six steps over four stops go past the end: 0, 1, 2, 3, then 0 and 1 again.
    for (int step = 0; step < 6; ++step) {
        press(window(), Qt::Key_Tab);
        walked.append(focused());
    }
    QCOMPARE(walked, (QList<QWidget *>{stops[0], stops[1], stops[2], stops[3], stops[0], stops[1]}));
    QVERIFY(FocusRing::shownOn(stops[1]));
    // The walk ended on stop 1, so one Backtab gives 0 and the next wraps round to 3.
    press(window(), Qt::Key_Backtab);
    QCOMPARE(focused(), stops[0]);
    press(window(), Qt::Key_Backtab);
    QCOMPARE(focused(), stops[3]);
    // From stop 3 three Tabs pass 0 and 1 and end on 2, the close button, which Enter presses
    // below.
    press(window(), Qt::Key_Tab);
    press(window(), Qt::Key_Tab);
    press(window(), Qt::Key_Tab);
    QCOMPARE(focused(), stops[2]);
    QCOMPARE(dialogs()->top(), frame);
    QCOMPARE(paint->controller().value().drawables().size(), 1);

    // Enter on the close button closes it, and the keyboard is back on the render button.
    press(window(), Qt::Key_Return);
    QTRY_VERIFY(!dialogs()->isOpen());
    QCOMPARE(focused(), button(paint, QStringLiteral("render")));
    QVERIFY(FocusRing::shownOn(focused()));
    // The same shortcut that did nothing under the dialog now undoes the stroke, 1 to 0. This
    // proves that the earlier check could have failed.
    press(window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(paint->controller().value().drawables().size(), 0);
}

// The values are keys for openDialog(); "render" and "color" are also the object names of the
// paint screen's buttons that open those dialogs.
void TestDialogKeyboard::escapeClosesEveryDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("render") << "render";
    QTest::newRow("colour picker") << "color";
    QTest::newRow("leave") << "leave";
    QTest::newRow("delete") << "delete";
    QTest::newRow("about") << "about";
}

// A failing QVERIFY returns from this helper alone, so a caller has to ask currentTestFailed()
// before it touches the dialog. Route and opener are set before the opening key is pressed,
// because the dialog then takes the focus away from the opener.
void TestDialogKeyboard::openDialog(const QString &dialog, QString &route, QPointer<QWidget> &opener)
{
    m_fixture->frame.navigator().setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
                                     routePage<SettingView, SettingBinding>(QStringLiteral("/setting")),
                                     routePage<HomeStandIn, NoControllers>(QStringLiteral("/home"))});
    if (dialog == QLatin1String("delete")) {
        // Stored before the drafts screen opens, so that its list finds the draft.
        QVERIFY(storeDraft(5));
        DraftImageView *drafts = m_fixture->openDrafts();
        QVERIFY(drafts);
        route = QStringLiteral("/draft-image");
        // The grid fills after the screen is up; Delete pressed earlier would have no cell to act
        // on.
        QTRY_COMPARE(drafts->grid()->count(), 1);
        opener = drafts->grid();
        QVERIFY(tabTo(window(), opener));
        press(window(), Qt::Key_Delete);
        QTRY_VERIFY(dialogs()->top() && qobject_cast<DeleteDraftDialog *>(dialogs()->top()->content()));
    } else if (dialog == QLatin1String("about")) {
        QVERIFY(m_fixture->activate());
        m_fixture->frame.navigator().toNamed(QStringLiteral("/setting"));
        route = QStringLiteral("/setting");
        QVERIFY(m_fixture->frame.waitForRoute(route));
        opener = qobject_cast<SettingView *>(m_fixture->frame.navigator().currentPage())->aboutTile();
        QVERIFY(tabTo(window(), opener));
        press(window(), Qt::Key_Return);
        QTRY_VERIFY(dialogs()->top() && qobject_cast<AboutDialog *>(dialogs()->top()->content()));
    } else {
        PaintWidget *paint = m_fixture->openPaintScreen(true);
        QVERIFY(paint);
        QVERIFY(m_fixture->activate());
        route = QStringLiteral("/PaintWidget");
        // The leave dialog depends on it: from a picture with nothing drawn, Escape goes back at
        // once without asking.
        drawStroke(paint);
        if (dialog == QLatin1String("leave")) {
            // Escape is pressed wherever the focus happens to be, so this can be null; the Escape
            // test allows for that.
            opener = focused();
            press(window(), Qt::Key_Escape);
            QTRY_VERIFY(dialogs()->top() && qobject_cast<LeaveDialog *>(dialogs()->top()->content()));
        } else {
            // What is left is "render" and "color", each looked up as the object name of its
            // button.
            opener = button(paint, dialog);
            QVERIFY(tabTo(window(), opener));
            press(window(), Qt::Key_Return);
            QTRY_VERIFY(dialogs()->top());
        }
    }
}

void TestDialogKeyboard::escapeClosesEveryDialog()
{
    QFETCH(QString, dialog);
    QString route;
    QPointer<QWidget> opener;
    openDialog(dialog, route, opener);
    // Without this a dialog that failed to open would be read through a null top() below.
    if (QTest::currentTestFailed())
        return;
    // An opener may be missing or disabled by now; one that is neither must lie outside the
    // dialog.
    QVERIFY(!opener || !opener->isEnabled() || !dialogs()->top()->isAncestorOf(opener));
    // Whatever lies beneath cannot take the focus.
    QVERIFY(!m_fixture->frame.shell().routeArea()->isEnabled());

    // Closing is checked directly after the key, without a retry, so it has to happen within the
    // key press.
    press(window(), Qt::Key_Escape);
    QVERIFY(!dialogs()->isOpen());
    QVERIFY(m_fixture->frame.shell().routeArea()->isEnabled());
    QCoreApplication::processEvents();
    // Escape also means going back on the screens beneath. A navigation waiting here would mean
    // that one key press had done both.
    QVERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    QCOMPARE(m_fixture->frame.navigator().currentRoute(), route);
    // The QPointer turns null if the opener was destroyed, so the comparison also fails when the
    // focus returns to some other widget in its place.
    QCOMPARE(focused(), opener.data());
    // Escape counts as no: the draft is still there.
    if (route == QLatin1String("/draft-image"))
        QCOMPARE(m_fixture->drafts().size(), 1);
    // The stroke survives as well, so closing the dialog neither undid nor discarded the drawing.
    if (route == QLatin1String("/PaintWidget"))
        QCOMPARE(qobject_cast<PaintWidget *>(m_fixture->frame.navigator().currentPage())->controller().value().drawables().size(), 1);
}

// The second column is the object name expected of the default button. The about row's name is not
// compared, as the test skips that check for it.
void TestDialogKeyboard::enterGivesTheDefaultAnswer_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("answer");
    QTest::newRow("leave: save") << "leave" << "save";
    QTest::newRow("delete: no") << "delete" << "no";
    QTest::newRow("about: close") << "about" << "close";
    QTest::newRow("colour picker: close") << "color" << "close";
}

// The safe answer has the keyboard as the dialog opens (the colour picker keeps it on its
// colours), and Enter gives it.
void TestDialogKeyboard::enterGivesTheDefaultAnswer()
{
    QFETCH(QString, dialog);
    QFETCH(QString, answer);
    QString route;
    QPointer<QWidget> opener;
    openDialog(dialog, route, opener);
    if (QTest::currentTestFailed())
        return;
    QWidget *content = dialogs()->top()->content();
    QPushButton *defaultButton = nullptr;
    // Hidden buttons can be marked default too, so only a visible one counts; if there were
    // several, the last found would win.
    for (QPushButton *candidate : content->findChildren<QPushButton *>()) {
        if (candidate->isDefault() && candidate->isVisible())
            defaultButton = candidate;
    }
    QVERIFY(defaultButton);
    if (dialog != QLatin1String("about"))
        QCOMPARE(defaultButton->objectName(), answer);
    if (dialog != QLatin1String("color"))
        QCOMPARE(focused(), defaultButton);
    // Set up before the key press, since the click comes during it.
    QSignalSpy clicked(defaultButton, &QPushButton::clicked);

    press(window(), Qt::Key_Return);
    // Exactly one click, also in the colour picker, where the default button does not hold the
    // focus when Enter is pressed.
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(!dialogs()->isOpen());
    // Leaving navigates after the dialog has closed, so the route is compared once nothing is
    // pending.
    QTRY_VERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    // The default answer here is save: the drawing becomes a draft and the screen is left for
    // home. The other three dialogs stay on the route they were opened from.
    if (dialog == QLatin1String("leave")) {
        QTRY_COMPARE(m_fixture->drafts().size(), 1);
        QCOMPARE(m_fixture->frame.navigator().currentRoute(), QStringLiteral("/home"));
    } else {
        QCOMPARE(m_fixture->frame.navigator().currentRoute(), route);
    }
    // The default answer is no, so the one draft stored by openDialog() remains.
    if (dialog == QLatin1String("delete"))
        QCOMPARE(m_fixture->drafts().size(), 1);
}

void TestDialogKeyboard::iconButtonsHaveToolTipsAndNamesInBothLanguages()
{
    // The lists fail at once: no server listens there.
    AppConfig config = AppConfig::current();
    // Set before the real routes are put in and any screen opens, so the screens start with this
    // address.
    config.serverAddress = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    m_fixture->frame.navigator().setRoutes(AppPages::routes());

    // A name for failure messages, and a function that brings the screen up and returns the widget
    // whose buttons are looked at, or null if it did not open.
    struct Screen
    {
        QString name;
        std::function<QWidget *()> open;
    };
    // Makes the opener for a plain route. It captures the route and arguments by value, because
    // the returned function runs later, in the loop, when the references are gone.
    const auto named = [this](const QString &route, const QVariantMap &arguments = {}) {
        return [this, route, arguments]() -> QWidget * {
            m_fixture->frame.navigator().offAllNamed(QStringLiteral("/home"));
            if (route != QLatin1String("/home"))
                m_fixture->frame.navigator().toNamed(route, arguments);
            return m_fixture->frame.waitForRoute(route) ? m_fixture->frame.navigator().currentPage() : nullptr;
        };
    };
    const QList<Screen> screens{
        {QStringLiteral("home"), named(QStringLiteral("/home"))},
        {QStringLiteral("search"), named(QStringLiteral("/search"))},
        {QStringLiteral("settings"), named(QStringLiteral("/setting"))},
        {QStringLiteral("language"), named(QStringLiteral("/language"))},
        {QStringLiteral("book pages"), named(QStringLiteral("/coloring-book-detail"), {{QStringLiteral("book_id"), 1}})},
        {QStringLiteral("paint"), [this]() -> QWidget * { return m_fixture->openPaintScreen(); }},
        {QStringLiteral("render dialog"),
         [this]() -> QWidget * {
             PaintWidget *paint = m_fixture->openPaintScreen();
             if (!paint)
                 return nullptr;
             button(paint, QStringLiteral("render"))->click();
             const auto shown = [this] {
                 // The dialog may not be open yet on the first rounds of the wait, hence the null
                 // tests.
                 auto *render = dialogs()->top() ? qobject_cast<RenderImageDialog *>(dialogs()->top()->content()) : nullptr;
                 return render && render->state() == RenderImageDialog::State::picture;
             };
             if (!QTest::qWaitFor(shown))
                 return nullptr;
             // Its buttons show at the next turn of the event loop.
             QCoreApplication::processEvents();
             return dialogs()->top();
         }},
    };

    for (const Screen &screen : screens) {
        // The round before ended in Vietnamese, so English is set again before each screen opens.
        m_fixture->frame.translations().updateLocale({QStringLiteral("en"), {}, QStringLiteral("US")});
        QWidget *shown = screen.open();
        QVERIFY2(shown, qPrintable(screen.name));
        // Collected once and kept over the change of language: the open screen has to retranslate
        // these same buttons, not build new ones.
        QList<QAbstractButton *> buttons = shown->findChildren<QAbstractButton *>();
        buttons.removeIf([](const QAbstractButton *button) { return !isIconButton(button); });
        // An empty list would let every check below pass without looking at anything.
        QVERIFY2(!buttons.isEmpty(), qPrintable(screen.name));
        QStringList english;
        for (QAbstractButton *button : std::as_const(buttons)) {
            const QString what = screen.name + QLatin1Char(' ') + button->objectName();
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(what));
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(what));
            // The tooltip may say more after the name, but has to begin with it.
            QVERIFY2(button->toolTip().startsWith(button->accessibleName()), qPrintable(what));
            // Filled in step with buttons, so english[i] belongs to buttons[i] in the loop below.
            english.append(button->toolTip());
        }

        // The open screen follows a change of language.
        m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QString what = screen.name + QLatin1Char(' ') + buttons[i]->objectName() + QLatin1Char(' ') + english[i];
            QVERIFY2(!buttons[i]->toolTip().isEmpty(), qPrintable(what));
            // A text that stayed the same was not translated, or the button did not hear of the
            // change.
            QVERIFY2(buttons[i]->toolTip() != english[i], qPrintable(what));
            QVERIFY2(!buttons[i]->accessibleName().isEmpty(), qPrintable(what));
            QVERIFY2(buttons[i]->toolTip().startsWith(buttons[i]->accessibleName()), qPrintable(what));
        }
        // Done at the end of the round, when the button pointers are no longer used.
        m_fixture->frame.navigator().reset();
    }
}

QTEST_MAIN(TestDialogKeyboard)
#include "tst_dialog_keyboard.moc"
