#pragma once

// Pictures of the kinds a user brings, painted here so that the tests know where every shape and
// stroke lies.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QRectF>

#include <algorithm>
#include <vector>

namespace LineArtFixtures {

inline constexpr QSize pictureSize(640, 480);

// Adds uniform noise of up to amplitude to every channel, the same for every run.
inline void addNoise(QImage &picture, int amplitude, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const auto noisy = [&](int channel) {
                return std::clamp(channel + random.bounded(-amplitude, amplitude + 1), 0, 255);
            };
            line[x] = qRgb(noisy(qRed(line[x])), noisy(qGreen(line[x])), noisy(qBlue(line[x])));
        }
    }
}

// A photo of a scene: a sky and a ground in gradients, a ball and a house block lit from one side,
// a soft shadow, and sensor noise.
struct Scene
{
    QPointF ballCentre{ 200, 230 };
    double ballRadius = 95;
    QRectF house{ 370, 150, 190, 230 };
    QImage picture;
};

inline Scene photoScene(QSize size = pictureSize)
{
    Scene scene;
    const double scale = size.width() / double(pictureSize.width());
    scene.ballCentre *= scale;
    scene.ballRadius *= scale;
    scene.house = QRectF(scene.house.topLeft() * scale, scene.house.size() * scale);

    scene.picture = QImage(size, QImage::Format_RGB32);
    QPainter painter(&scene.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double horizon = size.height() * 0.72;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(96, 150, 215));
    sky.setColorAt(1, QColor(200, 222, 240));
    painter.fillRect(QRectF(0, 0, size.width(), horizon), sky);
    QLinearGradient ground(0, horizon, 0, size.height());
    ground.setColorAt(0, QColor(128, 150, 92));
    ground.setColorAt(1, QColor(92, 110, 60));
    painter.fillRect(QRectF(0, horizon, size.width(), size.height() - horizon), ground);

    QRadialGradient shadow(QPointF(size.width() * 0.5, horizon + 30 * scale), size.width() * 0.45);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawRect(QRectF(0, 0, size.width(), size.height()));

    QRadialGradient ball(scene.ballCentre - QPointF(35, 35) * scale, scene.ballRadius * 1.5);
    ball.setColorAt(0, QColor(255, 200, 120));
    ball.setColorAt(1, QColor(190, 60, 30));
    painter.setBrush(ball);
    painter.drawEllipse(scene.ballCentre, scene.ballRadius, scene.ballRadius);

    QLinearGradient wall(scene.house.topLeft(), scene.house.bottomRight());
    wall.setColorAt(0, QColor(150, 110, 200));
    wall.setColorAt(1, QColor(60, 40, 120));
    painter.setBrush(wall);
    painter.drawRect(scene.house);
    // Smaller things of less contrast, which only more detail outlines: a door and a window, and
    // pebbles on the ground.
    painter.setBrush(QColor(80, 58, 140));
    painter.drawRect(QRectF(scene.house.center().x() - 25 * scale, scene.house.bottom() - 90 * scale, 50 * scale,
        90 * scale));
    painter.setBrush(QColor(170, 150, 205));
    painter.drawRect(QRectF(scene.house.left() + 20 * scale, scene.house.top() + 25 * scale, 40 * scale, 35 * scale));
    painter.setBrush(QColor(140, 140, 120));
    for (int pebble = 0; pebble < 7; ++pebble)
        painter.drawEllipse(
            QPointF((40 + pebble * 47) * scale, (430 + (pebble % 3) * 12) * scale), 7 * scale, 4 * scale);
    painter.end();

    addNoise(scene.picture, 14, 7);
    return scene;
}

// A pencil drawing scanned on grey paper: paper with blotches, grain, dust and fibres, strokes of
// graphite.
struct Drawing
{
    std::vector<QPainterPath> strokes;
    QImage picture;
};

inline std::vector<QPainterPath> drawingStrokes()
{
    QPainterPath flower;
    flower.addEllipse(QPointF(220, 200), 70, 70);
    QPainterPath stem;
    stem.moveTo(220, 270);
    stem.cubicTo(230, 330, 200, 380, 215, 440);
    QPainterPath leaf;
    leaf.moveTo(218, 370);
    leaf.quadTo(300, 330, 330, 380);
    leaf.quadTo(280, 400, 218, 370);
    QPainterPath pot;
    pot.addPolygon(QPolygonF({ { 420, 260 }, { 560, 260 }, { 535, 420 }, { 445, 420 }, { 420, 260 } }));
    return { flower, stem, leaf, pot };
}

