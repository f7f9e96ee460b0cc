#include "framework/picture_decoder.h"

namespace PictureDecoder {
QImage decode(const QByteArray &bytes)
{
    return QImage::fromData(bytes);
}
} // namespace PictureDecoder
