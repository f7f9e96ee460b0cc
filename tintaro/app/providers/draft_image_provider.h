#pragma once

#include "app/data/models/draft_image.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>
#include <stdexcept>

class SqliteDatabase;
class SqliteExecutor;

// A save that found nothing to store.
class DraftSaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What opening a picture needs to know of its draft.
struct DraftOpening
{
    bool exists = false;
    // The draft picture text.
    std::optional<QString> image;
    // The painting document and its line art, when the draft has a document written with its
    // row as it is now; empty otherwise.
    QByteArray document;
    QByteArray lineArt;
    QString lineArtUrl;
    // A document that the row has been saved over since (by a program that keeps no documents).
    bool staleDocument = false;
};

// One save of a painting as the draft of picture id: the flattened picture (PNG), the painting's
// document and the line art (PNG) with the address it came from, each possibly still being made.
struct DraftSave
{
    qint64 id = 0;
    QFuture<QByteArray> png;
    QFuture<QByteArray> document;
    QFuture<QByteArray> lineArtPng;
    QString lineArtUrl;
};

// The draft store: the table DraftImage of the database "draft-image-db". Every operation
// completes once the database has carried out its statement and fails with the database's
// error; nothing is caught here. Use it from the user-interface thread. After each write that
// succeeds it tells its readers that the drafts changed.
class DraftImageProvider : public QObject
{
    Q_OBJECT
public:
    static DraftImageProvider &instance();

    // The process's one handle to the draft database, created on first use and kept open.
    std::shared_ptr<SqliteDatabase> database();
    std::shared_ptr<SqliteDatabase> initDB();

    QFuture<QList<DraftImage>> getAllDraftImages();
    // Every draft without its picture (id, creation and update times), in the store's order: a
    // list that stays small however many drafts there are.
    QFuture<QList<DraftImage>> getDraftSummaries();
    // The picture text of draft id; empty when there is no such draft or it holds no picture.
    QFuture<QString> getDraftPicture(qint64 id);
    // Completes with the new row's id.
    QFuture<qint64> insertDraftImage(const DraftImage &draft);
    // Completes with the number of rows changed (0 or 1); the creation time stays as it was.
    QFuture<int> updateDraftImage(const DraftImage &draft);
    // Updates the draft's row, or inserts it (created now, never updated) when there is none.
    // One transaction, so overlapping saves of a new picture keep the later one.
    QFuture<void> insertOrUpdate(const DraftImage &draft);
    // Deletes the draft's row and its document.
    QFuture<void> deleteDraftImage(qint64 id);

    // The draft of picture id as opening it needs it, read in one transaction.
    QFuture<DraftOpening> readDraftForOpening(qint64 id);
    // Writes the row, the document and the line art in one transaction, and makes the saved
    // painting the base of the painting under way of that picture, whose journal it empties.
    // Fails with DraftSaveError when the picture is empty (its canvas was never shown).
    QFuture<void> saveDraft(const DraftSave &save);

    // Saves PNG bytes as the draft of picture id, changed now. The bytes are turned into draft
    // picture text on a worker thread; the write keeps its place in the statement order.
    QFuture<void> saveDraftPicture(qint64 id, const QByteArray &png);

    // Forgets the process's handle so that the next operation opens the database anew. Only for
    // tests that swap the SQLite service between cases.
    static void resetDatabaseForTesting();

signals:
    // A write changed the drafts (on the user-interface thread, after the write completed).
    void draftsChanged();

private:
    DraftImageProvider() = default;

    // Announces a change once write has succeeded; gives write back unchanged.
    template<class T>
    QFuture<T> announced(const QFuture<T> &write);

    static void _createDB(SqliteExecutor &db, int version);
    static void _upgradeDB(SqliteExecutor &db, int oldVersion, int newVersion);
};

// Runs operation on the draft database; a failure to reach the database (no SQLite service) fails
// the returned future like any database error.
template<class T, class Operation>
QFuture<T> onDraftDatabase(Operation operation)
{
    try {
        return operation(*DraftImageProvider::instance().database());
    } catch (...) {
        return QtFuture::makeExceptionalFuture<T>(std::current_exception());
    }
}
