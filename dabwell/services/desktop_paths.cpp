#include "services/desktop_paths.h"

#include <QStandardPaths>

QString DesktopPaths::temporaryDirectory() const
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString DesktopPaths::applicationSupportDirectory() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DesktopPaths::cacheDirectory() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}
