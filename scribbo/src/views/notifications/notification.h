#pragma once

#include <QEvent>

class QWidget;

namespace scribbo {

// Base of the engine's notifications. They bubble from a widget up its parent chain until a
// receiver accepts one.
class ScribboNotification : public QEvent
{
public:
    ScribboNotification();

    static QEvent::Type eventType();

    // Sends notification to from and then to each ancestor until one accepts it; returns whether
    // one did.
    static bool dispatch(QWidget *from, ScribboNotification &notification);
};

} // namespace scribbo
