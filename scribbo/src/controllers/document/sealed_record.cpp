/*
 * Packs a body into a checksummed, versioned frame and unpacks it again. seal compresses, writes
 * the header and packed body, then sums everything written so far. open goes the other way,
 * working from the cheapest test to the costliest: magic, version, lengths and checksum all have
 * to pass before it allocates the body and inflates. Failures surface as DocumentError, including
 * those of the zlib helpers, whose false result open turns into one.
 */
#include "sealed_record.h"

#include "byte_stream.h"
#include "document_error.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace scribbo::sealed_record {

namespace {

// Magic, version, body length and packed length make 14 bytes. The 4 is fixed, so a magic of any
// other length would put the packed body somewhere else than where open looks for it.
constexpr qsizetype headerSize = 4 + 2 + 4 + 4;
constexpr qsizetype trailerSize = 4;
// Deflate never packs more than about 1032 bytes into one; a body claiming more is damaged, and
// refusing it keeps a few hostile bytes from making the reader allocate a large buffer.
constexpr quint64 maxDeflateRatio = 1032;

quint32 checksum(const char *data, qsizetype size)
{
    // The inner call with a null buffer yields the CRC's starting value.
    return quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(data), size_t(size)));
}

// Raw deflate streams: the frame's CRC-32 already covers the packed bytes, so zlib's own header
// and Adler-32 sum would only cost time.
constexpr int rawDeflateWindow = -15;

QByteArray deflated(const QByteArray &body)
{
    // An empty body packs to nothing at all, not to an empty deflate stream; open relies on this
    // when it demands a packed length of 0.
    if (body.isEmpty())
        return {};
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawDeflateWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw DocumentError("compression failed");
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // and no output loop is needed.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype size = qsizetype(stream.total_out);
    // Released before the result is tested, so that the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw DocumentError("compression failed");
    packed.truncate(size);
    return packed;
}

// Whether packed inflates to exactly body's size, into body.
bool inflateInto(const char *packed, quint32 packedSize, QByteArray &body)
{
    z_stream stream {};
    if (inflateInit2(&stream, rawDeflateWindow) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed));
    stream.avail_in = packedSize;
    stream.next_out = reinterpret_cast<Bytef *>(body.data());
    stream.avail_out = uInt(body.size());
    const int result = ::inflate(&stream, Z_FINISH);
    // Each test catches something different: a stream that is broken or does not fit the buffer,
    // packed bytes left over after the stream's end, and a body shorter than the header declared.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == uLong(body.size());
    inflateEnd(&stream);
    return whole;
}

} // namespace

QByteArray seal(QByteArrayView magic, quint16 version, const QByteArray &body)
{
    // Keeping to the limit also makes the narrowing of sizes to 32 bits here and in deflated
    // lossless.
    if (quint64(body.size()) > maxBodySize)
        throw DocumentError("body of " + std::to_string(body.size()) + " bytes exceeds the limit of "
                            + std::to_string(maxBodySize));
    const QByteArray packed = deflated(body);
    ByteWriter out;
    out.reserve(headerSize + packed.size() + trailerSize);
    out.bytes(magic.data(), magic.size());
    out.u16(version);
    out.u32(quint32(body.size()));
    out.u32(quint32(packed.size()));
    out.bytes(packed);
    // The sum is computed before it is appended, so it covers the header and packed body but not
    // itself.
    out.u32(checksum(out.constData(), out.size()));
    return out.take();
}

QByteArray open(const QByteArray &bytes, QByteArrayView magic, quint16 newestVersion, const char *kind)
{
    if (bytes.isEmpty())
        throw DocumentError("empty");
    // Only as much of the magic as is present gets compared: two matching bytes are reported as
    // truncated further down, two differing ones as the wrong kind.
    const QByteArrayView start = QByteArrayView(bytes).first(std::min(bytes.size(), magic.size()));
    if (start != magic.first(start.size()))
        throw DocumentError(std::string("not a ") + kind);
    if (bytes.size() < headerSize + trailerSize)
        throw DocumentError("truncated");

    ByteReader header(bytes.constData(), headerSize);
    header.bytes(magic.size());
    const quint16 version = header.u16();
    // Tested before the lengths and checksum, so a newer record is reported as newer even if the
    // rest of its layout differs.
    if (version > newestVersion)
        throw DocumentError("format version " + std::to_string(version) + " is newer than "
                            + std::to_string(newestVersion));
    if (version == 0)
        throw DocumentError("format version 0 is unknown");
    const quint32 bodySize = header.u32();
    const quint32 packedSize = header.u32();
    // With a packed length of 10, the record must be exactly 14 + 10 + 4 = 28 bytes; the checksum
    // then sits at offset 24 and covers bytes 0 to 23.
    const qsizetype expected = headerSize + qsizetype(packedSize) + trailerSize;
    if (bytes.size() < expected)
        throw DocumentError("truncated");
    if (bytes.size() > expected)
        throw DocumentError(std::to_string(bytes.size() - expected) + " unexpected bytes after the checksum");
    ByteReader trailer(bytes.constData() + expected - trailerSize, trailerSize);
    if (trailer.u32() != checksum(bytes.constData(), expected - trailerSize))
        throw DocumentError("checksum mismatch");

    if (bodySize > maxBodySize)
        throw DocumentError("body of " + std::to_string(bodySize) + " bytes exceeds the limit of "
                            + std::to_string(maxBodySize));
    if (bodySize == 0) {
        if (packedSize != 0)
            throw DocumentError("damaged body");
        return {};
    }
    // Widened to 64 bits because the product can pass 32: 5,000,000 packed bytes times 1032 is
    // 5,160,000,000.
    if (quint64(bodySize) > quint64(packedSize) * maxDeflateRatio)
        throw DocumentError("damaged body");
    QByteArray body(qsizetype(bodySize), Qt::Uninitialized);
    if (!inflateInto(bytes.constData() + headerSize, packedSize, body))
        throw DocumentError("damaged body");
    return body;
}

} // namespace scribbo::sealed_record
