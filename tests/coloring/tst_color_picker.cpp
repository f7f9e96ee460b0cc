/*
 * Drives the color picker dialog through real mouse clicks on a paint screen and checks what
 * reaches the paint controller, the draw button and the preference store. A typical test opens the
 * screen from the fixture, opens the picker over it, clicks a control and compares the
 * controller's free-style colour at once. The recent-colour tests must fill the store before the
 * screen opens, and they close and reopen the picker because a pick joins the recent row only in
 * the next one. The remaining tests paint a swatch on its own and check the dialog's layout at
 * several window sizes.
 */
#include "paint_fixture.h"

#include "app/modules/color/color_area.h"
#include "app/modules/color/color_channel_slider.h"
#include "app/modules/color/color_picker.h"
#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/color/color_swatch.h"

#include <QSet>

#include "app/preferences/shared_preference.h"
#include "platform/service_registry.h"
#include "services/desktop_preferences.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

using namespace coloring;

// Several tests address a swatch by its position among the dialog's ColorSwatch children. Position
// 0 is not one of the fixed colours, 1 to 6 are the fixed ones from red to brown, and recent ones
// come after them. A new swatch created ahead of these would shift the indexes in those tests.
class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again for each data row, so no colour, mode
    // or stored preference held by the fixture carries over from one row to the next.
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void startsWithTheCurrentColourAndFixedSwatches();
    void everyChangeAppliesAtOnce_data();
    void everyChangeAppliesAtOnce();
    void closeReturnsToDrawing();
    void backdropKeepsColourAndMode();
    void strokesAfterwardsUseThePickedColour();
    void drawButtonWearsTheColourOnlyWhileDrawing();
    void storedRecentColours_data();
    void storedRecentColours();
    void pickedColourComesFirst_data();
    void pickedColourComesFirst();
    void recentColoursAcrossTwoRuns();
    void aSeeThroughColourShowsOverACheckerboard_data();
    void aSeeThroughColourShowsOverACheckerboard();
    void everyPartStaysApartAtEveryWindowSize_data();
    void everyPartStaysApartAtEveryWindowSize();

private:
    // Clicks the paint screen's color button and waits until the top dialog is a
    // ColorPickerDialog. Returns null when none appears before the wait runs out, so callers check
    // the result before using it.
    ColorPickerDialog *openPicker(PaintWidget *paint)
    {
        click(button(paint, QStringLiteral("color")));
        if (!QTest::qWaitFor([this] { return qobject_cast<ColorPickerDialog *>(m_fixture->topDialog()) != nullptr; }))
            return nullptr;
        return qobject_cast<ColorPickerDialog *>(m_fixture->topDialog());
    }

    // Closes the picker with its button and waits until it is gone.
    static bool closePicker(ColorPickerDialog *dialog)
    {
        // The QPointer turns null when the dialog is destroyed, so the wait below ends on real
        // deletion rather than on hiding. The caller's raw pointer dangles after that and has to
        // be replaced by a fresh openPicker.
        const QPointer<ColorPickerDialog> open(dialog);
        QTest::mouseClick(button(dialog, QStringLiteral("close")), Qt::LeftButton);
        return QTest::qWaitFor([&open] { return !open; });
    }

    // Selects by object name, which keeps the fixed swatches out. The list follows child order,
    // and the tests rely on that being most recent first.
    static QList<ColorSwatch *> recentSwatches(ColorPickerDialog *dialog)
    {
        return dialog->findChildren<ColorSwatch *>(QStringLiteral("recentColor"));
    }

    // Owned for one test at a time. recentColoursAcrossTwoRuns resets and rebuilds it midway, so
    // pointers to widgets taken before that must not be used afterwards.
    std::unique_ptr<PaintFixture> m_fixture;
};

