// Renders the "make line art" step for a photo and the paint screen coloring its outlines to PNG
// files, on the offscreen platform:
//   own_picture_screenshots <output folder>
#include "own_picture_fixtures.h"
#include "paint_fixture.h"

#include "app/modules/own_picture/line_art_preview.h"
#include "app/modules/own_picture/views/make_line_art_dialog.h"
#include "app/modules/own_picture/views/own_picture_entry.h"
#include "config/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSlider>

using namespace coloring;

namespace {
// The pointer is moved to the middle of the window first, so hover effects don't depend on where
// the last click was. The events are processed before the grab so that the move has reached the
// widgets. Returns false when the file can't be written.
bool save(QWidget &shell, const QString &path)
{
    QTest::mouseMove(shell.window()->windowHandle(), QPoint(shell.width() / 2, shell.height() / 2));
    QCoreApplication::processEvents();
    return shell.grab().save(path);
}

// A tap of the fill tool at a fraction of the picture.
void fill(PaintWidget *paint, QRgb color, QPointF fraction)
{
    // The fraction counts from the top left corner of the content: {0.5, 0.5} is its middle. The
    // colour is set before the click, since the click does the filling.
    const QSizeF content = paint->controller().contentSize();
    scribbo::setFreeStyleColor(paint->controller(), color);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier,
                      shownAt(paint, {fraction.x() * content.width(), fraction.y() * content.height()}));
}
} // namespace

// Returns 2 without an output folder, 1 as soon as a step fails or times out, and 0 once both
// pictures are saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    AppTheme::apply(AppTheme::lightTheme1());
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Holds the photo and deletes it at the end. Declared before the fixture, it is destroyed
    // after it.
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("garden.jpg"));
    if (!own_pictures::garden().save(photo, "JPEG", 92))
        return 1;

    PaintFixture fixture;
    fixture.routeDraftsAndHome();
    auto *entry = new OwnPictureEntry(fixture.frame.shell());
    entry->setReady();
    fixture.frame.shell().resize(1000, 860);
    fixture.frame.navigator().toNamed(QStringLiteral("/home"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/home")))
        return 1;
    entry->openFiles({photo});
    MakeLineArtDialog *step = nullptr;
    // The condition sets step while it polls, and the cast gives null for no dialog or another
    // kind. Past this check step is not null.
    if (!QTest::qWaitFor([&] { return (step = qobject_cast<MakeLineArtDialog *>(fixture.topDialog())) != nullptr; }, 30000))
        return 1;
    // The preview must have finished its work, or the screenshot would show it unfinished.
    if (!QTest::qWaitFor([step] { return !step->preview()->isBusy(); }, 30000))
        return 1;
    QTest::qWait(50);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/make-line-art.png")))
        return 1;

    // Leaves the dialog for the paint page; step isn't used after this click.
    QTest::mouseClick(step->useButton(), Qt::LeftButton);
    if (!fixture.frame.waitForRoute(QStringLiteral("/PaintWidget")))
        return 1;
    auto *paint = qobject_cast<PaintWidget *>(fixture.frame.navigator().currentPage());
    // The canvas may come later than the route, and the fills below need it.
    if (!paint || !QTest::qWaitFor([paint] { return paint->canvas() != nullptr; }, 30000))
        return 1;
    QCoreApplication::processEvents();
    paint->toggleFreeStyleFill();
    // The fractions repeat the layout of garden() and must move with it: sky, sun, wall, roof,
    // door, trunk, crown and near hill. The trunk, for one, is 0.035 wide from 0.68, so its middle
    // is 0.6975.
    fill(paint, 0xFF81D4FA, {0.1, 0.1});
    fill(paint, 0xFFFFEB3B, {0.82, 0.16});
    fill(paint, 0xFFFFCC80, {0.25, 0.7});
    fill(paint, 0xFFE53935, {0.35, 0.4});
    fill(paint, 0xFF8D6E63, {0.35, 0.7});
    fill(paint, 0xFF795548, {0.6975, 0.65});
    fill(paint, 0xFF66BB6A, {0.7, 0.38});
    fill(paint, 0xFF9CCC65, {0.1, 0.85});
    QTest::qWait(50);
    return save(fixture.frame.shell(), folder + QStringLiteral("/own-picture.png")) ? 0 : 1;
}
