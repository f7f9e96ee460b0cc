#pragma once

#include <memory>

namespace scribbo {

// Base of the events the controller broadcasts on its event channel.
class PainterEvent
{
public:
    virtual ~PainterEvent() = default;
};

using PainterEventPtr = std::shared_ptr<const PainterEvent>;

} // namespace scribbo
