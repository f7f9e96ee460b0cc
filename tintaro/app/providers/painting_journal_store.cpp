/*
 * Keeps the unfinished painting as one sitting row plus a journal of entries in the draft
 * database. begin() replaces both, append() adds an entry, end() removes them for a given picture,
 * and read() gathers them into one value after a restart. Each operation is a single transaction,
 * so a sitting and its journal change together or not at all.
 */
#include "app/providers/painting_journal_store.h"

#include "app/providers/draft_image_provider.h"
#include "platform/sqlite.h"

#include <memory>

namespace PaintingJournalStore {
namespace {
const QString clearStatement = QStringLiteral("DELETE FROM DraftJournal");
const QString clearSittingStatement = QStringLiteral("DELETE FROM DraftSitting");
// The row's id is fixed at 1, the id that the query in read() asks for.
const QString beginStatement = QStringLiteral(
    "INSERT INTO DraftSitting (id, picture_id, line_art_url, line_art, base, unsaved) VALUES (1,?,?,?,?,?)");
const QString appendStatement = QStringLiteral("INSERT INTO DraftJournal (entry) VALUES (?)");
const QString endStatement = QStringLiteral("DELETE FROM DraftSitting WHERE picture_id = ?");
// Empties the journal only if no sitting is left, so ending a picture that isn't the one under way
// leaves the current journal alone.
const QString endJournalStatement = QStringLiteral(
    "DELETE FROM DraftJournal WHERE NOT EXISTS (SELECT 1 FROM DraftSitting)");
const QString sittingStatement = QStringLiteral(
    "SELECT picture_id, line_art_url, line_art, base, unsaved FROM DraftSitting WHERE id = 1");
// Entries have to come back in the order they were appended, since each one builds on the actions
// before it.
const QString entriesStatement = QStringLiteral("SELECT entry FROM DraftJournal ORDER BY seq");

QVariant blobOrNull(const QByteArray &bytes)
{
    // Empty bytes are stored as NULL, which toByteArray() in read() turns back into an empty
    // array.
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}
} // namespace

QFuture<void> begin(const Sitting &sitting, const QFuture<QByteArray> &base, const QFuture<QByteArray> &lineArt)
{
    return onDraftDatabase<void>([&](SqliteDatabase &db) {
        // Everything is captured by value because the body may run after begin() has returned.
        return db.transaction([sitting, base, lineArt](SqliteExecutor &tx) {
            tx.execute(clearStatement);
            tx.execute(clearSittingStatement);
            // result() blocks until the bytes are ready and rethrows if making them failed, so the
            // transaction then fails and the old sitting isn't lost to a half-written new one.
            tx.execute(beginStatement, {sitting.pictureId, sitting.lineArtUrl.isEmpty() ? QVariant() : QVariant(sitting.lineArtUrl),
                                        blobOrNull(lineArt.result()), blobOrNull(base.result()), sitting.unsaved ? 1 : 0});
        });
    });
}

QFuture<void> append(std::function<QByteArray()> encode)
{
    return onDraftDatabase<void>([&](SqliteDatabase &db) {
        return db.transaction([encode = std::move(encode)](SqliteExecutor &tx) { tx.execute(appendStatement, {encode()}); });
    });
}

QFuture<void> end(qint64 pictureId)
{
    return onDraftDatabase<void>([&](SqliteDatabase &db) {
        return db.transaction([pictureId](SqliteExecutor &tx) {
            // The sitting has to go first: the journal statement looks for a remaining sitting and
            // would otherwise keep the entries.
            tx.execute(endStatement, {pictureId});
            tx.execute(endJournalStatement);
        });
    });
}

QFuture<std::optional<Recovered>> read()
{
    return onDraftDatabase<std::optional<Recovered>>([](SqliteDatabase &db) {
        // The transaction's future carries no value, so its body leaves the finding in this shared
        // holder, from which the continuation takes it. The holder stays empty if there is no
        // sitting.
        auto recovered = std::make_shared<std::optional<Recovered>>();
        return db.transaction([recovered](SqliteExecutor &tx) {
                     const QList<SqliteRow> sittings = tx.query(sittingStatement, {});
                     if (sittings.isEmpty())
                         return;
                     const SqliteRow &row = sittings.first();
                     Recovered found;
                     found.sitting.pictureId = row.value(QStringLiteral("picture_id")).toLongLong();
                     found.sitting.lineArtUrl = row.value(QStringLiteral("line_art_url")).toString();
                     found.sitting.lineArt = row.value(QStringLiteral("line_art")).toByteArray();
                     found.sitting.base = row.value(QStringLiteral("base")).toByteArray();
                     found.sitting.unsaved = row.value(QStringLiteral("unsaved")).toInt() != 0;
                     for (const SqliteRow &entry : tx.query(entriesStatement, {}))
                         found.entries.append(entry.value(QStringLiteral("entry")).toByteArray());
                     // A sitting without entries whose base was already saved holds no work to
                     // recover, so it counts as none.
                     if (found.sitting.unsaved || !found.entries.isEmpty())
                         *recovered = std::move(found);
                 })
            .then([recovered] { return *recovered; });
    });
}

} // namespace PaintingJournalStore
