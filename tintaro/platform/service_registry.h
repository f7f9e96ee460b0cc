#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

// The host program hands the library its platform services through this registry, each under a
// registration name. The library never constructs a platform service itself, so tests can register
// fakes (an offline connectivity, a refusing URL opener, a failing gallery) in place of the real ones.
class ServiceUnavailable : public std::runtime_error
{
public:
    explicit ServiceUnavailable(const QString &name);
};

class ServiceRegistry
{
public:
    static ServiceRegistry &instance();

    // Registering a name again replaces the earlier service.
    void registerService(const QString &name, std::shared_ptr<QObject> service);
    void unregisterService(const QString &name);
    void clear();

    QObject *find(const QString &name) const;

    // The service registered under name, as T; throws ServiceUnavailable when there is none.
    template<class T>
    T &get(const QString &name) const
    {
        if (auto *service = qobject_cast<T *>(find(name)))
            return *service;
        throw ServiceUnavailable(name);
    }

private:
    QHash<QString, std::shared_ptr<QObject>> m_services;
};