inline Drawing pencilDrawing()
{
    Drawing drawing;
    drawing.strokes = drawingStrokes();
    drawing.picture = QImage(pictureSize, QImage::Format_RGB32);
    drawing.picture.fill(QColor(188, 186, 180));
    QPainter painter(&drawing.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(11);
    for (int blotch = 0; blotch < 40; ++blotch) {
        const QPointF centre(random.bounded(pictureSize.width()), random.bounded(pictureSize.height()));
        const double radius = 20 + random.bounded(60);
        QRadialGradient gradient(centre, radius);
        const int shade = random.bounded(2) ? 255 : 0;
        gradient.setColorAt(0, QColor(shade, shade, shade, 28));
        gradient.setColorAt(1, QColor(shade, shade, shade, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
    }
    // Dust and fibres caught in the scan.
    painter.setBrush(QColor(60, 60, 60, 170));
    for (int speck = 0; speck < 150; ++speck) {
        const double radius = 0.8 + random.bounded(1.2);
        painter.drawEllipse(QPointF(random.bounded(pictureSize.width()), random.bounded(pictureSize.height())),
            radius, radius);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 70, 70, 120), 1.0));
    for (int fibre = 0; fibre < 40; ++fibre) {
        const QPointF from(random.bounded(pictureSize.width()), random.bounded(pictureSize.height()));
        painter.drawLine(from, from + QPointF(random.bounded(12.0) - 6, random.bounded(12.0) - 6));
    }
    painter.setPen(QPen(QColor(70, 70, 76, 215), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &stroke : drawing.strokes)
        painter.drawPath(stroke);
    // A second, lighter pass a little off the first, as a hand draws over its line.
    painter.setPen(QPen(QColor(90, 90, 96, 110), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &stroke : drawing.strokes)
        painter.drawPath(stroke.translated(1.2, 0.8));
    painter.end();
    addNoise(drawing.picture, 22, 13);
    return drawing;
}

// Line art as a coloring page has it: lines of ink in colour, width on paper (transparent paper
// when paper is transparent).
inline Drawing lineArt(QColor ink, double width, QColor paper)
{
    Drawing drawing;
    drawing.strokes = drawingStrokes();
    QPainterPath eye;
    eye.addEllipse(QPointF(220, 200), 25, 25);
    QPainterPath frame;
    frame.addRect(QRectF(60.5, 60.5, 90, 60));
    drawing.strokes.insert(drawing.strokes.end(), { eye, frame });
    drawing.picture = QImage(pictureSize, QImage::Format_ARGB32_Premultiplied);
    drawing.picture.fill(paper);
    QPainter painter(&drawing.picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPainterPath &stroke : drawing.strokes)
        painter.drawPath(stroke);
    return drawing;
}

// A cartoon in flat colours: the line art's shapes filled, a sky behind them.
inline QImage flatCartoon()
{
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(QColor(120, 190, 250));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(90, 180, 70));
    painter.drawRect(QRectF(0, 380, 640, 100));
    painter.setBrush(QColor(250, 220, 40));
    painter.drawEllipse(QPointF(220, 200), 70, 70);
    painter.setBrush(QColor(210, 90, 50));
    painter.drawPolygon(QPolygonF({ { 420, 260 }, { 560, 260 }, { 535, 420 }, { 445, 420 } }));
    return picture;
}

// Line art shaded in grey with a soft pencil, as an illustration is.
inline QImage shadedDrawing()
{
    QImage picture = lineArt(Qt::black, 3, Qt::white).picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRadialGradient shade(QPointF(250, 230), 80);
    shade.setColorAt(0, QColor(0, 0, 0, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 150));
    painter.setBrush(shade);
    painter.drawEllipse(QPointF(220, 200), 68, 68);
    QLinearGradient side(420, 0, 560, 0);
    side.setColorAt(0, QColor(0, 0, 0, 20));
    side.setColorAt(1, QColor(0, 0, 0, 120));
    painter.setBrush(side);
    painter.drawPolygon(QPolygonF({ { 422, 262 }, { 558, 262 }, { 533, 418 }, { 447, 418 } }));
    return picture;
}

} // namespace LineArtFixtures
