// Every text the screens show reads at a contrast of at least 4.5 to 1 (the WCAG's AA level) in
// the light and the dark theme, measured on the pixels of the window as it is shown: the drafts
// screen, the paint screen with its tool bar, brush and palette panels, its dialogs, and the
// settings with the about dialog. Pictures keep their white paper in both themes.

#include "paint_fixture.h"

#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/paint/leave_dialog.h"
#include "app/modules/paint/paint_tool_bar.h"
#include "app/modules/setting/bindings/setting_binding.h"
#include "app/modules/setting/views/about_dialog.h"
#include "app/modules/setting/views/setting_tile.h"
#include "app/modules/setting/views/setting_view.h"
#include "config/theme/app_theme.h"
#include "framework/core/contrast.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>

using namespace coloring;

namespace {

struct Measured
{
    QColor background;
    QColor ink;
    double ratio = 1;
};

// The colour most of the area shows is its background; the pixel that stands out most from it
// is its ink (the stems of a text's letters reach the full colour of the text).
Measured measure(const QImage &window, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(window.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[window.pixel(x, y) | 0xFF000000];
    }
    Measured result;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            result.background = QColor::fromRgb(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = Contrast::ratio(QColor::fromRgb(it.key()), result.background);
        if (ratio > result.ratio) {
            result.ratio = ratio;
            result.ink = QColor::fromRgb(it.key());
        }
    }
    return result;
}

// What shows a text: labels, buttons with a label, the palette chooser, the settings' tiles.
QList<QWidget *> textsShown(QWidget *window)
{
    QList<QWidget *> shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->visibleRegion().isEmpty())
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        if ((label && !label->text().isEmpty() && label->pixmap().isNull()) || (button && !button->text().isEmpty())
            || qobject_cast<QComboBox *>(widget) || qobject_cast<SettingTile *>(widget))
            shown.append(widget);
    }
    return shown;
}

QString nameOf(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    const QString text = label ? label->text() : button ? button->text() : QString();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40));
}

} // namespace

class TestScreenContrast : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PaintFixture>(); }
    void cleanup()
    {
        m_fixture.reset();
        AppTheme::apply(AppTheme::lightTheme1());
    }

    void everyTextReads_data();
    void everyTextReads();
    void disabledToolsStandApartFromEnabledOnes_data();
    void disabledToolsStandApartFromEnabledOnes();

private:
    QWidget *window() { return &m_fixture->frame.shell(); }
    // Opens screen as a user would; false when it did not open.
    bool open(const QString &screen);
    void checkTexts();

    std::unique_ptr<PaintFixture> m_fixture;
};

void TestScreenContrast::everyTextReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("screen");
    for (const bool dark : {false, true}) {
        for (const char *screen : {"drafts, none yet", "paint", "leave dialog", "colour picker", "settings", "about"})
            QTest::addRow("%s, %s", dark ? "dark" : "light", screen) << dark << QString::fromLatin1(screen);
    }
}

bool TestScreenContrast::open(const QString &screen)
{
    m_fixture->frame.navigator().setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image")),
                                     routePage<SettingView, SettingBinding>(QStringLiteral("/setting")),
                                     routePage<HomeStandIn, NoControllers>(QStringLiteral("/home"))});
    if (screen.startsWith(QLatin1String("drafts")))
        return m_fixture->openDrafts() != nullptr;
    if (screen == QLatin1String("settings") || screen == QLatin1String("about")) {
        if (!m_fixture->activate())
            return false;
        m_fixture->frame.navigator().toNamed(QStringLiteral("/setting"));
        if (!m_fixture->frame.waitForRoute(QStringLiteral("/setting")))
            return false;
        if (screen == QLatin1String("settings"))
            return true;
        QTest::mouseClick(qobject_cast<SettingView *>(m_fixture->frame.navigator().currentPage())->aboutTile(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return qobject_cast<AboutDialog *>(m_fixture->topDialog()) != nullptr; });
    }
    PaintWidget *paint = m_fixture->openPaintScreen(true);
    if (!paint)
        return false;
    if (screen == QLatin1String("leave dialog")) {
        drawStroke(paint);
        click(button(paint, QStringLiteral("back")));
        return QTest::qWaitFor([this] { return qobject_cast<LeaveDialog *>(m_fixture->topDialog()) != nullptr; });
    }
    if (screen == QLatin1String("colour picker")) {
        click(button(paint, QStringLiteral("color")));
        return QTest::qWaitFor([this] { return qobject_cast<ColorPickerDialog *>(m_fixture->topDialog()) != nullptr; });
    }
    return true;
}

void TestScreenContrast::everyTextReads()
{
    QFETCH(bool, dark);
    QFETCH(QString, screen);
    AppTheme::apply(dark ? AppTheme::darkTheme1() : AppTheme::lightTheme1());
    window()->resize(1200, 860);
    QVERIFY(open(screen));
    QTRY_VERIFY(!m_fixture->frame.navigator().hasPendingOperations());
    QCoreApplication::processEvents();

    const QImage shown = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QWidget *> texts = textsShown(window());
    QVERIFY(!texts.isEmpty());
    QWidget *dialog = m_fixture->topDialog();
    int measured = 0;
    for (QWidget *text : texts) {
        // Under an open dialog only the dialog counts; the screen beneath is dimmed on purpose.
        if (dialog && !dialog->isAncestorOf(text))
            continue;
        const QRect area(text->mapTo(window(), QPoint(0, 0)), text->size());
        const Measured reading = measure(shown, area);
        QVERIFY2(reading.ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 reads at %4")
                                                          .arg(nameOf(text), reading.ink.name(), reading.background.name())
                                                          .arg(reading.ratio, 0, 'f', 2)));
        ++measured;
    }
    QVERIFY(measured > 0);

    // The page itself (or the backdrop around the paper) follows the theme: dark in the dark
    // theme, light in the light one.
    if (!dialog) {
        const QColor page = shown.pixelColor(2, shown.height() / 2);
        QCOMPARE(page.lightnessF() < 0.3, dark);
    }
}

void TestScreenContrast::disabledToolsStandApartFromEnabledOnes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// After one stroke undo is enabled and redo is not; the enabled arrow stands out from the bar as
// controls must (3 to 1), the disabled one far less.
void TestScreenContrast::disabledToolsStandApartFromEnabledOnes()
{
    QFETCH(bool, dark);
    AppTheme::apply(dark ? AppTheme::darkTheme1() : AppTheme::lightTheme1());
    PaintWidget *paint = m_fixture->openPaintScreen(true);
    QVERIFY(paint);
    drawStroke(paint);
    QWidget *undo = button(paint, QStringLiteral("undo"));
    QWidget *redo = button(paint, QStringLiteral("redo"));
    QTRY_VERIFY(undo->isEnabled() && !redo->isEnabled());
    const QImage shown = window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double enabled = measure(shown, QRect(undo->mapTo(window(), QPoint(0, 0)), undo->size())).ratio;
    const double disabled = measure(shown, QRect(redo->mapTo(window(), QPoint(0, 0)), redo->size())).ratio;
    QVERIFY2(enabled >= 3, qPrintable(QString::number(enabled)));
    QVERIFY2(disabled < enabled / 2, qPrintable(QStringLiteral("%1 against %2").arg(disabled).arg(enabled)));
}

QTEST_MAIN(TestScreenContrast)
#include "tst_screen_contrast.moc"
