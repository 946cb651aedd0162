#pragma once

#include "plotvaneglobal_p.h"
#include "scatternode_p.h"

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
    void add(const ScatterMarker &marker);
    // The merged markers, into markers (whose storage is reused).
    void take(std::vector<ScatterMarker> *markers);

    // The cells of the last reset(): their size in item pixels and how many across and down.
    double cellSize() const { return m_cell; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

private:
    struct Box
    {
        float left, top, right, bottom;
        qint32 cell;
    };

    double m_cell = 1.0;
    int m_columns = 0;
    int m_rows = 0;
    // Per cell: its marker in m_markers, or -1. Kept from pass to pass; take() clears it.
    std::vector<qint32> m_slots;
    std::vector<ScatterMarker> m_markers;
    std::vector<Box> m_boxes;
};

} // namespace Plotvane
