#pragma once

#include "plotvaneglobal_p.h"
#include "scatternode_p.h"

#include <algorithm>
#include <vector>

namespace Plotvane {

// The dense path of a scatter series: per device pixel of the item, one marker for all whose
// centres fall into it, with the topmost one's colour and item, the largest size and the box of
// their centres. Drawn over that box, it covers every pixel that one of them covers, so no
// marker vanishes however many share a pixel, while the quads are bounded by the pixels.
class PLOTVANE_AUTOTEST_EXPORT MarkerReducer
{
public:
    // Cells at most, and across or down at most; a larger item gets larger cells (and its
    // picture stays a texture any renderer takes).
    static constexpr qint64 MaximumCells = qint64(1) << 22;
    static constexpr int MaximumSide = 4096;

    // Cells of cell item pixels over an item of width x height; markers arrive bottom first.
    void reset(double width, double height, double cell);
    // Inline: called for every point of a series of millions.
    void add(const ScatterMarker &marker)
    {
        if (m_columns == 0)
            return;
        const qint32 cell = cellOf(marker.x, marker.y);
        qint32 &slot = m_slots[size_t(cell)];
        if (slot < 0) {
            slot = qint32(m_markers.size());
            // The box of centres rides in the marker's own fields until take(): one record per
            // cell to touch, not two.
            ScatterMarker &kept = m_markers.emplace_back(marker);
            kept.halfBoxWidth = marker.x;
            kept.halfBoxHeight = marker.y;
            return;
        }
        ScatterMarker &kept = m_markers[size_t(slot)];
        kept.x = std::min(kept.x, marker.x);
        kept.halfBoxWidth = std::max(kept.halfBoxWidth, marker.x);
        kept.y = std::min(kept.y, marker.y);
        kept.halfBoxHeight = std::max(kept.halfBoxHeight, marker.y);
        kept.radius = std::max(kept.radius, marker.radius);
        kept.color = marker.color;
        kept.index = marker.index;
    }
    // The merged markers, into markers (whose storage is reused).
    void take(std::vector<ScatterMarker> *markers);

    // The cells of the last reset(): their size in item pixels and how many across and down.
    double cellSize() const { return m_cell; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

private:
    // Column by column: markers arrive mostly from left to right. A multiply by the inverse
    // instead of a division, and a truncation of a value clamped at 0 instead of a floor: the
    // same cell but on its exact boundaries, where either cell is right.
    qint32 cellOf(float x, float y) const
    {
        // std::max(0, NaN) is 0: no value leaves the cells.
        const int column = int(std::min(std::max(0.0f, x * m_inverse), m_lastColumn));
        const int row = int(std::min(std::max(0.0f, y * m_inverse), m_lastRow));
        return column * m_rows + row;
    }

    double m_cell = 1.0;
    float m_inverse = 1.0f;
    float m_lastColumn = 0.0f;
    float m_lastRow = 0.0f;
    int m_columns = 0;
    int m_rows = 0;
    // Per cell: its marker in m_markers, or -1. Kept from pass to pass; take() clears it.
    std::vector<qint32> m_slots;
    // Until take(): x, y the least centre, halfBoxWidth, halfBoxHeight the largest.
    std::vector<ScatterMarker> m_markers;
};

} // namespace Plotvane
