// A file of the user's own, through the checks it meets before any reader decodes it: whether it
// holds all of itself, and whether a drawing may be rendered (the renderer itself is not fuzzed
// here: it is Qt's, and it is only reached by drawings that passed).
#include "app/modules/own_picture/picture_completeness.h"
#include "app/modules/own_picture/safe_svg.h"

#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *format : {"png", "jpeg", "gif", "webp", "bmp"})
        PictureCompleteness::isComplete(bytes, format);
    if (SafeSvg::isSvg(bytes) && SafeSvg::isWellFormed(bytes))
        SafeSvg::refusal(bytes);
    return 0;
}
