#pragma once

#include "line_art.h"
#include "model/localized_name.h"

#include <QList>

#include <functional>

// A named coloring picture that can draw itself; drawing is deterministic.
struct ArtDesign
{
    LocalizedName name;
    std::function<LineArt()> draw;
};

using ArtDesignList = QList<ArtDesign>;