void TestColorPicker::startsWithTheCurrentColourAndFixedSwatches()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Pick Color"));
    // Opaque blue is the colour a fresh paint screen starts with. The three read-outs below
    // describe this same value.
    QCOMPARE(dialog->picker()->color().rgba(), QRgb(0xFF0284C7));
    QCOMPARE(dialog->findChild<ColorArea *>()->size(), QSize(300, 300));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("rgb"))->text(), QStringLiteral("2, 132, 199"));
    // Traced from 2, 132, 199: the spread is 197, so the hue is 60 x (4 + (2 - 132) / 197), about
    // 200. Saturation is 197 / 199, about 99%, and value is 199 / 255, about 78%.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("hsv"))->text(), QStringLiteral("200°, 99%, 78%"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("hsl"))->text(), QStringLiteral("200°, 98%, 40%"));

    QList<QRgb> swatches;
    for (ColorSwatch *swatch : dialog->findChildren<ColorSwatch *>()) {
        // Leaves out swatches that cannot be clicked, because they are disabled or let the mouse
        // through. What remains must be exactly the six fixed colours in order, so a recent colour
        // turning up here would fail the comparison too.
        if (swatch->isEnabled() && !swatch->testAttribute(Qt::WA_TransparentForMouseEvents))
            swatches.append(swatch->color());
    }
    QCOMPARE(swatches, (QList<QRgb>{0xFFF44336, 0xFFFFEB3B, 0xFF009688, 0xFF4CAF50, 0xFF2196F3, 0xFF795548}));
}

void TestColorPicker::everyChangeAppliesAtOnce_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPointF>("where");
    QTest::addColumn<QRgb>("expected");
    // The area: red grows to the right, green upwards; blue and opacity stay.
    QTest::newRow("area top left") << "colorArea" << QPointF(0.004, 0.004) << QRgb(0xFF01FEC7);
    // A click on the last pixel has to reach the full range: red 255 and green 0, with no step
    // missing at the edge.
    QTest::newRow("area bottom right") << "colorArea" << QPointF(1, 1) << QRgb(0xFFFF00C7);
    // On the 300 pixel square this is pixel 150. 150 / 299 of 255 is 127.9, which gives red 128
    // (80) and, counted from the other end, green 127 (7F).
    QTest::newRow("area centre") << "colorArea" << QPointF(0.5, 0.5) << QRgb(0xFF807FC7);
    QTest::newRow("blue none") << "blueSlider" << QPointF(0, 0.5) << QRgb(0xFF028400);
    QTest::newRow("blue full") << "blueSlider" << QPointF(1, 0.5) << QRgb(0xFF0284FF);
    // Only the alpha byte drops to zero. Red, green and blue stay, so the colour is not lost when
    // it becomes fully transparent.
    QTest::newRow("clear") << "alphaSlider" << QPointF(0, 0.5) << QRgb(0x000284C7);
}

void TestColorPicker::everyChangeAppliesAtOnce()
{
    QFETCH(QString, target);
    QFETCH(QPointF, where);
    QFETCH(QRgb, expected);
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    // The rows name their control by object name, so one body serves the square and both sliders.
    auto *control = dialog->findChild<QWidget *>(target);
    QVERIFY(control);
    // Turns the fraction into a pixel inside the control. A fraction of 1 on a width of 300 gives
    // 300, one past the last pixel, so it is clamped to 299; otherwise the click would miss.
    const QPoint at(qBound(0, int(where.x() * control->width()), control->width() - 1),
                    qBound(0, int(where.y() * control->height()), control->height() - 1));
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    // Compared without waiting: the change has to arrive within the click itself, while the dialog
    // is still open.
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), expected);
    QVERIFY(m_fixture->frame.navigator().isDialogOpen());
}

void TestColorPicker::closeReturnsToDrawing()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    // Starts from erase so that the draw mode checked at the end can only come from closing the
    // picker.
    click(button(paint, QStringLiteral("erase")));
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    click(dialog->findChildren<ColorSwatch *>().at(1));
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFFF44336));
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::draw));
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFFF44336));
}

void TestColorPicker::backdropKeepsColourAndMode()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("erase")));
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    const QList<ColorSwatch *> swatches = dialog->findChildren<ColorSwatch *>();
    click(swatches.last());
    // A point near the corner of the topmost dialog layer widget lies outside the picker's own
    // content, so this dismisses the dialog without its close button. Unlike that button, it must
    // leave the erase mode alone.
    QTest::mouseClick(m_fixture->frame.shell().dialogLayer()->top(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    QCOMPARE(modeOf(paint), nameOf(scribbo::FreeStyleMode::erase));
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFF795548));
}

void TestColorPicker::strokesAfterwardsUseThePickedColour()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    click(dialog->findChildren<ColorSwatch *>().at(3));
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    drawStroke(paint);
    // The cast gives null if the newest drawable is of another kind, and the check below stops the
    // test before it is dereferenced.
    auto stroke = std::dynamic_pointer_cast<const scribbo::FreeStyleDrawable>(paint->controller().value().drawables().last());
    QVERIFY(stroke);
    QCOMPARE(stroke->color(), QRgb(0xFF009688));
}

