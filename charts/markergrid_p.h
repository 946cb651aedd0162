#pragma once

#include "plotvaneglobal_p.h"
#include "scatternode_p.h"

#include <QtCore/QPointF>

#include <optional>
#include <span>
#include <vector>

namespace Plotvane {

// Picking for a scatter chart: the topmost marker of every cell of about a device pixel, so
// that the marker nearest to a position is found by looking at the cells around it, whatever
// the count of markers. Built once per change of the picture, when first asked.
class PLOTVANE_AUTOTEST_EXPORT MarkerGrid
{
public:
    static constexpr qint64 MaximumCells = qint64(1) << 20;

    struct Hit
    {
        int series = -1;
        qsizetype marker = 0;
    };

    // series in the order they are drawn, bottom first.
    void build(double width, double height, double cell,
               std::span<const std::pair<int, std::span<const ScatterMarker>>> series);
    std::optional<Hit> nearest(const QPointF &position, std::span<const std::pair<int, std::span<const ScatterMarker>>> series) const;

private:
    double m_cell = 1.0;
    int m_columns = 0;
    int m_rows = 0;
    // Per cell: the position in the series list (-1: empty) and the marker.
    std::vector<qint32> m_series;
    std::vector<qint32> m_markers;
};

} // namespace Plotvane
