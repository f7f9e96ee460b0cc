#pragma once

#include "app/preferences/stored_color_list.h"

// The colours the user keeps to use again, newest first, in the preferences under "my_colors" (see
// StoredColorList), at most 24: adding one more lets the oldest go.
namespace MyColors {

constexpr qsizetype capacity = 24;

StoredColorList &list();

} // namespace MyColors
