#include "app/helper/draft_picture_text.h"

#include "app/helper/image_helper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// Both directions read and write several UTF-16 units as one 64-bit word, the first unit in the
// lowest bits.
static_assert(std::endian::native == std::endian::little);

namespace {
// A byte's decimal digits and the comma after them, padded to four units so that one 8-byte copy
// writes any of them; the next value overwrites the padding.
struct DecimalByte
{
    alignas(8) std::array<char16_t, 4> units;
    qsizetype length; // digits and comma
};

constexpr std::array<DecimalByte, 256> decimalBytes = [] {
    std::array<DecimalByte, 256> table {};
    for (int value = 0; value < 256; ++value) {
        DecimalByte &entry = table[value];
        const qsizetype digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (qsizetype i = digits, rest = value; i-- > 0; rest /= 10)
            entry.units[i] = char16_t(u'0' + rest % 10);
        entry.units[digits] = u',';
        entry.length = digits + 1;
    }
    return table;
}();

// The digits past the first of every byte, eight bytes at a time: each byte lane adds one for a
// value of 10 or more and one for 100 or more.
qsizetype extraDigits(const uchar *bytes, qsizetype count)
{
    constexpr quint64 ones = 0x0101010101010101;
    constexpr quint64 highBits = 0x80 * ones;
    qsizetype extra = 0;
    qsizetype i = 0;
    while (count - i >= 8) {
        // A lane gains at most 2 a word, so 127 words keep every lane below 256.
        quint64 lanes = 0;
        for (const qsizetype stop = i + 8 * std::min<qsizetype>((count - i) / 8, 127); i < stop; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            const quint64 low = word & ~highBits;
            lanes += (((low + (0x80 - 10) * ones) | word) & highBits) >> 7;
            lanes += (((low + (0x80 - 100) * ones) | word) & highBits) >> 7;
        }
        const quint64 pairs = (lanes & 0x00FF00FF00FF00FF) + (lanes >> 8 & 0x00FF00FF00FF00FF);
        extra += qsizetype(pairs * 0x0001000100010001 >> 48);
    }
    for (; i < count; ++i)
        extra += (bytes[i] >= 10) + (bytes[i] >= 100);
    return extra;
}

// A text of a few megabytes usually lands in memory fresh from the kernel (glibc maps every block
// above 32 MB anew and unmaps it when freed), and taking that a 4 KB page fault at a time as the
// writes reach it costs many times the encoding itself. Asked for whole, in 2 MB pages, before the
// first write, it comes in one call. Advice only: without it the same text is written, slower.
void prepareForWriting([[maybe_unused]] void *data, [[maybe_unused]] qsizetype size)
{
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
    constexpr qsizetype worthIt = 4 * 1024 * 1024;
    if (size < worthIt)
        return;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

constexpr qsizetype blockUnits = 64;

// Bit i of each mask stands for unit i of a block of 64.
struct Block
{
    quint64 separators; // commas, and the closing bracket in the last block
    quint64 zeros;
    bool foreign; // a unit that is neither a digit nor a comma
};

Block classify(const char16_t *units)
{
#if defined(__SSE2__)
    quint64 commas = 0;
    quint64 zeros = 0;
    quint64 known = 0;
    for (int i = 0; i < blockUnits; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        // Units above 0xff saturate to 0 or 0xff, neither a digit nor a comma.
        const __m128i bytes = _mm_packus_epi16(first, second);
        const __m128i comma = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
        const __m128i digitValue = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(digitValue, _mm_set1_epi8(9)), digitValue);
        const __m128i zero = _mm_cmpeq_epi8(digitValue, _mm_setzero_si128());
        commas |= quint64(quint16(_mm_movemask_epi8(comma))) << i;
        zeros |= quint64(quint16(_mm_movemask_epi8(zero))) << i;
        known |= quint64(quint16(_mm_movemask_epi8(_mm_or_si128(comma, digit)))) << i;
    }
    return {commas, zeros, known != ~quint64(0)};
#else
    Block block {0, 0, false};
    for (int i = 0; i < blockUnits; ++i) {
        const char16_t unit = units[i];
        block.separators |= quint64(unit == u',') << i;
        block.zeros |= quint64(unit == u'0') << i;
        block.foreign |= unit != u',' && (unit < u'0' || unit > u'9');
    }
    return block;
#endif
}

// How to read a value from the four units that end at the separator after it, by its distance
// from the separator before it (2 to 4, taken modulo 4): which of the units are its digits, and
// what they weigh as characters. Distances 1 and 5, which would take the second entry, are refused
// before any value is read.
constexpr quint64 unitMask = 0xFFFF;
constexpr quint64 zeroUnits = 0x0030003000300030;
constexpr std::array<quint64, 4> valueDigits = {
    unitMask * 0x0000000100010001, // three digits
    0,
    unitMask << 32,                // one digit
    unitMask * 0x0000000100010000, // two digits
};
constexpr std::array<quint64, 4> valueZeros = {
    zeroUnits & valueDigits[0],
    0,
    zeroUnits & valueDigits[2],
    zeroUnits & valueDigits[3],
};

// The form encode() writes: '[', values of one to three digits without leading zeros, single
// commas, ']'. Values above 255 are kept to their low 8 bits, as the full JSON parser's path keeps
// them. Anything else gives nullopt and the caller asks that parser.
std::optional<QByteArray> decodeCanonical(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t *const units = text.utf16();
    if (size < 2 || units[0] != u'[' || units[size - 1] != u']')
        return std::nullopt;
    if (size == 2)
        return QByteArray();
    const qsizetype close = size - 1;

    // Every value takes at least two units: a digit, and a comma or the closing bracket.
    QByteArray bytes((size - 1) / 2, Qt::Uninitialized);
    char *out = bytes.data();
    qsizetype previous = 0;
    // Writes the value that ends at a separator at index 3 or later, read from the four units up
    // to it: the masks keep the value's digits and take off their characters' zeros, and one
    // multiplication weighs them by 100, 10 and 1 and sums them into bits 32 to 47.
    const auto take = [&](qsizetype separator) {
        quint64 word;
        std::memcpy(&word, units + separator - 3, 8);
        const qsizetype shape = (separator - previous) & 3;
        *out++ = char(((word & valueDigits[shape]) - valueZeros[shape]) * 0x00000064000A0001 >> 32);
        previous = separator;
    };

    // The last block's masks, whose top bits stand for the units just before the current block;
    // the opening bracket, like anything before it, counts as a separator.
    quint64 lastSeparators = ~quint64(0);
    quint64 lastZeros = 0;
    for (qsizetype at = 1; at <= close; at += blockUnits) {
        Block block;
        quint64 inText = ~quint64(0);
        if (close - at >= blockUnits) {
            block = classify(units + at);
        } else {
            // Padding digits add no separators and nothing foreign, and are masked out below.
            std::array<char16_t, blockUnits> tail;
            tail.fill(u'0');
            std::copy(units + at, units + close, tail.begin());
            block = classify(tail.data());
            block.separators |= quint64(1) << (close - at);
            inText = (quint64(2) << (close - at)) - 1;
        }
        if (block.foreign)
            return std::nullopt;

        // Every value has one to three digits and no leading zero: no two separators side by
        // side, no four units without one, no zero between a separator and a digit.
        const quint64 separators = block.separators;
        const quint64 digits = ~separators;
        const quint64 lastDigits = ~lastSeparators;
        const quint64 empty = separators & (separators << 1 | lastSeparators >> 63);
        const quint64 tooLong = digits & (digits << 1 | lastDigits >> 63) & (digits << 2 | lastDigits >> 62)
                & (digits << 3 | lastDigits >> 61);
        const quint64 leadingZero = digits & (block.zeros << 1 | lastZeros >> 63)
                & (separators << 2 | lastSeparators >> 62);
        if ((empty | tooLong | leadingZero) & inText)
            return std::nullopt;

        quint64 ends = separators & inText;
        if (at == 1 && (ends & 2)) {
            // A first value of one digit, whose separator is too near the start to read 4 units up
            // to it. (One at index 1 would be an empty value.)
            *out++ = char(units[1] - u'0');
            previous = 2;
            ends &= ~quint64(2);
        }
        for (; ends; ends &= ends - 1)
            take(at + qsizetype(quint32(std::countr_zero(ends))));
        lastSeparators = separators;
        lastZeros = block.zeros;
    }
    // The unused end is never written, so it costs address space only; shrinking the block would
    // hand the allocator back a smaller one than the next decoding asks for, and that one would
    // then be mapped afresh.
    bytes.truncate(out - bytes.constData());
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
    const qsizetype count = bytes.size();
    if (count == 0)
        return QStringLiteral("[]");
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    QString text(2 * count + 1 + extraDigits(in, count), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    prepareForWriting(out, text.size() * qsizetype(sizeof(char16_t)));

    *out++ = u'[';
    // Each copy writes four units whatever the value's length; there are always at least two
    // units after a value and its comma (the last value and the bracket), so it stays in the text.
    for (qsizetype i = 0; i < count - 1; ++i) {
        const DecimalByte &entry = decimalBytes[in[i]];
        std::memcpy(out, entry.units.data(), sizeof entry.units);
        out += entry.length;
    }
    const DecimalByte &last = decimalBytes[in[count - 1]];
    out = std::copy_n(last.units.data(), last.length - 1, out);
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
