#pragma once

#include <scribbo.h>
#include <views/widgets/content_fit.h>
#include <views/widgets/free_style_widget.h>
#include <views/widgets/scribbo_widget.h>
#include <views/widgets/zoom_container.h>

#include <QCoreApplication>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

namespace scribbo::testing {

inline PainterSettings paintScreenSettings(FreeStyleMode mode)
{
    return PainterSettings(FreeStyleSettings(mode, 0xFF0284C7, 5.0), ObjectSettings(), TextSettings(),
                           ShapeSettings(), ScaleSettings(true, 1.0, 5.0));
}

// A canvas view in a white top-level window, driven by real input events.
class Canvas
{
public:
    explicit Canvas(FreeStyleMode mode = FreeStyleMode::draw, QSize size = QSize(200, 250),
                    QWidget *overlay = nullptr)
        : controller(PainterController::fromValue(PainterControllerValue(paintScreenSettings(mode)))),
          window(std::make_unique<QWidget>())
    {
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::white);
        window->setPalette(palette);
        auto layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new Scribbo(controller.get(), overlay, Scribbo::_defaultBuilder, window.get());
        layout->addWidget(view);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    FreeStyleWidget *input() const { return view->canvas()->freeStyleWidget(); }

    // Content to input-layer coordinates, through the fit and the zoom.
    QTransform contentTransform() const { return contentToView(*controller, input()->size()); }
    // Where a content point is shown, in the input layer's coordinates.
    QPoint shown(const QPointF &content) const { return contentTransform().map(content).toPoint(); }

    // Lets pending repaints happen, as the event loop would between two input events.
    static void settle() { QCoreApplication::processEvents(); }

    void press(const QPoint &at) { QTest::mousePress(input(), Qt::LeftButton, Qt::NoModifier, at); settle(); }
    void move(const QPoint &to) { QTest::mouseMove(input(), to); settle(); }
    void release(const QPoint &at) { QTest::mouseRelease(input(), Qt::LeftButton, Qt::NoModifier, at); settle(); }

    void drag(const QList<QPoint> &path)
    {
        press(path.first());
        for (qsizetype i = 1; i < path.size(); ++i)
            move(path.at(i));
        release(path.last());
    }

    // A wheel turned by angle (eighths of a degree) or a touchpad scrolled by pixels, at at.
    void wheel(const QPoint &at, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWheelEvent event(at, input()->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(input(), &event);
        settle();
    }

    // Ctrl+wheel: notches of zoom about at.
    void zoom(const QPoint &at, int notches) { wheel(at, QPoint(0, notches * 120), {}, Qt::ControlModifier); }

    // A trackpad pinch at at that scales by 1 + value.
    void pinch(const QPointF &at, qreal value)
    {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  input()->mapToGlobal(at), value, QPointF(), 1);
        QCoreApplication::sendEvent(input(), &event);
        settle();
    }

    // The mouse resting over at, moved there as the window system reports it, so the canvas knows
    // the pointer is over it.
    void hover(const QPoint &at)
    {
        QTest::mouseMove(window->windowHandle(), input()->mapTo(window.get(), at));
        settle();
    }

    qreal scale() const { return controller->zoomTransform().m11(); }

    // What the window shows now, as the backing store holds it after the repaints so far.
    QImage screen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // The same frame painted from scratch by Painter, over the window's white.
    QImage reference() const
    {
        const qreal ratio = window->devicePixelRatio();
        QImage frame(window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::white);
        QPainter painter(&frame);
        painter.setWorldTransform(contentTransform());
        const PainterControllerValue &value = controller->value();
        Painter(value.background(), value.drawables()).paint(painter, contentSizeIn(*controller, input()->size()));
        return frame;
    }

    std::unique_ptr<PainterController> controller;
    std::unique_ptr<QWidget> window;
    Scribbo *view = nullptr;
};

} // namespace scribbo::testing
