/*
 * Drives the colour palette of a real paint screen with mouse, keyboard and resizes, and checks
 * the painter's colour, the ring, the stored preferences and the layout that result. A test
 * usually stocks the preferences, opens the screen at a given window size with openAt(), finds
 * swatches by section name through the panel's grid, acts on them and compares colours in the
 * order shown. That order of calls matters: the stored texts have to be in place before the screen
 * opens and reads them. The fixture is the state the tests share, and it is made anew for each
 * data row.
 */
#include "paint_fixture.h"

#include "app/common/util/app_snack_bar_util.h"
#include "app/modules/color/color_picker.h"
#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/color/color_swatch.h"
#include "app/modules/color/palette/named_palettes.h"
#include "app/modules/color/palette/palette_panel.h"
#include "app/modules/color/palette/palette_selector.h"
#include "app/modules/color/palette/swatch_grid.h"
#include "app/modules/paint/brush_panel.h"
#include "app/modules/paint/canvas_area.h"
#include "app/modules/paint/paint_tool_bar.h"
#include "app/modules/widgets/app_bar.h"
#include "app/preferences/shared_preference.h"
#include "app/preferences/stored_color_list.h"
#include "framework/core/translations.h"
#include "framework/widgets/focus_ring.h"
#include "framework/widgets/notice_bar.h"
#include "platform/service_registry.h"
#include "services/desktop_preferences.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>

using namespace coloring;

namespace {
// The colour a paint screen starts with when nothing has been picked. Tests rely on it as the
// previous colour after a first pick and as what "add" keeps when no swatch was clicked before.
const QRgb firstColor = 0xFF0284C7;

// Null when the screen has no palette. Callers use the result at once, so they check the screen
// itself first.
PalettePanel *paletteOf(PaintWidget *paint)
{
    return paint->findChild<PalettePanel *>();
}

// The swatches of one section (by their name) in the order shown.
QList<ColorSwatch *> swatchesNamed(PaintWidget *paint, const QString &name)
{
    // The list is a snapshot of the grid at this moment. After a click that may change a section,
    // the tests call this again instead of reusing an older list.
    QList<ColorSwatch *> found;
    for (ColorSwatch *swatch : paletteOf(paint)->grid()->swatches()) {
        if (swatch->objectName() == name)
            found.append(swatch);
    }
    return found;
}

// Turns swatches into plain colours in the same order, so that one comparison checks content,
// order and count together.
QList<QRgb> colorsOf(const QList<ColorSwatch *> &swatches)
{
    QList<QRgb> colors;
    for (const ColorSwatch *swatch : swatches)
        colors.append(swatch->color());
    return colors;
}

// The text a colour list has in the preferences, entries joined by commas without spaces. Two
// colours give a text like "#FFF44336,#FF2196F3", and an empty list gives an empty text.
QString stored(const QList<QRgb> &colors)
{
    QStringList texts;
    for (QRgb color : colors)
        texts.append(StoredColorList::format(color));
    return texts.join(u',');
}

// A left click given to the window where target shows, as a user's mouse would; it fails unless
// target is what lies there (not scrolled away, not covered).
void clickOnScreen(QWidget *target, Qt::MouseButton button = Qt::LeftButton)
{
    // A check that fails in this helper marks the test as failed but returns from the helper only;
    // the calling test goes on with its next line.
    QVERIFY(target);
    QWidget *window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    // childAt() gives the innermost visible widget at the point, so this also fails when a child
    // of target covers its centre.
    QCOMPARE(window->childAt(at), target);
    // The click goes to the native window, not to target, so Qt finds the receiver itself as it
    // does for real input. That is why the position is in window coordinates.
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, at);
}

// The widget's rectangle in the paint screen's coordinates, so that widgets with different parents
// can be compared for overlap and order.
QRect inScreen(QWidget *widget, PaintWidget *paint)
{
    return QRect(widget->mapTo(paint, QPoint(0, 0)), widget->size());
}

