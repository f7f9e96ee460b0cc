#pragma once

#include "../actions/action.h"
#include "../drawables/drawable_list.h"
#include "document_error.h"

#include <QByteArray>
#include <QSizeF>

#include <deque>

namespace scribbo {

class PainterController;

// What a stored painting holds: the drawables, both queues of actions, and the content size the
// drawables' coordinates refer to.
struct PaintingState
{
    QSizeF contentSize;
    DrawableList drawables;
    std::deque<ActionPtr> undoQueue;
    std::deque<ActionPtr> redoQueue;
};

// A painting as compact, versioned bytes, read back into the same painting and the same queues
// whatever the window's size.
//
// The frame is that of sealed_record.h with the magic "TNTD". The body holds the content size
// (two f64), a table of every distinct drawable, stored once each (a group's members are earlier
// entries of the same table), then the list and both queues, which refer to drawables by their
// index in the table. So after reading, the list and the actions share the very same drawable
// objects as they did when written, and undoing an addition removes the drawables in the list.
//
// Each table entry is a kind tag, a length and the kind's own fields, so kinds added later leave
// documents already stored readable. Stroke points are kept to 1/256 content pixel, as zigzag
// varint deltas; widths, colours, fill rectangles, gradients and masks are kept exactly, masks as
// runs of clear and set pixels row by row. A brush stroke keeps its kind, a pen's width and
// opacity per point as bytes, and the region it keeps to, written once per document and referred
// to by later strokes in it. Reading what was written and writing it again gives the same bytes.
//
// Only the drawables this application paints can be stored: strokes of every brush kind, erasing
// strokes, fills (of one colour or a gradient), pictures laid into the painting (a draft kept only
// as a flattened picture) and groups of them. Objects and backgrounds never belong in a painting's
// list and are refused with
// DocumentError.
class PaintingDocument
{
public:
    static constexpr quint16 formatVersion = 1;
    // Largest fill mask a document may hold, in mask pixels along each side, and the most bytes
    // its masks may take together once read.
    static constexpr int maxMaskSide = 8192;
    static constexpr qint64 maxMaskBytes = qint64(256) * 1024 * 1024;

    static QByteArray encode(const PaintingState &state);
    // Throws DocumentError on anything but a document this version can read: truncated, damaged,
    // newer, or hostile. The undo queue's actions come back performed and the redo queue's not.
    static PaintingState decode(const QByteArray &bytes);

    static PaintingState stateOf(const PainterController &controller);
    // Gives controller the state's drawables, queues and content size, as one change: not an
    // action, announced by one valueChanged. Settings, background and zoom stay as they are. The
    // state's actions then belong to controller; decode again to restore another controller.
    // Passing the state over (an rvalue) spares copying its queues.
    static void restore(PainterController &controller, PaintingState state);
};

} // namespace scribbo
