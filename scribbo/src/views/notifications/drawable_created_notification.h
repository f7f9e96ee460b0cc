#pragma once

#include "../../controllers/drawables/path/path_drawable.h"
#include "drawable_notification.h"

namespace scribbo {

// A free-hand stroke was finished.
class DrawableCreatedNotification : public DrawableNotification<PathDrawable>
{
};

} // namespace scribbo