// Compares red, green and blue with a tolerance of 40 each and leaves alpha out, since a pixel
// read from a drawn edge may be blended. Red 200 against 165 passes, 200 against 150 does not.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 && std::abs(qBlue(a) - qBlue(b)) <= 40;
}
} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and init() and cleanup()
// run around each row. So every row starts with a fixture of its own and can't see widgets left by
// the one before.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aClickPicksTheColour_data();
    void aClickPicksTheColour();
    void theRingFollowsTheColour();
    void moreColoursOpensThePicker();
    void addToMyColours_data();
    void addToMyColours();
    void removeFromMyColours_data();
    void removeFromMyColours();
    void storedMyColours_data();
    void storedMyColours();
    void storedPaletteChoice_data();
    void storedPaletteChoice();
    void myColoursAndPaletteAcrossTwoRuns();
    void keyboardReachesMovesAndPicks_data();
    void keyboardReachesMovesAndPicks();
    void placement_data();
    void placement();
    void placementFollowsTheWindow();
    void textsFollowTheLanguage();

private:
    // Opens the paint screen in a window of exactly this size, or gives null when the screen
    // doesn't open or the window doesn't reach the size in time. Stored preferences have to be
    // prepared before the call.
    PaintWidget *openAt(QSize window)
    {
        QWidget &shell = m_fixture->frame.shell();
        // Resized before the screen opens, so that its first layout is already made for this size.
        shell.resize(window);
        PaintWidget *paint = m_fixture->openPaintScreen();
        // The window system may apply a resize later than the call, so the size is waited for.
        // Measuring earlier could catch the layout of another width.
        if (!paint || !QTest::qWaitFor([paint, window] { return paint->window()->size() == window; }))
            return nullptr;
        // Lets layout work still queued after the resize finish before the caller measures or
        // clicks.
        QCoreApplication::processEvents();
        return paint;
    }

    // Owns the shell window and everything shown in it, so widget pointers taken from a screen die
    // with it. The test of two runs replaces it midway for that reason.
    std::unique_ptr<PaintFixture> m_fixture;
};

// A pick while erasing or taking a colour returns to drawing, because the new colour would have no
// effect on the next stroke otherwise. Filling uses the colour too, so that mode is kept.
void TestPalette::aClickPicksTheColour_data()
{
    QTest::addColumn<scribbo::FreeStyleMode>("before");
    QTest::addColumn<scribbo::FreeStyleMode>("after");
    QTest::newRow("drawing") << scribbo::FreeStyleMode::draw << scribbo::FreeStyleMode::draw;
    QTest::newRow("erasing: back to the brush") << scribbo::FreeStyleMode::erase << scribbo::FreeStyleMode::draw;
    QTest::newRow("taking a colour: back to the brush") << scribbo::FreeStyleMode::pick << scribbo::FreeStyleMode::draw;
    QTest::newRow("filling stays filling") << scribbo::FreeStyleMode::fill << scribbo::FreeStyleMode::fill;
}

void TestPalette::aClickPicksTheColour()
{
    QFETCH(scribbo::FreeStyleMode, before);
    QFETCH(scribbo::FreeStyleMode, after);
    // One recent colour is stocked so that the pick has something to be placed in front of:
    // afterwards the list must be the picked colour and then 0xFF4CAF50.
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("recent_colors"), QStringLiteral("#FF4CAF50")}}));
    PaintWidget *paint = openAt({390, 844});
    QVERIFY(paint);
    scribbo::setFreeStyleMode(paint->controller(), before);
    // Shows that the stocked list was read before the click, so the longer list below can only
    // come from the pick.
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("recentColor"))), (QList<QRgb>{0xFF4CAF50}));

    ColorSwatch *swatch = swatchesNamed(paint, QStringLiteral("paletteColor")).at(2);
    // The colour is copied before the click, because the pick changes the recent colours and the
    // swatches may be laid out anew.
    const QRgb picked = swatch->color();
    QCOMPARE(picked, NamedPalettes::all().first().colors.at(2));
    QCOMPARE(swatch->toolTip(), QColor::fromRgb(picked).name().toUpper());
    clickOnScreen(swatch);

    QCOMPARE(scribbo::freeStyleColor(paint->controller()), picked);
    // The colour in use before the pick is not lost: it moves to the second colour.
    QCOMPARE(scribbo::freeStyleSettings(paint->controller()).secondColor(), firstColor);
    QCOMPARE(modeOf(paint), nameOf(after));
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("recentColor"))), (QList<QRgb>{picked, 0xFF4CAF50}));
    QCOMPARE(SharedPreference::getString(QStringLiteral("recent_colors")), stored({picked, 0xFF4CAF50}));
    // Both swatches of the colour wear the ring; nothing else does.
    for (ColorSwatch *each : paletteOf(paint)->grid()->swatches())
        QCOMPARE(each->isCurrent(), each->color() == picked);
}

