/*
 * Keeps books, pictures, their images and hourly open counts in SQL tables, through one connection
 * to either SQLite or PostgreSQL. open() chooses the backend and lets the store out only after its
 * tables have been created or checked. Public calls take m_lock and send their statements through
 * run(), which records the reason of a failure; the private helpers run() and nextId() rely on the
 * caller holding that lock. Imports go between begin() and commit(), and commit() moves the
 * content counter in the same transaction, so servers that poll versions() see the new number
 * together with the new rows.
 */
#include "catalog_store.h"

#include "postgres_connection.h"
#include "sqlite_connection.h"

#include <algorithm>

namespace {

// The layout of the tables this program writes; a catalogue of another layout is not touched.
constexpr qint64 schemaVersion = 1;
// Opens older than this many hours are of no use to the popular list and are dropped.
constexpr qint64 keptOpenHours = 31 * 24;

// Id 0 means "no book" in the structs and is stored as NULL; reading the NULL back with
// toLongLong() gives 0 again.
QVariant nullableId(qint64 id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

// Gives column and table together, as fixed text to splice into a statement: names cannot be bound
// as parameters. The return after the switch serves a value outside the enum.
const char *imageColumn(StoredImage kind)
{
    switch (kind) {
    case StoredImage::LineArt:
        return "line_art FROM pictures";
    case StoredImage::Preview:
        return "preview FROM pictures";
    case StoredImage::Cover:
        return "cover FROM books";
    }
    return "preview FROM pictures";
}

// The books to remove with an entry: itself when it is a book, and every sub-book below it.
const QString doomedBooks = QStringLiteral(
        "WITH RECURSIVE doomed(id) AS (SELECT id FROM books WHERE id = $1 "
        "UNION SELECT books.id FROM books JOIN doomed ON books.parent_id = doomed.id) ");

// Entries in the order of their paths as the folder lists its files, whatever the order the
// database's collation would give them.
template<typename Entry>
void sortByPath(QList<Entry> &entries)
{
    // QString compares by UTF-16 code unit, without regard to locale, so "Zoo" comes before
    // "apple" on either database.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
}

} // namespace

std::unique_ptr<CatalogStore> CatalogStore::open(const QString &location, QString &error)
{
    std::unique_ptr<SqlConnection> connection;
    // Whatever lacks these two prefixes is taken as a file path.
    if (location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://")))
        connection = PostgresConnection::open(location, error);
    else
        connection = SqliteConnection::open(location, error);
    if (!connection)
        return nullptr;
    auto store = std::make_unique<CatalogStore>(std::move(connection));
    if (!store->createTables()) {
        // The reason is copied out before the store that holds it is destroyed.
        error = store->lastError();
        return nullptr;
    }
    return store;
}

CatalogStore::CatalogStore(std::unique_ptr<SqlConnection> connection)
    : m_connection(std::move(connection))
{
}

CatalogStore::~CatalogStore() = default;

// Needs m_lock held. Nothing means the statement failed; a statement that worked but gave no rows
// returns an empty list, which still tests as true. m_error is written only on failure, so it
// outlasts later successes, and a ROLLBACK that works keeps the reason for which it was needed.
std::optional<QList<SqlConnection::Row>> CatalogStore::run(const QString &statement, const QVariantList &parameters)
{
    std::optional<QList<SqlConnection::Row>> rows = m_connection->run(statement, parameters);
    if (!rows)
        m_error = m_connection->lastError();
    return rows;
}

// Creates the tables in an empty database, then checks the layout number and the table names
// whether or not it was the one to create them.
bool CatalogStore::createTables()
{
    const std::lock_guard lock(m_lock);
    const QString bytes = m_connection->bytesType();
    // The CHECK on a primary key holds catalog_meta to a single row, so the other statements can
    // address it without a WHERE. next_id starts at 1, which leaves 0 free to mean "no id"; both
    // version counters start at 0.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE catalog_meta ("
                       "singleton INTEGER PRIMARY KEY CHECK (singleton = 1), schema_version BIGINT NOT NULL, "
                       "next_id BIGINT NOT NULL, content_version BIGINT NOT NULL, opens_version BIGINT NOT NULL)"),
        QStringLiteral("INSERT INTO catalog_meta VALUES (1, %1, 1, 0, 0)").arg(schemaVersion),
        QStringLiteral("CREATE TABLE books ("
                       "id BIGINT PRIMARY KEY, path TEXT NOT NULL UNIQUE, parent_id BIGINT, "
                       "name_en TEXT NOT NULL, name_vi TEXT NOT NULL, cover %1, "
                       "created_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL)").arg(bytes),
        QStringLiteral("CREATE TABLE pictures ("
                       "id BIGINT PRIMARY KEY, path TEXT NOT NULL UNIQUE, book_id BIGINT, "
                       "name_en TEXT NOT NULL, name_vi TEXT NOT NULL, source_hash %1 NOT NULL, "
                       "line_art %1 NOT NULL, preview %1 NOT NULL, "
                       "created_ms BIGINT NOT NULL, updated_ms BIGINT NOT NULL)").arg(bytes),
        QStringLiteral("CREATE INDEX pictures_by_book ON pictures (book_id)"),
        QStringLiteral("CREATE TABLE picture_opens ("
                       "picture_id BIGINT NOT NULL, hour BIGINT NOT NULL, opens BIGINT NOT NULL, "
                       "PRIMARY KEY (picture_id, hour))"),
        QStringLiteral("CREATE INDEX picture_opens_by_hour ON picture_opens (hour)"),
    };
    const QStringList catalogueTables = {QStringLiteral("catalog_meta"), QStringLiteral("books"), QStringLiteral("pictures"),
                                         QStringLiteral("picture_opens")};

