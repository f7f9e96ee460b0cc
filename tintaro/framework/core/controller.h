#pragma once

#include <QObject>

class ControllerRegistry;
class Frame;

// A controller holds one screen's state and operations. The registry builds it at its first lookup,
// hands it the frame it works in, and calls onInit at once, onReady one event-loop turn later, and
// onClose when the route that registered it leaves the navigation stack, just before the
// controller is deleted.
class Controller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

    // The frame of the registry that built this controller; there from onInit on.
    Frame &frame() const { return *m_frame; }

private:
    friend class ControllerRegistry;
    Frame *m_frame = nullptr;
};

// A route's binding: registers the factories of the controllers that the route's screens look up.
class Bindings
{
public:
    virtual ~Bindings() = default;
    virtual void dependencies(ControllerRegistry &registry) = 0;
};
