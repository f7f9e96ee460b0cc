#pragma once

#include "../../controllers/settings/scale_settings.h"

#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <optional>

class QTouchEvent;

namespace scribbo {

class PainterController;

// Zooms and pans its content, which it lays out at its own size and clips to its bounds; the
// content never leaves a margin inside the container. The wheel (with or without Ctrl), trackpad
// pinches and two-finger touch pinches zoom; dragging pans while panning is allowed. The
// transform lives in the controller, where the content reads it.
class ZoomContainer : public QWidget
{
    Q_OBJECT

public:
    ZoomContainer(PainterController *controller, QWidget *parent);

    // Watches the content's touch, wheel and trackpad input, so zooming works whatever the
    // content does with its pointers.
    void setContent(QWidget *content);
    void setLimits(const ScaleSettings &scale, bool panAllowed);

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

    // Scales by factor about focus (container coordinates), within the limits.
    void zoomBy(qreal factor, const QPointF &focus);
    void panBy(const QPointF &offset);
    void handleTouch(const QTouchEvent *event);
    void apply(qreal scale, const QPointF &translation);

    PainterController *const m_controller;
    QPointer<QWidget> m_content;
    qreal m_minScale = 1;
    qreal m_maxScale = 1;
    bool m_panAllowed = false;
    std::optional<QPointF> m_dragPosition;
    std::optional<Pinch> m_pinch;
    std::optional<QPointF> m_touchPanPosition;
};

} // namespace scribbo
