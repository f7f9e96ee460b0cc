/*
 * Holds the parts of the byte writer and reader that are too long or too rarely run to be inline.
 * Writes go through room, which calls grow when the array is full; reads of a fixed size go
 * through bytes, which checks the length before it moves on. Failed reads throw a DocumentError.
 */
#include "byte_stream.h"

#include "document_error.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>

namespace scribbo {

void ByteWriter::grow(qsizetype size)
{
    // Room for the pending write wins over doubling when it is larger. An empty writer starts with
    // 1024 bytes.
    resize(std::max({ m_bytes.size() * 2, m_size + size, qsizetype(1024) }));
}

void ByteWriter::resize(qsizetype size)
{
    m_bytes.resize(size);
    // Resizing may move the array's memory, so the pointer is fetched again.
    m_data = m_bytes.data();
}

void ByteWriter::u16(quint16 value)
{
    qToLittleEndian(value, room(2));
}

void ByteWriter::u32(quint32 value)
{
    qToLittleEndian(value, room(4));
}

void ByteWriter::f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, room(8));
}

void ByteWriter::bytes(const char *data, qsizetype size)
{
    if (size > 0)
        std::memcpy(room(size), data, size_t(size));
}

void ByteReader::throwTruncated()
{
    throw DocumentError("truncated");
}

quint16 ByteReader::u16()
{
    return qFromLittleEndian<quint16>(bytes(2));
}

quint32 ByteReader::u32()
{
    return qFromLittleEndian<quint32>(bytes(4));
}

double ByteReader::f64()
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint64 ByteReader::longVarint()
{
    quint64 value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const quint8 byte = u8();
        // The tenth byte holds the top bit only.
        if (shift == 63 && byte > 1)
            throw DocumentError("varint too long");
        // Seven bits a byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
    throw DocumentError("varint too long");
}

const char *ByteReader::bytes(qsizetype size)
{
    need(size);
    const char *start = m_data + m_position;
    m_position += size;
    return start;
}

qsizetype ByteReader::count(qsizetype minimumItemSize)
{
    const quint64 value = varint();
    // Dividing the bytes left avoids a product that could overflow for a huge count.
    if (value > quint64(remaining() / minimumItemSize))
        throw DocumentError("count " + std::to_string(value) + " exceeds the " + std::to_string(remaining())
                            + " bytes left");
    return qsizetype(value);
}

ByteReader ByteReader::sub(qsizetype length)
{
    return ByteReader(bytes(length), length);
}

void ByteReader::expectEnd(const char *what) const
{
    if (!atEnd())
        throw DocumentError(std::to_string(remaining()) + " unexpected bytes after the " + what);
}

} // namespace scribbo
