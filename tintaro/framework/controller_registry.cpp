/*
 * Builds controllers lazily: put records a factory under a type and the route being opened, the
 * first findOrBuild runs it, and removeRoute or clear closes and releases the result. The list
 * keeps registration order, and both teardown paths walk it backwards, so the newest controllers
 * close first. Entries are shared pointers, so one in use outlives its removal from the list.
 */
#include "framework/controller_registry.h"

#include <QTimer>

ControllerRegistry &ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    return registry;
}

void ControllerRegistry::put(std::type_index type, std::function<std::unique_ptr<Controller>()> factory)
{
    // A type that is registered already keeps its first registration (and its controller).
    if (indexOf(type) >= 0)
        return;
    m_entries.append(std::make_shared<Entry>(Entry{type, std::move(factory), m_registeringRoute, nullptr}));
}

Controller &ControllerRegistry::findOrBuild(std::type_index type)
{
    const qsizetype index = indexOf(type);
    if (index < 0)
        throw ControllerNotFound(std::string("No controller of type ") + type.name() + " is registered");

    const std::shared_ptr<Entry> entry = m_entries.at(index);
    if (!entry->instance) {
        // Stored before onInit runs, so a lookup of the same type from within onInit gets this
        // controller instead of building another.
        entry->instance = entry->factory();
        Controller *controller = entry->instance.get();
        controller->onInit();
        // onReady comes one event-loop turn later, and never to a controller removed meanwhile.
        QTimer::singleShot(0, controller, [controller] { controller->onReady(); });
    }
    return *entry->instance;
}

qsizetype ControllerRegistry::indexOf(std::type_index type) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->type == type)
            return i;
    }
    return -1;
}

void ControllerRegistry::removeRoute(RouteId route)
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const std::shared_ptr<Entry> entry = m_entries.at(i);
        if (entry->owner != route)
            continue;
        // Taken out before onClose runs, so a lookup made there no longer finds this controller;
        // it is deleted when entry goes out of scope.
        m_entries.removeAt(i);
        if (entry->instance)
            entry->instance->onClose();
    }
}

void ControllerRegistry::clear()
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const std::shared_ptr<Entry> entry = m_entries.takeAt(i);
        if (entry->instance)
            entry->instance->onClose();
    }
}
