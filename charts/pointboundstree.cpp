/*
 * Finds the point of a line nearest to a position while passing over blocks that cannot hold a
 * nearer one. Points go one at a time into leaf boxes, finish() pairs the boxes level by level up
 * to a single root, and the search descends from that root, measuring exact positions only in the
 * leaves. The order is reset(), add() for each point, finish(), then searches; until finish() has
 * run, a line of several blocks yields no result.
 */
#include "pointboundstree_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
// The stored points are single precision, the exact positions double: a box is widened by
// this much (heights in fractions of the range, x in pixels plus a share of x) so that it
// always holds its exact points.
constexpr double HeightSlack = 1e-5;
constexpr double PixelSlack = 1e-2;
constexpr double RelativeSlack = 1e-6;
}

void PointBoundsTree::Box::add(const Box &other)
{
    left = std::min(left, other.left);
    right = std::max(right, other.right);
    low = std::min(low, other.low);
    high = std::max(high, other.high);
}

void PointBoundsTree::reset()
{
    for (std::vector<Box> &level : m_levels)
        level.clear();
    m_count = 0;
}

void PointBoundsTree::add(const QVector2D &point)
{
    if (m_levels.empty())
        m_levels.emplace_back();
    std::vector<Box> &leaves = m_levels.front();
    // With 16 points per block, point 16 opens the second box. NaN points are counted too, so
    // position p stays in block p / LeafSize.
    if (m_count % LeafSize == 0)
        leaves.emplace_back();
    ++m_count;
    if (std::isnan(point.x()) || std::isnan(point.y()))
        return;
    leaves.back().add(Box {point.x(), point.x(), point.y(), point.y()});
}

void PointBoundsTree::finish()
{
    if (m_levels.empty() || m_levels.front().empty())
        return;
    // The levels of the last line are refilled in place.
    size_t levels = 1;
    // 40 points give 3 leaves, then levels of 2 and 1 boxes; an odd last box is carried up alone.
    while (m_levels[levels - 1].size() > 1) {
        // Growing m_levels may move its vectors, so this comes before the references below are
        // taken.
        if (levels == m_levels.size())
            m_levels.emplace_back();
        const std::vector<Box> &below = m_levels[levels - 1];
        std::vector<Box> &level = m_levels[levels];
        level.resize((below.size() + 1) / 2);
        for (size_t i = 0; i < level.size(); ++i) {
            level[i] = below[2 * i];
            if (2 * i + 1 < below.size())
                level[i].add(below[2 * i + 1]);
        }
        ++levels;
    }
    // Drops levels left from a longer line, so that back() is the root findNearest() starts from.
    m_levels.resize(levels);
}

double PointBoundsTree::lowerBound(int level, qsizetype block, const QPointF &at, double itemHeight) const
{
    const Box &box = m_levels[size_t(level)][size_t(block)];
    // Infinity is never less than the best distance, so visit() skips a block of NaN points.
    if (box.empty())
        return std::numeric_limits<double>::infinity();
    const double slack = PixelSlack + RelativeSlack * std::max(std::abs(double(box.left)), std::abs(double(box.right)));
    const double left = double(box.left) - slack;
    const double right = double(box.right) + slack;
    const double dx = std::max({0.0, left - at.x(), at.x() - right});
    // Heights count upwards and item y downwards: at itemHeight 200, a high of 0.75 puts the top
    // near y 50.
    const double top = (1.0 - (double(box.high) + HeightSlack)) * itemHeight;
    const double bottom = (1.0 - (double(box.low) - HeightSlack)) * itemHeight;
    const double dy = std::max({0.0, top - at.y(), at.y() - bottom});
    return dx * dx + dy * dy;
}

void PointBoundsTree::visit(int level, qsizetype block, const QPointF &at, double itemHeight,
                            const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const
{
    // The strict comparison also skips blocks that could only tie with the best.
    if (block >= qsizetype(m_levels[size_t(level)].size()) || !(lowerBound(level, block, at, itemHeight) < best.distance))
        return;
    if (level == 0) {
        const qsizetype end = std::min(m_count, (block + 1) * LeafSize);
        for (qsizetype p = block * LeafSize; p < end; ++p) {
            if (const std::optional<QPointF> position = point(p)) {
                const QPointF d = *position - at;
                const double distance = d.x() * d.x() + d.y() * d.y();
                if (distance < best.distance)
                    best = {p, distance};
            }
        }
        return;
    }
    // The nearer child first: its points make the other one's bound fail.
    const qsizetype first = 2 * block;
    const qsizetype second = first + 1;
    const bool secondExists = second < qsizetype(m_levels[size_t(level - 1)].size());
    const bool secondFirst = secondExists
        && lowerBound(level - 1, second, at, itemHeight) < lowerBound(level - 1, first, at, itemHeight);
    visit(level - 1, secondFirst ? second : first, at, itemHeight, point, best);
    // The bound is tested again here against the improved best; a missing second child ends at the
    // size check.
    visit(level - 1, secondFirst ? first : second, at, itemHeight, point, best);
}

void PointBoundsTree::findNearest(const QPointF &at, double itemHeight,
                                  const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const
{
    if (m_levels.empty() || m_levels.back().size() != 1 || !std::isfinite(at.x()) || !std::isfinite(at.y())
        || !std::isfinite(itemHeight))
        return;
    visit(int(m_levels.size()) - 1, 0, at, itemHeight, point, best);
}

} // namespace Plotvane
