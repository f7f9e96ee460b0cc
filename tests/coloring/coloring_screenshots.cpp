// Renders the paint screen with a few strokes (also at phone and desktop sizes, where its palette
// lies under or beside the canvas), the same picture colored with the fill tool, its colour picker, the render dialog (in a phone-sized
// and a large window), the leave dialog and the drafts screen to PNG files:
// coloring_screenshots <output folder>
#include "paint_fixture.h"

#include "app/modules/timelapse/timelapse_player.h"
#include "app/modules/timelapse/views/replay_dialog.h"

#include "app/modules/color/color_picker.h"
#include "app/modules/color/color_picker_dialog.h"
#include "app/modules/color/palette/named_palettes.h"
#include "app/modules/color/palette/swatch_grid.h"
#include "app/modules/draft_image/bindings/draft_image_binding.h"
#include "app/modules/draft_image/views/draft_image_view.h"
#include "app/modules/draft_image/views/widgets/draft_card.h"
#include "app/modules/draft_image/views/widgets/draft_grid.h"
#include "app/modules/paint/render/render_image_dialog.h"
#include "config/theme/app_theme.h"
#include "framework/widgets/picture_view.h"

#include <QBuffer>
#include <QDir>
#include <QPainterPath>
#include <QWindow>

using namespace coloring;

namespace {
// A simple line-art flower on a transparent ground, as a catalogue picture would be.
QByteArray lineArt()
{
    QImage art(1080, 1350, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(540, 520);
    for (int petal = 0; petal < 8; ++petal) {
        painter.save();
        painter.translate(centre);
        painter.rotate(petal * 45);
        painter.drawEllipse(QRectF(-70, -300, 140, 230));
        painter.restore();
    }
    painter.drawEllipse(centre, 95, 95);
    QPainterPath stem;
    stem.moveTo(540, 820);
    stem.cubicTo(520, 980, 580, 1100, 540, 1300);
    painter.drawPath(stem);
    QPainterPath leaf;
    leaf.moveTo(545, 1060);
    leaf.cubicTo(650, 960, 780, 1000, 800, 1040);
    leaf.cubicTo(720, 1120, 620, 1120, 545, 1060);
    painter.drawPath(leaf);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    art.save(&buffer, "PNG");
    return png;
}

bool save(QWidget &shell, const QString &path)
{
    // The pointer rests on the canvas, so no button shows its hover look.
    QTest::mouseMove(shell.window()->windowHandle(), QPoint(shell.width() / 2, shell.height() / 2));
    QCoreApplication::processEvents();
    return shell.grab().save(path);
}

void stroke(PaintWidget *paint, QRgb color, double width, const QList<QPointF> &points)
{
    scribbo::setFreeStyleColor(paint->controller(), color);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), width);
    QWidget *input = inputOf(paint);
    const auto at = [input](QPointF fraction) {
        return QPoint(int(fraction.x() * input->width()), int(fraction.y() * input->height()));
    };
    QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, at(points.first()));
    for (qsizetype i = 1; i < points.size(); ++i) {
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(input, at(points.at(i - 1) + (points.at(i) - points.at(i - 1)) * step / 6.0));
    }
    QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, at(points.last()));
}