    // The tables are made in an empty database only: a database that holds anything else is
    // left as it is. Servers sharing one database may start together and race to make them;
    // the one that loses finds them made when it looks again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto listed = run(m_connection->tablesStatement());
        if (!listed)
            return false;
        QStringList tables;
        for (const SqlConnection::Row &row : *listed)
            tables.append(row.value(0).toString());
        if (!tables.isEmpty()) {
            // catalog_meta, the first in the list, is the mark of a catalogue. Other missing
            // tables are reported further down, by name.
            if (!tables.contains(catalogueTables.first())) {
                m_error = QStringLiteral("the database holds something other than a catalogue");
                return false;
            }
            break;
        }
        // Both databases allow CREATE TABLE inside a transaction, so another server sees either
        // none of the tables or all of them with the description row filled in.
        bool made = bool(run(QStringLiteral("BEGIN")));
        // After the first failure the remaining statements are skipped, so its reason is not
        // overwritten by theirs.
        for (const QString &statement : statements)
            made = made && run(statement);
        if (made && run(QStringLiteral("COMMIT")))
            break;
        run(QStringLiteral("ROLLBACK"));
        // A first failure may only mean that another server created the tables meanwhile, so the
        // list is read once more. A second failure is reported.
        if (attempt == 1)
            return false;
    }

    const auto found = run(QStringLiteral("SELECT schema_version FROM catalog_meta"));
    if (!found || found->size() != 1) {
        // A failed query has already left its reason; only a wrong number of rows needs one of its
        // own.
        if (found)
            m_error = QStringLiteral("the catalogue has lost its description");
        return false;
    }
    // Any difference is refused, a newer layout as much as an older one.
    if (found->first().value(0).toLongLong() != schemaVersion) {
        m_error = QStringLiteral("the catalogue was written by another version of tintaro-catalog (layout %1, this "
                                 "program reads %2)").arg(found->first().value(0).toLongLong()).arg(schemaVersion);
        return false;
    }
    // Listed again, because the list read in the loop may date from before the tables were made.
    const auto listed = run(m_connection->tablesStatement());
    if (!listed)
        return false;
    for (const QString &table : catalogueTables) {
        // Looks only for the catalogue's own tables, so further tables beside them do no harm.
        if (!std::any_of(listed->cbegin(), listed->cend(), [&table](const SqlConnection::Row &row) { return row.value(0) == table; })) {
            m_error = QStringLiteral("the catalogue is incomplete: its table %1 is missing").arg(table);
            return false;
        }
    }
    return true;
}

