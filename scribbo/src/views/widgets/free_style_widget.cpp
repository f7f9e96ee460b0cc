#include "free_style_widget.h"

#include "../../controllers/drawables/path/brush_drawable.h"
#include "../../controllers/drawables/path/brush_profile.h"
#include "../../controllers/drawables/path/erase_drawable.h"
#include "../../controllers/fill/line_art_regions.h"
#include "../../controllers/drawables/path/free_style_drawable.h"
#include "../notifications/drawable_created_notification.h"
#include "../../controllers/painted_color.h"
#include "../../controllers/painter_controller.h"
#include "../../extensions/painter_controller_helper_extension.h"
#include "content_fit.h"
#include "painting_surface.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace scribbo {

FreeStyleWidget::FreeStyleWidget(QWidget *overlay, QWidget *parent)
    : QWidget(parent),
      m_controller(PainterController::of(this)),
      m_surface(new PaintingSurface(m_controller, this)),
      m_overlay(overlay),
      m_tap(m_controller),
      m_cursor(this)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    if (m_overlay) {
        // The overlay is display-only: pointers over it reach this layer.
        m_overlay->setParent(this);
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_overlay->raise();
    }
    connect(m_controller, &PainterController::zoomTransformChanged, this, &FreeStyleWidget::layoutOverlay);
    connect(m_controller, &PainterController::contentSizeChanged, this, &FreeStyleWidget::layoutOverlay);
    connect(m_controller, &PainterController::zoomTransformChanged, this, &FreeStyleWidget::showBrush);
    connect(m_controller, &PainterController::contentSizeChanged, this, &FreeStyleWidget::showBrush);
    rebuild();
}

void FreeStyleWidget::rebuild()
{
    const PainterControllerValue &value = m_controller->value();
    m_surface->setPainter(Painter(value.background(), value.drawables()));
    if (freeStyleMode(*m_controller) == FreeStyleMode::none) {
        m_detector.reset();
        m_tap.cancel();
        // Without a recogniser the stroke would never end and would block every later one.
        _handleHorizontalDragUp();
    } else if (!m_detector) {
        m_detector = std::make_shared<DragGestureDetector>(
                [this](const QPointF &position) { _handleHorizontalDragDown(position); },
                [this](const QPointF &position) { _handleHorizontalDragUpdate(position); },
                [this] { _handleHorizontalDragUp(); });
    }
    showBrush();
}

void FreeStyleWidget::showHand(PanHand hand)
{
    m_cursor.showHand(hand);
}

void FreeStyleWidget::showBrush()
{
    const FreeStyleSettings &settings = freeStyleSettings(*m_controller);
    if (settings.mode() == FreeStyleMode::none) {
        m_cursor.showBrush(std::nullopt);
        return;
    }
    // A fill or a pick has no width: the cross-hair points at the pixel a tap fills or picks.
    if (settings.mode() == FreeStyleMode::fill || settings.mode() == FreeStyleMode::pick) {
        m_cursor.showBrush(0.0);
        return;
    }
    // The fit and the zoom scale both axes alike.
    m_cursor.showBrush(settings.strokeWidth() * contentToView(*m_controller, size()).m11());
}

void FreeStyleWidget::_handleHorizontalDragDown(const QPointF &globalPosition)
{
    if (m_stroke)
        return;
    const FreeStyleSettings &settings = freeStyleSettings(*m_controller);
    const PointList points { _globalToLocal(globalPosition) };
    const FreeStyleMode mode = m_eraserTip && settings.mode() != FreeStyleMode::none ? FreeStyleMode::erase : settings.mode();
    switch (mode) {
    case FreeStyleMode::draw:
        // A colour with nothing of it to see would only record invisible steps to undo.
        if (qAlpha(settings.color()) == 0)
            break;
        m_stroke = newStroke(points, false);
        m_controller->addDrawables({ m_stroke });
        break;
    case FreeStyleMode::erase:
        m_stroke = newStroke(points, true);
        m_controller->groupDrawables();
        m_controller->addDrawables({ m_stroke }, false);
        break;
    case FreeStyleMode::fill:
        m_tap.down(globalPosition, points.first());
        break;
    case FreeStyleMode::pick:
        // The dropper is a one-off: the colour taken, the brush comes back to paint with it.
        pickColorAt(points.first());
        setFreeStyleMode(*m_controller, FreeStyleMode::draw);
        break;
    case FreeStyleMode::none:
        break;
    }
}

