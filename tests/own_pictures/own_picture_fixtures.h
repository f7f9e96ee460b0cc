/*
 * Paints whole pictures in memory with QPainter and can turn an image into the bytes of an image
 * file. Shapes are placed at fractions of the width and height, so a picture keeps its composition
 * at another size, and code that taps a shape can name it by the same fractions. The functions
 * share no state: each builds its own image or byte array and returns it. The grain comes from a
 * generator with a fixed seed, so pictures of one size come out the same on every run.
 */
#pragma once

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

// Pictures of the user's own as the tests and screenshots make them.
namespace own_pictures {

// A coloring page as people draw or download them: black outlines (a circle and a square) on
// white paper, wider than tall.
inline QImage cleanDrawing(QSize size = QSize(900, 600))
{
    // A QImage made from a size holds undefined pixels, so the white fill has to come before the
    // outlines.
    QImage drawing(size, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, size.width() / 120.0));
    painter.drawEllipse(QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.35, size.height() * 0.6));
    painter.drawRect(QRectF(size.width() * 0.55, size.height() * 0.2, size.width() * 0.35, size.height() * 0.6));
    return drawing;
}

// A scene as a camera sees it: a sky of gradients, a red ball and a green box, no outlines.
inline QImage photo(QSize size = QSize(800, 600))
{
    QImage scene(size, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(200, 220, 240));
    // The fill covers the whole rectangle, which also sets every pixel of the new, still undefined
    // image.
    painter.fillRect(scene.rect(), sky);
    // The gradient reaches further (0.2 of the width) than the ball (0.18), so the rim is nine
    // tenths of the way to the dark colour.
    QRadialGradient ball(size.width() * 0.3, size.height() * 0.45, size.width() * 0.2);
    ball.setColorAt(0, QColor(240, 90, 70));
    ball.setColorAt(1, QColor(170, 30, 20));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ball);
    painter.drawEllipse(QPointF(size.width() * 0.3, size.height() * 0.45), size.width() * 0.18, size.width() * 0.18);
    painter.setBrush(QColor(60, 150, 70));
    painter.drawRect(QRectF(size.width() * 0.6, size.height() * 0.3, size.width() * 0.3, size.height() * 0.4));
    return scene;
}

// The buffer writes straight into bytes, so nothing has to be copied out of it. The format is the
// name of a Qt image writer, such as "PNG" or "JPEG".
inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A garden as a camera sees it: sky, sun, hills, a house and a tree, in gradients with a camera's
// grain and no outlines anywhere.
inline QImage garden(QSize size = QSize(1200, 900))
{
    QImage scene(size, QImage::Format_RGB32);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gradient ends at 0.6 of the height and keeps its last colour below that, while the fill
    // still covers the whole picture.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(200, 225, 245));
    painter.fillRect(scene.rect(), sky);
    QRadialGradient sun(w * 0.82, h * 0.16, w * 0.08);
    sun.setColorAt(0, QColor(255, 240, 150));
    sun.setColorAt(1, QColor(250, 200, 60));
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(w * 0.82, h * 0.16), w * 0.07, w * 0.07);
    // Heights are fractions from the top, so a larger number lies lower. The path runs up the left
    // edge, along one curve to the right edge and down to the bottom corner. A top of 0.55 puts
    // the curve's control points at 0.47 and 0.60 of the height.
    const auto hill = [&](qreal top, qreal left, qreal right, QColor near, QColor far) {
        QPainterPath path(QPointF(0, h));
        path.lineTo(0, h * left);
        path.cubicTo(w * 0.3, h * (top - 0.08), w * 0.7, h * (top + 0.05), w, h * right);
        path.lineTo(w, h);
        QLinearGradient shade(0, h * top, 0, h);
        shade.setColorAt(0, far);
        shade.setColorAt(1, near);
        painter.setBrush(shade);
        painter.drawPath(path);
    };
    // The far hill comes first, because the nearer one is painted over its lower part.
    hill(0.55, 0.6, 0.5, QColor(70, 130, 60), QColor(130, 180, 100));
    hill(0.72, 0.75, 0.7, QColor(40, 100, 40), QColor(90, 160, 70));
    // The house: walls, roof, door and two windows.
    const QRectF walls(w * 0.2, h * 0.45, w * 0.3, h * 0.3);
    QLinearGradient wall(walls.topLeft(), walls.topRight());
    wall.setColorAt(0, QColor(240, 220, 190));
    wall.setColorAt(1, QColor(215, 190, 160));
    painter.setBrush(wall);
    painter.drawRect(walls);
    // The eaves stand out 0.03 of the width on both sides of the walls, and the ridge lies above
    // their middle.
    QPainterPath roof(QPointF(walls.left() - w * 0.03, walls.top()));
    roof.lineTo(walls.center().x(), h * 0.28);
    roof.lineTo(walls.right() + w * 0.03, walls.top());
    roof.closeSubpath();
    painter.setBrush(QColor(175, 60, 45));
    painter.drawPath(roof);
    painter.setBrush(QColor(110, 70, 40));
    // The door ends at 0.58 + 0.17 = 0.75 of the height, just where the walls end (0.45 + 0.3).
    painter.drawRect(QRectF(w * 0.32, h * 0.58, w * 0.06, h * 0.17));
    painter.setBrush(QColor(150, 200, 235));
    painter.drawRect(QRectF(w * 0.23, h * 0.52, w * 0.06, h * 0.07));
    painter.drawRect(QRectF(w * 0.41, h * 0.52, w * 0.06, h * 0.07));
    // The tree.
    painter.setBrush(QColor(100, 65, 35));
    // The trunk starts at half the height and the crown reaches down to 0.53, so the crown,
    // painted later, covers the trunk's top.
    painter.drawRect(QRectF(w * 0.68, h * 0.5, w * 0.035, h * 0.25));
    QRadialGradient crown(w * 0.69, h * 0.4, w * 0.12);
    crown.setColorAt(0, QColor(90, 170, 70));
    crown.setColorAt(1, QColor(40, 110, 40));
    painter.setBrush(crown);
    painter.drawEllipse(QPointF(w * 0.7, h * 0.4), w * 0.1, h * 0.13);
    // Painting ends here because the grain is written straight into the image's memory.
    painter.end();
    QRandomGenerator random(11);
    for (int y = 0; y < scene.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(scene.scanLine(y));
        for (int x = 0; x < scene.width(); ++x) {
            // One value from -5 to 5 serves all three channels, so the grain changes a pixel's
            // brightness and hardly its hue.
            const int grain = int(random.bounded(11)) - 5;
            const QRgb pixel = row[x];
            // Without the clamp a channel would wrap round: red 255 in the sun plus 5 is 260, of
            // which qRgb keeps the low eight bits, 4.
            row[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                          std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    return scene;
}

} // namespace own_pictures