// One statement reads both counters, so they belong to the same moment.
std::optional<StoreVersions> CatalogStore::versions()
{
    const std::lock_guard lock(m_lock);
    const auto rows = run(QStringLiteral("SELECT content_version, opens_version FROM catalog_meta"));
    if (!rows || rows->size() != 1)
        return std::nullopt;
    return StoreVersions{rows->first().value(0).toLongLong(), rows->first().value(1).toLongLong()};
}

std::optional<QList<StoredBook>> CatalogStore::books()
{
    const std::lock_guard lock(m_lock);
    // Only the cover's length is asked for, so listing the books does not load their images.
    const auto rows = run(QStringLiteral("SELECT id, path, parent_id, name_en, name_vi, "
                                         "CASE WHEN cover IS NULL THEN 0 ELSE length(cover) END, created_ms, updated_ms "
                                         "FROM books"));
    if (!rows)
        return std::nullopt;
    QList<StoredBook> books;
    books.reserve(rows->size());
    for (const SqlConnection::Row &row : *rows) {
        // The values follow the order of the members in StoredBook; a member added or moved there
        // must be matched here and in the SELECT.
        books.append({row[0].toLongLong(), row[1].toString(), row[2].toLongLong(),
                      {row[3].toString(), row[4].toString()}, row[5].toLongLong() > 0,
                      row[6].toLongLong(), row[7].toLongLong()});
    }
    sortByPath(books);
    return books;
}

std::optional<QList<StoredPicture>> CatalogStore::pictures()
{
    const std::lock_guard lock(m_lock);
    const auto rows = run(QStringLiteral("SELECT id, path, book_id, name_en, name_vi, source_hash, created_ms, updated_ms "
                                         "FROM pictures"));
    if (!rows)
        return std::nullopt;
    QList<StoredPicture> pictures;
    pictures.reserve(rows->size());
    for (const SqlConnection::Row &row : *rows) {
        // Filled by position, as in books(). The images are left out of the SELECT and are read
        // one at a time through image().
        pictures.append({row[0].toLongLong(), row[1].toString(), row[2].toLongLong(),
                         {row[3].toString(), row[4].toString()}, row[5].toByteArray(),
                         row[6].toLongLong(), row[7].toLongLong()});
    }
    sortByPath(pictures);
    return pictures;
}

std::optional<QByteArray> CatalogStore::image(qint64 id, StoredImage kind)
{
    const std::lock_guard lock(m_lock);
    // %1 is filled in here with the column and table, while $1 stays in the text as the bound id.
    const auto rows = run(QStringLiteral("SELECT %1 WHERE id = $1").arg(QLatin1String(imageColumn(kind))), {id});
    if (!rows)
        return std::nullopt;
    // A book without a cover also ends here as empty bytes, since its column is NULL. Only a
    // failed query gives nothing.
    return rows->isEmpty() ? QByteArray() : rows->first().value(0).toByteArray();
}

// Runs in a transaction of its own, so it must not be called between begin() and commit().
bool CatalogStore::addOpens(const QHash<qint64, qint64> &opensByPicture, qint64 hour)
{
    const std::lock_guard lock(m_lock);
    bool added = bool(run(QStringLiteral("BEGIN")));
    // The upsert adds to an hour already counted: with 3 opens stored and 2 passed in, the row
    // holds 5. This lets several servers, or repeated calls, report on the same hour.
    for (auto opened = opensByPicture.cbegin(); added && opened != opensByPicture.cend(); ++opened) {
        // Opens of a picture removed meanwhile are dropped.
        added = bool(run(QStringLiteral(
                "INSERT INTO picture_opens (picture_id, hour, opens) "
                "SELECT $1, $2, $3 WHERE EXISTS (SELECT 1 FROM pictures WHERE id = $1) "
                "ON CONFLICT (picture_id, hour) DO UPDATE SET opens = picture_opens.opens + excluded.opens"),
                {opened.key(), hour, opened.value()}));
    }
    // keptOpenHours is 744, so a call for hour 1000 deletes rows below 256 and keeps 256 itself.
    // The opens version moves even when no open was added, because the pruning may have changed
    // the sums.
    added = added && run(QStringLiteral("DELETE FROM picture_opens WHERE hour < $1"), {hour - keptOpenHours})
            && run(QStringLiteral("UPDATE catalog_meta SET opens_version = opens_version + 1"))
            && run(QStringLiteral("COMMIT"));
    // Undoes counts, pruning and version together, so a failure halfway leaves no part of the hour
    // added.
    if (!added)
        run(QStringLiteral("ROLLBACK"));
    return added;
}

