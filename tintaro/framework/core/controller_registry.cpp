#include "framework/core/controller_registry.h"

#include <QTimer>

void ControllerRegistry::put(std::type_index type, std::function<std::unique_ptr<Controller>()> factory)
{
    // Each route opened gets controllers of its own; within one route the first registration of
    // a type stands.
    const qsizetype existing = indexOf(type);
    if (existing >= 0 && m_entries.at(existing)->owner == m_registeringRoute)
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
        entry->instance = entry->factory();
        Controller *controller = entry->instance.get();
        controller->m_frame = &m_frame;
        controller->onInit();
        // onReady comes one event-loop turn later, and never to a controller removed meanwhile.
        QTimer::singleShot(0, controller, [controller] { controller->onReady(); });
    }
    return *entry->instance;
}

// The newest registration: that of the route opened last among those that registered the type.
qsizetype ControllerRegistry::indexOf(std::type_index type) const
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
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
