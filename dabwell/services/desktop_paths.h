#pragma once

#include "platform/services.h"

// The user's standard directories for this application (never the working directory).
class DesktopPaths : public PathProvider
{
    Q_OBJECT
public:
    using PathProvider::PathProvider;
    QString temporaryDirectory() const override;
    QString applicationSupportDirectory() const override;
    QString cacheDirectory() const override;
};
