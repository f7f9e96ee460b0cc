/*
 * Maps the application's directory requests to QStandardPaths at the time of each call. The paths
 * are only named, not created, so a caller that writes there must make sure the directory exists.
 */
#include "services/desktop_paths.h"

#include <QDir>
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

QString DesktopPaths::videosDirectory() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation)).filePath(QStringLiteral("Tintaro"));
}