// A tap of the fill tool at a point of the 1080 x 1350 line art.
void fill(PaintWidget *paint, QRgb color, QPointF pixel)
{
    scribbo::setFreeStyleColor(paint->controller(), color);
    QTest::mouseClick(inputOf(paint), Qt::LeftButton, Qt::NoModifier, shownAt(paint, pixel * PaintWidget::contentWidth / 1080));
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // The application's own look: its palette and style sheet.
    AppTheme::apply(AppTheme::lightTheme1());
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    PaintFixture fixture;
    // The colours of the picture below were picked before, so the colour picker shows them.
    if (!fixture.frame.prepareStore({{QStringLiteral("recent_colors"), QStringLiteral("#FF4CAF50,#FFFFEB3B,#FFF44336,#FFFF9800")},
                                     {QStringLiteral("my_colors"), QStringLiteral("#FFB3E5FC,#FFAB47BC,#FFE91E63")}}))
        return 1;
    PaintWidget *paint = fixture.openPaintScreen(true, 1, PictureView::fromBytes(lineArt()));
    if (!paint)
        return 1;
    QCoreApplication::processEvents();
    // Petals in warm colours, the centre yellow, the leaf green.
    for (int petal = 0; petal < 8; ++petal) {
        const qreal angle = qDegreesToRadians(petal * 45.0 - 90);
        const QPointF c(0.5 + 0.185 * std::cos(angle) * 1350 / 1080 * 0.8, 0.385 + 0.15 * std::sin(angle));
        stroke(paint, petal % 2 ? 0xFFF44336 : 0xFFFF9800, 22,
               {c + QPointF(-0.02, -0.02), c + QPointF(0.02, 0.02), c + QPointF(-0.02, 0.02), c + QPointF(0.02, -0.02)});
    }
    stroke(paint, 0xFFFFEB3B, 30, {{0.47, 0.37}, {0.53, 0.4}, {0.47, 0.41}, {0.53, 0.37}});
    stroke(paint, 0xFF4CAF50, 14, {{0.56, 0.78}, {0.66, 0.76}, {0.7, 0.77}, {0.6, 0.8}});
    scribbo::setFreeStyleColor(paint->controller(), 0xFF0284C7);
    scribbo::setFreeStyleStrokeWidth(paint->controller(), 12);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/paint.png")))
        return 1;
    // The palette under the canvas of a phone and beside the canvas of a desktop window, where the
    // keyboard has moved from the ringed colour to the next swatch.
    scribbo::setFreeStyleColor(paint->controller(), NamedPalettes::all().first().colors.at(14));
    for (const auto &[size, name] : {std::pair(QSize(390, 844), "palette-phone"), std::pair(QSize(1280, 800), "palette-wide")}) {
        fixture.frame.shell().resize(size);
        if (!QTest::qWaitFor([paint, size = size] { return paint->size() == size; }))
            return 1;
        QTest::qWait(50);
        if (size.width() > 900) {
            auto *grid = paint->findChild<SwatchGrid *>();
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_Right);
        }
        if (!save(fixture.frame.shell(), folder + QStringLiteral("/%1.png").arg(QLatin1String(name))))
            return 1;
    }
    paint->setFocus();
    scribbo::setFreeStyleColor(paint->controller(), 0xFF0284C7);
    fixture.frame.shell().resize(480, 860);
    if (!QTest::qWaitFor([paint] { return paint->size() == QSize(480, 860); }))
        return 1;

    // The fill tool over the strokes: each petal, the centre, the leaf and the ground with a tap.
    paint->toggleFreeStyleFill();
    const qsizetype strokes = paint->controller().value().drawables().size();
    for (int petal = 0; petal < 8; ++petal) {
        const qreal angle = qDegreesToRadians(petal * 45.0);
        fill(paint, petal % 2 ? 0xFFE91E63 : 0xFFAB47BC, QPointF(540 + 185 * std::sin(angle), 520 - 185 * std::cos(angle)));
    }
    fill(paint, 0xFFFFC107, {540, 520});
    fill(paint, 0xFF66BB6A, {690, 1050});
    fill(paint, 0xFFB3E5FC, {80, 80});
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/fill.png")))
        return 1;
    while (paint->controller().value().drawables().size() > strokes)
        paint->undo();
    paint->toggleFreeStyleDraw();
    scribbo::setFreeStyleColor(paint->controller(), 0xFF0284C7);

    paint->colorPickerDialog();
    QTest::qWait(50);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/color-picker.png")))
        return 1;
    fixture.frame.navigator().back();
    if (!QTest::qWaitFor([&fixture] { return !fixture.frame.navigator().isDialogOpen(); }))
        return 1;

    paint->renderAndDisplayImage();
    const bool rendered = QTest::qWaitFor([&fixture] {
        auto *dialog = qobject_cast<RenderImageDialog *>(fixture.topDialog());
        return dialog && dialog->state() == RenderImageDialog::State::picture;
    });
    if (!rendered)
        return 1;
    QTest::qWait(50);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/render.png")))
        return 1;
    // The same dialog in a large window, where the picture grows with it.
    fixture.frame.shell().resize(1400, 1000);
    if (!QTest::qWaitFor([&fixture] { return fixture.topDialog()->height() > 860; })
        || !save(fixture.frame.shell(), folder + QStringLiteral("/render-large.png")))
        return 1;
    fixture.frame.shell().resize(480, 860);
    if (!QTest::qWaitFor([&fixture] { return fixture.topDialog()->height() < 860; }))
        return 1;
    fixture.frame.navigator().back();
    if (!QTest::qWaitFor([&fixture] { return !fixture.frame.navigator().isDialogOpen(); }))
        return 1;

    // The replay, paused two thirds of the way through.
    paint->replayPainting();
    auto *replay = qobject_cast<ReplayDialog *>(fixture.topDialog());
    if (!replay || !QTest::qWaitFor([replay] { return replay->player()->state() == TimelapsePlayer::State::ready; }))
        return 1;
    replay->player()->pause();
    const int replayed = replay->player()->frameCount() * 2 / 3;
    replay->player()->seek(replayed);
    if (!QTest::qWaitFor([replay, replayed] { return replay->player()->position() == replayed; }))
        return 1;
    QTest::qWait(50);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/replay.png")))
        return 1;
    fixture.frame.navigator().back();
    if (!QTest::qWaitFor([&fixture] { return !fixture.frame.navigator().isDialogOpen(); }))
        return 1;

    paint->requestBack();
    QTest::qWait(50);
    if (!save(fixture.frame.shell(), folder + QStringLiteral("/leave.png")))
        return 1;
    fixture.frame.navigator().back();

    // A few drafts: the flower and two recoloured copies of it.
    for (qint64 id = 1; id <= 5; ++id) {
        if (id > 1)
            stroke(paint, ColorPicker::swatchColors().at(int(id) % 6), 26, {{0.3, 0.2}, {0.7, 0.25}, {0.35, 0.6}, {0.7, 0.62}});
        QFuture<QByteArray> png = CanvasCapture::draftPng(paint->captureCanvas());
        if (!finished(png) || !finished(DraftImageProvider::instance().saveDraftPicture(id, png.result())))
            return 1;
    }
    fixture.frame.navigator().setRoutes({routePage<DraftImageView, DraftImageBinding>(QStringLiteral("/draft-image"))});
    fixture.frame.navigator().toNamed(QStringLiteral("/draft-image"));
    if (!fixture.frame.waitForRoute(QStringLiteral("/draft-image")))
        return 1;
    auto *drafts = qobject_cast<DraftImageView *>(fixture.frame.navigator().currentPage());
    const auto shown = [drafts] {
        const QList<DraftCard *> cards = drafts->grid()->cards();
        return !drafts->isShowingPlaceholder() && !cards.isEmpty()
            && std::all_of(cards.cbegin(), cards.cend(), [](DraftCard *card) { return card->picture()->state() == PictureView::State::Ready; });
    };
    if (!QTest::qWaitFor(shown))
        return 1;
    return save(fixture.frame.shell(), folder + QStringLiteral("/drafts.png")) ? 0 : 1;
}
