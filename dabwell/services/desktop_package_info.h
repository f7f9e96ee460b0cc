#pragma once

#include "platform/services.h"

// The program's name and version, as the build gave them.
class DesktopPackageInfo : public PackageInfo
{
    Q_OBJECT
public:
    using PackageInfo::PackageInfo;
    QFuture<PackageInformation> info() override;
};
