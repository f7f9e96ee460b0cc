#pragma once

#include <QPen>

#include <optional>

namespace scribbo {

// Settings of shapes. Immutable; carried unchanged from value to value.
struct ShapeSettings
{
    bool drawOnce = true;
    std::optional<QPen> paint;
};

} // namespace scribbo
