#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <stdexcept>

namespace scribbo {

// Where a picture's encoded bytes come from: bytes at hand, a file, or bytes that arrive later
// (a download, for instance).
class PictureSource
{
public:
    static PictureSource fromData(const QByteArray &data);
    static PictureSource fromFile(const QString &path);
    static PictureSource fromFuture(const QFuture<QByteArray> &data);

    QFuture<QByteArray> data() const { return m_data; }

private:
    explicit PictureSource(QFuture<QByteArray> data) : m_data(std::move(data)) { }

    QFuture<QByteArray> m_data;
};

// A picture source that could not be read or decoded.
class PictureDecodeError : public std::runtime_error
{
public:
    explicit PictureDecodeError(const QString &reason);
};

// Decodes source into a picture, delivered later through the event loop. For an animated
// picture the first frame is the picture. The future fails with PictureDecodeError (or the
// source's own error) instead of never finishing.
QFuture<QImage> image(const PictureSource &source);

} // namespace scribbo
