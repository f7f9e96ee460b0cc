#include "app/helper/draft_picture_text.h"

#include "app/helper/image_helper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <array>
#include <optional>

namespace {
struct DecimalByte
{
    std::array<char16_t, 3> digits;
    qsizetype length;
};

constexpr std::array<DecimalByte, 256> decimalBytes = [] {
    std::array<DecimalByte, 256> table {};
    for (int value = 0; value < 256; ++value) {
        DecimalByte &entry = table[value];
        if (value >= 100)
            entry = {{char16_t(u'0' + value / 100), char16_t(u'0' + value / 10 % 10), char16_t(u'0' + value % 10)}, 3};
        else if (value >= 10)
            entry = {{char16_t(u'0' + value / 10), char16_t(u'0' + value % 10), u'\0'}, 2};
        else
            entry = {{char16_t(u'0' + value), u'\0', u'\0'}, 1};
    }
    return table;
}();

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The form encode() writes, and nothing else: '[', values 0 to 255 without leading zeros, single
// commas, ']'. Anything unexpected gives nullopt and the caller asks a full JSON parser.
std::optional<QByteArray> decodeCanonical(QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    if (text.size() < 2 || *c != u'[' || end[-1] != u']')
        return std::nullopt;
    ++c;
    // Every value takes at least two characters (a digit and a comma or the closing bracket).
    QByteArray bytes((text.size() - 1) / 2, Qt::Uninitialized);
    char *out = bytes.data();
    if (*c != u']') {
        for (;;) {
            if (!isDigit(*c))
                return std::nullopt;
            int value = *c++ - u'0';
            if (value != 0) {
                for (int more = 0; more < 2 && isDigit(*c); ++more)
                    value = value * 10 + (*c++ - u'0');
                if (value > 255 || isDigit(*c))
                    return std::nullopt;
            }
            *out++ = char(value);
            if (*c == u',') {
                ++c;
                continue;
            }
            if (*c == u']' && c + 1 == end)
                break;
            return std::nullopt;
        }
    } else if (c + 1 != end) {
        return std::nullopt;
    }
    bytes.truncate(out - bytes.constData());
    bytes.squeeze();
    return bytes;
}

QByteArray decodeJson(QStringView text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw ImageBinaryError("A draft picture text is not JSON: " + error.errorString().toStdString());
    if (!document.isArray())
        throw ImageBinaryError("A draft picture text is not a JSON array");
    return ImageHelper::getImageBinary(document.array().toVariantList());
}
} // namespace

namespace DraftPictureText {
QString encode(const QByteArray &bytes)
{
    qsizetype length = 2 + qMax<qsizetype>(bytes.size() - 1, 0);
    for (const char byte : bytes)
        length += decimalBytes[quint8(byte)].length;

    QString text(length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    *out++ = u'[';
    const qsizetype last = bytes.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        // A fixed three-character copy is cheaper than a measured one; the slack lands where the
        // comma and the next value are written right after.
        const DecimalByte &entry = decimalBytes[quint8(bytes[i])];
        std::copy_n(entry.digits.data(), 3, out);
        out += entry.length;
        *out++ = u',';
    }
    if (last >= 0) {
        const DecimalByte &entry = decimalBytes[quint8(bytes[last])];
        out = std::copy_n(entry.digits.data(), entry.length, out);
    }
    *out = u']';
    return text;
}

QByteArray decode(QStringView text)
{
    if (std::optional<QByteArray> bytes = decodeCanonical(text))
        return *std::move(bytes);
    return decodeJson(text);
}
} // namespace DraftPictureText