std::optional<QHash<qint64, qint64>> CatalogStore::opensSince(qint64 hour)
{
    const std::lock_guard lock(m_lock);
    // The cast is for PostgreSQL, where the SUM of a BIGINT column is NUMERIC. The given hour is
    // included; hours already pruned by addOpens() no longer count.
    const auto rows = run(QStringLiteral("SELECT picture_id, CAST(SUM(opens) AS BIGINT) FROM picture_opens "
                                         "WHERE hour >= $1 GROUP BY picture_id"), {hour});
    if (!rows)
        return std::nullopt;
    QHash<qint64, qint64> opens;
    opens.reserve(rows->size());
    for (const SqlConnection::Row &row : *rows)
        opens.insert(row[0].toLongLong(), row[1].toLongLong());
    return opens;
}

// m_lock is released on return rather than held until commit(). As all threads share one
// connection, a call from another thread would become part of the open transaction, so callers
// must keep others out.
bool CatalogStore::begin()
{
    const std::lock_guard lock(m_lock);
    return bool(run(QStringLiteral("BEGIN")));
}

// The counter moves within the transaction it announces: another server cannot see the new version
// without the changes, nor the changes without the new version. It moves even if nothing was
// saved.
bool CatalogStore::commit()
{
    const std::lock_guard lock(m_lock);
    if (run(QStringLiteral("UPDATE catalog_meta SET content_version = content_version + 1")) && run(QStringLiteral("COMMIT")))
        return true;
    // A failed commit has ended the transaction, so the caller has no need to call rollback()
    // after it.
    run(QStringLiteral("ROLLBACK"));
    return false;
}

void CatalogStore::rollback()
{
    const std::lock_guard lock(m_lock);
    run(QStringLiteral("ROLLBACK"));
}

// Takes no lock, as the saves that call it already hold m_lock and std::mutex must not be locked
// twice by one thread. RETURNING sees the raised value, hence the minus one: a counter at 7
// becomes 8 and gives id 7. Inside a transaction that is rolled back the counter returns too,
// along with the row that used the id.
std::optional<qint64> CatalogStore::nextId()
{
    const auto rows = run(QStringLiteral("UPDATE catalog_meta SET next_id = next_id + 1 RETURNING next_id - 1"));
    if (!rows || rows->size() != 1)
        return std::nullopt;
    return rows->first().value(0).toLongLong();
}

std::optional<qint64> CatalogStore::saveBook(const StoredBook &book, const QByteArray &coverPng)
{
    const std::lock_guard lock(m_lock);
    // An empty cover is stored as NULL, which books() reports as hasCover false. An update
    // therefore has to pass the cover again to keep it.
    const QVariant cover = coverPng.isEmpty() ? QVariant() : QVariant(coverPng);
    // An update leaves created_ms as stored and ignores book.createdMs.
    if (book.id > 0) {
        if (!run(QStringLiteral("UPDATE books SET path = $2, parent_id = $3, name_en = $4, name_vi = $5, cover = $6, "
                                "updated_ms = $7 WHERE id = $1"),
                 {book.id, book.path, nullableId(book.parentId), book.name.english, book.name.vietnamese, cover,
                  book.updatedMs}))
            return std::nullopt;
        return book.id;
    }
    // The path is UNIQUE, so inserting a book under a path already taken fails instead of making a
    // second entry.
    const std::optional<qint64> id = nextId();
    if (!id || !run(QStringLiteral("INSERT INTO books (id, path, parent_id, name_en, name_vi, cover, created_ms, updated_ms) "
                                   "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"),
                    {*id, book.path, nullableId(book.parentId), book.name.english, book.name.vietnamese, cover,
                     book.createdMs, book.updatedMs}))
        return std::nullopt;
    return id;
}

