#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture of the user's own, read from a file or taken from the clipboard or a drop, within the
// bounds that pictures from the network keep (pixels, allocation), and held to longestSide pixels.
// Reading is slow and may meet anything: run it off the user-interface thread.
namespace OwnPictureFile {
inline constexpr int longestSide = 4096;
// Drawings are rendered this many pixels on their long side: outlines as sharp as a photo's.
inline constexpr int drawingSide = 2048;
// The largest file read: a 40-megapixel picture stored without compression, with room to spare.
inline constexpr qint64 maxFileBytes = 256LL * 1024 * 1024;
// The raster formats read from files: the network's and the bitmaps of other desktops.
const QList<QByteArray> &fileFormats();

enum class Failure { none, missing, unreadable, notPicture, incomplete, tooLarge, unsafeDrawing };

struct Read
{
    // The picture, at most longestSide pixels on each side; null on failure.
    QImage picture;
    // Identifies the picture whatever its file is called: opened again, it continues its draft.
    QByteArray fingerprint;
    Failure failure = Failure::none;
    // What went wrong, for the log.
    QString detail;
};

Read fromFile(const QString &path);
Read fromBytes(const QByteArray &bytes);
Read fromImage(const QImage &image);
} // namespace OwnPictureFile
