#pragma once

#include "../actions/action.h"
#include "../drawables/drawable_list.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

namespace scribbo {

class PainterController;

// Follows a controller's history and hands out one small entry per finished step, so that
// autosave appends entries instead of rewriting the whole document. Replaying the entries in
// order onto the state the journal started from (its base) gives the same painting and queues.
//
// At every actionFinished the journal compares the history with the one it last reported and, if
// it changed, emits entryReady with one of:
//   pushAction  a new step recorded (the redo queue cleared), with its drawables inline;
//   undo, redo  one step taken back or again;
//   snapshot    the whole painting, for any other change: several steps between two finished
//               ones, a step replacing a drawable the painting already held, a change made
//               outside the actions, and so on.
// A step that pushes the oldest one out of the undo queue is still a pushAction: replay records
// it the same way, with the same bound. Only the drawables and the queues are followed: the
// content size travels in the base and in snapshots, and changing it alone gives no entry.
//
// Each entry is framed as a document is (see sealed_record.h), with the magic "TNTJ", its own
// version and checksum, so a torn last entry is detected; its body is the kind's tag followed by
// the kind's fields (the action as a document stores it, or a whole document's body).
class PaintingJournal : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 formatVersion = 1;

    enum class EntryKind : quint8 { pushAction = 1, undo = 2, redo = 3, snapshot = 4 };

    // One entry as the user-interface thread hands it over, built at little cost there: a new
    // step is kept as the recorded action itself, whose drawables no longer change once the step
    // is finished, undo and redo are a tag, and only a snapshot is serialised at once (the whole
    // painting, as writing a document would). encode() does the rest, the action's serialisation,
    // the compression and the checksum; it reads nothing that the controller's thread changes, so
    // it may run on any thread, and does not throw for an entry the journal made.
    class Entry
    {
    public:
        Entry() = default;

        EntryKind kind() const { return m_kind; }
        QByteArray encode() const;

    private:
        friend class PaintingJournal;
        Entry(EntryKind kind, QByteArray body) : m_kind(kind), m_body(std::move(body)) { }
        explicit Entry(ActionPtr action) : m_kind(EntryKind::pushAction), m_action(std::move(action)) { }

        EntryKind m_kind = EntryKind::snapshot;
        // The step of a pushAction entry.
        ActionPtr m_action;
        // Any other entry's body: the tag followed by the kind's fields.
        QByteArray m_body;
    };

    // How far a replay got: entries applied, and why it stopped before the end (empty when it did
    // not).
    struct ReplayResult
    {
        qsizetype applied = 0;
        QString error;

        bool complete() const { return error.isEmpty(); }
    };

    // The controller's present state is the base. The journal must not outlive the controller.
    explicit PaintingJournal(PainterController &controller, QObject *parent = nullptr);

    // Makes the controller's present state the new base, with nothing to report: what a save that
    // wrote the whole document calls before starting a fresh journal.
    void markBase();

    // Applies entries in order onto controller, whose state must be the journal's base. Stops at
    // the first entry that is damaged, torn or does not fit the history, keeping every entry
    // before it applied. Nothing is announced through actionFinished, so a journal following
    // controller does not report the replayed steps again; call its markBase() afterwards.
    static ReplayResult replay(PainterController &controller, const QList<QByteArray> &entries);

signals:
    void entryReady(const scribbo::PaintingJournal::Entry &entry);
    // The present state could not be serialised (DocumentError's reason): no entry for it. The
    // next entry the journal can build is then a snapshot, so a replay still ends up right.
    void entryFailed(const QString &reason);

private:
    // What the journal last reported: enough to recognise one step away from it.
    struct Mark
    {
        DrawableList drawables;
        std::size_t undoSize = 0;
        std::size_t redoSize = 0;
        ActionPtr undoBack;
        ActionPtr undoBelowBack;
        ActionPtr redoBack;
        ActionPtr redoBelowBack;

        static Mark of(const PainterController &controller);
        bool sameHistory(const Mark &other) const;
    };

    void settle();
    Entry entryFor(const Mark &now) const;
    bool isPush(const Mark &now) const;
    static void apply(PainterController &controller, const QByteArray &bytes);

    QPointer<PainterController> m_controller;
    Mark m_mark;
    bool m_snapshotDue = false;
};

} // namespace scribbo

Q_DECLARE_METATYPE(scribbo::PaintingJournal::Entry)
