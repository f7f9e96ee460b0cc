#include "picture_store.h"

#include "art_renderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// Bumped whenever the drawings change, so a kept cache directory never serves old pictures.
const QString drawingRevision = QStringLiteral("r1");

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

PictureStore::PictureStore(const QString &cacheDirectory)
    : m_directory(QDir(cacheDirectory).filePath(drawingRevision))
{
    QDir().mkpath(m_directory);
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
    const auto kept = m_memory.constFind(fileName);
    if (kept != m_memory.cend())
        return *kept;

    const QString path = QDir(m_directory).filePath(fileName);
    QFile stored(path);
    QByteArray bytes = stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    if (bytes.isEmpty()) {
        bytes = encodePng(render());
        // The cache only saves work; a directory that cannot be written is not an error.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    }
    m_memory.insert(fileName, bytes);
    return bytes;
}
