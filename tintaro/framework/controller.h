#pragma once

#include <QObject>

// A controller holds one screen's state and operations. The registry builds it at its first lookup
// and calls onInit at once, onReady one event-loop turn later, and onClose when the route that
// registered it leaves the navigation stack, just before the controller is deleted.
class Controller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}
};

// A route's binding: registers the factories of the controllers that the route's screens look up.
class Bindings
{
public:
    virtual ~Bindings() = default;
    virtual void dependencies() = 0;
};
