#include "markerreducer_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

void MarkerReducer::reset(double width, double height, double cell)
{
    m_markers.clear();
    m_boxes.clear();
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
    const size_t cells = size_t(m_columns) * size_t(m_rows);
    if (m_slots.size() != cells)
        m_slots.assign(cells, -1);
}

void MarkerReducer::add(const ScatterMarker &marker)
{
    if (m_columns == 0)
        return;
    const int column = std::clamp(int(std::floor(marker.x / m_cell)), 0, m_columns - 1);
    const int row = std::clamp(int(std::floor(marker.y / m_cell)), 0, m_rows - 1);
    // Column by column: markers arrive mostly from left to right.
    const qint32 cell = column * m_rows + row;
    qint32 &slot = m_slots[size_t(cell)];
    if (slot < 0) {
        slot = qint32(m_markers.size());
        m_markers.push_back(marker);
        m_boxes.push_back({marker.x, marker.y, marker.x, marker.y, cell});
        return;
    }
    ScatterMarker &kept = m_markers[size_t(slot)];
    Box &box = m_boxes[size_t(slot)];
    box.left = std::min(box.left, marker.x);
    box.right = std::max(box.right, marker.x);
    box.top = std::min(box.top, marker.y);
    box.bottom = std::max(box.bottom, marker.y);
    kept.radius = std::max(kept.radius, marker.radius);
    kept.color = marker.color;
    kept.index = marker.index;
}

void MarkerReducer::take(std::vector<ScatterMarker> *markers)
{
    for (size_t i = 0; i < m_markers.size(); ++i) {
        const Box &box = m_boxes[i];
        ScatterMarker &marker = m_markers[i];
        marker.x = (box.left + box.right) * 0.5f;
        marker.y = (box.top + box.bottom) * 0.5f;
        marker.halfBoxWidth = (box.right - box.left) * 0.5f;
        marker.halfBoxHeight = (box.bottom - box.top) * 0.5f;
        m_slots[size_t(box.cell)] = -1;
    }
    m_boxes.clear();
    // The two lists trade storage, so that neither is allocated again in the next pass.
    markers->clear();
    std::swap(*markers, m_markers);
}

} // namespace Plotvane
