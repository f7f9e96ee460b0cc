#pragma once

#include "platform/services.h"

// The desktop's picture gallery: a "Tintaro" folder in the user's pictures directory. Pictures
// are written as "<name>.png"; an existing file is never replaced: the name gets " (2)", " (3)",
// ... until it is free.
class PictureFolderGallery final : public GallerySaver
{
    Q_OBJECT
public:
    explicit PictureFolderGallery(const QString &folder = standardFolder(), QObject *parent = nullptr);

    static QString standardFolder();

    // Writes on a worker thread. PNG is lossless, so quality has nothing to act on and is
    // ignored. Answers {"isSuccess": true, "filePath": ...} or {"isSuccess": false, "errorMessage": ...}.
    QFuture<QVariantMap> saveImage(const QByteArray &png, int quality, const QString &name) override;

private:
    const QString m_folder;
};
