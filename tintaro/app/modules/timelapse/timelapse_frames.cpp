#include "app/modules/timelapse/timelapse_frames.h"

#include <algorithm>

TimelapseFrames::TimelapseFrames(TimelapseScript script, CanvasCapture::Canvas canvas, const QSize &frameSize)
    : m_script(std::move(script))
    , m_canvas(std::move(canvas))
    , m_frameSize(frameSize)
    , m_layer(frameSize, QImage::Format_ARGB32_Premultiplied)
{
    m_canvas.contentSize = m_script.contentSize;
    const int changes = int(m_script.steps.size()) - 1;
    // The blank page, then each change; at most longestSeconds however many there are.
    m_movingFrames = changes <= 0 ? 1 : std::clamp(changes * framesPerStep + 1, 2, longestSeconds * framesPerSecond);
    m_layer.fill(Qt::transparent);
}

QSize TimelapseFrames::frameSizeFor(const CanvasCapture::Canvas &canvas, int longestSide)
{
    const QSize capture = CanvasCapture::pixelSize(canvas.contentSize, canvas.lineArt.size());
    if (capture.isEmpty())
        return {};
    const QSize bounded = std::max(capture.width(), capture.height()) > longestSide
            ? capture.scaled(longestSide, longestSide, Qt::KeepAspectRatio)
            : capture;
    return QSize(std::max(2, bounded.width() & ~1), std::max(2, bounded.height() & ~1));
}

int TimelapseFrames::stepAt(int frame) const
{
    const int last = int(m_script.steps.size()) - 1;
    if (frame >= m_movingFrames - 1 || m_movingFrames <= 1)
        return last;
    return int(qint64(std::max(frame, 0)) * last / (m_movingFrames - 1));
}

QImage TimelapseFrames::frame(int index)
{
    advanceTo(stepAt(index));
    return CanvasCapture::renderedOver(m_canvas, m_layer);
}

void TimelapseFrames::advanceTo(int step)
{
    if (step < m_layerStep) {
        // Back to the latest layer kept at or before step, or to the blank page.
        const auto kept = std::find_if(m_kept.crbegin(), m_kept.crend(), [step](const auto &entry) { return entry.first <= step; });
        if (kept != m_kept.crend()) {
            m_layer = kept->second;
            m_layerStep = kept->first;
        } else {
            m_layer.fill(Qt::transparent);
            m_layerStep = 0;
        }
    }
    if (step == m_layerStep)
        return;
    const scribbo::DrawableList &from = m_script.steps.at(m_layerStep);
    const scribbo::DrawableList &to = m_script.steps.at(step);
    const qsizetype common = to.commonPrefixLength(from);
    if (common == from.size()) {
        CanvasCapture::paintLayer(m_layer, m_canvas, to, common);
    } else {
        // A step that changed what was painted before (not only added to it): painted anew.
        m_layer.fill(Qt::transparent);
        CanvasCapture::paintLayer(m_layer, m_canvas, to);
    }
    // About every keptEvery frames' worth of steps, so going back repaints at most that much.
    const int stride = std::max(1, int(m_script.steps.size()) / (frameCount() / keptEvery + 1));
    if (step - (m_kept.isEmpty() ? 0 : m_kept.last().first) >= stride)
        m_kept.append({step, m_layer});
    m_layerStep = step;
}
