/*
 * Hands out one record, built from the package macros on the first call, in an already finished
 * future.
 */
#include "services/desktop_package_info.h"

#include "package_version.h"

QFuture<PackageInformation> DesktopPackageInfo::info()
{
    static const PackageInformation information{QStringLiteral(DABWELL_PACKAGE_NAME), QStringLiteral(DABWELL_PACKAGE_ID),
                                                QStringLiteral(DABWELL_PACKAGE_VERSION), QString()};
    return QtFuture::makeReadyFuture(information);
}
