#include "markerreducer_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

void MarkerReducer::reset(double width, double height, double cell)
{
    // Markers never taken would leave their cells claimed.
    if (!m_markers.empty())
        m_slots.clear();
    m_markers.clear();
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
        m_columns = m_rows = 0;
        return;
    }
    cell = std::isfinite(cell) && cell > 0.0 ? cell : 1.0;
    // Never more cells than the bound: the cells grow with the item beyond it.
    cell = std::max({cell, std::sqrt(width * height / double(MaximumCells)), width / MaximumSide, height / MaximumSide});
    m_cell = cell;
    m_columns = std::max(1, int(std::ceil(width / cell)));
    m_rows = std::max(1, int(std::ceil(height / cell)));
    m_inverse = float(1.0 / cell);
    m_lastColumn = float(m_columns - 1);
    m_lastRow = float(m_rows - 1);
    const size_t cells = size_t(m_columns) * size_t(m_rows);
    if (m_slots.size() != cells)
        m_slots.assign(cells, -1);
}

void MarkerReducer::take(std::vector<ScatterMarker> *markers)
{
    for (ScatterMarker &marker : m_markers) {
        // The least centre lies in the cell, as the first one did.
        m_slots[size_t(cellOf(marker.x, marker.y))] = -1;
        const float left = marker.x, top = marker.y, right = marker.halfBoxWidth, bottom = marker.halfBoxHeight;
        marker.x = (left + right) * 0.5f;
        marker.y = (top + bottom) * 0.5f;
        marker.halfBoxWidth = (right - left) * 0.5f;
        marker.halfBoxHeight = (bottom - top) * 0.5f;
    }
    // The two lists trade storage, so that neither is allocated again in the next pass.
    markers->clear();
    std::swap(*markers, m_markers);
}

} // namespace Plotvane
