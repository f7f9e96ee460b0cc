#include "zoom_container.h"

#include "../../controllers/painter_controller.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QResizeEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace scribbo {

namespace {

// One wheel notch (120 units) zooms by this factor.
constexpr qreal notchFactor = 1.2;
// One zoom shortcut step: two steps double the zoom.
const qreal stepFactor = std::sqrt(2.0);
// One wheel notch scrolls this many view pixels, as a list scrolls three lines.
constexpr qreal notchPixels = 60;

} // namespace

ZoomContainer::ZoomContainer(PainterController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // Space is typed into whichever widget has the keyboard focus; the pan it starts belongs to
    // the canvas under the pointer, so the whole application's keys are watched. The content's
    // pointer and wheel input is watched the same way.
    QCoreApplication::instance()->installEventFilter(this);
}

void ZoomContainer::setContent(QWidget *content)
{
    m_content = content;
    m_content->setParent(this);
    m_content->setGeometry(rect());
}

void ZoomContainer::setLimits(const ScaleSettings &scale, bool dragPans)
{
    m_minScale = scale.enabled() ? scale.minScale() : 1.0;
    m_maxScale = scale.enabled() ? std::max(scale.minScale(), scale.maxScale()) : 1.0;
    m_dragPans = scale.enabled() && dragPans;
    if (!m_dragPans)
        m_dragPosition.reset();
    const QTransform current = m_controller->zoomTransform();
    apply(current.m11(), QPointF(current.dx(), current.dy()));
}

void ZoomContainer::zoomIn()
{
    zoomBy(stepFactor, QRectF(rect()).center());
}

void ZoomContainer::zoomOut()
{
    zoomBy(1 / stepFactor, QRectF(rect()).center());
}

void ZoomContainer::fit()
{
    apply(1, QPointF(0, 0));
}

void ZoomContainer::zoomBy(qreal factor, const QPointF &focus)
{
    const QTransform current = m_controller->zoomTransform();
    const qreal scale = std::clamp(current.m11() * factor, m_minScale, m_maxScale);
    const QPointF content = current.inverted().map(focus);
    apply(scale, focus - content * scale);
}

void ZoomContainer::panBy(const QPointF &offset)
{
    const QTransform current = m_controller->zoomTransform();
    apply(current.m11(), QPointF(current.dx(), current.dy()) + offset);
}

void ZoomContainer::scroll(const QWheelEvent *wheel)
{
    // A touchpad reports the distance its fingers moved; a wheel only its notches.
    QPointF offset = wheel->pixelDelta().isNull() ? QPointF(wheel->angleDelta()) * notchPixels / 120
                                                  : QPointF(wheel->pixelDelta());
    if (wheel->modifiers().testFlag(Qt::ShiftModifier) && offset.x() == 0)
        offset = QPointF(offset.y(), 0);
    panBy(offset);
}

void ZoomContainer::apply(qreal scale, const QPointF &translation)
{
    scale = std::clamp(scale, m_minScale, m_maxScale);
    // Zoomed in, the content always covers the container: no margin past its edges. Zoomed out
    // below 1, it stays inside the container.
    const auto limit = [scale](qreal offset, qreal extent) {
        const qreal slack = extent - extent * scale;
        return std::clamp(offset, std::min(slack, 0.0), std::max(slack, 0.0));
    };
    const qreal x = limit(translation.x(), width());
    const qreal y = limit(translation.y(), height());
    m_controller->setZoomTransform(QTransform(scale, 0, 0, scale, x, y));
}

bool ZoomContainer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return handleSpace(watched, static_cast<QKeyEvent *>(event));
    case QEvent::WindowDeactivate:
        // The release of a Space held while the window lost the keyboard never arrives.
        if (watched == window())
            releaseSpace();
        return false;
    default:
        break;
    }
    if (watched != m_content)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        handleTouch(static_cast<QTouchEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleContentMouse(event);
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // A pen with Space held pans too: left unaccepted, it comes back as mouse input.
        if (!m_spaceHeld && !m_grab)
            return false;
        event->ignore();
        return true;
    case QEvent::Wheel: {
        // The content covers the container, so wheel and trackpad input arrive at the content,
        // in its coordinates; the content itself never handles them.
        const auto wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            if (wheel->angleDelta().y() != 0)
                zoomBy(std::pow(notchFactor, wheel->angleDelta().y() / 120.0), m_content->mapTo(this, wheel->position()));
        } else {
            scroll(wheel);
        }
        return true;
    }
    case QEvent::NativeGesture: {
        const auto gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            return false;
        zoomBy(1 + gesture->value(), m_content->mapTo(this, gesture->position()));
        return true;
    }
    default:
        return false;
    }
}

