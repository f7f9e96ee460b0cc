#pragma once

#include "app/data/models/draft_image.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>

#include <memory>

class SqliteDatabase;
class SqliteExecutor;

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
    QFuture<void> deleteDraftImage(qint64 id);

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
};
