/*
 * Watches a controller's history, turns each change into an entry, and plays entries back onto a
 * controller. When actionFinished fires, settle takes a fresh Mark, compares it with m_mark and
 * lets entryFor pick the smallest kind that describes the difference, with a snapshot as the
 * fallback. Replay goes the other way: apply opens one sealed entry and drives the controller by
 * its tag. m_mark and m_snapshotDue link one report to the next, so they change together.
 */
#include "painting_journal.h"

#include "../actions/add_drawables_action.h"
#include "../actions/grouped_action.h"
#include "../actions/merge_drawables_action.h"
#include "../painter_controller.h"
#include "byte_stream.h"
#include "painting_codec.h"
#include "painting_document.h"
#include "sealed_record.h"

#include <string>
#include <typeinfo>
#include <utility>

namespace scribbo {

namespace {

constexpr QByteArrayView magic("TNTJ");

// Whether replaying the action from its own bytes rebuilds it: it may only add drawables the
// painting did not hold before, and group what is there. A replacement refers to a drawable of
// the painting, which a new object read from the entry would not be.
bool selfContained(const ControllerActionBase &action, const DrawableList &before)
{
    // Compares the exact dynamic type, so a class derived from one of these counts as unknown and
    // its step goes out as a snapshot.
    const std::type_info &type = typeid(action);
    if (type == typeid(AddDrawablesAction)) {
        for (const DrawablePtr &drawable : static_cast<const AddDrawablesAction &>(action).drawables()) {
            if (before.indexOf(drawable.get()) >= 0)
                return false;
        }
        return true;
    }
    if (type == typeid(GroupedAction)) {
        // Members are all tested against the list from before the whole group; one unfit member
        // rejects the group.
        for (const ActionPtr &member : static_cast<const GroupedAction &>(action).actions()) {
            if (!selfContained(*member, before))
                return false;
        }
        return true;
    }
    return type == typeid(MergeDrawablesAction);
}

} // namespace

QByteArray PaintingJournal::Entry::encode() const
{
    // Without an action, m_body is already complete, tag included, and needs sealing alone.
    if (!m_action)
        return sealed_record::seal(magic, formatVersion, m_body);
    ByteWriter body;
    body.u8(quint8(EntryKind::pushAction));
    PaintingCodec::writeAction(body, m_action);
    return sealed_record::seal(magic, formatVersion, body.take());
}

// The top two actions of each queue suffice: after one step, the entry below the new top shows
// what was on top before.
PaintingJournal::Mark PaintingJournal::Mark::of(const PainterController &controller)
{
    Mark mark;
    mark.drawables = controller.value().drawables();
    const std::deque<ActionPtr> &undo = controller.undoQueue();
    const std::deque<ActionPtr> &redo = controller.redoQueue();
    mark.undoSize = undo.size();
    mark.redoSize = redo.size();
    if (!undo.empty())
        mark.undoBack = undo.back();
    if (undo.size() >= 2)
        mark.undoBelowBack = undo[undo.size() - 2];
    if (!redo.empty())
        mark.redoBack = redo.back();
    if (redo.size() >= 2)
        mark.redoBelowBack = redo[redo.size() - 2];
    return mark;
}

// Sizes alone would miss a push onto a full undo queue, which drops the oldest step and keeps the
// size. Drawables are left to settle, which compares them separately.
bool PaintingJournal::Mark::sameHistory(const Mark &other) const
{
    return undoSize == other.undoSize && redoSize == other.redoSize && undoBack == other.undoBack
            && undoBelowBack == other.undoBelowBack && redoBack == other.redoBack
            && redoBelowBack == other.redoBelowBack;
}

PaintingJournal::PaintingJournal(PainterController &controller, QObject *parent)
    : QObject(parent), m_controller(&controller), m_mark(Mark::of(controller))
{
    connect(&controller, &PainterController::actionFinished, this, &PaintingJournal::settle);
}

void PaintingJournal::markBase()
{
    if (!m_controller)
        return;
    m_mark = Mark::of(*m_controller);
    // A snapshot still owed is dropped, since the new base already includes what it would have
    // carried.
    m_snapshotDue = false;
}

void PaintingJournal::settle()
{
    if (!m_controller)
        return;
    Mark now = Mark::of(*m_controller);
    // While a snapshot is due, an unchanged history still gets an entry: after a failed step is
    // undone, the state can equal m_mark again.
    if (!m_snapshotDue && now.sameHistory(m_mark) && now.drawables == m_mark.drawables)
        return;
    Entry entry;
    try {
        entry = entryFor(now);
    } catch (const DocumentError &error) {
        // m_mark stays at the last state reported, and the flag keeps entryFor from describing a
        // single step across the gap.
        m_snapshotDue = true;
        emit entryFailed(QString::fromUtf8(error.what()));
        return;
    }
    // Updated before the signal, so a slot that calls markBase does not have its new mark
    // overwritten on return.
    m_mark = std::move(now);
    m_snapshotDue = false;
    emit entryReady(entry);
}

bool PaintingJournal::isPush(const Mark &now) const
{
    const Mark &was = m_mark;
    if (now.redoSize != 0 || now.undoSize == 0 || now.undoBack == was.undoBack)
        return false;
    // Exactly one new step on top of the queue reported, which may have pushed the oldest out.
    const bool onTop = now.undoSize >= 2 ? now.undoBelowBack == was.undoBack : was.undoSize == 0;
    // If the limit were 3, pushing d onto a, b, c would leave b, c, d: the size stays 3, yet
    // undoBelowBack is c, the former top.
    const bool grew = now.undoSize == was.undoSize + 1
            || (now.undoSize == PainterController::maxUndoActions && now.undoSize <= was.undoSize);
    return onTop && grew && selfContained(*now.undoBack, was.drawables);
}

PaintingJournal::Entry PaintingJournal::entryFor(const Mark &now) const
{
    const Mark &was = m_mark;
    ByteWriter body;
    if (!m_snapshotDue) {
        // Undoing c from undo a, b, c with an empty redo queue leaves a, b and c: sizes go from 3
        // and 0 to 2 and 1, c tops redo and b tops undo. Adding 1 on the left avoids subtracting
        // from an unsigned size of zero.
        if (now.undoSize + 1 == was.undoSize && now.redoSize == was.redoSize + 1 && now.redoBack == was.undoBack
            && now.undoBack == was.undoBelowBack && now.redoBelowBack == was.redoBack) {
            body.u8(quint8(EntryKind::undo));
            return Entry(EntryKind::undo, body.take());
        }
        // The mirror case: the former redo top must now top the undo queue, with the former undo
        // top right below it.
        if (now.undoSize == was.undoSize + 1 && now.redoSize + 1 == was.redoSize && now.undoBack == was.redoBack
            && now.redoBack == was.redoBelowBack && now.undoBelowBack == was.undoBack) {
            body.u8(quint8(EntryKind::redo));
            return Entry(EntryKind::redo, body.take());
        }
        if (isPush(now)) {
            // Refused here rather than on the thread that will write it.
            PaintingCodec::checkAction(now.undoBack);
            return Entry(now.undoBack);
        }
    }
    // A DocumentError thrown while writing reaches settle, which leaves the snapshot due for the
    // next attempt.
    body.u8(quint8(EntryKind::snapshot));
    PaintingCodec::writeState(body, PaintingDocument::stateOf(*m_controller));
    return Entry(EntryKind::snapshot, body.take());
}

void PaintingJournal::apply(PainterController &controller, const QByteArray &bytes)
{
    const QByteArray body = sealed_record::open(bytes, magic, formatVersion, "journal entry");
    ByteReader in(body);
    const quint8 kind = in.u8();
    // There is no default case: a byte matching no kind falls out of the switch to the throw at
    // the end.
    switch (EntryKind(kind)) {
    case EntryKind::pushAction: {
        const ActionPtr action = PaintingCodec::readAction(in);
        // Checked before performing, so an entry rejected here leaves the controller unchanged.
        in.expectEnd("entry");
        controller.performAction(action);
        return;
    }
    case EntryKind::undo:
        in.expectEnd("entry");
        if (!controller.stepBack())
            throw DocumentError("nothing to undo");
        return;
    case EntryKind::redo:
        in.expectEnd("entry");
        if (!controller.stepForward())
            throw DocumentError("nothing to redo");
        return;
    case EntryKind::snapshot: {
        PaintingState state = PaintingCodec::readState(in);
        in.expectEnd("entry");
        PaintingDocument::restore(controller, std::move(state));
        return;
    }
    }
    throw DocumentError("unknown entry kind " + std::to_string(kind));
}

PaintingJournal::ReplayResult PaintingJournal::replay(PainterController &controller, const QList<QByteArray> &entries)
{
    ReplayResult result;
    for (const QByteArray &entry : entries) {
        try {
            // Catches any std::exception, not just DocumentError. If the third entry fails,
            // applied stays 2 and the message names entry 3.
            apply(controller, entry);
        } catch (const std::exception &error) {
            result.error = QStringLiteral("entry %1: %2").arg(result.applied + 1).arg(QString::fromUtf8(error.what()));
            return result;
        }
        ++result.applied;
    }
    return result;
}

} // namespace scribbo
