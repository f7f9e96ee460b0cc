#include "picture_store.h"

#include "art_renderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bumped whenever the drawings change, so a kept cache directory never serves old pictures.
const QByteArray drawingRevision = QByteArrayLiteral("r1");
// No picture of this server comes near it; a larger file is not one of ours.
constexpr off_t largestPicture = 32 * 1024 * 1024;

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The revision's directory inside the cache directory, created private. Neither may be a
// symbolic link once inside the cache directory.
int openRevisionDirectory(const QString &cacheDirectory)
{
    QDir().mkpath(cacheDirectory);
    const int parent = ::open(QFile::encodeName(cacheDirectory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return -1;
    ::mkdirat(parent, drawingRevision.constData(), 0700);
    const int revision = ::openat(parent, drawingRevision.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    return revision;
}

} // namespace

PictureStore::PictureStore(const QString &cacheDirectory)
    : m_directory(openRevisionDirectory(cacheDirectory))
{
}

PictureStore::~PictureStore()
{
    if (m_directory >= 0)
        ::close(m_directory);
}

QByteArray PictureStore::previewPng(const CatalogPicture &picture)
{
    return cached(QStringLiteral("preview-%1.png").arg(picture.id), [&picture] {
        return ArtRenderer::preview(picture.design.draw(), previewSize);
    });
}

QByteArray PictureStore::lineArtPng(const CatalogPicture &picture)
{
    return cached(QStringLiteral("line-art-%1.png").arg(picture.id), [&picture] {
        return ArtRenderer::lineArt(picture.design.draw(), lineArtSize);
    });
}

QByteArray PictureStore::coverPng(const CatalogBook &book, const CatalogPicture &coverPicture)
{
    return cached(QStringLiteral("cover-%1.png").arg(book.id), [&book, &coverPicture] {
        return ArtRenderer::coloredCover(coverPicture.design.draw(), coverSize, quint64(book.id));
    });
}

QByteArray PictureStore::placeholderPng()
{
    return cached(QStringLiteral("placeholder.png"), [] { return ArtRenderer::placeholder(placeholderSize); });
}

QByteArray PictureStore::cached(const QString &fileName, const std::function<QImage()> &render)
{
    std::shared_ptr<Entry> entry;
    {
        const std::lock_guard lock(m_entriesLock);
        std::shared_ptr<Entry> &slot = m_entries[fileName];
        if (!slot)
            slot = std::make_shared<Entry>();
        entry = slot;
    }
    // Requests for the same picture wait for the one drawing it; others go on meanwhile.
    std::call_once(entry->drawn, [&] {
        const QByteArray name = fileName.toLatin1();
        entry->png = readStored(name);
        if (entry->png.isEmpty()) {
            entry->png = encodePng(render());
            store(name, entry->png);
        }
    });
    return entry->png;
}

QByteArray PictureStore::readStored(const QByteArray &fileName) const
{
    if (m_directory < 0)
        return {};
    const int file = ::openat(m_directory, fileName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return {};
    QByteArray bytes;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 && status.st_size <= largestPicture) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t read = ::read(file, bytes.data() + done, std::size_t(bytes.size() - done));
            if (read <= 0)
                break;
            done += read;
        }
        if (done != bytes.size())
            bytes.clear();
    }
    ::close(file);
    return bytes;
}

// The cache only saves work: a directory that cannot be written is not an error.
void PictureStore::store(const QByteArray &fileName, const QByteArray &png) const
{
    if (m_directory < 0)
        return;
    static std::atomic<unsigned> serial{0};
    const QByteArray partial = fileName + ".part-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(++serial);
    const int file = ::openat(m_directory, partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    qsizetype done = 0;
    while (done < png.size()) {
        const ssize_t written = ::write(file, png.constData() + done, std::size_t(png.size() - done));
        if (written <= 0)
            break;
        done += written;
    }
    const bool complete = ::close(file) == 0 && done == png.size();
    // A rename replaces whatever has the final name, a symbolic link included, and never writes through it.
    if (!complete || ::renameat(m_directory, partial.constData(), m_directory, fileName.constData()) != 0)
        ::unlinkat(m_directory, partial.constData(), 0);
}