namespace {
// Whether the button's icon shows colour anywhere, alpha aside.
bool iconShows(QAbstractButton *button, QRgb colour)
{
    // Rendered at the size the button shows, then converted to non-premultiplied ARGB so that
    // pixel values can be compared directly with a QRgb.
    const QImage icon = button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Only fully opaque pixels count, since blended edge pixels hold mixed colours. The
            // mask drops the alpha of the wanted colour, so a half transparent red would still
            // match an opaque red pixel.
            if (qAlpha(icon.pixel(x, y)) == 255 && (icon.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
        }
    }
    return false;
}
} // namespace

void TestColorPicker::drawButtonWearsTheColourOnlyWhileDrawing()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    QAbstractButton *draw = button(paint, QStringLiteral("draw"));
    QVERIFY(iconShows(draw, 0xFF0284C7));
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    click(dialog->findChildren<ColorSwatch *>().at(1));
    QVERIFY(iconShows(draw, 0xFFF44336));
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!m_fixture->frame.navigator().isDialogOpen());
    click(button(paint, QStringLiteral("erase")));
    // Checks only that the picked red is gone while erasing. Returning to draw below must bring it
    // back without another pick.
    QVERIFY(!iconShows(draw, 0xFFF44336));
    click(button(paint, QStringLiteral("draw")));
    QVERIFY(iconShows(draw, 0xFFF44336));
}

void TestColorPicker::storedRecentColours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<QRgb>>("shown");
    QTest::addColumn<int>("damaged");
    QTest::newRow("none") << "" << QList<QRgb>{} << 0;
    QTest::newRow("two") << "#FFF44336,#FF009688" << QList<QRgb>{0xFFF44336, 0xFF009688} << 0;
    QTest::newRow("lower case, spaced") << " #80ff0000 , #ff00ff00" << QList<QRgb>{0x80FF0000, 0xFF00FF00} << 0;
    // Seven entries are damaged, the empty one between two commas included. "#0xFF0000" has the
    // right length of eight after the hash, so a parser that accepts a 0x prefix would wrongly let
    // it through.
    QTest::newRow("damaged entries left out") << "#FFF44336,oops,#12,#GGGGGGGG,,#FF0000FF0,#0xFF0000,red,#FF009688"
                                              << QList<QRgb>{0xFFF44336, 0xFF009688} << 7;
    // Duplicates are found by value, not by text, so the spelling in lower case counts as the same
    // colour. Dropping it is not damage and logs nothing.
    QTest::newRow("twice shown once") << "#FFF44336,#fff44336" << QList<QRgb>{0xFFF44336} << 0;
    QTest::newRow("at most six")
            << "#FF000001,#FF000002,#FF000003,#FF000004,#FF000005,#FF000006,#FF000007,#FF000008"
            << QList<QRgb>{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006} << 0;
}

void TestColorPicker::storedRecentColours()
{
    QFETCH(QString, stored);
    QFETCH(QList<QRgb>, shown);
    QFETCH(int, damaged);
    // Has to come before the paint screen opens, so that the stored text is there when the recent
    // colours are read.
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("recent_colors"), stored}}));
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    // Each call expects one more critical message, and QtTest fails the row if one does not
    // arrive. They are registered just before the picker opens because that is when the entries
    // are read.
    for (int line = 0; line < damaged; ++line)
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("RecentColors.load - ignored")));
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->picker()->recentColors(), shown);
    QList<QRgb> swatches;
    for (ColorSwatch *swatch : recentSwatches(dialog)) {
        QVERIFY(swatch->isVisible());
        swatches.append(swatch->color());
    }
    QCOMPARE(swatches, shown);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("recentCaption"))->isVisible(), !shown.isEmpty());
}

void TestColorPicker::pickedColourComesFirst_data()
{
    QTest::addColumn<QString>("stored");
    // The fixed swatch picked, 0 for red to 5 for brown; -1 picks nothing.
    QTest::addColumn<int>("picked");
    QTest::addColumn<QList<QRgb>>("recent");
    QTest::newRow("first") << "" << 0 << QList<QRgb>{0xFFF44336};
    QTest::newRow("moves up") << "#FF4CAF50,#FFF44336" << 0 << QList<QRgb>{0xFFF44336, 0xFF4CAF50};
    QTest::newRow("already first") << "#FFF44336,#FF4CAF50" << 0 << QList<QRgb>{0xFFF44336, 0xFF4CAF50};
    // Six stored colours plus the new brown make seven, so the last, 0xFF000006, drops out.
    QTest::newRow("full: the oldest goes")
            << "#FF000001,#FF000002,#FF000003,#FF000004,#FF000005,#FF000006" << 5
            << QList<QRgb>{0xFF795548, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};
    QTest::newRow("nothing picked") << "#FF4CAF50" << -1 << QList<QRgb>{0xFF4CAF50};
}

