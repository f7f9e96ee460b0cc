#pragma once

#include "../../controllers/settings/scale_settings.h"
#include "canvas_cursor.h"

#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

namespace scribbo {

class PainterController;

// Zooms and pans its content, which it lays out at its own size and clips to its bounds; the
// content never leaves a margin inside the container. As in paint programs: the wheel scrolls
// (Shift+wheel sideways), Ctrl+wheel and trackpad or two-finger pinches zoom about the pointer, and
// a middle-button drag or a drag with Space held pans in any mode. A plain drag pans only while
// drag panning is allowed. The transform lives in the controller, where the content reads it.
class ZoomContainer : public QWidget
{
    Q_OBJECT

public:
    ZoomContainer(PainterController *controller, QWidget *parent);

    // Watches the content's pointer, wheel and trackpad input, so zooming and panning work
    // whatever the content does with its pointers.
    void setContent(QWidget *content);
    // dragPans: whether a plain drag (left button, one finger) pans.
    void setLimits(const ScaleSettings &scale, bool dragPans);

    // One step in or out about the middle of the view, within the limits.
    void zoomIn();
    void zoomOut();
    // Back to the whole picture: zoom 1, no pan.
    void fit();

    PanHand hand() const { return m_hand; }

signals:
    void handChanged(scribbo::PanHand hand);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Pinch
    {
        qreal distance = 0;
        QPointF centre;
        QTransform transform;
    };
    struct Grab
    {
        Qt::MouseButton button = Qt::NoButton;
        QPointF position;
    };

    // Scales by factor about focus (container coordinates), within the limits.
    void zoomBy(qreal factor, const QPointF &focus);
    void panBy(const QPointF &offset);
    void scroll(const QWheelEvent *wheel);
    void handleTouch(const QTouchEvent *event);
    bool handleSpace(const QObject *receiver, const QKeyEvent *event);
    bool handleContentMouse(QEvent *event);
    void releaseSpace();
    void showHand();
    void apply(qreal scale, const QPointF &translation);

    PainterController *const m_controller;
    QPointer<QWidget> m_content;
    qreal m_minScale = 1;
    qreal m_maxScale = 1;
    bool m_dragPans = false;
    bool m_spaceHeld = false;
    PanHand m_hand = PanHand::none;
    std::optional<QPointF> m_dragPosition;
    // A middle-button or Space drag over the content, which pans instead of reaching it.
    std::optional<Grab> m_grab;
    std::optional<Pinch> m_pinch;
    std::optional<QPointF> m_touchPanPosition;
};

} // namespace scribbo
