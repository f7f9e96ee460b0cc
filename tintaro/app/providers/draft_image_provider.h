#pragma once

#include "app/data/models/draft_image.h"

#include <QByteArray>
#include <QFuture>
#include <QList>

#include <memory>

class SqliteDatabase;
class SqliteExecutor;

// The draft store: the table DraftImage of the database "draft-image-db". Every operation
// completes once the database has carried out its statement and fails with the database's
// error; nothing is caught here. Use it from the user-interface thread.
class DraftImageProvider
{
public:
    static DraftImageProvider &instance();

    // The process's one handle to the draft database, created on first use and kept open.
    std::shared_ptr<SqliteDatabase> database();
    std::shared_ptr<SqliteDatabase> initDB();

    QFuture<QList<DraftImage>> getAllDraftImages();
    // Completes with the new row's id.
    QFuture<qint64> insertDraftImage(const DraftImage &draft);
    // Completes with the number of rows changed (0 or 1); the creation time stays as it was.
    QFuture<int> updateDraftImage(const DraftImage &draft);
    // Updates the draft's row, or inserts it (created now, never updated) when there is none.
    // One transaction, so overlapping saves of a new picture keep the later one.
    QFuture<void> insertOrUpdate(const DraftImage &draft);
    QFuture<void> deleteDraftImage(qint64 id);

    // Saves PNG bytes as the draft of picture id, changed now. The bytes are turned into draft
    // picture text on a worker thread; the write keeps its place in the statement order.
    QFuture<void> saveDraftPicture(qint64 id, const QByteArray &png);

    // Forgets the process's handle so that the next operation opens the database anew. Only for
    // tests that swap the SQLite service between cases.
    static void resetDatabaseForTesting();

private:
    DraftImageProvider() = default;

    static void _createDB(SqliteExecutor &db, int version);
};
