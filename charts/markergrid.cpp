/*
 * Sorts markers into a coarse grid by their positions, then finds the one nearest to a point by
 * searching outward from that point's cell. A cell keeps a single marker, the last one written to
 * it, so markers beneath it are not found. The grid stores indexes rather than markers, so
 * nearest() must get the same series list, unchanged, that build() was given.
 */
#include "markergrid_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

void MarkerGrid::build(double width, double height, double cell,
                       std::span<const std::pair<int, std::span<const ScatterMarker>>> series)
{
    // Emptied before the size check, so a picture without a usable size leaves no columns, which
    // nearest() takes as nothing to find.
    m_columns = m_rows = 0;
    m_series.clear();
    m_markers.clear();
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height))
        return;
    cell = std::isfinite(cell) && cell > 0.0 ? cell : 1.0;
    // Large pictures get coarser cells: 4000 by 3000 with a cell of 1 gives sqrt(12000000 /
    // 1048576), about 3.4.
    m_cell = std::max(cell, std::sqrt(width * height / double(MaximumCells)));
    m_columns = std::max(1, int(std::ceil(width / m_cell)));
    m_rows = std::max(1, int(std::ceil(height / m_cell)));
    const size_t cells = size_t(m_columns) * size_t(m_rows);
    m_series.assign(cells, -1);
    m_markers.assign(cells, 0);
    for (size_t s = 0; s < series.size(); ++s) {
        const std::span<const ScatterMarker> markers = series[s].second;
        for (size_t i = 0; i < markers.size(); ++i) {
            const ScatterMarker &marker = markers[i];
            // Markers beyond the picture are filed in the nearest edge cell.
            const int column = std::clamp(int(std::floor(marker.x / m_cell)), 0, m_columns - 1);
            const int row = std::clamp(int(std::floor(marker.y / m_cell)), 0, m_rows - 1);
            const size_t at = size_t(row) * size_t(m_columns) + size_t(column);
            // Drawn later, on top.
            m_series[at] = qint32(s);
            m_markers[at] = qint32(i);
        }
    }
}

std::optional<MarkerGrid::Hit> MarkerGrid::nearest(const QPointF &position,
                                                   std::span<const std::pair<int, std::span<const ScatterMarker>>> series) const
{
    if (m_columns == 0 || !std::isfinite(position.x()) || !std::isfinite(position.y()))
        return std::nullopt;
    // A position outside starts at the nearest edge cell, but distances are still measured from
    // the position itself.
    const double clampedX = std::clamp(position.x(), 0.0, m_columns * m_cell);
    const double clampedY = std::clamp(position.y(), 0.0, m_rows * m_cell);
    const int cx = std::clamp(int(std::floor(clampedX / m_cell)), 0, m_columns - 1);
    const int cy = std::clamp(int(std::floor(clampedY / m_cell)), 0, m_rows - 1);
    double best = std::numeric_limits<double>::infinity();
    std::optional<Hit> found;
    const auto visit = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
            return;
        const size_t at = size_t(row) * size_t(m_columns) + size_t(column);
        const qint32 s = m_series[at];
        if (s < 0)
            return;
        const ScatterMarker &marker = series[size_t(s)].second[size_t(m_markers[at])];
        const double dx = marker.x - position.x();
        const double dy = marker.y - position.y();
        const double distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            // The series here is the position in the list, not the int paired with the markers.
            found = Hit {s, qsizetype(m_markers[at])};
        }
    };
    // Rings of cells around the position's cell; a cell of ring r + 1 is at least r cells away.
    const int rings = std::max(m_columns, m_rows);
    for (int r = 0; r <= rings; ++r) {
        // With a marker found 1.5 cells away, ring 2 is still searched and ring 3 is not.
        if (found && std::sqrt(best) <= (r - 1) * m_cell)
            break;
        if (r == 0) {
            visit(cx, cy);
            continue;
        }
        for (int d = -r; d <= r; ++d) {
            visit(cx + d, cy - r);
            visit(cx + d, cy + r);
        }
        // The corners were visited with the rows above and below.
        for (int d = -r + 1; d <= r - 1; ++d) {
            visit(cx - r, cy + d);
            visit(cx + r, cy + d);
        }
    }
    return found;
}

} // namespace Plotvane
