#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QPointF>

#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Plotvane {

// The lowest and highest height of a line's points per block of them, and of blocks of
// blocks up to one block for the whole line: the point nearest to a position is found by
// looking only into the blocks that could hold a nearer one, a few of them on any line.
// Points are added from left to right, evenly spaced across the width.
class PLOTVANE_AUTOTEST_EXPORT PointBoundsTree
{
public:
    // Points per block at the bottom: read one by one when a block has to be looked into.
    static constexpr qsizetype LeafSize = 16;

    struct Nearest
    {
        qsizetype position = -1;
        // Squared, in item pixels.
        double distance = std::numeric_limits<double>::infinity();
    };

    // Empties the tree for a new line, keeping its storage for a line of as many points.
    void reset();
    // Heights as fractions of the range (0 at the bottom), the way the points are stored.
    void add(float height);
    // Builds the levels above the blocks; called once after the last add().
    void finish();
    qsizetype count() const { return m_count; }

    // Improves best with the point nearest to at. Point p is at x = p * step; a block's
    // heights become item pixels as (1 - height) * itemHeight. point(p) gives the exact drawn
    // position of p, or nothing where none is drawn.
    void findNearest(const QPointF &at, double step, double itemHeight,
                     const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const;

private:
    using Bounds = std::pair<float, float>;
    void visit(int level, qsizetype block, const QPointF &at, double step, double itemHeight,
               const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const;
    double lowerBound(int level, qsizetype block, const QPointF &at, double step, double itemHeight) const;

    // m_levels[0] per LeafSize points, each level above it per two blocks of the one below.
    std::vector<std::vector<Bounds>> m_levels;
    qsizetype m_count = 0;
};

} // namespace Plotvane
