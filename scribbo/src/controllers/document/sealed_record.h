#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace scribbo {

// The frame shared by documents and journal entries:
//
//   magic (4 bytes) | version (u16) | body length (u32) | packed length (u32) | packed body | CRC-32 (u32)
//
// numbers little-endian, the body a raw deflate stream (zlib's, without its header), the CRC-32
// over every byte before it. The lengths let a reader tell a truncated record from a damaged one
// and bound what it allocates.
namespace sealed_record {

// The largest body a record may declare.
constexpr quint32 maxBodySize = 256u * 1024 * 1024;

QByteArray seal(QByteArrayView magic, quint16 version, const QByteArray &body);

// The body of bytes, after checking the frame. kind names what bytes should be, for the error
// when the magic differs ("painting document"). Throws DocumentError.
QByteArray open(const QByteArray &bytes, QByteArrayView magic, quint16 newestVersion, const char *kind);

} // namespace sealed_record

} // namespace scribbo
