#pragma once

#include <QString>

// Where the pictures live on this server. Records carry these paths after the server's origin;
// the router reads them back, taking nothing from them but a numeric id. Pictures that can
// change carry their revision in the query, which the answer does not depend on.
namespace PicturePaths {

inline const QString placeholderFile = QStringLiteral("placeholder.png");
inline const QString placeholder = QStringLiteral("/static/") + placeholderFile;
inline const QString previewFile = QStringLiteral("preview.png");
inline const QString lineArtFile = QStringLiteral("line-art.png");
inline const QString coverFile = QStringLiteral("cover.png");

// The query that names a revision of a picture ("?v=N"), or nothing for revision 0.
inline QString revisionQuery(qint64 revision)
{
    return revision > 0 ? QStringLiteral("?v=%1").arg(revision) : QString();
}

inline QString preview(qint64 pictureId, qint64 revision = 0)
{
    return QStringLiteral("/static/pictures/%1/%2").arg(pictureId).arg(previewFile) + revisionQuery(revision);
}

inline QString lineArt(qint64 pictureId, qint64 revision = 0)
{
    return QStringLiteral("/static/pictures/%1/%2").arg(pictureId).arg(lineArtFile) + revisionQuery(revision);
}

inline QString cover(qint64 bookId, qint64 revision = 0)
{
    return QStringLiteral("/static/books/%1/%2").arg(bookId).arg(coverFile) + revisionQuery(revision);
}

} // namespace PicturePaths
