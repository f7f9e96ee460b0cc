#pragma once

#include "framework/core/controller.h"

#include <QList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>

class Frame;

class ControllerNotFound : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The lazy controller registry. A binding records a factory per controller type on behalf of the
// route being opened; the first lookup of that type builds the controller. A lookup finds the
// registration of the route opened last among those that registered the type, so a route opened
// anew has controllers of its own. When the route leaves the navigation stack, every controller it
// registered goes with it.
class ControllerRegistry
{
public:
    using RouteId = int;

    explicit ControllerRegistry(Frame &frame) : m_frame(frame) {}

    // Bindings run while the navigator opens a route; registrations belong to that route.
    void setRegisteringRoute(RouteId route) { m_registeringRoute = route; }

    template<class T>
    void lazyPut()
    {
        put(typeid(T), [] { return std::make_unique<T>(); });
    }

    // The controller of type T, built (with onInit) at the first lookup.
    template<class T>
    T &find()
    {
        return static_cast<T &>(findOrBuild(typeid(T)));
    }

    template<class T>
    bool isRegistered() const { return indexOf(typeid(T)) >= 0; }

    template<class T>
    bool isBuilt() const
    {
        const qsizetype index = indexOf(typeid(T));
        return index >= 0 && m_entries.at(index)->instance;
    }

    // Closes and deletes the controllers that route registered, newest first, and drops its
    // factories that were never used.
    void removeRoute(RouteId route);
    void clear();

private:
    struct Entry
    {
        std::type_index type;
        std::function<std::unique_ptr<Controller>()> factory;
        RouteId owner;
        std::unique_ptr<Controller> instance;
    };

    void put(std::type_index type, std::function<std::unique_ptr<Controller>()> factory);
    Controller &findOrBuild(std::type_index type);
    qsizetype indexOf(std::type_index type) const;

    Frame &m_frame;
    QList<std::shared_ptr<Entry>> m_entries;
    RouteId m_registeringRoute = 0;
};
