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
    // Tintaro in the user's videos folder (~/Videos/Tintaro, or where the desktop puts videos).
    QString videosDirectory() const override;
};
