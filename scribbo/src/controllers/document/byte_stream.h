#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <utility>

namespace scribbo {

// Appends little-endian numbers and LEB128 varints to a byte array. It writes straight into spare
// room it grows by doubling, since a stroke's points are many writes of a byte or two each.
class ByteWriter
{
public:
    // The most bytes a varint takes.
    static constexpr qsizetype maxVarintSize = 10;

    void u8(quint8 value) { *room(1) = char(value); }
    void u16(quint16 value);
    void u32(quint32 value);
    void f64(double value);
    void varint(quint64 value) { m_size = putVarint(room(maxVarintSize), value) - m_data; }
    // Zigzag first, so that small negative numbers stay short too.
    void svarint(qint64 value) { varint(zigzag(value)); }
    void bytes(const char *data, qsizetype size);
    void bytes(const QByteArray &data) { bytes(data.constData(), data.size()); }

    // Room for up to size bytes, written straight through the pointer; commit then keeps what was
    // written up to the pointer it is given.
    char *raw(qsizetype size)
    {
        char *start = room(size);
        m_size -= size;
        return start;
    }
    void commit(const char *end) { m_size = end - m_data; }

    static quint64 zigzag(qint64 value) { return (quint64(value) << 1) ^ quint64(value >> 63); }
    // Writes value at out; returns where it ends.
    static char *putVarint(char *out, quint64 value)
    {
        while (value >= 0x80) {
            *out++ = char(value | 0x80);
            value >>= 7;
        }
        *out++ = char(value);
        return out;
    }

    // What write writes, preceded by its length as a varint.
    template<class Write>
    void lengthPrefixed(Write &&write)
    {
        // A byte is kept for the length, which is short for most records; a longer one moves the
        // record up.
        const qsizetype start = m_size;
        room(1);
        write();
        const qsizetype length = m_size - start - 1;
        char prefix[maxVarintSize];
        const qsizetype prefixSize = putVarint(prefix, quint64(length)) - prefix;
        room(prefixSize - 1);
        char *record = m_data + start;
        std::memmove(record + prefixSize, record + 1, size_t(length));
        std::memcpy(record, prefix, size_t(prefixSize));
    }

    // Room for size bytes in all, so that writing that many grows nothing.
    void reserve(qsizetype size)
    {
        if (size > m_bytes.size())
            resize(size);
    }

    qsizetype size() const { return m_size; }
    const char *constData() const { return m_data; }
    // A copy of what was written.
    QByteArray data() const { return QByteArray(m_data, m_size); }
    // What was written, handed over without a copy; the writer starts empty again.
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        m_data = nullptr;
        return std::exchange(m_bytes, QByteArray());
    }

private:
    char *room(qsizetype size)
    {
        if (m_size + size > m_bytes.size())
            grow(size);
        char *start = m_data + m_size;
        m_size += size;
        return start;
    }
    void grow(qsizetype size);
    void resize(qsizetype size);

    // Only this writer holds m_bytes until take(), so m_data, its data, stays valid between two
    // resizes.
    QByteArray m_bytes;
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

// Reads what ByteWriter wrote from a span it does not own. Every read checks the bytes left and
// throws DocumentError("truncated") rather than reading past them.
class ByteReader
{
public:
    ByteReader(const char *data, qsizetype size) : m_data(data), m_size(size) { }
    explicit ByteReader(const QByteArray &bytes) : ByteReader(bytes.constData(), bytes.size()) { }

    qsizetype remaining() const { return m_size - m_position; }
    bool atEnd() const { return m_position == m_size; }

    quint8 u8()
    {
        need(1);
        return quint8(m_data[m_position++]);
    }
    quint16 u16();
    quint32 u32();
    double f64();
    quint64 varint()
    {
        // Most varints of a painting are single bytes: point deltas and indices.
        if (m_position < m_size && !(m_data[m_position] & 0x80))
            return quint8(m_data[m_position++]);
        return longVarint();
    }
    qint64 svarint()
    {
        const quint64 value = varint();
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    const char *bytes(qsizetype size);
    // A count of items that take at least minimumItemSize bytes each: refused when the bytes left
    // could not hold that many, so no caller reserves room for a hostile count.
    qsizetype count(qsizetype minimumItemSize);
    // The next length bytes as a reader of their own; this reader moves past them.
    ByteReader sub(qsizetype length);
    // Throws unless every byte has been read.
    void expectEnd(const char *what) const;

private:
    void need(qsizetype size) const
    {
        if (size < 0 || size > remaining())
            throwTruncated();
    }
    [[noreturn]] static void throwTruncated();
    quint64 longVarint();

    const char *m_data;
    qsizetype m_size;
    qsizetype m_position = 0;
};

} // namespace scribbo
