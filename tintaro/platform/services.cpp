/*
 * Each accessor looks its service up anew on every call, so a replacement registered later is
 * found by the next call. An unregistered name, or an object of another type, throws
 * ServiceUnavailable, so the host must register first.
 */
#include "platform/services.h"

#include "platform/service_registry.h"

namespace Services {
Connectivity &connectivity()
{
    return ServiceRegistry::instance().get<Connectivity>(ServiceNames::connectivity);
}
PackageInfo &packageInfo()
{
    return ServiceRegistry::instance().get<PackageInfo>(ServiceNames::packageInfo);
}
PathProvider &paths()
{
    return ServiceRegistry::instance().get<PathProvider>(ServiceNames::paths);
}
PreferenceStore &preferences()
{
    return ServiceRegistry::instance().get<PreferenceStore>(ServiceNames::preferences);
}
UrlOpener &urlOpener()
{
    return ServiceRegistry::instance().get<UrlOpener>(ServiceNames::urlOpener);
}
GallerySaver &gallery()
{
    return ServiceRegistry::instance().get<GallerySaver>(ServiceNames::gallery);
}
} // namespace Services
