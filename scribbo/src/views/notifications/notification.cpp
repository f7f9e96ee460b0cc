/*
 * Gives all notifications one event type, registered at first use, and offers each to a chain of
 * widgets.
 */
#include "notification.h"

#include <QCoreApplication>
#include <QWidget>

namespace scribbo {

ScribboNotification::ScribboNotification() : QEvent(eventType()) { }

QEvent::Type ScribboNotification::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool ScribboNotification::dispatch(QWidget *from, ScribboNotification &notification)
{
    for (QWidget *receiver = from; receiver; receiver = receiver->parentWidget()) {
        // Events start out accepted, so without this a receiver that leaves the notification
        // untouched would end the walk.
        notification.ignore();
        QCoreApplication::sendEvent(receiver, &notification);
        if (notification.isAccepted())
            return true;
    }
    return false;
}

} // namespace scribbo
