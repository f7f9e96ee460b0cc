#pragma once

#include "picture_source.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// Hands out the pictures the server draws as PNG bytes. Each picture is drawn once, on first request,
// then kept in memory and in the cache directory, whose files are named only from numeric ids.
// Safe to call from several threads at once. The cache directory is trusted only as far as
// checked: files are opened without following symbolic links, must be regular files and whole
// PNG pictures (anything else is drawn again), and new ones are written beside their final name,
// flushed to the disk and renamed into place. Files left half-written by a program that ended
// are removed at start.
class PictureStore : public PictureSource
{
public:
    // The cache directory by path, created when missing.
    explicit PictureStore(const QString &cacheDirectory);
    // The cache directory as an open descriptor, which the store takes and closes; -1: no cache.
    explicit PictureStore(int cacheDirectory);
    ~PictureStore() override;
    Q_DISABLE_COPY_MOVE(PictureStore)

    QByteArray previewPng(const CatalogPicture &picture) override;
    QByteArray lineArtPng(const CatalogPicture &picture) override;
    QByteArray coverPng(const CatalogBook &book, const CatalogPicture *coverPicture) override;
    QByteArray placeholderPng() override;

private:
    struct Entry
    {
        std::once_flag drawn;
        QByteArray png;
    };

    QByteArray cached(const QString &fileName, const std::function<QImage()> &render);
    QByteArray readStored(const QByteArray &fileName) const;
    void removeUnfinishedFiles() const;
    void store(const QByteArray &fileName, const QByteArray &png) const;

    int m_directory = -1; // descriptor of the revision's directory, or -1 when it cannot be used
    std::mutex m_entriesLock;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
};
