#pragma once

#include "notification.h"

namespace scribbo {

// A notification about a drawable of kind DrawableType.
template<typename DrawableType>
class DrawableNotification : public ScribboNotification
{
};

} // namespace scribbo
