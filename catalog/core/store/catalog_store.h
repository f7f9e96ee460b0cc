#pragma once

#include "art/localized_name.h"
#include "sql_connection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// A book as the catalogue store keeps it. Ids of books and pictures come from one counter, so an
// id names one entry whatever its kind.
struct StoredBook
{
    qint64 id = 0;
    QString path;       // the book's folder within the imported folder: what keeps its id
    qint64 parentId = 0; // the book it is a sub-book of, or 0
    LocalizedName name;
    bool hasCover = false;
    qint64 createdMs = 0;      // milliseconds since the epoch, UTC
    qint64 updatedMs = 0;
};

// A picture as the store keeps it, without its bytes.
struct StoredPicture
{
    qint64 id = 0;
    QString path;     // the file within the imported folder: what keeps its id
    qint64 bookId = 0; // the book it belongs to, or 0 for the lists only
    LocalizedName name;
    QByteArray sourceHash; // of the file it was made from, to tell a changed file
    qint64 createdMs = 0;
    qint64 updatedMs = 0;
};

// Counters the store moves on each change: a server compares them to know when to read again.
struct StoreVersions
{
    qint64 content = 0; // books and pictures
    qint64 opens = 0;

    bool operator==(const StoreVersions &) const = default;
};

enum class StoredImage { LineArt, Preview, Cover };

// A catalogue kept in a SQL database (a SQLite file, or PostgreSQL shared by several servers):
// books, pictures with their served images, and the opens counted for popularity. Every call
// but the transaction's is one statement or one transaction of its own, and safe to make from
// several threads at once; a transaction belongs to the thread that began it, and no other call
// should be made while it is open. A call that fails returns nothing (or false) and leaves the
// reason in lastError().
class CatalogStore
{
public:
    // Opens the catalogue at location, creating its tables when missing: a "postgresql://" or
    // "postgres://" address, else the path of a SQLite file. Null, with error set, when it
    // cannot be opened or holds something else.
    static std::unique_ptr<CatalogStore> open(const QString &location, QString &error);

    explicit CatalogStore(std::unique_ptr<SqlConnection> connection);
    ~CatalogStore();
    Q_DISABLE_COPY_MOVE(CatalogStore)

    std::optional<StoreVersions> versions();
    // Both in the order of their paths.
    std::optional<QList<StoredBook>> books();
    std::optional<QList<StoredPicture>> pictures();
    // The PNG bytes kept for an entry: a picture's line art or preview, a book's cover. Empty
    // when there is no such entry (it may have been removed since it was listed).
    std::optional<QByteArray> image(qint64 id, StoredImage kind);

    // Adds opens counted in one hour (hours since the epoch) and moves the opens version.
    bool addOpens(const QHash<qint64, qint64> &opensByPicture, qint64 hour);
    // Opens per picture from the given hour on; pictures never opened are left out.
    std::optional<QHash<qint64, qint64>> opensSince(qint64 hour);

    // Changes are made in a transaction: begin(), saves and removals, then commit() or
    // rollback(). commit() moves the content version.
    bool begin();
    bool commit();
    void rollback();
    // Inserts the book when book.id is 0 (giving it an id), else updates it. The id, or nothing.
    std::optional<qint64> saveBook(const StoredBook &book, const QByteArray &coverPng);
    // The same for a picture and its images.
    std::optional<qint64> savePicture(const StoredPicture &picture, const QByteArray &lineArtPng,
                                      const QByteArray &previewPng);
    // Changes the book and names a picture is listed under and its update time, keeping its
    // images.
    bool updatePictureListing(const StoredPicture &picture);
    // Removes the entry: a picture with its opens, or a book with its sub-books and all their
    // pictures. The number of entries removed (0: no such id).
    std::optional<int> remove(qint64 id);

    QString lastError() const;

private:
    std::optional<QList<SqlConnection::Row>> run(const QString &statement, const QVariantList &parameters = {});
    bool createTables();
    std::optional<qint64> nextId();

    std::unique_ptr<SqlConnection> m_connection;
    mutable std::mutex m_lock;
    QString m_error;
};
