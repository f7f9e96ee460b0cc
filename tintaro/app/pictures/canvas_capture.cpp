/*
 * Turns a painting in content coordinates into pixels, with the line art laid on last. pixelSize()
 * sets the size of a new picture and scaleToContent() fits each painter to it, so the layers line
 * up. draftPicture() leaves the background out; renderedPicture() paints the drawables on a layer
 * of their own and hands it to renderedOver(). The Png functions copy the canvas first, then run
 * the same steps on a worker pool.
 */
#include "app/pictures/canvas_capture.h"

#include "app/pictures/image_helper.h"

#include "framework/core/background_work.h"
#include "framework/widgets/picture_view.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {


QRectF contentRect(const CanvasCapture::Canvas &canvas)
{
    return {QPointF(0, 0), canvas.contentSize};
}

// Has painter, on image, paint in the canvas's content coordinates.
void scaleToContent(QPainter &painter, const QImage &image, const CanvasCapture::Canvas &canvas)
{
    // The axes are scaled separately because the pixel size is rounded to whole numbers and may be
    // slightly off the content's proportions.
    painter.scale(image.width() / canvas.contentSize.width(), image.height() / canvas.contentSize.height());
}

// Lays the canvas's line art over image, which has the capture's pixel size.
void paintLineArt(QImage &image, const CanvasCapture::Canvas &canvas)
{
    if (canvas.lineArt.isNull())
        return;
    QPainter painter(&image);
    scaleToContent(painter, image, canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureView::fittedRect(canvas.lineArt.size(), contentRect(canvas)), canvas.lineArt);
}

QImage blankPicture(const CanvasCapture::Canvas &canvas, const QColor &fill)
{
    QImage image(CanvasCapture::pixelSize(canvas.contentSize, canvas.lineArt.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A copy of canvas that this thread's later painting never touches.
CanvasCapture::Canvas detached(const CanvasCapture::Canvas &canvas)
{
    CanvasCapture::Canvas copy = canvas;
    copy.drawables = scribbo::detachedCopy(canvas.drawables);
    return copy;
}

} // namespace

QSize CanvasCapture::pixelSize(const QSizeF &contentSize, const QSize &lineArtSize)
{
    if (contentSize.isEmpty())
        return {};
    // A line art of the canvas's proportions, to the pixel, is typically a reopened draft: the
    // capture keeps its size exactly, where recomputing it could drift by a pixel at every save.
    if (!lineArtSize.isEmpty() && lineArtSize.width() >= minimumWidth
        && std::max(lineArtSize.width(), lineArtSize.height()) <= largestSide) {
        // For content of 400x600, line art of 1080x1621 gives a height of 1620, one pixel off, so
        // its own size is kept.
        const qreal height = contentSize.height() * lineArtSize.width() / contentSize.width();
        if (std::abs(height - lineArtSize.height()) <= 1)
            return lineArtSize;
    }
    // Without line art the width decides: content of 400x600 gets scale 2.7 and becomes 1080x1620.
    qreal scale = minimumWidth / contentSize.width();
    if (!lineArtSize.isEmpty()) {
        const QRectF lineArt = PictureView::fittedRect(lineArtSize, QRectF(QPointF(0, 0), contentSize));
        // Raises the scale until the fitted line art keeps its own pixels: 1600 wide and shown 400
        // wide, it needs scale 4.
        scale = std::max(scale, lineArtSize.width() / lineArt.width());
    }
    // The cap comes last and so wins over the minimum width: content of 400x2000 falls from scale
    // 2.7 to 2.048 and becomes 819x4096.
    scale = std::min(scale, largestSide / std::max(contentSize.width(), contentSize.height()));
    return (contentSize * scale).toSize();
}

QImage CanvasCapture::draftPicture(const Canvas &canvas)
{
    if (canvas.contentSize.isEmpty())
        return {};
    QImage image = blankPicture(canvas, Qt::transparent);
    paintLayer(image, canvas, canvas.drawables);
    paintLineArt(image, canvas);
    return image;
}

QImage CanvasCapture::renderedPicture(const Canvas &canvas)
{
    if (canvas.contentSize.isEmpty())
        return {};
    QImage layer = blankPicture(canvas, Qt::transparent);
    paintLayer(layer, canvas, canvas.drawables);
    return renderedOver(canvas, layer);
}

QImage CanvasCapture::renderedOver(const Canvas &canvas, const QImage &layer)
{
    QImage image(layer.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // This painter must end before paintLineArt() opens its own, as an image takes one active
        // painter at a time; hence the inner block.
        QPainter painter(&image);
        if (canvas.background) {
            painter.save();
            scaleToContent(painter, image, canvas);
            canvas.background->draw(painter, canvas.contentSize);
            painter.restore();
        }
        // The layer is already in pixels, so it is drawn after restore() has dropped the content
        // scale.
        painter.drawImage(QPointF(0, 0), layer);
    }
    paintLineArt(image, canvas);
    return image;
}

// Needs a canvas with a non-empty contentSize, since the scale divides by it. A layer that already
// holds the first three drawables is continued with from = 3.
void CanvasCapture::paintLayer(QImage &layer, const Canvas &canvas, const scribbo::DrawableList &drawables, qsizetype from)
{
    QPainter painter(&layer);
    scaleToContent(painter, layer, canvas);
    for (qsizetype index = from; index < drawables.size(); ++index)
        drawables.rawAt(index)->draw(painter, canvas.contentSize);
}

QFuture<QByteArray> CanvasCapture::draftPng(const Canvas &canvas)
{
    if (canvas.contentSize.isEmpty())
        return QtFuture::makeReadyFuture(QByteArray());
    // The capture initialiser runs on the calling thread, so the copy is complete before the work
    // is queued.
    return QtConcurrent::run(BackgroundWork::pool(), [canvas = detached(canvas)] { return ImageHelper::pngOf(draftPicture(canvas)); });
}

QFuture<QByteArray> CanvasCapture::renderedPng(const Canvas &canvas)
{
    if (canvas.contentSize.isEmpty())
        return QtFuture::makeReadyFuture(QByteArray());
    return QtConcurrent::run(BackgroundWork::pool(), [canvas = detached(canvas)] { return ImageHelper::pngOf(renderedPicture(canvas)); });
}
