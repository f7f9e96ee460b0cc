/*
 * Stores drafts in an SQLite database whose shared handle is opened on first use. Public
 * operations hand a lambda to onDraftDatabase and return a future; the writing ones also pass
 * through announced, which emits draftsChanged after success. A full save writes the DraftImage
 * row and its DraftDocument in one transaction and links them by a stamp made of the row's times.
 * readDraftForOpening compares that stamp before it hands out the document, so a row changed on
 * its own does not come back with an older painting.
 */
#include "app/providers/draft_image_provider.h"

#include "app/data/time_text.h"
#include "app/pictures/draft_picture_text.h"
#include "framework/core/background_work.h"
#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/when_finished.h"
#include "platform/sqlite.h"

#include <QStringList>

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString databaseFileName = QStringLiteral("draft-image-db");
constexpr int schemaVersion = 2;
const QString table = QStringLiteral("DraftImage");
const QString createStatement = QStringLiteral(
    "Create TABLE DraftImage (id INTEGER PRIMARY KEY, image TEXT, created_at TEXT, updated_at TEXT)");
// Version 2 keeps the painting of each draft beside its row, and the journal of the painting under
// way. DraftImage itself stays as it was, so earlier versions of the program keep reading it.
const QStringList version2Statements = {
    QStringLiteral("CREATE TABLE DraftDocument (id INTEGER PRIMARY KEY, document BLOB NOT NULL, "
                   "line_art BLOB, line_art_url TEXT, stamp TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE DraftSitting (id INTEGER PRIMARY KEY CHECK (id = 1), picture_id INTEGER NOT NULL, "
                   "line_art_url TEXT, line_art BLOB, base BLOB, unsaved INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE DraftJournal (seq INTEGER PRIMARY KEY AUTOINCREMENT, entry BLOB NOT NULL)"),
};
const QString stampStatement = QStringLiteral("SELECT created_at, updated_at FROM DraftImage WHERE id = ?");
// The id is the primary key, so saving a draft again replaces its document instead of adding a
// second one.
const QString documentWriteStatement = QStringLiteral(
    "INSERT OR REPLACE INTO DraftDocument (id, document, line_art, line_art_url, stamp) VALUES (?,?,?,?,?)");
const QString documentReadStatement = QStringLiteral(
    "SELECT document, line_art, line_art_url, stamp FROM DraftDocument WHERE id = ?");
const QString openingStatement = QStringLiteral("SELECT image, created_at, updated_at FROM DraftImage WHERE id = ?");
// A save makes the saved painting the base of the painting under way and empties its journal.
const QString compactStatement = QStringLiteral("UPDATE DraftSitting SET base = ?, unsaved = 0 WHERE picture_id = ?");
// The EXISTS test does not look at the journal rows themselves, so the statement deletes either
// all entries or none: all when the sitting belongs to this picture, none when it belongs to
// another.
const QString clearJournalStatement = QStringLiteral(
    "DELETE FROM DraftJournal WHERE EXISTS (SELECT 1 FROM DraftSitting WHERE picture_id = ?)");
const QString insertStatement = QStringLiteral(
    "INSERT Into DraftImage (id, image, created_at, updated_at) VALUES (?,?,?,?)");
// Leaves created_at alone, so a draft keeps its creation time through later saves.
const QString updateStatement = QStringLiteral("UPDATE DraftImage SET image = ?, updated_at = ? WHERE id = ?");
// Leaves out the image column, whose text can run to megabytes, so listing drafts stays cheap.
const QString summaryStatement = QStringLiteral("SELECT id, created_at, updated_at FROM DraftImage");
const QString pictureStatement = QStringLiteral("SELECT image FROM DraftImage WHERE id = ?");

// Returns a reference to the pointer itself, so that database() can fill it and
// resetDatabaseForTesting() can empty it.
std::shared_ptr<SqliteDatabase> &sharedDatabase()
{
    static std::shared_ptr<SqliteDatabase> database;
    return database;
}