// However the colour changes (the picker, the colour-taking tool), the ring moves with it; strokes
// leave it where it is.
void TestPalette::theRingFollowsTheColour()
{
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    const QList<ColorSwatch *> swatches = swatchesNamed(paint, QStringLiteral("paletteColor"));
    // Collects every ringed position, not just the first, so a ring left behind on an old swatch
    // fails the comparison as well.
    const auto ringed = [&swatches] {
        QList<qsizetype> indexes;
        for (qsizetype index = 0; index < swatches.size(); ++index) {
            if (swatches.at(index)->isCurrent())
                indexes.append(index);
        }
        return indexes;
    };
    // The starting colour is not among the first palette's colours, so no palette swatch wears the
    // ring yet.
    QVERIFY(ringed().isEmpty());
    scribbo::setFreeStyleColor(paint->controller(), swatches.at(7)->color());
    // Compared without waiting: the ring has to be right as soon as the setter returns.
    QCOMPARE(ringed(), QList<qsizetype>{7});
    drawStroke(paint);
    QCOMPARE(ringed(), QList<qsizetype>{7});
    // A colour no swatch of the palette has: the ring must vanish, not stay on the last match.
    scribbo::setFreeStyleColor(paint->controller(), 0xFF123456);
    QVERIFY(ringed().isEmpty());
}

void TestPalette::moreColoursOpensThePicker()
{
    QVERIFY(m_fixture->frame.prepareStore({}));
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    clickOnScreen(paletteOf(paint)->findChild<QToolButton *>(QStringLiteral("moreColors")));
    // The dialog may appear only after the event loop has turned, so this waits. While there is no
    // dialog the cast gives null and the wait goes on.
    QTRY_VERIFY(qobject_cast<ColorPickerDialog *>(m_fixture->topDialog()));
    auto *dialog = qobject_cast<ColorPickerDialog *>(m_fixture->topDialog());
    QCOMPARE(dialog->picker()->color().rgba(), firstColor);
    // The picker's teal; closing it makes teal the most recent colour, in the palette too.
    click(dialog->findChildren<ColorSwatch *>().at(3));
    // Becomes null when the dialog is destroyed, so the wait below is for its end and not merely
    // for its being hidden. The plain pointer must not be used after that.
    const QPointer<ColorPickerDialog> open(dialog);
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!open);
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFF009688));
    const QList<ColorSwatch *> recent = swatchesNamed(paint, QStringLiteral("recentColor"));
    QCOMPARE(colorsOf(recent), (QList<QRgb>{0xFF009688}));
    QVERIFY(recent.first()->isVisible());
    QVERIFY(recent.first()->isCurrent());
}

void TestPalette::addToMyColours_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<QRgb>>("after");
    QList<QRgb> full;
    // 0x01 to 0x18 are 24 colours, the most the list holds in these rows.
    for (QRgb color = 0xFF000001; color <= 0xFF000018; ++color)
        full.append(color);
    QTest::newRow("first") << "" << QList<QRgb>{firstColor};
    QTest::newRow("newest first") << "#FF4CAF50" << QList<QRgb>{firstColor, 0xFF4CAF50};
    QTest::newRow("kept once, moved up") << stored({0xFF4CAF50, firstColor}) << QList<QRgb>{firstColor, 0xFF4CAF50};
    // With the newest first, the oldest is the last entry. The new colour plus the first 23 of the
    // old ones makes 24 again, and 0xFF000018 drops out.
    QTest::newRow("full: the oldest goes") << stored(full) << (QList<QRgb>{firstColor} + full.mid(0, 23));
}

