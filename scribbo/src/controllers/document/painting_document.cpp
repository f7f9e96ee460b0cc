/*
 * Turns a painting's state into sealed bytes and back, and carries that state out of and into a
 * controller. Saving runs stateOf and then encode, loading runs decode and then restore. Both
 * directions hand the sealed record the same magic and version, while PaintingCodec lays out the
 * body inside.
 */
#include "painting_document.h"

#include "../painter_controller.h"
#include "byte_stream.h"
#include "painting_codec.h"
#include "sealed_record.h"

#include <utility>

namespace scribbo {

namespace {

constexpr QByteArrayView magic("TNTD");

} // namespace

QByteArray PaintingDocument::encode(const PaintingState &state)
{
    ByteWriter body;
    PaintingCodec::writeState(body, state);
    return sealed_record::seal(magic, formatVersion, body.take());
}

// Works on bytes alone, so a document that fails here has not touched a controller.
PaintingState PaintingDocument::decode(const QByteArray &bytes)
{
    const QByteArray body = sealed_record::open(bytes, magic, formatVersion, "painting document");
    ByteReader in(body);
    PaintingState state = PaintingCodec::readState(in);
    in.expectEnd("painting");
    return state;
}

PaintingState PaintingDocument::stateOf(const PainterController &controller)
{
    return { controller.contentSize(), controller.value().drawables(), controller.undoQueue(), controller.redoQueue() };
}

void PaintingDocument::restore(PainterController &controller, PaintingState state)
{
    controller.setContentSize(state.contentSize);
    controller.restoreHistory(std::move(state.drawables), std::move(state.undoQueue), std::move(state.redoQueue));
}

} // namespace scribbo