void FreeStyleWidget::_handleHorizontalDragUpdate(const QPointF &globalPosition)
{
    m_tap.move(globalPosition, _globalToLocal(globalPosition));
    if (!m_stroke)
        return;
    const auto grown = m_stroke->extended(_globalToLocal(globalPosition), m_held.value_or(StrokeDynamics::Point()));
    // An undo may have removed the stroke meanwhile; the drag then just goes on without effect.
    m_controller->replaceDrawable(m_stroke, grown);
    m_stroke = grown;
}

void FreeStyleWidget::_handleHorizontalDragUp()
{
    if (m_tap.up()) {
        DrawableCreatedNotification notification;
        ScribboNotification::dispatch(this, notification);
        emit m_controller->actionFinished();
    }
    if (!m_stroke)
        return;
    m_surface->finishStroke(*m_stroke);
    DrawableCreatedNotification notification;
    ScribboNotification::dispatch(this, notification);
    m_stroke.reset();
    emit m_controller->actionFinished();
}

// A plain round stroke stays the simple kind it always was; a brush kind, a pen's pressure or
// keeping inside the lines makes a brush stroke.
std::shared_ptr<const PathDrawable> FreeStyleWidget::newStroke(const PointList &points, bool erases) const
{
    const FreeStyleSettings &settings = freeStyleSettings(*m_controller);
    RegionMaskPtr clip;
    if (settings.insideLines()) {
        if (const std::shared_ptr<const LineArtRegions> regions = m_controller->fillRegions())
            clip = regions->region(points.first());
    }
    const BrushKind kind = erases ? BrushKind::pen : settings.brush();
    if (kind == BrushKind::pen && !clip && !m_held) {
        if (erases)
            return std::make_shared<EraseDrawable>(points, settings.strokeWidth());
        return std::make_shared<FreeStyleDrawable>(points, settings.color(), settings.strokeWidth());
    }
    const double width = std::clamp(settings.strokeWidth(), 0.01, BrushDrawable::maxWidth);
    const BrushDrawable::Brush brush { kind, settings.color(), width, erases };
    StrokeDynamics dynamics;
    if (m_held)
        dynamics = dynamics.appended(*m_held);
    return std::make_shared<BrushDrawable>(points, brush, dynamics, clip);
}

// The paper under the painting is white.
void FreeStyleWidget::pickColorAt(const QPointF &contentPosition)
{
    const QRgb color = paintedColorAt(*m_controller, contentPosition).value_or(qRgb(255, 255, 255));
    pickFreeStyleColor(*m_controller, color);
    emit m_controller->colorPicked(color);
}

QPointF FreeStyleWidget::_globalToLocal(const QPointF &globalPosition) const
{
    return contentToView(*m_controller, size()).inverted().map(mapFromGlobal(globalPosition));
}

