/*
 * Turns decoded JSON numbers back into picture bytes, writes images as PNG, and filters a draft's
 * pixels for further painting. The functions share no state. Both pixel filters work on an ARGB32
 * copy, so the caller's image keeps its pixels, and both clear a pixel by setting it to 0, which
 * is fully transparent.
 */
#include "app/pictures/image_helper.h"

#include <QBuffer>

#include <cmath>
#include <optional>

namespace {
// Beyond 2^53 a double no longer tells one integer from the next.
constexpr double largestExactInteger = 9007199254740992.0;

std::optional<qint64> integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // JSON decoders give every number as a double; 1e2 and 100.0 are integers too.
        const double number = value.toDouble();
        // NaN fails the first test because it never equals itself; infinity passes it but exceeds
        // the limit, so neither reaches the cast.
        if (std::trunc(number) != number || std::fabs(number) > largestExactInteger)
            return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}
} // namespace

QByteArray ImageHelper::getImageBinary(const QVariantList &values)
{
    // The bytes can start uninitialized because the loop either writes each index or throws.
    QByteArray bytes(values.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const std::optional<qint64> value = integerValue(values.at(i));
        if (!value) {
            throw ImageBinaryError("Element " + std::to_string(i) + " of the picture is not an integer: "
                                   + values.at(i).toString().left(40).toStdString());
        }
        bytes[i] = char(quint8(*value & 0xff));
    }
    return bytes;
}

QImage ImageHelper::colorableDraft(const QImage &draft)
{
    if (draft.isNull())
        return draft;
    QImage picture = draft.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // An ARGB32 draft shares its pixels with picture after the conversion; reading through
        // constScanLine avoids a deep copy until the first write below.
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return draft;
        }
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The match is exact: 0xFFFFFFFF goes, while an off-white edge pixel such as
            // 0xFFFEFEFE stays.
            if (line[x] == 0xFFFFFFFF)
                line[x] = 0;
        }
    }
    return picture;
}

QImage ImageHelper::linesOf(const QImage &draft)
{
    if (draft.isNull())
        return draft;
    // Line art is drawn in near-black; colour, even dark colour, is lighter than this in one of
    // its channels.
    constexpr int darkest = 80;
    QImage lines = draft.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < lines.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(lines.scanLine(y));
        for (int x = 0; x < lines.width(); ++x) {
            const QRgb pixel = line[x];
            // The brightest channel decides: (40,40,40) is kept, while dark blue (0,0,139) is
            // cleared because 139 is not below 80. Kept pixels retain their own alpha.
            const bool dark = qAlpha(pixel) >= 128 && qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))) < darkest;
            if (!dark)
                line[x] = 0;
        }
    }
    return lines;
}

QByteArray ImageHelper::pngOf(const QImage &image)
{
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
