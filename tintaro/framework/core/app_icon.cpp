#include "framework/core/app_icon.h"

#include <QDir>

namespace AppIcon {
QIcon icon()
{
    // The build puts one PNG per size in the resources, named by its size.
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons/app")).entryInfoList()) {
        const int size = file.baseName().toInt();
        icon.addFile(file.filePath(), QSize(size, size));
    }
    return icon;
}
} // namespace AppIcon
