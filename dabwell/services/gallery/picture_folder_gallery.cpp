#include "services/gallery/picture_folder_gallery.h"

#include "services/gallery/picture_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Upper bound of " (n)" suffixes tried before giving up on a name.
constexpr int maxAttempts = 10000;

QVariantMap failure(const QString &message)
{
    return {{QStringLiteral("isSuccess"), false}, {QStringLiteral("errorMessage"), message}};
}

// Creates the file exclusively, so no other save (of this process or another) can take the same
// name, and gives its path; or an empty path when every candidate is taken.
QString reserveFile(const QDir &folder, const QString &baseName, QString *error)
{
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString path = folder.filePath(PictureFileName::candidate(baseName, attempt));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!file.exists()) {
            *error = file.errorString();
            return {};
        }
    }
    *error = QStringLiteral("No free file name for \"%1\"").arg(baseName);
    return {};
}

QVariantMap writePicture(const QString &folderPath, const QByteArray &png, const QString &name)
{
    const QDir folder(folderPath);
    if (!folder.mkpath(QStringLiteral(".")))
        return failure(QStringLiteral("Cannot create the folder %1").arg(folderPath));

    QString error;
    const QString path = reserveFile(folder, PictureFileName::sanitised(name), &error);
    if (path.isEmpty())
        return failure(error);

    // The reserved file stays empty until the whole picture replaces it in one rename.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        const QString message = file.errorString();
        QFile::remove(path);
        return failure(message);
    }
    // A disk that fills up part way takes the first bytes of a write and refuses the rest, and
    // QSaveFile then commits the shorter file as if it were whole.
    if (QFileInfo(path).size() != png.size()) {
        QFile::remove(path);
        return failure(QStringLiteral("Only part of the picture could be written to %1").arg(path));
    }
    return {{QStringLiteral("isSuccess"), true}, {QStringLiteral("filePath"), path}};
}
} // namespace

PictureFolderGallery::PictureFolderGallery(const QString &folder, QObject *parent)
    : GallerySaver(parent)
    , m_folder(folder)
{
}

QString PictureFolderGallery::standardFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).filePath(QStringLiteral("Tintaro"));
}

QFuture<QVariantMap> PictureFolderGallery::saveImage(const QByteArray &png, int, const QString &name)
{
    return QtConcurrent::run(&writePicture, m_folder, png, name);
}
