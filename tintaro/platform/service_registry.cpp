/*
 * A process-wide table maps names to shared services; a lookup hands out a plain pointer and
 * leaves ownership here.
 */
#include "platform/service_registry.h"

ServiceUnavailable::ServiceUnavailable(const QString &name)
    : std::runtime_error(("No platform service is registered under \"" + name + "\"").toStdString())
{
}

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::registerService(const QString &name, std::shared_ptr<QObject> service)
{
    // Replacing an entry releases the registry's share of the old service, so references obtained
    // earlier stay valid only while another owner remains.
    m_services.insert(name, std::move(service));
}

void ServiceRegistry::unregisterService(const QString &name)
{
    m_services.remove(name);
}

void ServiceRegistry::clear()
{
    m_services.clear();
}

QObject *ServiceRegistry::find(const QString &name) const
{
    const auto it = m_services.constFind(name);
    return it == m_services.constEnd() ? nullptr : it->get();
}
