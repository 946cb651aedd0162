#include "columnreducer_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

ColumnReducer::ColumnReducer(float columnWidth, int columns, qsizetype expected)
    : m_columnWidth(columnWidth)
    , m_columns(columns)
{
    m_points.reserve(std::min<qsizetype>(expected, 4 * qsizetype(columns)));
}

void ColumnReducer::add(const QVector2D &point)
{
    const Kept kept {point, m_order++};
    // Most points stay in the column of the one before. A point right on a boundary is the
    // last or first of its group either way, so kept.
    if (!m_open || !(point.x() < m_nextBoundary)) {
        const float c = std::floor(point.x() / m_columnWidth);
        const int column = std::isfinite(c) ? int(std::clamp(c, 0.0f, float(m_columns - 1))) : 0;
        if (!m_open || column != m_column) {
            flush();
            m_open = true;
            m_column = column;
            m_nextBoundary = column + 1 < m_columns ? float(column + 1) * m_columnWidth
                                                    : std::numeric_limits<float>::infinity();
            m_first = m_lowest = m_highest = m_last = kept;
            return;
        }
    }
    if (point.y() < m_lowest.point.y())
        m_lowest = kept;
    if (point.y() > m_highest.point.y())
        m_highest = kept;
    m_last = kept;
}

QList<QVector2D> ColumnReducer::take()
{
    flush();
    return std::move(m_points);
}

QList<QVector2D> ColumnReducer::reduce(const QList<QVector2D> &points, float columnWidth, int columns)
{
    ColumnReducer reducer(columnWidth, columns, points.size());
    for (const QVector2D &point : points)
        reducer.add(point);
    return reducer.take();
}

void ColumnReducer::flush()
{
    if (!m_open)
        return;
    m_open = false;
    std::array<Kept, 4> kept = {m_first, m_lowest, m_highest, m_last};
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.order < b.order; });
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == 0 || kept[i].order != kept[i - 1].order)
            m_points.append(kept[i].point);
    }
}

} // namespace Plotvane
