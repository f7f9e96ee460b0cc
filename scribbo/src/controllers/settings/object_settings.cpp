/*
 * Detects Android and iOS from the product type that Qt reports at run time.
 */
#include "object_settings.h"

#include <QSysInfo>

namespace scribbo {

bool ObjectSettings::isTouchFirstPlatform()
{
    const QString product = QSysInfo::productType();
    return product == QLatin1String("android") || product == QLatin1String("ios");
}

} // namespace scribbo
