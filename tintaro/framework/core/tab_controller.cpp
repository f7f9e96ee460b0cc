/*
 * Keeps a tab index within range and signals real changes.
 */
#include "framework/core/tab_controller.h"

#include <algorithm>

TabController::TabController(int length, int initialIndex, QObject *parent)
    : QObject(parent)
    , m_length(length)
    , m_index(std::clamp(initialIndex, 0, std::max(0, length - 1)))
{
}

void TabController::animateTo(int index)
{
    // std::clamp needs an upper bound not below the lower, hence max(0, ...): with no tabs the
    // index stays 0; with 3 tabs, 7 becomes 2.
    const int clamped = std::clamp(index, 0, std::max(0, m_length - 1));
    if (clamped == m_index)
        return;
    m_index = clamped;
    emit indexChanged(m_index);
}
