#include "catalog_import.h"

#include "line_art_normaliser.h"
#include "picture_folder.h"
#include "render/picture_source.h"
#include "render/png_bytes.h"
#include "store/catalog_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Pictures made ready and written per transaction: enough to keep every processor busy, few
// enough that an import stopped half-way keeps most of its work.
constexpr qsizetype batchSize = 128;

LocalizedName localized(const PictureFolder::Names &names)
{
    return {names.english, names.vietnamese};
}

// A picture file as read from the folder, and what it becomes.
struct PictureWork
{
    StoredPicture record;
    QString file;
    bool changed = false; // its file is new or different: it needs new images
    QByteArray lineArtPng;
    QByteArray previewPng;
    QString problem;
};

QByteArray readFile(const QString &path, QString &problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return {};
    }
    if (file.size() > CatalogImport::maxFileBytes) {
        problem = QStringLiteral("is larger than %1 MiB").arg(CatalogImport::maxFileBytes / (1024 * 1024));
        return {};
    }
    return file.readAll();
}

// Makes the images of a changed picture; runs on any thread.
void makeImages(PictureWork &work)
{
    QString problem;
    const QByteArray bytes = readFile(work.file, problem);
    if (!problem.isEmpty()) {
        work.problem = problem;
        return;
    }
    const LineArtNormaliser::Normalised made = LineArtNormaliser::normalise(
            bytes, QFileInfo(work.file).suffix().toLower(), PictureSource::lineArtSize, PictureSource::previewSize);
    if (!made.failure.isEmpty()) {
        work.problem = made.failure;
        return;
    }
    work.lineArtPng = pngBytes(made.lineArt);
    work.previewPng = pngBytes(made.preview);
}

class Importer
{
public:
    Importer(CatalogStore &store, const QString &folder, qint64 nowMs)
        : m_store(store)
        , m_root(folder)
        , m_now(nowMs)
    {
    }

    CatalogImport::Report run()
    {
        const PictureFolder::Contents contents = PictureFolder::read(m_root.path());
        m_report.problems = contents.problems;
        const std::optional<QList<StoredBook>> books = m_store.books();
        const std::optional<QList<StoredPicture>> pictures = books ? m_store.pictures() : std::nullopt;
        if (!pictures) {
            m_report.storeError = m_store.lastError();
            return m_report;
        }
        for (const StoredBook &book : *books)
            m_storedBooks.insert(book.path, book);
        for (const StoredPicture &picture : *pictures)
            m_storedPictures.insert(picture.path, picture);

        if (!m_store.begin())
            return failed();
        for (const PictureFolder::Book &book : contents.books) {
            if (!saveBook(book, 0))
                return failed();
        }
        if (!finish(m_booksChanged))
            return failed();

        for (const PictureFolder::Picture &picture : contents.loosePictures)
            queue(picture, 0);
        if (!flush())
            return failed();
        return m_report;
    }

private:
    // Ends a failed import, keeping what earlier transactions wrote.
    CatalogImport::Report failed()
    {
        m_report.storeError = m_store.lastError();
        m_store.rollback();
        return m_report;
    }

    // Ends the open transaction: committed when it changed anything, so that an import that
    // changes nothing leaves the catalogue's version alone.
    bool finish(bool changedAnything)
    {
        if (changedAnything)
            return m_store.commit();
        m_store.rollback();
        return true;
    }

    // The cover of a book: the picture it names, else the first of its pictures that can be
    // drawn, else its first sub-book's cover.
    QByteArray bookCover(const PictureFolder::Book &book)
    {
        if (!book.coverPath.isEmpty())
            return coverPng(book.coverPath);
        for (const PictureFolder::Picture &picture : book.pictures) {
            const QByteArray cover = coverPng(picture.path);
            if (!cover.isEmpty())
                return cover;
        }
        for (const PictureFolder::Book &subBook : book.subBooks) {
            const QByteArray cover = bookCover(subBook);
            if (!cover.isEmpty())
                return cover;
        }
        return {};
    }

    QByteArray coverPng(const QString &path)
    {
        // A sub-book's cover is often its parent's too: each picture is made a cover once.
        const auto made = m_covers.constFind(path);
        if (made != m_covers.cend())
            return *made;
        return m_covers[path] = makeCover(path);
    }

    QByteArray makeCover(const QString &path)
    {
        QString problem;
        const QByteArray bytes = readFile(m_root.filePath(path), problem);
        const LineArtNormaliser::Normalised made = problem.isEmpty()
                ? LineArtNormaliser::normalise(bytes, QFileInfo(path).suffix().toLower(), PictureSource::lineArtSize,
                                               PictureSource::coverSize)
                : LineArtNormaliser::Normalised{};
        // The picture itself gets its line of trouble when it is imported.
        return made.failure.isEmpty() && problem.isEmpty() ? pngBytes(made.preview) : QByteArray();
    }

