#include "pointboundstree_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
// The stored heights are single precision, the exact positions double: a block's bounds are
// widened by this (in fractions of the range) so that they always hold its exact points.
constexpr double HeightSlack = 1e-5;
}

void PointBoundsTree::reset()
{
    for (std::vector<Bounds> &level : m_levels)
        level.clear();
    m_count = 0;
}

void PointBoundsTree::add(float height)
{
    if (m_levels.empty())
        m_levels.emplace_back();
    std::vector<Bounds> &leaves = m_levels.front();
    if (m_count % LeafSize == 0)
        leaves.emplace_back(height, height);
    else
        leaves.back() = {std::min(leaves.back().first, height), std::max(leaves.back().second, height)};
    ++m_count;
}

void PointBoundsTree::finish()
{
    if (m_levels.empty() || m_levels.front().empty())
        return;
    // The levels of the last line are refilled in place.
    size_t levels = 1;
    while (m_levels[levels - 1].size() > 1) {
        if (levels == m_levels.size())
            m_levels.emplace_back();
        const std::vector<Bounds> &below = m_levels[levels - 1];
        std::vector<Bounds> &level = m_levels[levels];
        level.resize((below.size() + 1) / 2);
        for (size_t i = 0; i < level.size(); ++i) {
            const Bounds &a = below[2 * i];
            const Bounds &b = 2 * i + 1 < below.size() ? below[2 * i + 1] : a;
            level[i] = {std::min(a.first, b.first), std::max(a.second, b.second)};
        }
        ++levels;
    }
    m_levels.resize(levels);
}

double PointBoundsTree::lowerBound(int level, qsizetype block, const QPointF &at, double step,
                                   double itemHeight) const
{
    const qsizetype span = LeafSize << level;
    const double left = double(block * span) * step;
    const double right = double(std::min(m_count, (block + 1) * span) - 1) * step;
    const double dx = std::max({0.0, left - at.x(), at.x() - right});
    const Bounds &bounds = m_levels[size_t(level)][size_t(block)];
    const double top = (1.0 - (double(bounds.second) + HeightSlack)) * itemHeight;
    const double bottom = (1.0 - (double(bounds.first) - HeightSlack)) * itemHeight;
    const double dy = std::max({0.0, top - at.y(), at.y() - bottom});
    return dx * dx + dy * dy;
}

void PointBoundsTree::visit(int level, qsizetype block, const QPointF &at, double step, double itemHeight,
                            const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const
{
    if (block >= qsizetype(m_levels[size_t(level)].size()) || !(lowerBound(level, block, at, step, itemHeight) < best.distance))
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
    // The child on the position's side first: its points make the other one's bound fail.
    const qsizetype first = 2 * block;
    const double middle = double((first + 1) * (LeafSize << (level - 1))) * step;
    const bool rightFirst = at.x() >= middle;
    visit(level - 1, rightFirst ? first + 1 : first, at, step, itemHeight, point, best);
    visit(level - 1, rightFirst ? first : first + 1, at, step, itemHeight, point, best);
}

void PointBoundsTree::findNearest(const QPointF &at, double step, double itemHeight,
                                  const std::function<std::optional<QPointF>(qsizetype)> &point, Nearest &best) const
{
    if (m_levels.empty() || m_levels.back().size() != 1 || !std::isfinite(at.x()) || !std::isfinite(at.y())
        || !std::isfinite(step) || !std::isfinite(itemHeight))
        return;
    // The point under the position first: most of the line is then left out at once.
    const qsizetype under = step > 0.0 ? qsizetype(std::clamp(std::round(at.x() / step), 0.0, double(m_count - 1))) : 0;
    if (const std::optional<QPointF> position = point(under)) {
        const QPointF d = *position - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best.distance)
            best = {under, distance};
    }
    visit(int(m_levels.size()) - 1, 0, at, step, itemHeight, point, best);
}

} // namespace Plotvane