// An absent text is stored as NULL, an empty one as ''.
QVariant column(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The order must match the placeholders of insertStatement.
QVariantList insertArguments(const DraftImage &draft)
{
    return {draft.id, column(draft.image), column(draft.createTime), column(draft.updateTime)};
}

QVariantList updateArguments(const DraftImage &draft)
{
    // The id comes last because updateStatement uses it in its WHERE clause.
    return {column(draft.image), column(draft.updateTime), draft.id};
}

// What ties a document to the row it was written with: the row's times. A row saved since by a
// program that does not know documents has other times, and its document is then out of date.
QString stampOf(const QVariant &createTime, const QVariant &updateTime)
{
    // A NULL time reads as empty text: a row created at "T1" and never updated has the stamp
    // "T1|".
    return createTime.toString() + u'|' + updateTime.toString();
}

// A missing row gives an empty stamp, which matches no result of stampOf, as those contain at
// least the "|".
QString rowStamp(SqliteExecutor &db, qint64 id)
{
    const QList<SqliteRow> rows = db.query(stampStatement, {id});
    return rows.isEmpty() ? QString()
                          : stampOf(rows.first().value(QStringLiteral("created_at")), rows.first().value(QStringLiteral("updated_at")));
}

// Tries the update first and inserts only when no row has the id. The inserted row gets the
// current time as its creation time and an empty update time, whatever draft holds, so code that
// needs the row's times must read them back. Callers run this inside a transaction, which keeps
// the two steps together.
void writeDraft(SqliteExecutor &db, const DraftImage &draft)
{
    if (db.update(updateStatement, updateArguments(draft)) > 0)
        return;
    DraftImage created = draft;
    created.createTime = TimeText::now();
    created.updateTime = QString();
    db.insert(insertStatement, insertArguments(created));
}

// A row whose times are not text (another program wrote them) still gives its id, so the draft
// shows and can be deleted; its times are left out.
DraftImage summaryOf(const SqliteRow &row)
{
    try {
        return DraftImage::fromMap(row);
    } catch (const DraftImageRowError &error) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        Log::error(&DraftImageProvider::instance(),
                   QStringLiteral("getDraftSummaries - error: draft %1: %2").arg(id).arg(QString::fromUtf8(error.what())));
        return DraftImage {id, std::nullopt, std::nullopt, std::nullopt};
    }
}

} // namespace

DraftImageProvider &DraftImageProvider::instance()
{
    static DraftImageProvider provider;
    return provider;
}

std::shared_ptr<SqliteDatabase> DraftImageProvider::database()
{
    std::shared_ptr<SqliteDatabase> &database = sharedDatabase();
    if (!database)
        database = initDB();
    return database;
}

std::shared_ptr<SqliteDatabase> DraftImageProvider::initDB()
{
    const QString path = QDir(Services::sqlite().defaultDatabaseDirectory()).filePath(databaseFileName);
    return Services::sqlite().openDatabase(path, schemaVersion, &DraftImageProvider::_createDB,
                                           &DraftImageProvider::_upgradeDB);
}

// A new database gets the version 1 table and then goes through the same upgrade steps as an old
// file, so both end with the same schema and a further step has to be added in _upgradeDB only.
void DraftImageProvider::_createDB(SqliteExecutor &db, int version)
{
    db.execute(createStatement);
    _upgradeDB(db, 1, version);
}

void DraftImageProvider::_upgradeDB(SqliteExecutor &db, int oldVersion, int)
{
    if (oldVersion < 2) {
        for (const QString &statement : version2Statements)
            db.execute(statement);
    }
}

// Loads each draft with its full image text. An exception from fromMap fails the whole future,
// whereas getDraftSummaries replaces such a row with a bare id.
QFuture<QList<DraftImage>> DraftImageProvider::getAllDraftImages()
{
    return onDraftDatabase<QList<DraftImage>>([](SqliteDatabase &db) {
        // The continuation uses nothing but the rows it is given.
        return db.queryTable(table).then([](const QList<SqliteRow> &rows) {
            QList<DraftImage> drafts;
            drafts.reserve(rows.size());
            for (const SqliteRow &row : rows)
                drafts.append(DraftImage::fromMap(row));
            return drafts;
        });
    });
}

