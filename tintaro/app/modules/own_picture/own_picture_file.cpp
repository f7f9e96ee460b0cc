/*
 * Turns a file, its bytes or an image in memory into a Read that holds either a picture with its
 * fingerprint or a failure with its detail. fromFile() checks the file and passes its bytes to
 * fromBytes(), which tells drawings from raster pictures by content, not by file name. Drawings
 * must pass SafeSvg's checks before they are rendered, and raster bytes must be complete before
 * they are decoded.
 */
#include "app/modules/own_picture/own_picture_file.h"

#include "app/modules/own_picture/picture_completeness.h"
#include "app/modules/own_picture/safe_svg.h"
#include "framework/core/picture_decoder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace OwnPictureFile {
namespace {
Read failed(Failure failure, const QString &detail)
{
    Read read;
    read.failure = failure;
    read.detail = detail;
    return read;
}

QByteArray fingerprintOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Only ever scales down: 8000 x 2000 becomes 4096 x 1024, while a picture within the bound is
// returned as it is.
QImage heldToLongestSide(QImage picture)
{
    if (std::max(picture.width(), picture.height()) <= longestSide)
        return picture;
    return picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray formatOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// The fingerprint is taken from the source bytes, not from the rendered pixels, so it does not
// depend on drawingSide.
Read fromSvg(const QByteArray &bytes)
{
    if (!SafeSvg::isWellFormed(bytes))
        return failed(Failure::notPicture, QStringLiteral("the drawing is not well-formed XML"));
    if (const QString why = SafeSvg::refusal(bytes); !why.isEmpty())
        return failed(Failure::unsafeDrawing, why);
    QImage picture = SafeSvg::render(bytes, drawingSide);
    if (picture.isNull())
        return failed(Failure::notPicture, QStringLiteral("the drawing cannot be rendered"));
    return {std::move(picture), fingerprintOf(bytes), Failure::none, {}};
}
} // namespace

const QList<QByteArray> &fileFormats()
{
    static const QList<QByteArray> formats = PictureDecoder::networkFormats() + QList<QByteArray>{"bmp"};
    return formats;
}

Read fromFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failed(Failure::missing, QStringLiteral("no such file"));
    // A pipe or a device would never end (or block the reader); only files hold pictures.
    if (!info.isFile())
        return failed(Failure::notPicture, QStringLiteral("not a regular file"));
    if (info.size() > maxFileBytes)
        return failed(Failure::tooLarge, QStringLiteral("%1 bytes is more than %2").arg(info.size()).arg(maxFileBytes));
    QFile file(path);
    // The file may have vanished since the check above, so it is looked for again to tell a
    // missing file from one that cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.exists() ? Failure::unreadable : Failure::missing, file.errorString());
    // Read one byte past the bound, so a file that grew since it was looked at is still refused.
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(Failure::unreadable, file.errorString());
    if (bytes.size() > maxFileBytes)
        return failed(Failure::tooLarge, QStringLiteral("the file grew past %1 bytes").arg(maxFileBytes));
    return fromBytes(bytes);
}

Read fromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return failed(Failure::notPicture, QStringLiteral("the file is empty"));
    const QByteArray format = formatOf(bytes);
    // Qt names no format when none of its image plugins recognises the bytes, so they are then
    // tested for SVG here. Whether a plugin answers "svg" or none does, the drawing takes the same
    // path through fromSvg().
    if (format.isEmpty() && SafeSvg::isSvg(bytes))
        return fromSvg(bytes);
    if (format == "svg" || format == "svgz")
        return format == "svg" ? fromSvg(bytes) : failed(Failure::notPicture, QStringLiteral("compressed drawings are not read"));
    if (!fileFormats().contains(format))
        return failed(Failure::notPicture, format.isEmpty() ? QStringLiteral("not a picture")
                                                            : QStringLiteral("%1 pictures are not read").arg(QString::fromLatin1(format)));
    // Some decoders return a cut-off file as a picture with its remainder blank, so a null image
    // alone would not reveal the loss.
    if (!PictureCompleteness::isComplete(bytes, format))
        return failed(Failure::incomplete, QStringLiteral("the %1 file ends early").arg(QString::fromLatin1(format)));
    PictureDecoder::Decoded decoded = PictureDecoder::decode(bytes, fileFormats());
    if (decoded.image.isNull())
        return failed(decoded.tooLarge ? Failure::tooLarge : Failure::notPicture, decoded.failure);
    return {heldToLongestSide(std::move(decoded.image)), fingerprintOf(bytes), Failure::none, {}};
}

Read fromImage(const QImage &image)
{
    if (image.isNull())
        return failed(Failure::notPicture, QStringLiteral("no picture"));
    // The product is taken in 64 bits because two int sides can overflow: 50000 x 50000 is
    // 2500000000, past the int maximum of 2147483647.
    if (qint64(image.width()) * image.height() > PictureDecoder::maxPixels)
        return failed(Failure::tooLarge, QStringLiteral("%1 x %2 pixels is more than %3").arg(image.width()).arg(image.height()).arg(PictureDecoder::maxPixels));
    // With no file bytes to hash, the pixels identify the picture. Converting to one format first
    // keeps the hash independent of how the source stored them, and ARGB32 rows, at four bytes a
    // pixel, have no padding that could alter it.
    QImage picture = heldToLongestSide(image.convertToFormat(QImage::Format_ARGB32));
    const QByteArray pixels(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
    return {picture, fingerprintOf(pixels), Failure::none, {}};
}
} // namespace OwnPictureFile
