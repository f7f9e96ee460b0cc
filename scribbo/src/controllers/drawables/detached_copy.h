#pragma once

#include "drawable_list.h"

namespace scribbo {

// A copy of drawables that shares no storage with them. Strokes and drawable lists grow their
// storage in place as the user draws, so a painting handed to another thread (to be rendered off
// the user-interface thread) must be such a copy. Drawables that hold no growing storage
// (backgrounds) are shared as they are.
DrawableList detachedCopy(const DrawableList &drawables);

} // namespace scribbo
