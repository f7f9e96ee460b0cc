#pragma once

#include <QCache>
#include <QException>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

class PictureLoadError : public QException
{
public:
    explicit PictureLoadError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    PictureLoadError *clone() const override { return new PictureLoadError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Fetches pictures by address for the picture views of a frame: over the network with a disk cache
// in the platform's cache directory, decoded off the user-interface thread, and the most
// recent ones kept decoded in memory so that scrolling back shows them at once.
class NetworkImageLoader : public QObject
{
    Q_OBJECT
public:
    NetworkImageLoader();

    // Completes with the decoded picture, or fails with PictureLoadError (no address, an address
    // that is not https with a host, a transfer that failed, stalled or ran past the deadline,
    // more bytes than the cap, bytes that are not a picture, more pixels than
    // PictureDecoder::maxPixels).
    QFuture<QImage> load(const QUrl &url);
    // A picture already in memory, or a null image.
    QImage cached(const QUrl &url) const;

    // Forgets the pictures in memory and the network session (tests, a changed cache directory).
    void reset();

    // A download announced or received beyond this many bytes fails, and the rest is not read.
    // The catalogue's pictures are line art of some hundred kilobytes.
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 maxBytes() const { return m_maxBytes; }
    static constexpr qint64 defaultMaxBytes = 16 * 1024 * 1024;

    // A whole download, however steadily its bytes trickle in, ends by then.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

private:
    QNetworkAccessManager &network();

    QNetworkAccessManager *m_network = nullptr;
    QCache<QUrl, QImage> m_decoded;
    qint64 m_maxBytes = defaultMaxBytes;
    std::chrono::milliseconds m_deadline = std::chrono::seconds(60);
};
