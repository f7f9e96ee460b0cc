/*
 * Turns encoded picture bytes into a QImage through a chain of futures. Bytes at hand and files
 * are read by a call queued on the application object, whereas a future handed in is used as it
 * is. Decoding is a continuation on that source, and failures travel down the chain as exceptions.
 */
#include "picture_source_image_getter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPromise>

namespace scribbo {

namespace {

QImage decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    QImage picture = reader.read();
    if (picture.isNull())
        throw PictureDecodeError(reader.errorString());
    return picture;
}

QFuture<QByteArray> readyLater(const std::function<QByteArray()> &read)
{
    // Shared so that the queued call keeps the promise alive after this function has returned.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    // Answer from the event loop, as every other source does: callers never see a result
    // before they had the chance to attach their continuations.
    QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [promise, read] {
                try {
                    promise->addResult(read());
                } catch (...) {
                    // Stored in the future, the exception skips the decoding and reaches whoever
                    // asks for the picture, instead of escaping into the event loop.
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
    return future;
}

} // namespace

PictureDecodeError::PictureDecodeError(const QString &reason)
    : std::runtime_error(QStringLiteral("The picture could not be decoded: %1").arg(reason).toStdString())
{
}

PictureSource PictureSource::fromData(const QByteArray &data)
{
    return PictureSource(readyLater([data] { return data; }));
}

PictureSource PictureSource::fromFile(const QString &path)
{
    // The file is opened only when the queued call runs, so a missing file fails the future rather
    // than throwing here.
    return PictureSource(readyLater([path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw PictureDecodeError(file.errorString());
        return file.readAll();
    }));
}

PictureSource PictureSource::fromFuture(const QFuture<QByteArray> &data)
{
    return PictureSource(data);
}

QFuture<QImage> image(const PictureSource &source)
{
    // Decoding runs in the thread that finishes the source, or at once in the caller's when it has
    // already finished.
    return source.data().then(QtFuture::Launch::Sync, [](const QByteArray &data) { return decode(data); });
}

} // namespace scribbo