void TestPalette::addToMyColours()
{
    QFETCH(QString, before);
    QFETCH(QList<QRgb>, after);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("my_colors"), before}}));
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    clickOnScreen(paletteOf(paint)->findChild<QToolButton *>(QStringLiteral("addMyColor")));
    const QList<ColorSwatch *> mine = swatchesNamed(paint, QStringLiteral("myColor"));
    QCOMPARE(colorsOf(mine), after);
    // The colour added is the one being painted with, so its new swatch wears the ring at once.
    QVERIFY(mine.first()->isCurrent());
    // The fixture's preferences hold a write back until it is released. One addition must cause
    // exactly one write, and only after the release can the stored text be compared.
    QCOMPARE(m_fixture->frame.preferences->pendingWrites(), 1);
    QVERIFY(m_fixture->frame.preferences->releaseWrite());
    QCOMPARE(m_fixture->frame.preferences->stored().value(QStringLiteral("my_colors")), stored(after));
    // Picking one of them afterwards is a pick like any other.
    scribbo::setFreeStyleColor(paint->controller(), 0xFF123456);
    clickOnScreen(mine.first());
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), firstColor);
}

void TestPalette::removeFromMyColours_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

// "Remove" in a swatch's context menu takes it out of my colours; the other sections have no menu.
void TestPalette::removeFromMyColours()
{
    QFETCH(bool, byKeyboard);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("my_colors"), QStringLiteral("#FFF44336,#FF4CAF50,#FF2196F3")}}));
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    SwatchGrid *grid = paletteOf(paint)->grid();
    // Asks for a context menu on the swatch and returns it, or null when none opened. The swatch
    // has to belong to the grid, because the keyboard way walks until it is reached.
    const auto menuOn = [&](ColorSwatch *swatch) -> QMenu * {
        if (byKeyboard) {
            // The keyboard's menu key on the grid's current swatch.
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_End);
            // The walk starts at the last swatch and steps back, so it can reach any section
            // before it without knowing how many swatches lie between.
            while (grid->currentSwatch() != swatch)
                QTest::keyClick(grid, Qt::Key_Left);
            // The grid holds the keyboard focus for all its swatches, so a keyboard menu event
            // goes to the grid, whereas a mouse event goes to the swatch under the pointer.
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), grid->mapToGlobal(QPoint()));
            QCoreApplication::sendEvent(grid, &event);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Mouse, swatch->rect().center(), swatch->mapToGlobal(swatch->rect().center()));
            QCoreApplication::sendEvent(swatch, &event);
        }
        // The menu is still open when sendEvent() returns, so it can't be one that blocks until
        // the user chooses.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    QVERIFY(!menuOn(swatchesNamed(paint, QStringLiteral("paletteColor")).first()));

    // The middle one of three, so the result shows that both neighbours stay and keep their order.
    QMenu *menu = menuOn(swatchesNamed(paint, QStringLiteral("myColor")).at(1));
    QVERIFY(menu);
    QAction *remove = menu->findChild<QAction *>(QStringLiteral("removeColor"));
    QVERIFY(remove);
    QCOMPARE(remove->text(), QStringLiteral("Remove"));
    // Clicks the entry where it is drawn instead of triggering the action, so the menu takes the
    // choice as it would from a user.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(remove).center());
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("myColor"))), (QList<QRgb>{0xFFF44336, 0xFF2196F3}));
    QCOMPARE(SharedPreference::getString(QStringLiteral("my_colors")), QStringLiteral("#FFF44336,#FF2196F3"));
}

void TestPalette::storedMyColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QRgb>>("shown");
    QTest::addColumn<int>("damaged");
    QTest::newRow("none") << "" << QList<QRgb>{} << 0;
    QTest::newRow("lower case, spaced") << " #80ff0000 , #ff00ff00" << QList<QRgb>{0x80FF0000, 0xFF00FF00} << 0;
    // Five entries are damaged: "oops", "#12", "#GGGGGGGG", the empty one between two commas, and
    // "#FF0000FF0" with nine digits. A wholly empty text, as in the first row, counts as no
    // entries and not as a damaged one.
    QTest::newRow("damaged entries left out") << "#FFF44336,oops,#12,#GGGGGGGG,,#FF0000FF0,#FF009688"
                                              << QList<QRgb>{0xFFF44336, 0xFF009688} << 5;
    QTest::newRow("twice shown once") << "#FFF44336,#fff44336" << QList<QRgb>{0xFFF44336} << 0;
}