QFuture<QList<DraftImage>> DraftImageProvider::getDraftSummaries()
{
    return onDraftDatabase<QList<DraftImage>>([](SqliteDatabase &db) {
        return db.query(summaryStatement, {}).then([](const QList<SqliteRow> &rows) {
            QList<DraftImage> drafts;
            drafts.reserve(rows.size());
            for (const SqliteRow &row : rows)
                drafts.append(summaryOf(row));
            return drafts;
        });
    });
}

// An unknown id and a NULL image both give an empty text.
QFuture<QString> DraftImageProvider::getDraftPicture(qint64 id)
{
    return onDraftDatabase<QString>([id](SqliteDatabase &db) {
        return db.query(pictureStatement, {id}).then([](const QList<SqliteRow> &rows) {
            return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("image")).toString();
        });
    });
}

// Hands the same future back, so the caller still learns of a failure from it; a failed write
// emits no signal.
template<class T>
QFuture<T> DraftImageProvider::announced(const QFuture<T> &write)
{
    whenFinished(this, write, [this](const QFuture<T> &written) {
        if (futureFailure(written).isEmpty())
            emit draftsChanged();
    });
    return write;
}

QFuture<qint64> DraftImageProvider::insertDraftImage(const DraftImage &draft)
{
    return announced(onDraftDatabase<qint64>([&](SqliteDatabase &db) {
        return db.insert(insertStatement, insertArguments(draft));
    }));
}

// An id without a row changes nothing here; insertOrUpdate is the call that creates the row.
QFuture<int> DraftImageProvider::updateDraftImage(const DraftImage &draft)
{
    return announced(onDraftDatabase<int>([&](SqliteDatabase &db) {
        return db.update(updateStatement, updateArguments(draft));
    }));
}

QFuture<void> DraftImageProvider::insertOrUpdate(const DraftImage &draft)
{
    return announced(onDraftDatabase<void>([&](SqliteDatabase &db) {
        // The body copies draft because it can run after this call has returned and the caller's
        // object is gone.
        return db.transaction([draft](SqliteExecutor &tx) { writeDraft(tx, draft); });
    }));
}

// Removes the row and its document in one transaction, so neither is left without the other.
// DraftSitting and DraftJournal are not touched.
QFuture<void> DraftImageProvider::deleteDraftImage(qint64 id)
{
    return announced(onDraftDatabase<void>([&](SqliteDatabase &db) {
        return db.transaction([id](SqliteExecutor &tx) {
            tx.remove(table, QStringLiteral("id = ?"), {id});
            tx.remove(QStringLiteral("DraftDocument"), QStringLiteral("id = ?"), {id});
        });
    }));
}

// Reads the row and its document in one transaction, so a save cannot slip in between and make
// their stamps differ. The transaction body returns no value, so the result travels in a shared
// object, which the continuation copies out. An unknown id gives a DraftOpening with its default
// values.
QFuture<DraftOpening> DraftImageProvider::readDraftForOpening(qint64 id)
{
    return onDraftDatabase<DraftOpening>([id](SqliteDatabase &db) {
        auto opening = std::make_shared<DraftOpening>();
        return db.transaction([id, opening](SqliteExecutor &tx) {
                     const QList<SqliteRow> rows = tx.query(openingStatement, {id});
                     if (rows.isEmpty())
                         return;
                     const SqliteRow &row = rows.first();
                     opening->exists = true;
                     const QVariant image = row.value(QStringLiteral("image"));
                     if (!image.isNull())
                         opening->image = image.toString();
                     const QList<SqliteRow> documents = tx.query(documentReadStatement, {id});
                     if (documents.isEmpty())
                         return;
                     const SqliteRow &document = documents.first();
                     // If the document was written at "T1|T2" and the row was saved again at T3,
                     // the row's stamp is now "T1|T3" and the document is held back. The image
                     // read above is still returned.
                     if (document.value(QStringLiteral("stamp")).toString()
                         != stampOf(row.value(QStringLiteral("created_at")), row.value(QStringLiteral("updated_at")))) {
                         opening->staleDocument = true;
                         return;
                     }
                     opening->document = document.value(QStringLiteral("document")).toByteArray();
                     // A NULL column reads as empty here, the counterpart of saveDraft storing
                     // empty line art and an empty URL as NULL.
                     opening->lineArt = document.value(QStringLiteral("line_art")).toByteArray();
                     opening->lineArtUrl = document.value(QStringLiteral("line_art_url")).toString();
                 })
            .then([opening] { return *opening; });
    });
}