void TestColorPicker::pickedColourComesFirst()
{
    QFETCH(QString, stored);
    QFETCH(int, picked);
    QFETCH(QList<QRgb>, recent);
    QVERIFY(m_fixture->frame.prepareStore({{QStringLiteral("recent_colors"), stored}}));
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    if (picked >= 0) {
        // Skips the swatch at position 0, so picked 0 is the first fixed colour. The comparison
        // below catches a shifted order before the click.
        auto *swatch = dialog->findChildren<ColorSwatch *>().at(picked + 1);
        QCOMPARE(swatch->color(), ColorPicker::swatchColors().at(picked));
        click(swatch);
    }
    // While the picker is open the row stays as it was.
    QCOMPARE(dialog->picker()->recentColors().size(), stored.isEmpty() ? 0 : stored.count(u',') + 1);
    // The first picker must be gone before the next opens; otherwise openPicker could find the old
    // one still on top and return it.
    QVERIFY(closePicker(dialog));
    dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->picker()->recentColors(), recent);
    // Stored as "#AARRGGBB" texts, most recent first; nothing picked writes nothing.
    QCOMPARE(m_fixture->frame.preferences->pendingWrites(), picked >= 0 ? 1 : 0);
    // The store holds the write back until released, so the stored text is compared only after
    // this. A pick counts as one write even when the colour was already first.
    m_fixture->frame.preferences->releaseWrite();
    QStringList written;
    // Builds the expected text: eight hex digits padded with zeros, so a small alpha keeps its
    // leading zero. 0xFFF44336 becomes "#FFF44336".
    for (QRgb color : recent)
        written.append(QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(m_fixture->frame.preferences->stored().value(QStringLiteral("recent_colors")),
             picked >= 0 ? written.join(u',') : stored);
}

// Two runs over one preference file: the colours picked in the first are the second's recent
// colours, most recent first, and picking one of them moves it up.
void TestColorPicker::recentColoursAcrossTwoRuns()
{
    // Declared before the fixture is rebuilt and removed when the function returns, so it has to
    // outlive both runs that write into it.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString file = home.filePath(QStringLiteral("config/tintaro.ini"));
    // Stands for an application start: puts a new preferences service over the same file, starts
    // loading and waits until it is ready. It runs after the fixture is built and before the paint
    // screen opens.
    const auto startRun = [&file] {
        ServiceRegistry::instance().registerService(ServiceNames::preferences, std::make_shared<DesktopPreferences>(file));
        SharedPreference::init();
        return QTest::qWaitFor([] { return SharedPreference::isReady(); });
    };

    QVERIFY(startRun());
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    QVERIFY(recentSwatches(dialog).isEmpty());
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("recentCaption"))->isHidden());
    click(dialog->findChildren<ColorSwatch *>().at(1));
    QVERIFY(closePicker(dialog));
    dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->picker()->recentColors(), (QList<QRgb>{0xFFF44336}));
    click(dialog->findChildren<ColorSwatch *>().at(3));
    QVERIFY(closePicker(dialog));
    // Ends the first run completely. What the second run shows can then come only from the file.
    m_fixture.reset();

    m_fixture = std::make_unique<PaintFixture>();
    QVERIFY(startRun());
    paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->picker()->recentColors(), (QList<QRgb>{0xFF009688, 0xFFF44336}));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("recentCaption"))->text(), QStringLiteral("Recent colours"));
    const QList<ColorSwatch *> recent = recentSwatches(dialog);
    QCOMPARE(recent.size(), 2);
    // The older of the two, red. Picking from the recent row has to apply the colour and reorder
    // the row just as a fixed swatch does.
    click(recent.at(1));
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFFF44336));
    QVERIFY(closePicker(dialog));
    dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->picker()->recentColors(), (QList<QRgb>{0xFFF44336, 0xFF009688}));
    // The second run ends before its home goes.
    m_fixture.reset();
}

void TestColorPicker::aSeeThroughColourShowsOverACheckerboard_data()
{
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<bool>("checkered");
    QTest::newRow("fully transparent") << qRgba(255, 0, 0, 0) << true;
    QTest::newRow("half transparent") << qRgba(0, 0, 255, 128) << true;
    QTest::newRow("opaque") << qRgb(0, 128, 0) << false;
}