void TestPalette::storedMyColours()
{
    QFETCH(QString, text);
    QFETCH(QList<QRgb>, shown);
    QFETCH(int, damaged);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("my_colors"), text}}));
    // One message is expected for each damaged entry, and the test fails if any of them doesn't
    // come. They have to be announced before the screen opens, since opening it loads the list.
    for (int line = 0; line < damaged; ++line)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("MyColors.load - ignored")));
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    const QList<ColorSwatch *> mine = swatchesNamed(paint, QStringLiteral("myColor"));
    QCOMPARE(colorsOf(mine), shown);
    for (ColorSwatch *swatch : mine)
        QVERIFY(swatch->isVisible());
    // What is stored stays as it was until the user changes the list.
    QCOMPARE(SharedPreference::getString(QStringLiteral("my_colors")), text);
}

// The number is a position in NamedPalettes::all(), which is also the selector's index. An unknown
// name falls back to position 0.
void TestPalette::storedPaletteChoice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shown");
    QTest::newRow("none: basic") << "" << 0;
    QTest::newRow("pastel") << "pastel" << 1;
    QTest::newRow("nature") << "nature" << 3;
    QTest::newRow("unknown: basic") << "rainbow" << 0;
}

void TestPalette::storedPaletteChoice()
{
    QFETCH(QString, text);
    QFETCH(int, shown);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("palette"), text}}));
    if (text == QLatin1String("rainbow"))
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("PaletteChoice.load - ignored: rainbow")));
    PaintWidget *paint = openAt({390, 844});
    QVERIFY(paint);
    auto *selector = paletteOf(paint)->findChild<PaletteSelector *>();
    QCOMPARE(selector->currentIndex(), shown);
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("paletteColor"))), NamedPalettes::all().at(shown).colors);
    // Opening the screen must not write, not even when an unknown name was replaced by the basic
    // palette for display.
    QCOMPARE(m_fixture->frame.preferences->pendingWrites(), 0);
}

// Two runs over one preference file: the colours kept and the palette chosen in the first are there
// in the second.
void TestPalette::myColoursAndPaletteAcrossTwoRuns()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString file = home.filePath(QStringLiteral("config/tintaro.ini"));
    // Starts a run over the real preference file: a new service object replaces the fixture's, and
    // the wait lets its values load. The second call makes another object, so what it knows can
    // only come from the file.
    const auto startRun = [&file] {
        ServiceRegistry::instance().registerService(ServiceNames::preferences, std::make_shared<DesktopPreferences>(file));
        SharedPreference::init();
        return QTest::qWaitFor([] { return SharedPreference::isReady(); });
    };

    QVERIFY(startRun());
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    QVERIFY(swatchesNamed(paint, QStringLiteral("myColor")).isEmpty());
    QToolButton *add = paletteOf(paint)->findChild<QToolButton *>(QStringLiteral("addMyColor"));
    // Nothing has been picked yet, so this keeps the starting colour. The next two clicks pick the
    // sixth palette colour and keep that as well.
    clickOnScreen(add);
    clickOnScreen(swatchesNamed(paint, QStringLiteral("paletteColor")).at(5));
    clickOnScreen(add);
    auto *selector = paletteOf(paint)->findChild<PaletteSelector *>();
    selector->setFocus(Qt::TabFocusReason);
    // One step down in the selector, from the basic palette at 0 to the one at 1.
    QTest::keyClick(selector, Qt::Key_Down);
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("paletteColor"))), NamedPalettes::all().at(1).colors);
    // The reverse of the order they were added in, as the newest stands first.
    const QList<QRgb> kept{NamedPalettes::all().first().colors.at(5), firstColor};
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("myColor"))), kept);
    // Ends the first run completely before the second starts. The paint, add and selector pointers
    // are dead from here on.
    m_fixture.reset();

    m_fixture = std::make_unique<PaintFixture>();
    QVERIFY(startRun());
    paint = openAt({1280, 800});
    QVERIFY(paint);
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("myColor"))), kept);
    QCOMPARE(paletteOf(paint)->findChild<PaletteSelector *>()->currentIndex(), 1);
    QCOMPARE(colorsOf(swatchesNamed(paint, QStringLiteral("paletteColor"))), NamedPalettes::all().at(1).colors);
    // The screen has to go while the temporary folder still exists: home is deleted when this
    // function returns, which is before cleanup() runs.
    m_fixture.reset();
}

