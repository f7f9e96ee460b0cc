#pragma once

#include "app/providers/painting_journal_store.h"

#include <QFuture>
#include <QObject>

namespace scribbo {
class PainterController;
class PaintingJournal;
} // namespace scribbo

// Keeps the paint screen's painting durable as it is made: it starts a sitting in the draft
// database with the painting it begins from, then appends one journal entry per finished step
// (a stroke's end, a fill, an undo, a redo). The user-interface thread only gathers the entry's
// fields; compressing and writing it happen on the database thread, where every write takes its
// turn after the statements issued before it.
class PaintingAutosave : public QObject
{
    Q_OBJECT
public:
    // Starts following controller, whose present state base describes, over the line art lineArt
    // (both PNG or document bytes, possibly still being encoded); the controller must outlive this
    // object.
    PaintingAutosave(scribbo::PainterController &controller, const PaintingJournalStore::Sitting &sitting,
                     const QFuture<QByteArray> &base, const QFuture<QByteArray> &lineArt, QObject *parent = nullptr);
    ~PaintingAutosave() override;

    // Reports any change not yet journalled, so that a save issued next covers every entry before
    // it.
    void flush();
    // The user saved or discarded the painting: its sitting and journal go. Nothing more is
    // journalled afterwards.
    void end();

private:
    const qint64 m_pictureId;
    scribbo::PainterController &m_controller;
    scribbo::PaintingJournal *m_journal;
    bool m_ended = false;
};
