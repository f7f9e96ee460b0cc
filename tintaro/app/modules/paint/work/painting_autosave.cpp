/*
 * Forwards the painting's finished steps to the journal store. The constructor opens the sitting
 * and then listens for entries, each of which becomes one append until end() closes the sitting.
 * Every write reports its failure through logFailure() and none blocks the caller.
 */
#include "app/modules/paint/work/painting_autosave.h"

#include "framework/core/future_failure.h"
#include "framework/core/log.h"
#include "framework/core/when_finished.h"

#include <scribbo.h>
#include <controllers/document/painting_journal.h>

namespace {
// A failed journal write is logged; the painting on screen is untouched and the next entry, or a
// save, tries again.
void logFailure(QObject *context, const QFuture<void> &write, const QString &what)
{
    whenFinished(context, write, [context, what](const QFuture<void> &written) {
        if (const QString failure = futureFailure(written); !failure.isEmpty())
            Log::error(context, QStringLiteral("autosave - error: %1: %2").arg(what, failure));
    });
}
} // namespace

PaintingAutosave::PaintingAutosave(scribbo::PainterController &controller, const PaintingJournalStore::Sitting &sitting,
                                   const QFuture<QByteArray> &base, const QFuture<QByteArray> &lineArt, QObject *parent)
    : QObject(parent)
    , m_pictureId(sitting.pictureId)
    , m_controller(controller)
    , m_journal(new scribbo::PaintingJournal(controller, this))
{
    // The sitting is begun before the connection is made, so its write is issued ahead of any
    // append.
    logFailure(this, PaintingJournalStore::begin(sitting, base, lineArt), QStringLiteral("begin"));
    connect(m_journal, &scribbo::PaintingJournal::entryReady, this, [this](const scribbo::PaintingJournal::Entry &entry) {
        if (m_ended)
            return;
        logFailure(this, PaintingJournalStore::append([entry] { return entry.encode(); }), QStringLiteral("append"));
    });
}

// Destruction alone does not end the sitting: without end(), what was stored remains available for
// recovery.
PaintingAutosave::~PaintingAutosave() = default;

void PaintingAutosave::flush()
{
    emit m_controller.actionFinished();
}

void PaintingAutosave::end()
{
    if (m_ended)
        return;
    // Set before the removal is issued, so an entry arriving later is dropped and not appended
    // behind it.
    m_ended = true;
    logFailure(this, PaintingJournalStore::end(m_pictureId), QStringLiteral("end"));
}
