#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QPointF>
#include <QtGui/QVector2D>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Plotvane {

// The bounding box of a line's points per block of them, and of blocks of blocks up to one
// block for the whole line: the point nearest to a position is found by looking only into
// the blocks that could hold a nearer one, a few of them on any line. Boxes hold the points'
// own x, so lines placed by x values, even ones that turn back, are searched alike.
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
    // A point as stored: x in item pixels, y as a fraction of the range (0 at the bottom).
    // A point with a NaN coordinate has no place: it counts, but no box holds it.
    void add(const QVector2D &point);
    // Builds the levels above the blocks; called once after the last add().
    void finish();
    qsizetype count() const { return m_count; }

    // Improves best with the point nearest to at. A box's heights become item pixels as
    // (1 - height) * itemHeight. point(p) gives the exact drawn position of the point added
    // p-th, or nothing where none is drawn.
    void findNearest(const QPointF &at, double itemHeight, const std::function<std::optional<QPointF>(qsizetype)> &point,
                     Nearest &best) const;

private:
    struct Box
    {
        float left = std::numeric_limits<float>::infinity();
        float right = -std::numeric_limits<float>::infinity();
        float low = std::numeric_limits<float>::infinity();
        float high = -std::numeric_limits<float>::infinity();

        bool empty() const { return left > right; }
        void add(const Box &other);
    };

    void visit(int level, qsizetype block, const QPointF &at, double itemHeight,
               const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const;
    double lowerBound(int level, qsizetype block, const QPointF &at, double itemHeight) const;

    // m_levels[0] per LeafSize points, each level above it per two blocks of the one below.
    std::vector<std::vector<Box>> m_levels;
    qsizetype m_count = 0;
};

} // namespace Plotvane
