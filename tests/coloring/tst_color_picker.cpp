#include "paint_fixture.h"

#include "app/modules/widgets/color_area.h"
#include "app/modules/widgets/color_channel_slider.h"
#include "app/modules/widgets/color_picker.h"
#include "app/modules/widgets/color_picker_dialog.h"
#include "app/modules/widgets/color_swatch.h"

#include <QLabel>

using namespace coloring;

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void startsWithTheCurrentColourAndFixedSwatches();
    void everyChangeAppliesAtOnce_data();
    void everyChangeAppliesAtOnce();
    void closeReturnsToDrawing();
    void backdropKeepsColourAndMode();
    void strokesAfterwardsUseThePickedColour();
    void drawButtonWearsTheColourOnlyWhileDrawing();

private:
    ColorPickerDialog *openPicker(PaintWidget *paint)
    {
        click(button(paint, QStringLiteral("color")));
        if (!QTest::qWaitFor([] { return qobject_cast<ColorPickerDialog *>(topDialog()) != nullptr; }))
            return nullptr;
        return qobject_cast<ColorPickerDialog *>(topDialog());
    }

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestColorPicker::startsWithTheCurrentColourAndFixedSwatches()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Pick Color"));
    QCOMPARE(dialog->picker()->color().rgba(), QRgb(0xFF0284C7));
    QCOMPARE(dialog->findChild<ColorArea *>()->size(), QSize(300, 300));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("rgb"))->text(), QStringLiteral("2, 132, 199"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("hsv"))->text(), QStringLiteral("200°, 99%, 78%"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("hsl"))->text(), QStringLiteral("200°, 98%, 40%"));

    QList<QRgb> swatches;
    for (ColorSwatch *swatch : dialog->findChildren<ColorSwatch *>()) {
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
    QTest::newRow("area bottom right") << "colorArea" << QPointF(1, 1) << QRgb(0xFFFF00C7);
    QTest::newRow("area centre") << "colorArea" << QPointF(0.5, 0.5) << QRgb(0xFF807FC7);
    QTest::newRow("blue none") << "blueSlider" << QPointF(0, 0.5) << QRgb(0xFF028400);
    QTest::newRow("blue full") << "blueSlider" << QPointF(1, 0.5) << QRgb(0xFF0284FF);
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
    auto *control = dialog->findChild<QWidget *>(target);
    QVERIFY(control);
    const QPoint at(qBound(0, int(where.x() * control->width()), control->width() - 1),
                    qBound(0, int(where.y() * control->height()), control->height() - 1));
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), expected);
    QVERIFY(Navigator::instance().isDialogOpen());
}

void TestColorPicker::closeReturnsToDrawing()
{
    PaintWidget *paint = m_fixture->openPaintScreen();
    QVERIFY(paint);
    click(button(paint, QStringLiteral("erase")));
    ColorPickerDialog *dialog = openPicker(paint);
    QVERIFY(dialog);
    click(dialog->findChildren<ColorSwatch *>().at(1));
    QCOMPARE(scribbo::freeStyleColor(paint->controller()), QRgb(0xFFF44336));
    click(button(dialog, QStringLiteral("close")));
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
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
    QTest::mouseClick(AppShell::current()->dialogLayer()->top(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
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
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
    drawStroke(paint);
    auto stroke = std::dynamic_pointer_cast<const scribbo::FreeStyleDrawable>(paint->controller().value().drawables().last());
    QVERIFY(stroke);
    QCOMPARE(stroke->color(), QRgb(0xFF009688));
}

namespace {
// Whether the button's icon shows colour anywhere, alpha aside.
bool iconShows(QAbstractButton *button, QRgb colour)
{
    const QImage icon = button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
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
    QTRY_VERIFY(!Navigator::instance().isDialogOpen());
    click(button(paint, QStringLiteral("erase")));
    QVERIFY(!iconShows(draw, 0xFFF44336));
    click(button(paint, QStringLiteral("draw")));
    QVERIFY(iconShows(draw, 0xFFF44336));
}

QTEST_MAIN(TestColorPicker)
#include "tst_color_picker.moc"
