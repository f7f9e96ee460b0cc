#pragma once

#include "../drawable.h"

namespace scribbo {

// What the canvas paints under its drawables, outside their layer.
class BackgroundDrawable : public Drawable
{
public:
    using Drawable::Drawable;
};

using BackgroundDrawablePtr = std::shared_ptr<const BackgroundDrawable>;

} // namespace scribbo
