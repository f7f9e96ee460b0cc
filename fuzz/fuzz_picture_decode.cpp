// Bytes downloaded as a picture, through the decode step the picture loader runs.
#include "framework/core/picture_decoder.h"

#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt finds its image format plugins (JPEG, GIF, ...) through the application object.
    static QCoreApplication application(*argc, *argv);
    // Every broken picture makes the decoders warn; printing that would slow the search down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage picture = PictureDecoder::decode(bytes).image;
    if (!picture.isNull()) {
        // Read the corners, as painting the picture would.
        volatile QRgb corners = picture.pixel(0, 0) ^ picture.pixel(picture.width() - 1, picture.height() - 1);
        (void)corners;
    }
    return 0;
}
