#pragma once

#include <QString>
#include <QStringList>

class CatalogStore;

// Brings a publisher's folder into a catalogue store. Each picture keeps its id from one import
// to the next by its path within the folder; a picture whose file changed gets new images and a
// new update time, one whose names or book changed a new update time, and an unchanged one is
// not touched, so importing the same folder twice changes nothing. Entries whose files are gone
// stay until removed. Pictures are made ready on every processor, and written in batches, each
// in one transaction.
namespace CatalogImport {

struct Report
{
    int added = 0;
    int changed = 0;
    int unchanged = 0;
    // One line for each file that could not be used, naming it; whatever it named was skipped.
    QStringList problems;
    // Lines about what was imported but will not show as the folder might suggest.
    QStringList notes;
    // Set when the store failed: the import stopped there (batches before it are kept).
    QString storeError;
};

// Files larger than this are not read.
inline constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// nowMs: the time given to what is added or changed, in milliseconds since the epoch.
Report run(CatalogStore &store, const QString &folder, qint64 nowMs);

} // namespace CatalogImport