void FreeStyleWidget::mousePressEvent(QMouseEvent *event)
{
    const std::shared_ptr<DragGestureDetector> detector = m_detector;
    if (!detector || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Alt+click takes the colour under the pointer, in every tool; the paper is white.
    if (event->modifiers().testFlag(Qt::AltModifier) && !detector->isTracking()) {
        pickColorAt(_globalToLocal(event->globalPosition()));
        return;
    }
    if (!detector->isTracking())
        m_eraserTip = false;
    detector->pointerDown({ PointerId::Source::mouse, 0 }, event->globalPosition());
}

void FreeStyleWidget::mouseMoveEvent(QMouseEvent *event)
{
    const std::shared_ptr<DragGestureDetector> detector = m_detector;
    if (!detector) {
        event->ignore();
        return;
    }
    detector->pointerMove({ PointerId::Source::mouse, 0 }, event->globalPosition());
}

void FreeStyleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const std::shared_ptr<DragGestureDetector> detector = m_detector;
    if (!detector || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    detector->pointerUp({ PointerId::Source::mouse, 0 });
}

void FreeStyleWidget::tabletEvent(QTabletEvent *event)
{
    // Unhandled pen input comes back as mouse input, which pans in mode none.
    const std::shared_ptr<DragGestureDetector> detector = m_detector;
    if (!detector) {
        event->ignore();
        return;
    }
    const PointerId pen { PointerId::Source::tablet,
                          event->pointingDevice() ? event->pointingDevice()->uniqueId().numericId() : 0 };
    // A pen that reports pressure shapes the stroke; one that does not paints like a mouse.
    m_held.reset();
    const QPointingDevice *device = event->pointingDevice();
    if (device && device->capabilities().testFlag(QInputDevice::Capability::Pressure)) {
        const bool tilts = device->capabilities().testFlag(QInputDevice::Capability::XTilt);
        const qreal tilt = tilts ? std::min(1.0, std::hypot(event->xTilt(), event->yTilt()) / 60) : 0;
        const BrushKind kind = m_eraserTip || freeStyleMode(*m_controller) == FreeStyleMode::erase
                ? BrushKind::pen
                : freeStyleSettings(*m_controller).brush();
        m_held = BrushProfile::dynamics(kind, event->pressure(), tilt);
    }
    switch (event->type()) {
    case QEvent::TabletPress:
        if (!detector->isTracking()) {
            m_eraserTip = event->pointerType() == QPointingDevice::PointerType::Eraser;
            if (m_held && m_eraserTip)
                m_held = BrushProfile::dynamics(BrushKind::pen, event->pressure(), 0);
        }
        detector->pointerDown(pen, event->globalPosition());
        break;
    case QEvent::TabletMove:
        detector->pointerMove(pen, event->globalPosition());
        break;
    case QEvent::TabletRelease:
        detector->pointerUp(pen);
        break;
    default:
        break;
    }
    // Mouse and touch input that follows carries no pen's dynamics.
    m_held.reset();
    event->accept();
}

bool FreeStyleWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Touches are always taken, also in mode none, so that the zoom container watching this
        // layer sees every finger of a pinch.
        handleTouch(static_cast<QTouchEvent *>(event));
        event->accept();
        return true;
    case QEvent::TouchCancel:
        if (const std::shared_ptr<DragGestureDetector> detector = m_detector)
            detector->cancel(PointerId::Source::touch);
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void FreeStyleWidget::handleTouch(QTouchEvent *event)
{
    for (const QEventPoint &point : event->points()) {
        // A handler may have switched the mode and removed the recogniser.
        const std::shared_ptr<DragGestureDetector> detector = m_detector;
        if (!detector)
            return;
        const PointerId finger { PointerId::Source::touch, point.id() };
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            if (!detector->isTracking())
                m_eraserTip = false;
            detector->pointerDown(finger, point.globalPosition());
            break;
        case QEventPoint::State::Updated:
            detector->pointerMove(finger, point.globalPosition());
            break;
        case QEventPoint::State::Released:
            detector->pointerUp(finger);
            break;
        default:
            break;
        }
    }
}

void FreeStyleWidget::resizeEvent(QResizeEvent *)
{
    m_surface->setGeometry(rect());
    layoutOverlay();
    showBrush();
}

void FreeStyleWidget::layoutOverlay()
{
    if (!m_overlay)
        return;
    const QRectF content(QPointF(0, 0), contentSizeIn(*m_controller, size()));
    const QRectF area = contentToView(*m_controller, size()).mapRect(content);
    m_overlay->setGeometry(qRound(area.x()), qRound(area.y()), qRound(area.width()), qRound(area.height()));
}

} // namespace scribbo
