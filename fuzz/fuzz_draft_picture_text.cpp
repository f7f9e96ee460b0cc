// A stored draft's picture text read back into PNG bytes. Besides crashes, checks that the fast
// path for the canonical form agrees with a plain JSON reading of the same text, and that any bytes
// survive a round trip through the text form.
#include "app/pictures/draft_picture_text.h"
#include "app/pictures/image_helper.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::optional<QByteArray> decodedByJson(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    try {
        return ImageHelper::getImageBinary(document.array().toVariantList());
    } catch (const ImageBinaryError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    std::optional<QByteArray> decoded;
    try {
        decoded = DraftPictureText::decode(text);
    } catch (const ImageBinaryError &) {
    }
    if (decoded != decodedByJson(text))
        std::abort();

    if (DraftPictureText::decode(DraftPictureText::encode(bytes)) != bytes)
        std::abort();
    return 0;
}
