/*
 * Chooses column counts from a grid's width, a constant or the kind of device.
 */
#include "app/modules/grids/grid_columns.h"

#include "app/preferences/device_helper.h"

#include <algorithm>

namespace GridColumns {
int forWidth(int width, int fewest)
{
    // 1000 wide with fewest 3 gives 4; 400 wide with fewest 2 gives 2. The 1 keeps the count
    // usable at width 0.
    return std::max({1, fewest, width / preferredCellWidth});
}

Fewest fixed(int columns)
{
    return [columns](const QWidget &) { return columns; };
}

int phoneOrTablet(const QWidget &grid)
{
    return DeviceHelper::isMobile(grid) ? 2 : 3;
}
} // namespace GridColumns