// An update writes both images and the source hash anew, so the caller must pass them all even if
// only one changed. For a new name or book alone, updatePictureListing() spares the images.
std::optional<qint64> CatalogStore::savePicture(const StoredPicture &picture, const QByteArray &lineArtPng,
                                                const QByteArray &previewPng)
{
    const std::lock_guard lock(m_lock);
    if (picture.id > 0) {
        if (!run(QStringLiteral("UPDATE pictures SET path = $2, book_id = $3, name_en = $4, name_vi = $5, source_hash = $6, "
                                "line_art = $7, preview = $8, updated_ms = $9 WHERE id = $1"),
                 {picture.id, picture.path, nullableId(picture.bookId), picture.name.english, picture.name.vietnamese,
                  picture.sourceHash, lineArtPng, previewPng, picture.updatedMs}))
            return std::nullopt;
        return picture.id;
    }
    const std::optional<qint64> id = nextId();
    if (!id || !run(QStringLiteral("INSERT INTO pictures (id, path, book_id, name_en, name_vi, source_hash, line_art, "
                                   "preview, created_ms, updated_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
                    {*id, picture.path, nullableId(picture.bookId), picture.name.english, picture.name.vietnamese,
                     picture.sourceHash, lineArtPng, previewPng, picture.createdMs, picture.updatedMs}))
        return std::nullopt;
    return id;
}

// Of the struct only the id, book, names and update time are used; a changed path or source hash
// in it is not saved.
bool CatalogStore::updatePictureListing(const StoredPicture &picture)
{
    const std::lock_guard lock(m_lock);
    return bool(run(QStringLiteral("UPDATE pictures SET book_id = $2, name_en = $3, name_vi = $4, updated_ms = $5 "
                                   "WHERE id = $1"),
                    {picture.id, nullableId(picture.bookId), picture.name.english, picture.name.vietnamese,
                     picture.updatedMs}));
}

// Works for either kind of entry, since an id names one thing only. Say book 4 has sub-book 5,
// with picture 6 in 4 and picture 7 in 5: removing 4 deletes two pictures and two books and
// returns 4, while removing 6 matches no book and returns 1. The UNION drops books already found,
// so the recursion ends even if parents formed a loop.
std::optional<int> CatalogStore::remove(qint64 id)
{
    const std::lock_guard lock(m_lock);
    const QString pictureIds = QStringLiteral(
            "SELECT id FROM pictures WHERE id = $1 OR book_id IN (SELECT id FROM doomed)");
    // The order matters: opens are found through their pictures, and pictures through their books,
    // so each must go while the rows that lead to it still exist. Each statement works out the
    // doomed books afresh.
    const auto opens = run(doomedBooks + QStringLiteral("DELETE FROM picture_opens WHERE picture_id IN (%1)").arg(pictureIds), {id});
    // Once a statement fails the later ones are skipped, and the deletions made so far stand until
    // the caller rolls back. RETURNING gives one row per deleted entry, which is what the count is
    // made from; opens are not counted.
    const auto pictures = opens ? run(doomedBooks + QStringLiteral(
            "DELETE FROM pictures WHERE id = $1 OR book_id IN (SELECT id FROM doomed) RETURNING id"), {id})
                                : std::nullopt;
    const auto books = pictures ? run(doomedBooks + QStringLiteral(
            "DELETE FROM books WHERE id IN (SELECT id FROM doomed) RETURNING id"), {id})
                                : std::nullopt;
    if (!books)
        return std::nullopt;
    return int(pictures->size() + books->size());
}

// Returns a copy under the lock, as another thread may be writing the text. It is the latest
// failure on this store, whichever thread caused it.
QString CatalogStore::lastError() const
{
    const std::lock_guard lock(m_lock);
    return m_error;
}