void TestPalette::keyboardReachesMovesAndPicks_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QList<int>>("keys");
    // The position in the palette's colours that the keys end on.
    QTest::addColumn<int>("landed");
    // In the column six swatches make a row, so right goes from 0 to 1, and each down adds six: 7,
    // then 13.
    QTest::newRow("column: right, down, down") << QSize(1280, 800) << QList<int>{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down} << 13;
    // Down goes to 6 and up returns to 0. Left has nothing before it there and stays.
    QTest::newRow("column: down, up, left at the edge") << QSize(1280, 800) << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Left} << 0;
    QTest::newRow("column: to the end") << QSize(1280, 800) << QList<int>{Qt::Key_End} << 29;
    // The row has a single line, so down finds no swatch below and the position stays at 2.
    QTest::newRow("row: right, right; down does nothing") << QSize(390, 844) << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 2;
    QTest::newRow("row: to the end, scrolled into view") << QSize(390, 844) << QList<int>{Qt::Key_End} << 29;
}

void TestPalette::keyboardReachesMovesAndPicks()
{
    QFETCH(QSize, window);
    QFETCH(QList<int>, keys);
    QFETCH(int, landed);
    // Without recent or own colours the grid holds the palette's swatches only, so its first stop
    // is the palette's first colour.
    QVERIFY(m_fixture->frame.prepareStore({}));
    PaintWidget *paint = openAt(window);
    QVERIFY(paint);
    // Key presses reach a focused widget only in an active window, so this comes before the focus
    // is set.
    QVERIFY(m_fixture->activate());
    paint->setFocus();
    SwatchGrid *grid = paletteOf(paint)->grid();
    QWindow *handle = paint->window()->windowHandle();
    // The number of stops before the grid is left open, but bounded: if 40 tabs don't reach it,
    // the loop ends and the next check fails instead of hanging.
    for (int step = 0; step < 40 && QApplication::focusWidget() != grid; ++step)
        QTest::keyClick(handle, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(FocusRing::shownOn(grid));
    const QList<ColorSwatch *> palette = swatchesNamed(paint, QStringLiteral("paletteColor"));
    QCOMPARE(grid->currentSwatch(), palette.first());

    for (int key : keys)
        QTest::keyClick(handle, Qt::Key(key));
    ColorSwatch *current = grid->currentSwatch();
    QCOMPARE(current, palette.at(landed));
    // Scrolled into view, and ringed with the focus colour just outside the swatch.
    QScrollArea *scroll = paletteOf(paint)->findChild<QScrollArea *>();
    QVERIFY(scroll->viewport()->rect().contains(QRect(current->mapTo(scroll->viewport(), QPoint(0, 0)), current->size())));
    const QImage shown = grid->grab().toImage();
    // Two pixels left of the swatch at half its height, which is where the focus ring is drawn.
    const QRgb ring = shown.pixel(current->geometry().left() - 2, current->geometry().center().y());
    QVERIFY2(near(ring, grid->palette().color(QPalette::Active, QPalette::Highlight).rgb()), qPrintable(QColor(ring).name()));

    QTest::keyClick(handle, Qt::Key_Return);
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), NamedPalettes::all().first().colors.at(landed));
    QVERIFY(current->isCurrent());
    // The grid is one stop: Tab leaves it for the next control.
    QTest::keyClick(handle, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), paletteOf(paint)->findChild<QToolButton *>(QStringLiteral("addMyColor")));
    // Coming back, the keyboard lands on the colour picked, which the recent colours now hold first.
    QTest::keyClick(handle, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), grid);
    // Colours are compared and not pointers, because the swatch reached now is the one among the
    // recent colours, not the palette's.
    QCOMPARE(grid->currentSwatch()->color(), NamedPalettes::all().first().colors.at(landed));
    QVERIFY(grid->currentSwatch()->isCurrent());
}

