#include "columnreducer_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Plotvane {

ColumnReducer::ColumnReducer(float columnWidth, int columns, qsizetype expected)
    : m_columnWidth(columnWidth)
    , m_columns(columns)
{
    m_points.reserve(std::min<qsizetype>(expected, 4 * qsizetype(columns)));
}

// The helpers are inline: the calls per point stay in this file, not through the library's
// symbol table.
inline int ColumnReducer::columnOf(float x) const
{
    const float c = std::floor(x / m_columnWidth);
    return std::isfinite(c) ? int(std::clamp(c, 0.0f, float(m_columns - 1))) : 0;
}

inline void ColumnReducer::flush()
{
    if (!m_open)
        return;
    m_open = false;
    // The first comes first and the last last; of the lowest and the highest the earlier one
    // before the other. A point kept twice is drawn once.
    const Kept *earlier = &m_lowest;
    const Kept *later = &m_highest;
    if (later->order < earlier->order)
        std::swap(earlier, later);
    m_points.append(m_first.point);
    qsizetype previous = m_first.order;
    for (const Kept *kept : std::array<const Kept *, 3> {earlier, later, &m_last}) {
        if (kept->order != previous) {
            m_points.append(kept->point);
            previous = kept->order;
        }
    }
}

inline void ColumnReducer::open(int column, Kept kept)
{
    flush();
    m_open = true;
    m_column = column;
    m_nextBoundary = column + 1 < m_columns ? float(column + 1) * m_columnWidth
                                            : std::numeric_limits<float>::infinity();
    // Each from the copy at hand: copied from one another, each would wait for the store before.
    m_first = kept;
    m_lowest = kept;
    m_highest = kept;
    m_last = kept;
}

inline void ColumnReducer::join(Kept kept)
{
    if (kept.point.y() < m_lowest.point.y())
        m_lowest = kept;
    if (kept.point.y() > m_highest.point.y())
        m_highest = kept;
    m_last = kept;
}

void ColumnReducer::add(const QVector2D &point)
{
    const Kept kept {point, m_order++};
    // Most points stay in the column of the one before. A point right on a boundary is the
    // last or first of its group either way, so kept.
    if (!m_open || !(point.x() < m_nextBoundary)) {
        const int column = columnOf(point.x());
        if (!m_open || column != m_column) {
            open(column, kept);
            return;
        }
    }
    join(kept);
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

namespace {
// Below this many points a plain walk is as fast as the vector loops.
constexpr qsizetype VectorRun = 16;

// The first position of a value equal to value, which one of the count values is.
qsizetype firstEqual(const float *values, qsizetype count, float value)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128 wanted = _mm_set1_ps(value);
    for (; i + 4 <= count; i += 4) {
        const int equal = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(values + i), wanted));
        if (equal != 0)
            return i + std::countr_zero(unsigned(equal));
    }
#endif
    while (!(values[i] == value))
        ++i;
    return i;
}

// The first positions of the least and of the greatest of count finite values, as a walk
// that takes a value only when it is strictly beyond the one kept finds them.
std::pair<qsizetype, qsizetype> firstExtremes(const float *values, qsizetype count)
{
#if defined(__SSE2__)
    if (count >= VectorRun) {
        // Two accumulators each, so that no lane waits for the one before.
        __m128 lows[2] = {_mm_loadu_ps(values), _mm_loadu_ps(values + 4)};
        __m128 highs[2] = {lows[0], lows[1]};
        qsizetype i = 8;
        for (; i + 8 <= count; i += 8) {
            for (int l = 0; l < 2; ++l) {
                const __m128 v = _mm_loadu_ps(values + i + 4 * l);
                lows[l] = _mm_min_ps(lows[l], v);
                highs[l] = _mm_max_ps(highs[l], v);
            }
        }
        alignas(16) float lanes[2][4];
        _mm_store_ps(lanes[0], _mm_min_ps(lows[0], lows[1]));
        _mm_store_ps(lanes[1], _mm_max_ps(highs[0], highs[1]));
        float low = lanes[0][0];
        float high = lanes[1][0];
        for (int l = 1; l < 4; ++l) {
            low = std::min(low, lanes[0][l]);
            high = std::max(high, lanes[1][l]);
        }
        for (; i < count; ++i) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
        // The first value equal to it is the one a walk keeps (0 and -0 alike, as there).
        return {firstEqual(values, count, low), firstEqual(values, count, high)};
    }
#endif
    qsizetype low = 0;
    qsizetype high = 0;
    for (qsizetype i = 1; i < count; ++i) {
        if (values[i] < values[low])
            low = i;
        if (values[high] < values[i])
            high = i;
    }
    return {low, high};
}

// The first position from start on whose x is not below boundary, or count.
qsizetype runEnd(const float *xs, qsizetype start, qsizetype count, float boundary)
{
    qsizetype i = start;
#if defined(__SSE2__)
    const __m128 limit = _mm_set1_ps(boundary);
    for (; i + 4 <= count; i += 4) {
        const int below = _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(xs + i), limit));
        if (below != 0xf)
            return i + std::countr_one(unsigned(below));
    }
#endif
    while (i < count && xs[i] < boundary)
        ++i;
    return i;
}
}

void ColumnReducer::addRun(const float *xs, const float *ys, qsizetype count)
{
    qsizetype i = 0;
    while (i < count) {
        // A point that opens a column, or lies past the boundary, goes the way of add().
        if (!m_open || !(xs[i] < m_nextBoundary)) {
            const Kept kept {QVector2D(xs[i], ys[i]), m_order++};
            const int column = columnOf(xs[i]);
            if (!m_open || column != m_column)
                open(column, kept);
            else
                join(kept);
            ++i;
            continue;
        }
        const qsizetype end = runEnd(xs, i, count, m_nextBoundary);
        const qsizetype n = end - i;
        const qsizetype order = m_order;
        const auto [lowest, highest] = firstExtremes(ys + i, n);
        const qsizetype low = i + lowest;
        const qsizetype high = i + highest;
        // Strictly below and above, as point by point: an equal point earlier stays.
        if (ys[low] < m_lowest.point.y())
            m_lowest = {QVector2D(xs[low], ys[low]), order + (low - i)};
        if (ys[high] > m_highest.point.y())
            m_highest = {QVector2D(xs[high], ys[high]), order + (high - i)};
        m_last = {QVector2D(xs[end - 1], ys[end - 1]), order + (n - 1)};
        m_order += n;
        i = end;
    }
}

} // namespace Plotvane
