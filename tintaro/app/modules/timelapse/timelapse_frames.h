#pragma once

#include "app/modules/timelapse/timelapse_script.h"
#include "app/pictures/canvas_capture.h"

#include <QImage>
#include <QList>
#include <QSize>

// The frames of a replay: the blank page first, then the painting growing step by step at a pace
// that fits the whole painting in at most longestSeconds (several steps a frame for long
// paintings), then the finished picture held for a moment. A frame is the finished picture as the
// render dialog shows it (paper, background, painting, line art) at the frame size.
//
// Frames are painted incrementally: the next frame paints only what its steps added. Asking for
// an earlier frame starts again from the nearest kept frame before it. Not thread-safe: one thread
// at a time asks for frames.
class TimelapseFrames
{
public:
    static constexpr int framesPerSecond = 30;
    static constexpr int longestSeconds = 20;
    // The pace of a short painting: a step every half second, slow enough to follow.
    static constexpr int framesPerStep = framesPerSecond / 2;
    static constexpr int holdFrames = framesPerSecond;
    // The painting layer is kept about every this many frames, for going back.
    static constexpr int keptEvery = 120;

    // canvas's drawables are not used: the script's steps are painted instead.
    TimelapseFrames(TimelapseScript script, CanvasCapture::Canvas canvas, const QSize &frameSize);

    // The largest frame of at most longestSide pixels on the long side of a capture of canvas, with
    // even sides, as video encoders want them.
    static QSize frameSizeFor(const CanvasCapture::Canvas &canvas, int longestSide);

    int frameCount() const { return m_movingFrames + holdFrames; }
    QSize frameSize() const { return m_frameSize; }
    // The step frame shows.
    int stepAt(int frame) const;
    QImage frame(int index);

private:
    // Brings m_layer to step, painting only what was added since where it stands when it can.
    void advanceTo(int step);

    TimelapseScript m_script;
    CanvasCapture::Canvas m_canvas;
    QSize m_frameSize;
    int m_movingFrames;
    QImage m_layer;
    int m_layerStep = 0;
    // Layers kept along the way, by step, for going back.
    QList<std::pair<int, QImage>> m_kept;
};
