#pragma once

#include "line_art.h"
#include "localized_name.h"

#include <QList>

#include <functional>

// A named coloring picture that can draw itself; drawing is deterministic.
struct ArtDesign
{
    LocalizedName name;
    std::function<LineArt()> draw;
};

using ArtDesignList = QList<ArtDesign>;

inline ArtDesign design(const char *english, const char *vietnamese, std::function<LineArt()> draw)
{
    return {{QString::fromUtf8(english), QString::fromUtf8(vietnamese)}, std::move(draw)};
}