void TestColorPicker::aSeeThroughColourShowsOverACheckerboard()
{
    QFETCH(QRgb, color);
    QFETCH(bool, checkered);
    ColorSwatch swatch(color);
    swatch.resize(swatch.sizeHint());
    const QImage shown = swatch.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Inside the disc: two tones of the checkerboard through the colour, or the colour alone.
    QSet<QRgb> tones;
    // Samples 12 x 12 pixels. The block must stay inside the disc yet span more than one
    // checkerboard square, so a change to the swatch's size or its squares may require moving it.
    for (int y = 12; y < 24; ++y)
        for (int x = 12; x < 24; ++x)
            tones.insert(shown.pixel(x, y));
    QCOMPARE(tones.size(), checkered ? 2 : 1);
    // The result is opaque even for a fully transparent colour, because the checkerboard under it
    // is.
    for (const QRgb tone : tones)
        QCOMPARE(qAlpha(tone), 255);
}

QTEST_MAIN(TestColorPicker)
void TestColorPicker::everyPartStaysApartAtEveryWindowSize_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("beside");
    QTest::newRow("the smallest window") << QSize(320, 480) << false;
    QTest::newRow("phone") << QSize(390, 844) << false;
    // As low as the smallest window but far wider, and only this one puts the controls beside the
    // square. Low height alone is not enough.
    QTest::newRow("wide and short") << QSize(1400, 480) << true;
    QTest::newRow("laptop") << QSize(1366, 640) << false;
    // Narrower than the laptop row yet laid out beside, because it is 80 pixels lower. Width alone
    // does not decide either.
    QTest::newRow("short laptop") << QSize(1280, 560) << true;
    QTest::newRow("desktop") << QSize(1920, 1080) << false;
}

// The square, the sliders, the read-outs, the swatches and the button never cover one another and
// all lie inside the window, so the square's lowest row can still be picked.
void TestColorPicker::everyPartStaysApartAtEveryWindowSize()
{
    QFETCH(QSize, window);
    QFETCH(bool, beside);
    QWidget &shell = m_fixture->frame.shell();
    // Resized before the screen and the picker open, so the dialog is first laid out at this size.
    shell.resize(window);
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->picker()->controlsBeside(), beside);

    auto *area = dialog->findChild<ColorArea *>();
    QList<QWidget *> parts{area, dialog->findChild<QWidget *>(QStringLiteral("blueSlider")),
                           dialog->findChild<QWidget *>(QStringLiteral("alphaSlider")), button(dialog, QStringLiteral("close"))};
    for (const char *readout : {"rgb", "hsv", "hsl"})
        parts.append(dialog->findChild<QLabel *>(QString::fromLatin1(readout)));
    for (ColorSwatch *swatch : dialog->findChildren<ColorSwatch *>())
        parts.append(swatch);
    // The parts may have different parents, so their rectangles are compared in the window's
    // coordinates.
    const auto inWindow = [&shell](QWidget *part) { return QRect(part->mapTo(&shell, QPoint(0, 0)), part->size()); };
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Checks for null before any part is mapped, as a failed lookup above puts a null pointer
        // in the list.
        QVERIFY(parts.at(i) && parts.at(i)->isVisible());
        QVERIFY2(shell.rect().contains(inWindow(parts.at(i))), qPrintable(parts.at(i)->objectName()));
        // Starting at i + 1 compares each pair once and no part with itself. Parts that merely
        // touch pass, since QRect::intersects needs a shared pixel.
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!inWindow(parts.at(i)).intersects(inWindow(parts.at(j))),
                     qPrintable(parts.at(i)->objectName() + QStringLiteral(" covers ") + parts.at(j)->objectName()));
    }
    QCOMPARE(area->width(), area->height());
    // The square may shrink below 300 in a small window, but not past this limit.
    QVERIFY(area->width() >= ColorArea::smallestSide);

    // The lowest row, red none: green none.
    const QPoint corner(0, area->height() - 1);
    // childAt returns the topmost widget at that point, so this proves that nothing lies over the
    // corner before it is clicked.
    QCOMPARE(shell.childAt(area->mapTo(&shell, corner)), area);
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, corner);
    QCOMPARE(qGreen(scribbo::freeStyleColor(paint->controller())), 0);
    QCOMPARE(qRed(scribbo::freeStyleColor(paint->controller())), 0);
}

#include "tst_color_picker.moc"