bool ZoomContainer::handleSpace(const QObject *receiver, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || !receiver->isWidgetType()
        || static_cast<const QWidget *>(receiver)->window() != window())
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (!m_spaceHeld)
            return false;
        if (!event->isAutoRepeat())
            releaseSpace();
        return true;
    }
    // Space belongs to the focused widget unless the pointer rests on the canvas.
    if (!m_spaceHeld && !(m_content && m_content->underMouse()))
        return false;
    m_spaceHeld = true;
    showHand();
    return true;
}

void ZoomContainer::releaseSpace()
{
    m_spaceHeld = false;
    showHand();
}

bool ZoomContainer::handleContentMouse(QEvent *event)
{
    const auto mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_grab)
            return true;
        // Only a drag that starts with no other button down pans, so a stroke is never cut short.
        if (mouse->buttons() != mouse->button()
            || !(mouse->button() == Qt::MiddleButton || (mouse->button() == Qt::LeftButton && m_spaceHeld)))
            return false;
        m_grab = Grab { mouse->button(), m_content->mapTo(this, mouse->position()) };
        showHand();
        return true;
    case QEvent::MouseMove: {
        if (!m_grab)
            return false;
        const QPointF position = m_content->mapTo(this, mouse->position());
        panBy(position - m_grab->position);
        m_grab->position = position;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_grab)
            return false;
        if (mouse->button() == m_grab->button) {
            m_grab.reset();
            showHand();
        }
        return true;
    default:
        return false;
    }
}

void ZoomContainer::showHand()
{
    const PanHand hand = m_grab ? PanHand::closed : m_spaceHeld ? PanHand::open : PanHand::none;
    if (hand == m_hand)
        return;
    m_hand = hand;
    emit handChanged(hand);
}

void ZoomContainer::handleTouch(const QTouchEvent *event)
{
    QList<QPointF> fingers;
    for (const QEventPoint &point : event->points()) {
        if (point.state() != QEventPoint::State::Released)
            fingers.append(mapFromGlobal(point.globalPosition()));
    }
    if (event->type() == QEvent::TouchCancel || event->type() == QEvent::TouchEnd)
        fingers.clear();

    if (fingers.size() >= 2) {
        m_touchPanPosition.reset();
        const QPointF centre = (fingers.at(0) + fingers.at(1)) / 2;
        const qreal distance = QLineF(fingers.at(0), fingers.at(1)).length();
        if (!m_pinch) {
            m_pinch = Pinch { distance, centre, m_controller->zoomTransform() };
            return;
        }
        if (m_pinch->distance <= 0 || m_minScale == m_maxScale)
            return;
        // The content point under the fingers' starting centre follows the centre when a drag
        // pans and stays put otherwise.
        const QPointF content = m_pinch->transform.inverted().map(m_pinch->centre);
        const qreal scale = std::clamp(m_pinch->transform.m11() * distance / m_pinch->distance, m_minScale, m_maxScale);
        const QPointF focus = m_dragPans ? centre : m_pinch->centre;
        apply(scale, focus - content * scale);
        return;
    }
    m_pinch.reset();
    if (fingers.size() == 1 && m_dragPans) {
        if (m_touchPanPosition)
            panBy(fingers.at(0) - *m_touchPanPosition);
        m_touchPanPosition = fingers.at(0);
        return;
    }
    m_touchPanPosition.reset();
}

void ZoomContainer::mousePressEvent(QMouseEvent *event)
{
    if (!m_dragPans || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragPosition = event->position();
}

void ZoomContainer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragPosition) {
        event->ignore();
        return;
    }
    panBy(event->position() - *m_dragPosition);
    m_dragPosition = event->position();
}

void ZoomContainer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragPosition) {
        event->ignore();
        return;
    }
    m_dragPosition.reset();
}

void ZoomContainer::resizeEvent(QResizeEvent *event)
{
    if (m_content)
        m_content->setGeometry(rect());
    // The content grows and shrinks with the container, so the pan follows in proportion and the
    // same part of the picture stays in view.
    const QSize before = event->oldSize();
    const QTransform current = m_controller->zoomTransform();
    QPointF translation(current.dx(), current.dy());
    if (before.width() > 0 && before.height() > 0)
        translation = QPointF(translation.x() * width() / before.width(), translation.y() * height() / before.height());
    apply(current.m11(), translation);
}

} // namespace scribbo
