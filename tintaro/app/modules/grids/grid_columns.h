#pragma once

#include <functional>

class QWidget;

// How many columns a picture grid shows at a width: its phone layout's count on a narrow window,
// and as many cells of about preferredCellWidth as fit on a wide one, so a desktop window shows
// dozens of pictures instead of a few huge ones.
namespace GridColumns {
inline constexpr int preferredCellWidth = 220;

// Never fewer than fewest, the count of the phone layout.
int forWidth(int width, int fewest);

// The phone layout's count for a grid, asked each time the grid is laid out: some depend on the
// size of the grid's window.
using Fewest = std::function<int(const QWidget &grid)>;
// Always columns.
Fewest fixed(int columns);
// 2 columns on phone-sized windows and 3 otherwise.
int phoneOrTablet(const QWidget &grid);
} // namespace GridColumns