    // Saves the book with its sub-books, in the open transaction, and queues its pictures.
    bool saveBook(const PictureFolder::Book &book, qint64 parentId)
    {
        StoredBook record;
        record.path = book.path;
        record.parentId = parentId;
        record.name = localized(book.names);
        const QByteArray cover = bookCover(book);
        record.hasCover = !cover.isEmpty();

        const auto stored = m_storedBooks.constFind(book.path);
        bool changed = true;
        if (stored != m_storedBooks.cend()) {
            record.id = stored->id;
            record.createdMs = stored->createdMs;
            const std::optional<QByteArray> storedCover = m_store.image(stored->id, StoredImage::Cover);
            if (!storedCover)
                return false;
            changed = stored->parentId != parentId || stored->name.english != record.name.english
                    || stored->name.vietnamese != record.name.vietnamese || *storedCover != cover;
            record.updatedMs = changed ? m_now : stored->updatedMs;
        } else {
            record.createdMs = record.updatedMs = m_now;
        }
        if (changed) {
            const std::optional<qint64> id = m_store.saveBook(record, cover);
            if (!id)
                return false;
            record.id = *id;
            m_booksChanged = true;
        }

        if (!book.subBooks.isEmpty() && !book.pictures.isEmpty()) {
            m_report.notes.append(QStringLiteral("%1: a book shows its sub-books, so its own %2 pictures appear in the lists only")
                                          .arg(book.path.isEmpty() ? QStringLiteral(".") : book.path)
                                          .arg(book.pictures.size()));
        }
        for (const PictureFolder::Book &subBook : book.subBooks) {
            if (!saveBook(subBook, record.id))
                return false;
        }
        for (const PictureFolder::Picture &picture : book.pictures)
            queue(picture, record.id);
        return true;
    }

    void queue(const PictureFolder::Picture &picture, qint64 bookId)
    {
        PictureWork work;
        work.file = m_root.filePath(picture.path);
        work.record.path = picture.path;
        work.record.bookId = bookId;
        work.record.name = localized(picture.names);
        m_pending.append(std::move(work));
    }

    // Makes ready and writes the queued pictures, batch by batch: each picture is read, compared
    // and made on any processor, and the batch is then written in one transaction.
    bool flush()
    {
        for (qsizetype first = 0; first < m_pending.size(); first += batchSize) {
            QList<PictureWork> batch = m_pending.mid(first, batchSize);
            QtConcurrent::blockingMap(batch, [this](PictureWork &work) {
                compare(work);
                if (work.changed && work.problem.isEmpty())
                    makeImages(work);
            });
            if (!write(batch))
                return false;
        }
        return true;
    }

    // Tells whether the picture's file changed since it was stored, by its hash. Runs on any
    // thread: it only reads what was stored before the import began.
    void compare(PictureWork &work) const
    {
        QFile file(work.file);
        if (!file.open(QIODevice::ReadOnly)) {
            work.problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
            return;
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        work.record.sourceHash = hash.result();

        const auto stored = m_storedPictures.constFind(work.record.path);
        if (stored == m_storedPictures.cend()) {
            work.changed = true;
            work.record.createdMs = work.record.updatedMs = m_now;
            return;
        }
        work.record.id = stored->id;
        work.record.createdMs = stored->createdMs;
        work.record.updatedMs = stored->updatedMs;
        work.changed = stored->sourceHash != work.record.sourceHash;
    }

    bool write(const QList<PictureWork> &batch)
    {
        bool anything = false;
        if (!m_store.begin())
            return false;
        for (const PictureWork &work : batch) {
            if (!work.problem.isEmpty()) {
                m_report.problems.append(work.record.path + QStringLiteral(": ") + work.problem + QStringLiteral("; skipped"));
                continue;
            }
            StoredPicture record = work.record;
            const auto stored = m_storedPictures.constFind(record.path);
            const bool listingChanged = stored != m_storedPictures.cend()
                    && (stored->bookId != record.bookId || stored->name.english != record.name.english
                        || stored->name.vietnamese != record.name.vietnamese);
            if (work.changed) {
                record.updatedMs = m_now;
                if (!m_store.savePicture(record, work.lineArtPng, work.previewPng))
                    return false;
                ++(record.id > 0 ? m_report.changed : m_report.added);
                anything = true;
            } else if (listingChanged) {
                record.updatedMs = m_now;
                if (!m_store.updatePictureListing(record))
                    return false;
                ++m_report.changed;
                anything = true;
            } else {
                ++m_report.unchanged;
            }
        }
        return finish(anything);
    }

    CatalogStore &m_store;
    const QDir m_root;
    const qint64 m_now;
    CatalogImport::Report m_report;
    QHash<QString, StoredBook> m_storedBooks;
    QHash<QString, StoredPicture> m_storedPictures;
    QList<PictureWork> m_pending;
    QHash<QString, QByteArray> m_covers;
    bool m_booksChanged = false;
};

} // namespace

namespace CatalogImport {

Report run(CatalogStore &store, const QString &folder, qint64 nowMs)
{
    return Importer(store, folder, nowMs).run();
}

} // namespace CatalogImport
