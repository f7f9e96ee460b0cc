#include "window_placement.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace WindowPlacement {
namespace {
const QString geometryKey = QStringLiteral("geometry");
} // namespace

QString defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("window.ini"));
}

bool restore(QWidget &window, const QString &file)
{
    const QSettings stored(file, QSettings::IniFormat);
    // Qt checks what it reads and fits the window to the screens there are.
    return window.restoreGeometry(stored.value(geometryKey).toByteArray());
}

void save(const QWidget &window, const QString &file)
{
    QSettings stored(file, QSettings::IniFormat);
    stored.setValue(geometryKey, window.saveGeometry());
}
} // namespace WindowPlacement
