/*
 * Runs one managing command against a stored catalogue and turns its result into text and an exit
 * status. The store is opened here for that command alone and closed when run() returns. Results
 * go to out and failures to err, so a script can read the one without the other. Removal manages
 * its own transaction here, while an import is left to CatalogImport and only its report is
 * printed.
 */
#include "store_commands.h"

#include "import/catalog_import.h"
#include "store/catalog_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

// A single unusable file is enough for status 1, even though the others were taken in: with five
// new files and one bad one the summary reads "5 added, 0 changed, 0 unchanged, 1 skipped" and the
// status is 1.
int importFolder(CatalogStore &store, const QString &folder, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(folder).isDir()) {
        err << "tintaro-catalog: not a folder: " << folder << Qt::endl;
        return 1;
    }
    // Each file that cannot be used gets its one line below: what the decoders say of it
    // besides would only bury that line.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio=false\nqt.svg=false"));
    // The clock is read once, so the whole import works with one time.
    const CatalogImport::Report report = CatalogImport::run(store, folder, QDateTime::currentMSecsSinceEpoch());
    for (const QString &problem : report.problems)
        err << problem << '\n';
    // Flushed before anything goes to out, so on a terminal the problems appear ahead of the notes
    // and the summary.
    err.flush();
    for (const QString &note : report.notes)
        out << note << '\n';
    out << report.added << " added, " << report.changed << " changed, " << report.unchanged << " unchanged, "
        << report.problems.size() << " skipped" << Qt::endl;
    // Tested after the summary, so the counts are shown even when the store failed part way.
    if (!report.storeError.isEmpty()) {
        err << "tintaro-catalog: the import stopped: " << report.storeError << Qt::endl;
        return 1;
    }
    return report.problems.isEmpty() ? 0 : 1;
}

// One line per entry, books first, fields between tabs: kind, id, path, book id (0: none),
// English name, Vietnamese name.
int list(CatalogStore &store, QTextStream &out, QTextStream &err)
{
    const std::optional<QList<StoredBook>> books = store.books();
    // Pictures are read only if the books were, so lastError() below belongs to the first failure,
    // and the one test of pictures covers both reads.
    const std::optional<QList<StoredPicture>> pictures = books ? store.pictures() : std::nullopt;
    if (!pictures) {
        err << "tintaro-catalog: cannot read the catalogue: " << store.lastError() << Qt::endl;
        return 1;
    }
    const auto line = [&out](const char *kind, qint64 id, const QString &path, qint64 bookId, const LocalizedName &name) {
        out << kind << '\t' << id << '\t' << path << '\t' << bookId << '\t' << name.english << '\t' << name.vietnamese << '\n';
    };
    // Both lists are complete by now, so a failed read prints no partial listing. A top-level book
    // with id 7 gives the fields book, 7, its path, 0 and its two names.
    for (const StoredBook &book : *books)
        line("book", book.id, book.path, book.parentId, book.name);
    for (const StoredPicture &picture : *pictures)
        line("picture", picture.id, picture.path, picture.bookId, picture.name);
    out.flush();
    return 0;
}

// Three results are told apart: no value means the store failed, 0 means the id is unknown, and a
// higher number is how many entries went. Success is reported only after the commit.
int remove(CatalogStore &store, qint64 id, QTextStream &out, QTextStream &err)
{
    // If begin() fails, remove() is not called, so nothing is deleted outside a transaction.
    const std::optional<int> removed = store.begin() ? store.remove(id) : std::nullopt;
    if (!removed || *removed == 0) {
        if (removed)
            err << "tintaro-catalog: no book or picture has the id " << id << Qt::endl;
        else
            err << "tintaro-catalog: cannot remove " << id << ": " << store.lastError() << Qt::endl;
        // Comes after lastError() has been printed, so the rollback cannot replace the message. An
        // unknown id ends here too, which closes the transaction that was begun for it.
        store.rollback();
        return 1;
    }
    if (!store.commit()) {
        err << "tintaro-catalog: cannot remove " << id << ": " << store.lastError() << Qt::endl;
        return 1;
    }
    out << "removed " << *removed << (*removed == 1 ? " entry" : " entries") << Qt::endl;
    return 0;
}

} // namespace

namespace StoreCommands {

// Expects one of the managing commands; main keeps Serve for itself.
int run(const CatalogOptions &options, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::unique_ptr<CatalogStore> store = CatalogStore::open(options.catalog, error);
    if (!store) {
        err << "tintaro-catalog: cannot open the catalogue: " << error << Qt::endl;
        return 1;
    }
    switch (options.command) {
    case CatalogOptions::Command::Import:
        return importFolder(*store, options.importFolder, out, err);
    case CatalogOptions::Command::List:
        return list(*store, out, err);
    case CatalogOptions::Command::Remove:
        return remove(*store, options.removeId, out, err);
    // Listed without a default label, so a compiler that checks switches can point out a command
    // added to the enum but not handled here.
    case CatalogOptions::Command::Serve:
        break;
    }
    return 1;
}

} // namespace StoreCommands
