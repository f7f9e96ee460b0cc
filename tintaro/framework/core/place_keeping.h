#pragma once

#include <QVariantMap>

// A screen that can say where the user is in it (a tab, a search text, how far a list is
// scrolled) as route arguments that open it there again. A screen replaced by another is opened
// so when that one is left (see Navigator::leave).
class PlaceKeeping
{
public:
    virtual ~PlaceKeeping() = default;
    virtual QVariantMap place() const = 0;
};