QFuture<void> DraftImageProvider::saveDraft(const DraftSave &save)
{
    return announced(onDraftDatabase<void>([&](SqliteDatabase &db) {
        // The copy is needed because then() is not a const member and save is const.
        QFuture<QByteArray> png = save.png;
        const QFuture<QString> text = png.then(BackgroundWork::pool(), [](const QByteArray &png) {
            // The exception is kept in text and thrown again by text.result() in the transaction,
            // before its first statement, so an empty picture leaves the stored draft as it was.
            if (png.isEmpty())
                throw DraftSaveError("There is no picture to save yet");
            return DraftPictureText::encode(png);
        });
        // Taken when the save is issued, not when the database thread reaches it.
        const QString updateTime = TimeText::now();
        // Queued at once, so the write keeps its place among the journal's entries and other
        // saves; the database thread waits for the encodings only if it gets there first.
        return db.transaction([save, text, updateTime](SqliteExecutor &tx) {
            // No creation time is passed: the update does not write one, and the insert sets its
            // own.
            writeDraft(tx, DraftImage {save.id, text.result(), std::nullopt, updateTime});
            const QByteArray document = save.document.result();
            const QByteArray lineArt = save.lineArtPng.result();
            // The stamp is read back after writeDraft, inside the same transaction, because a
            // newly inserted row does not carry updateTime; a stamp built from updateTime would
            // mark a first save's document as stale.
            tx.execute(documentWriteStatement, {save.id, document, lineArt.isEmpty() ? QVariant() : QVariant(lineArt),
                                                save.lineArtUrl.isEmpty() ? QVariant() : QVariant(save.lineArtUrl),
                                                rowStamp(tx, save.id)});
            // Sharing the transaction with the document keeps the new base from being paired with
            // journal entries that precede it. If picture 7 is under way, saving draft 3 leaves
            // both its base and its journal alone.
            tx.execute(clearJournalStatement, {save.id});
            tx.execute(compactStatement, {document, save.id});
        });
    }));
}

// Writes the DraftImage row only. A document saved earlier keeps its old stamp, so once updated_at
// differs, readDraftForOpening reports it as stale and gives the picture alone.
QFuture<void> DraftImageProvider::saveDraftPicture(qint64 id, const QByteArray &png)
{
    return announced(onDraftDatabase<void>([&](SqliteDatabase &db) {
        const QFuture<QString> text = QtConcurrent::run(BackgroundWork::pool(), &DraftPictureText::encode, png);
        const QString updateTime = TimeText::now();
        // Queued at once, so the write keeps the order in which saves were issued; the database
        // thread waits for the encoding only if it gets there first.
        return db.transaction([id, text, updateTime](SqliteExecutor &tx) {
            writeDraft(tx, DraftImage {id, text.result(), std::nullopt, updateTime});
        });
    }));
}

// Drops only this reference, so a holder of the old handle keeps it; the next database() call
// opens the file again.
void DraftImageProvider::resetDatabaseForTesting()
{
    sharedDatabase().reset();
}
