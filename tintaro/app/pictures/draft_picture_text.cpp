#include "app/pictures/draft_picture_text.h"

#include "app/pictures/image_helper.h"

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

// A block of 64 units of the array's body. Bit i of each mask stands for unit i.
struct Block
{
    quint64 separators; // commas, and the closing bracket in the last block
    quint64 zeros;
    bool foreign; // a unit that is neither a digit nor a comma
    // For every unit, the value that ends just before it if it is a separator: the one to three
    // digits back to the separator before, weighed 1, 10 and 100, in its low 8 bits.
    std::array<char, blockUnits> values;
};

#if defined(__SSE2__)
// The digit values (unit - '0', in 8 bits) of the units just before a block; before the first, the
// opening bracket and whatever precedes it count as commas.
struct Carry
{
    __m128i digitValues = _mm_set1_epi8(char(',' - '0'));
};

__m128i timesTen(__m128i x)
{
    const __m128i twice = _mm_add_epi8(x, x);
    const __m128i eightTimes = _mm_add_epi8(_mm_add_epi8(twice, twice), _mm_add_epi8(twice, twice));
    return _mm_add_epi8(eightTimes, twice);
}

void readBlock(const char16_t *units, Carry &carry, Block &block)
{
    quint64 commas = 0;
    quint64 zeros = 0;
    quint64 known = 0;
    const __m128i comma = _mm_set1_epi8(char(',' - '0'));
    for (int i = 0; i < blockUnits; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        // Units above 0xff saturate to 0 or 0xff, neither a digit nor a comma.
        const __m128i digitValues = _mm_sub_epi8(_mm_packus_epi16(first, second), _mm_set1_epi8('0'));
        const __m128i isComma = _mm_cmpeq_epi8(digitValues, comma);
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digitValues, _mm_set1_epi8(9)), digitValues);
        commas |= quint64(quint16(_mm_movemask_epi8(isComma))) << i;
        zeros |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(digitValues, _mm_setzero_si128())))) << i;
        known |= quint64(quint16(_mm_movemask_epi8(_mm_or_si128(isComma, isDigit)))) << i;

        // The units 1, 2 and 3 before each, shifted in from the 16 before these.
        const __m128i ones = _mm_or_si128(_mm_slli_si128(digitValues, 1), _mm_srli_si128(carry.digitValues, 15));
        const __m128i tens = _mm_or_si128(_mm_slli_si128(digitValues, 2), _mm_srli_si128(carry.digitValues, 14));
        const __m128i hundreds = _mm_or_si128(_mm_slli_si128(digitValues, 3), _mm_srli_si128(carry.digitValues, 13));
        const __m128i tensIsComma = _mm_cmpeq_epi8(tens, comma);
        const __m128i keptTens = _mm_andnot_si128(tensIsComma, tens);
        const __m128i keptHundreds = _mm_andnot_si128(_mm_or_si128(tensIsComma, _mm_cmpeq_epi8(hundreds, comma)), hundreds);
        const __m128i values = _mm_add_epi8(ones, timesTen(_mm_add_epi8(keptTens, timesTen(keptHundreds))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(block.values.data() + i), values);
        carry.digitValues = digitValues;
    }
    block.separators = commas;
    block.zeros = zeros;
    block.foreign = known != ~quint64(0);
}
#else
struct Carry
{
    std::array<quint8, 3> digitValues {quint8(',' - '0'), quint8(',' - '0'), quint8(',' - '0')};
};

void readBlock(const char16_t *units, Carry &carry, Block &block)
{
    constexpr quint8 comma = quint8(',' - '0');
    std::array<quint8, 3 + blockUnits> digitValues;
    std::copy(carry.digitValues.begin(), carry.digitValues.end(), digitValues.begin());
    block = {};
    for (int i = 0; i < blockUnits; ++i) {
        const quint8 value = quint8(std::min<char16_t>(units[i], 0xff) - u'0');
        digitValues[3 + i] = value;
        block.separators |= quint64(value == comma) << i;
        block.zeros |= quint64(value == 0) << i;
        block.foreign |= value != comma && value > 9;
        const quint8 tens = digitValues[1 + i] == comma ? 0 : digitValues[1 + i];
        const quint8 hundreds = digitValues[1 + i] == comma || digitValues[i] == comma ? 0 : digitValues[i];
        block.values[i] = char(digitValues[2 + i] + 10 * tens + 100 * hundreds);
    }
    std::copy(digitValues.end() - 3, digitValues.end(), carry.digitValues.begin());
}
#endif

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
    // The opening bracket, like anything before it, counts as a separator.
    Carry carry;
    quint64 lastSeparators = ~quint64(0);
    quint64 lastZeros = 0;
    Block block;
    for (qsizetype at = 1; at <= close; at += blockUnits) {
        quint64 inText = ~quint64(0);
        if (close - at >= blockUnits) {
            readBlock(units + at, carry, block);
        } else {
            // Padding digits add no separators and nothing foreign, and are masked out below.
            std::array<char16_t, blockUnits> tail;
            tail.fill(u'0');
            std::copy(units + at, units + close, tail.begin());
            readBlock(tail.data(), carry, block);
            block.separators |= quint64(1) << (close - at);
            inText = (quint64(2) << (close - at)) - 1;
        }
        if (block.foreign)
            return std::nullopt;

        // Every value has one to three digits and no leading zero: no two separators side by
        // side, no four units without one, no zero between a separator and a digit. The top
        // bits of the last block's masks stand for the units just before this one.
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

        for (quint64 ends = separators & inText; ends; ends &= ends - 1)
            *out++ = block.values[std::countr_zero(ends)];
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
