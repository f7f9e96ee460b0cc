#include "picture_store.h"

#include "art_renderer.h"
#include "png_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <atomic>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bumped whenever the drawings change, so a kept cache directory never serves old pictures.
const QByteArray drawingRevision = QByteArrayLiteral("r1");
// No picture of this server comes near it; a larger file is not one of ours.
constexpr off_t largestPicture = 32 * 1024 * 1024;

// The revision's directory inside the cache directory, created private and taken only as a
// directory, not through a symbolic link. Closes the cache directory.
int openRevisionDirectory(int cacheDirectory)
{
    if (cacheDirectory < 0)
        return -1;
    ::mkdirat(cacheDirectory, drawingRevision.constData(), 0700);
    const int revision = ::openat(cacheDirectory, drawingRevision.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(cacheDirectory);
    return revision;
}

int openCacheDirectory(const QString &path)
{
    QDir().mkpath(path);
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// What the partial files' names hold: "<final name>.part-<process id>-<serial>".
const QByteArray partMark = QByteArrayLiteral(".part-");

bool processRuns(pid_t process)
{
    return process > 0 && (::kill(process, 0) == 0 || errno == EPERM);
}

} // namespace

PictureStore::PictureStore(const QString &cacheDirectory)
    : PictureStore(openCacheDirectory(cacheDirectory))
{
}

PictureStore::PictureStore(int cacheDirectory)
    : m_directory(openRevisionDirectory(cacheDirectory))
{
    removeUnfinishedFiles();
}

PictureStore::~PictureStore()
{
    if (m_directory >= 0)
        ::close(m_directory);
}

// Another server may share the directory and be writing its own at this moment: only the files
// of processes that no longer run are removed.
void PictureStore::removeUnfinishedFiles() const
{
    if (m_directory < 0)
        return;
    const int listing = ::dup(m_directory);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    ::rewinddir(entries);
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        const qsizetype mark = name.indexOf(partMark);
        if (mark < 0)
            continue;
        const QList<QByteArray> writer = name.mid(mark + partMark.size()).split('-');
        bool isNumber = false;
        const pid_t process = pid_t(writer.value(0).toInt(&isNumber));
        if (!isNumber || !processRuns(process))
            ::unlinkat(m_directory, name.constData(), 0);
    }
    ::closedir(entries);
}

QByteArray PictureStore::previewPng(const CatalogPicture &picture)
{
    if (!picture.draw)
        return {};
    return cached(QStringLiteral("preview-%1.png").arg(picture.id), [&picture] {
        return ArtRenderer::preview(picture.draw(), previewSize);
    });
}

QByteArray PictureStore::lineArtPng(const CatalogPicture &picture)
{
    if (!picture.draw)
        return {};
    return cached(QStringLiteral("line-art-%1.png").arg(picture.id), [&picture] {
        return ArtRenderer::lineArt(picture.draw(), lineArtSize);
    });
}

QByteArray PictureStore::coverPng(const CatalogBook &book, const CatalogPicture *coverPicture)
{
    if (!coverPicture || !coverPicture->draw)
        return {};
    return cached(QStringLiteral("cover-%1.png").arg(book.id), [&book, coverPicture] {
        return ArtRenderer::coloredCover(coverPicture->draw(), coverSize, quint64(book.id));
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
            entry->png = pngBytes(render());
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
    // Served as never changing, so it must be the whole picture: a file cut short or overwritten
    // is drawn again instead.
    if (!bytes.isEmpty() && QImage::fromData(bytes, "PNG").isNull())
        bytes.clear();
    return bytes;
}

// The cache only saves work: a directory that cannot be written is not an error.
void PictureStore::store(const QByteArray &fileName, const QByteArray &png) const
{
    if (m_directory < 0)
        return;
    static std::atomic<unsigned> serial{0};
    const QByteArray partial = fileName + partMark + QByteArray::number(::getpid()) + '-' + QByteArray::number(++serial);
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
    // On the disk before it has its name: after a crash the name holds the whole picture or nothing.
    const bool flushed = done == png.size() && ::fsync(file) == 0;
    const bool complete = ::close(file) == 0 && flushed;
    // A rename replaces whatever has the final name, a symbolic link included, and never writes through it.
    if (!complete || ::renameat(m_directory, partial.constData(), m_directory, fileName.constData()) != 0)
        ::unlinkat(m_directory, partial.constData(), 0);
}
