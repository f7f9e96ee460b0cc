#pragma once

#include "../actions/action.h"
#include "painting_document.h"

namespace scribbo {

class ByteReader;
class ByteWriter;

// The bodies of documents and journal entries (see PaintingDocument for the layout).
class PaintingCodec
{
public:
    static void writeState(ByteWriter &out, const PaintingState &state);
    static PaintingState readState(ByteReader &in);

    // One action with every drawable it holds, in a table of its own.
    static void writeAction(ByteWriter &out, const ActionPtr &action);
    // Throws the DocumentError writeAction would throw, without writing: cheaper, for a caller
    // that leaves the writing to another thread.
    static void checkAction(const ActionPtr &action);
    // The action comes back not performed.
    static ActionPtr readAction(ByteReader &in);

private:
    // Marks action, and a group's members with it, as performed or not without running it.
    static void setPerformed(ControllerActionBase &action, bool performed);
};

} // namespace scribbo