void TestPalette::placement_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<QSize>("leastCanvas");
    // A phone's canvas is as wide as the window, but for its margins.
    QTest::newRow("phone 390x844") << QSize(390, 844) << false << QSize(366, 450);
    // This row and the next stand on both sides of the switch: at a width of 899 the palette is a
    // row below the canvas, at 900 a column beside it.
    QTest::newRow("just narrower than wide 899x700") << QSize(899, 700) << false << QSize(340, 420);
    QTest::newRow("wide from 900x700") << QSize(900, 700) << true << QSize(440, 600);
    QTest::newRow("desktop 1280x800") << QSize(1280, 800) << true << QSize(520, 700);
}

// Beside the canvas or below it, the palette never covers the canvas or the tools, and the
// canvas keeps most of the room.
void TestPalette::placement()
{
    QFETCH(QSize, window);
    QFETCH(bool, beside);
    QFETCH(QSize, leastCanvas);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("recent_colors"), QStringLiteral("#FF4CAF50,#FFF44336")},
                                           {QStringLiteral("my_colors"), QStringLiteral("#FF2196F3")}}));
    PaintWidget *paint = openAt(window);
    QVERIFY(paint);
    PalettePanel *panel = paletteOf(paint);
    QCOMPARE(panel->shape(), beside ? PalettePanel::Shape::column : PalettePanel::Shape::row);
    // The box is the part of the canvas area that holds the picture, so margins around it don't
    // count as canvas.
    const QRect canvas = inScreen(paint->findChild<CanvasArea *>()->box(), paint);
    const QRect palette = inScreen(panel, paint);
    const QRect tools = inScreen(paint->findChild<PaintToolBar *>(), paint);
    const QRect strokes = inScreen(paint->findChild<BrushPanel *>(), paint);
    const QRect bar = inScreen(paint->findChild<AppBar *>(), paint);
    QVERIFY(panel->isVisible());
    for (const QRect &other : {canvas, tools, strokes, bar})
        QVERIFY2(!palette.intersects(other), qPrintable(QStringLiteral("palette %1,%2 %3x%4").arg(palette.x()).arg(palette.y()).arg(palette.width()).arg(palette.height())));
    QVERIFY(!canvas.intersects(strokes));
    if (beside) {
        QVERIFY(palette.left() > canvas.right());
        // QRect's right() is the last pixel inside, so a rectangle reaching the edge of a screen
        // 1280 wide ends at 1279. The +1 and -1 in the checks below have the same reason: they
        // mean touching, without gap or overlap.
        QCOMPARE(palette.right(), paint->width() - 1);
        // Under the brush panel, down to the window's bottom, as the tool bar is a column at the
        // canvas's left: the picture has the window's height.
        QCOMPARE(strokes.top(), bar.bottom() + 1);
        QCOMPARE(palette.top(), strokes.bottom() + 1);
        QCOMPARE(palette.bottom(), paint->height() - 1);
        QVERIFY(tools.right() < canvas.left());
        QCOMPARE(tools.top(), bar.bottom() + 1);
        QCOMPARE(tools.bottom(), paint->height() - 1);
        QVERIFY(palette.width() <= 300);
        // Six swatches a row, all of them in view.
        const QList<ColorSwatch *> swatches = swatchesNamed(paint, QStringLiteral("paletteColor"));
        // The seventh swatch stands under the first and the sixth is level with it, which together
        // prove six to a row.
        QCOMPARE(swatches.at(6)->x(), swatches.at(0)->x());
        QCOMPARE(swatches.at(5)->y(), swatches.at(0)->y());
        QWidget *view = panel->findChild<QScrollArea *>()->viewport();
        // It is enough to test the last swatch: when it lies wholly in the viewport, the list
        // needs no scrolling.
        QVERIFY(view->rect().contains(QRect(swatches.last()->mapTo(view, QPoint(0, 0)), swatches.last()->size())));
    } else {
        QVERIFY(palette.top() > canvas.bottom());
        // The palette rests directly on the tool bar, which lies at the bottom in this layout.
        QCOMPARE(palette.bottom(), tools.top() - 1);
        QCOMPARE(palette.width(), paint->width());
        QVERIFY(palette.height() <= 64);
        // One line of swatches, recent colours first.
        const QList<ColorSwatch *> swatches = paletteOf(paint)->grid()->swatches();
        QCOMPARE(colorsOf(swatches.mid(0, 3)), (QList<QRgb>{0xFF4CAF50, 0xFFF44336, 0xFF2196F3}));
        for (ColorSwatch *swatch : swatches)
            QCOMPARE(swatch->y(), swatches.first()->y());
    }
    QVERIFY2(canvas.width() >= leastCanvas.width() && canvas.height() >= leastCanvas.height(),
             qPrintable(QStringLiteral("%1x%2").arg(canvas.width()).arg(canvas.height())));
    // The first palette colours take a click where they show.
    clickOnScreen(swatchesNamed(paint, QStringLiteral("paletteColor")).first());
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), NamedPalettes::all().first().colors.first());
}

