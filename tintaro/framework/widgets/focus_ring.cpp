#include "framework/widgets/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace FocusRing {
namespace {
const char *radiusProperty = "focusRingRadius";

void refreshFocusWidget()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->update();
}

// Paints the ring over the widget it belongs to.
class Painter : public QObject
{
public:
    explicit Painter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || event->type() != QEvent::Paint || !shownOn(widget))
            return false;
        // The widget paints itself first; the ring goes on top within the same paint event.
        static_cast<QObject *>(widget)->event(event);
        QPainter painter(widget);
        paint(painter, widget, widget->rect(), widget->property(radiusProperty).toDouble());
        return true;
    }
};

// Ends the keyboard's ring at a mouse press in its window.
class MouseWatch : public QObject
{
public:
    explicit MouseWatch(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // Mouse input reaches the widgets through the platform window, which the application
        // sees first.
        qApp->installEventFilter(this);
    }
    ~MouseWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_window && m_window->testAttribute(Qt::WA_KeyboardFocusChange) && isInWindow(watched)) {
            m_window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            refreshFocusWidget();
        }
        return false;
    }

private:
    // A press reaches the platform window first, then the widget under it; a press sent to a
    // widget directly is seen there.
    bool isInWindow(QObject *watched) const
    {
        if (watched->isWindowType())
            return watched == m_window->windowHandle();
        return watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window;
    }

    QPointer<QWidget> m_window;
};
} // namespace

bool shownOn(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void keyboardMoved(QWidget *widget)
{
    QWidget *window = widget->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    refreshFocusWidget();
}

void paint(QPainter &painter, const QWidget *on, const QRectF &rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(on->palette().color(QPalette::Active, QPalette::Highlight), width));
    painter.setBrush(Qt::NoBrush);
    const double half = width / 2;
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

void attach(QWidget *widget, double radius)
{
    widget->setProperty(radiusProperty, radius);
    for (QObject *child : widget->children()) {
        if (dynamic_cast<Painter *>(child))
            return;
    }
    new Painter(widget);
}

void watch(QWidget *window)
{
    for (QObject *child : window->children()) {
        if (dynamic_cast<MouseWatch *>(child))
            return;
    }
    new MouseWatch(window);
}
} // namespace FocusRing
