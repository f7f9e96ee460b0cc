#pragma once

#include <scribbo.h>

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSizeF>

// A capture of the paint screen's canvas, taken from the painting itself rather than from the
// screen: the same pixels whatever the window's size, pixel ratio, zoom or pan. Rendering and PNG
// encoding run off the user-interface thread, on a copy of the painting made when the capture
// starts.
class CanvasCapture
{
public:
    // What the canvas shows: the painting in content coordinates and the line art fitted over it.
    struct Canvas
    {
        scribbo::DrawableList drawables;
        scribbo::BackgroundDrawablePtr background;
        QSizeF contentSize;
        QImage lineArt;
    };

    // The pixel size of every capture of a canvas: at least minimumWidth pixels wide and at least
    // the line art's own resolution, so the same for every save of a picture. Pictures that would
    // exceed largestSide on either side are held to it.
    static QSize pixelSize(const QSizeF &contentSize, const QSize &lineArtSize);

    // The painting and the line art, transparent wherever neither lies: what a draft keeps, so that
    // a new painting can show through it when it is reopened.
    static QImage draftPicture(const Canvas &canvas);
    // The finished picture: the painting on its background and the white paper, under the line art.
    static QImage renderedPicture(const Canvas &canvas);
    // The finished picture of canvas at layer's size, with the painting already painted on layer
    // (see paintLayer) rather than taken from canvas's drawables: a replay paints its layer step by
    // step, and its last frame is the finished picture to the pixel.
    static QImage renderedOver(const Canvas &canvas, const QImage &layer);
    // Paints drawables from index from on, in content coordinates of canvas, onto layer, a
    // transparent picture to begin with.
    static void paintLayer(QImage &layer, const Canvas &canvas, const scribbo::DrawableList &drawables, qsizetype from = 0);

    // Starts a capture of canvas; completes with PNG bytes, or empty bytes for a canvas without
    // a size (its screen has not shown it yet).
    static QFuture<QByteArray> draftPng(const Canvas &canvas);
    static QFuture<QByteArray> renderedPng(const Canvas &canvas);

    static constexpr int minimumWidth = 1080;
    static constexpr int largestSide = 4096;
};