void TestPalette::placementFollowsTheWindow()
{
    m_fixture->frame.notices().setTiming({10, 60000});
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    PalettePanel *panel = paletteOf(paint);
    QWidget &shell = m_fixture->frame.shell();
    QCOMPARE(panel->shape(), PalettePanel::Shape::column);
    shell.resize(390, 844);
    // The new size reaches the panel through the event loop, so the shape is waited for. The same
    // screen has to change over, without being opened again.
    QTRY_COMPARE(panel->shape(), PalettePanel::Shape::row);
    QTRY_VERIFY(inScreen(panel, paint).top() > inScreen(paint->canvas(), paint).bottom());
    // A notice rests above the row, as above the tool bar.
    NoticeSpy notices(m_fixture->frame.notices());
    AppSnackBarUtil::infoSnackBar(m_fixture->frame.notices(), QStringLiteral("Hello"));
    QVERIFY(notices.waitFor(QStringLiteral("Hello")));
    NoticeBar *notice = m_fixture->frame.notices().currentBar();
    // The notice moves to its place, so its position is compared only once it has arrived.
    QTRY_COMPARE(notice->pos(), notice->restingPosition());
    // Both edges are taken in the shell's coordinates, because the notice and the panel have
    // different parents. The notice's lower edge may touch the panel's top but not pass it.
    QVERIFY(notice->mapTo(&shell, QPoint(0, notice->height())).y() <= panel->mapTo(&shell, QPoint(0, 0)).y());
    shell.resize(1000, 700);
    QTRY_COMPARE(panel->shape(), PalettePanel::Shape::column);
    QTRY_VERIFY(inScreen(panel, paint).left() > inScreen(paint->canvas(), paint).right());
}

void TestPalette::textsFollowTheLanguage()
{
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("my_colors"), QStringLiteral("#FF2196F3")}}));
    PaintWidget *paint = openAt({1280, 800});
    QVERIFY(paint);
    PalettePanel *panel = paletteOf(paint);
    auto *selector = panel->findChild<PaletteSelector *>();
    QToolButton *add = panel->findChild<QToolButton *>(QStringLiteral("addMyColor"));
    QToolButton *more = panel->findChild<QToolButton *>(QStringLiteral("moreColors"));
    const auto captions = [panel] {
        QStringList texts;
        // Hidden captions are skipped, so the result is what the user reads. With only my colours
        // stocked, a caption for the empty recent colours would fail the comparison.
        for (QLabel *caption : panel->grid()->findChildren<QLabel *>()) {
            if (caption->isVisible())
                texts.append(caption->text());
        }
        return texts;
    };
    QCOMPARE(selector->itemText(2), QStringLiteral("Skin tones"));
    QCOMPARE(add->toolTip(), QStringLiteral("Add to my colours"));
    QCOMPARE(more->text(), QStringLiteral("More colours"));
    QCOMPARE(captions(), QStringList{QStringLiteral("My colours")});
    // The language changes while the screen is open, and the texts are compared at once. The
    // widgets found above are used again, so they have to be retranslated in place and not
    // replaced.
    m_fixture->frame.translations().updateLocale({QStringLiteral("vi"), {}, QStringLiteral("VN")});
    QCOMPARE(selector->itemText(0), QStringLiteral("Cơ bản"));
    QCOMPARE(selector->itemText(3), QStringLiteral("Thiên nhiên"));
    QCOMPARE(selector->toolTip(), QStringLiteral("Chọn bảng màu"));
    QCOMPARE(add->toolTip(), QStringLiteral("Thêm vào Màu của tôi"));
    QCOMPARE(more->text(), QStringLiteral("Màu khác"));
    QCOMPARE(captions(), QStringList{QStringLiteral("Màu của tôi")});
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
