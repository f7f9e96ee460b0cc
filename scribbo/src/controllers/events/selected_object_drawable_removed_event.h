#pragma once

#include "painter_event.h"

namespace scribbo {

// The selected object drawable was deselected or removed.
class SelectedObjectDrawableRemovedEvent : public PainterEvent
{
};

} // namespace scribbo
