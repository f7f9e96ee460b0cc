#pragma once

#include <QString>

// Where the pictures live on this server. Records carry these paths after the server's origin;
// the router reads them back, taking nothing from them but a numeric id.
namespace PicturePaths {

inline const QString placeholderFile = QStringLiteral("placeholder.png");
inline const QString placeholder = QStringLiteral("/static/") + placeholderFile;
inline const QString previewFile = QStringLiteral("preview.png");
inline const QString lineArtFile = QStringLiteral("line-art.png");
inline const QString coverFile = QStringLiteral("cover.png");

inline QString preview(qint64 pictureId)
{
    return QStringLiteral("/static/pictures/%1/%2").arg(pictureId).arg(previewFile);
}

inline QString lineArt(qint64 pictureId)
{
    return QStringLiteral("/static/pictures/%1/%2").arg(pictureId).arg(lineArtFile);
}

inline QString cover(qint64 bookId)
{
    return QStringLiteral("/static/books/%1/%2").arg(bookId).arg(coverFile);
}

} // namespace PicturePaths
