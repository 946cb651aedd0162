#include "linepoints_p.h"

#include "chartdatasource.h"
#include "chartreading_p.h"
#include "columnreducer_p.h"
#include "pointboundstree_p.h"
#include "seriesextent_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Plotvane {

qint64 pointIndex(const ComputedRange &range, qsizetype count, qsizetype k)
{
    if (count >= range.distanceX || count < 2)
        return qint64(range.startX) + k;
    return qint64(range.startX) + qint64(k) * (qint64(range.distanceX) - 1) / (qint64(count) - 1);
}

namespace {
// Pixels beyond this are no place on screen; bounded, they stay finite as floats.
constexpr double FarPixel = 1e30;
constexpr float NoPlace = std::numeric_limits<float>::quiet_NaN();
}

double XPlacement::pixel(double x) const
{
    double fraction = 0.5;
    if (range.logarithmic) {
        if (!(x > 0.0) || !(range.start > 0.0) || !(range.end > 0.0))
            return std::numeric_limits<double>::quiet_NaN();
        if (range.end != range.start)
            fraction = std::log(x / range.start) / std::log(range.end / range.start);
    } else if (range.distance != 0.0) {
        fraction = (x - range.start) / range.distance;
    }
    if (!std::isfinite(fraction))
        return std::numeric_limits<double>::quiet_NaN();
    const double offset = std::clamp(fraction * width, -FarPixel, FarPixel);
    return fromEnd ? width - offset : offset;
}

XOrder scanXOrder(const ChartDataSource *xSource, qsizetype count, bool logarithmic)
{
    XOrder order {count, logarithmic, true, 0};
    double previous = -std::numeric_limits<double>::infinity();
    std::array<double, ChartReading::ChunkSize> chunk;
    for (qsizetype first = 0; first < count; first += ChartReading::ChunkSize) {
        const qsizetype n = std::min(ChartReading::ChunkSize, count - first);
        ChartReading::readValues(xSource, first, std::span(chunk.data(), size_t(n)));
        for (qsizetype k = 0; k < n; ++k) {
            const double x = chunk[size_t(k)];
            if (!std::isfinite(x) || (logarithmic && !(x > 0.0))) {
                if (logarithmic && std::isfinite(x))
                    ++order.nonPositive;
                order.increasing = false;
            } else if (x < previous) {
                order.increasing = false;
            } else {
                previous = x;
            }
        }
    }
    return order;
}

XWindow visibleItems(const ChartDataSource *xSource, const XOrder &order, const XPlacement &placement)
{
    const qsizetype count = order.count;
    XWindow window {0, count};
    if (!order.increasing || count < 2)
        return window;
    const auto at = [xSource](qsizetype i) {
        double x = 0.0;
        ChartReading::readValues(xSource, i, std::span(&x, 1));
        return x;
    };
    const double low = std::min(placement.range.start, placement.range.end);
    const double high = std::max(placement.range.start, placement.range.end);
    // The first item inside the range and the first beyond it; one more on either side
    // carries the line to the edges.
    qsizetype a = 0;
    qsizetype b = count;
    while (a < b) {
        const qsizetype m = a + (b - a) / 2;
        if (at(m) <= low)
            a = m + 1;
        else
            b = m;
    }
    const qsizetype begin = std::max<qsizetype>(a - 1, 0);
    b = count;
    while (a < b) {
        const qsizetype m = a + (b - a) / 2;
        if (at(m) < high)
            a = m + 1;
        else
            b = m;
    }
    const qsizetype end = std::min<qsizetype>(a + 1, count);
    window.first = begin;
    window.count = end - begin;
    return window;
}

std::vector<float> placeItems(const ChartDataSource *xSource, const XWindow &window, const XPlacement &placement)
{
    std::vector<float> pixels(size_t(window.count));
    std::array<double, ChartReading::ChunkSize> chunk;
    for (qsizetype first = 0; first < window.count; first += ChartReading::ChunkSize) {
        const qsizetype n = std::min(ChartReading::ChunkSize, window.count - first);
        ChartReading::readValues(xSource, window.first + first, std::span(chunk.data(), size_t(n)));
        for (qsizetype k = 0; k < n; ++k)
            pixels[size_t(first + k)] = float(placement.pixel(chunk[size_t(k)]));
    }
    return pixels;
}

namespace {
// Where the span from a to b crosses x, computed in double: a point far beyond the edge keeps
// its slope.
QVector2D crossing(const QVector2D &a, const QVector2D &b, float x)
{
    const double t = (double(x) - a.x()) / (double(b.x()) - a.x());
    return QVector2D(x, float(a.y() + t * (double(b.y()) - a.y())));
}
}

QList<QVector2D> clipLine(const QList<QVector2D> &points, float left, float right)
{
    QList<QVector2D> line;
    line.reserve(points.size());
    const auto inside = [&](const QVector2D &p) { return p.x() >= left && p.x() <= right; };
    std::optional<QVector2D> previous;
    for (const QVector2D &point : points) {
        if (std::isnan(point.x()) || std::isnan(point.y()))
            continue;
        if (previous) {
            const QVector2D &a = *previous;
            // The edges the span crosses, in its own direction.
            const bool rightwards = point.x() > a.x();
            for (const float edge : rightwards ? std::array {left, right} : std::array {right, left}) {
                if ((a.x() < edge) != (point.x() < edge) && a.x() != edge && point.x() != edge)
                    line.append(crossing(a, point, edge));
            }
        }
        if (inside(point))
            line.append(point);
        previous = point;
    }
    return line;
}

namespace {
// As SeriesExtent::add() for each value in turn.
void addExtent(SeriesExtent &extent, std::span<const double> values)
{
    constexpr double highest = std::numeric_limits<double>::max();
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    qsizetype finite = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Two lanes at a time, a value that is not finite masked to the lane's start.
    const __m128d limit = _mm_set1_pd(highest);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d above = _mm_set1_pd(std::numeric_limits<double>::infinity());
    const __m128d below = _mm_set1_pd(-std::numeric_limits<double>::infinity());
    // Two pairs of lanes, so that no lane waits for the one before.
    __m128d lowLanes[2] = {above, above};
    __m128d highLanes[2] = {below, below};
    __m128i counted = _mm_setzero_si128();
    for (; i + 4 <= values.size(); i += 4) {
        for (size_t l = 0; l < 2; ++l) {
            const __m128d v = _mm_loadu_pd(values.data() + i + 2 * l);
            const __m128d isFinite = _mm_cmple_pd(_mm_andnot_pd(sign, v), limit);
            lowLanes[l] = _mm_min_pd(lowLanes[l], _mm_or_pd(_mm_and_pd(isFinite, v), _mm_andnot_pd(isFinite, above)));
            highLanes[l] = _mm_max_pd(highLanes[l], _mm_or_pd(_mm_and_pd(isFinite, v), _mm_andnot_pd(isFinite, below)));
            // All ones is -1 per lane.
            counted = _mm_sub_epi64(counted, _mm_castpd_si128(isFinite));
        }
    }
    const __m128d lows = _mm_min_pd(lowLanes[0], lowLanes[1]);
    const __m128d highs = _mm_max_pd(highLanes[0], highLanes[1]);
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, lows);
    low = std::min(lanes[0], lanes[1]);
    _mm_store_pd(lanes, highs);
    high = std::max(lanes[0], lanes[1]);
    alignas(16) qint64 counts[2];
    _mm_store_si128(reinterpret_cast<__m128i *>(counts), counted);
    finite = qsizetype(counts[0] + counts[1]);
#endif
    for (; i < values.size(); ++i) {
        const double value = values[i];
        const bool isFinite = std::abs(value) <= highest;
        low = isFinite && value < low ? value : low;
        high = isFinite && high < value ? value : high;
        finite += isFinite;
    }
    if (finite == 0)
        return;
    // Of a 0 and a -0 the walk keeps the first it meets.
    const auto firstEqual = [&values](double extreme) {
        if (extreme != 0.0)
            return extreme;
        return *std::find(values.begin(), values.end(), 0.0);
    };
    low = firstEqual(low);
    high = firstEqual(high);
    extent.minimum = std::min(extent.minimum, low);
    extent.maximum = std::max(extent.maximum, high);
    extent.count += finite;
    // Summed in order, as one by one: a non-finite value adds nothing, and a +0 changes no sum
    // that does not start at -0, which one starting at 0 never is.
    if (!extent.summed)
        return;
    double total = extent.total;
    for (const double value : values)
        total += std::abs(value) <= highest ? value : 0.0;
    extent.total = total;
}

// The heights of a chunk of values on a linear range, as samplePoints() places them one by
// one; on a stack they sit on it and the stack takes them.
void placeHeights(std::span<const double> values, const ValueRange &heights, std::span<double> stack, bool onStack,
                  float *ys)
{
    constexpr double highest = std::numeric_limits<double>::max();
    constexpr float highestFloat = std::numeric_limits<float>::max();
    const size_t n = values.size();
    const double scale = heights.scale;
    const double start = heights.start;
    const double distance = heights.distance;
    if (distance == 0.0) {
        std::fill_n(ys, n, 0.0f);
    } else if (!onStack && scale == 1.0) {
        for (size_t j = 0; j < n; ++j) {
            const double v = std::abs(values[j]) <= highest ? values[j] : 0.0;
            const float y = float((v - start) / distance);
            ys[j] = std::abs(y) <= highestFloat ? y : 0.0f;
        }
    } else {
        for (size_t j = 0; j < n; ++j) {
            const double v = std::abs(values[j]) <= highest ? values[j] : 0.0;
            const double scaled = scale == 1.0 ? v : v / scale;
            const float y = float(onStack ? stack[j] + scaled / distance : (scaled - start) / distance);
            ys[j] = std::abs(y) <= highestFloat ? y : 0.0f;
        }
    }
    if (!stack.empty())
        std::copy_n(ys, n, stack.begin());
}

// The x of the points p0 ... p0 + n - 1 of an evenly spread line of at most INT_MAX points,
// as samplePoints() places them one by one.
void placeColumns(const LineSampling &sampling, qsizetype p0, qsizetype n, float *xs)
{
    constexpr float highest = std::numeric_limits<float>::max();
    const float step = float(sampling.step());
    const float right = float(sampling.width);
    const int count = int(sampling.count);
    const int first = int(p0);
    const int points = int(n);
    if (sampling.offset != 0.0) {
        for (int j = 0; j < points; ++j) {
            const int k = sampling.fromEnd ? count - 1 - (first + j) : first + j;
            const float fromLeft = float(sampling.fromLeft(k));
            const float x = sampling.fromEnd ? right - fromLeft : fromLeft;
            xs[j] = std::abs(x) <= highest ? x : 0.0f;
        }
    } else if (sampling.fromEnd) {
        const int last = count - 1 - first;
        for (int j = 0; j < points; ++j) {
            const float x = right - float(last - j) * step;
            xs[j] = std::abs(x) <= highest ? x : 0.0f;
        }
    } else {
        for (int j = 0; j < points; ++j) {
            const float x = float(first + j) * step;
            xs[j] = std::abs(x) <= highest ? x : 0.0f;
        }
    }
}

// Cuts a chunk of a line placed by x values that never go back at the left and right edges
// as clipLine() does: only its first point may lie left of 0 and only its last right of right.
// A chunk of one (the last) takes the span from before, the point before the next chunk.
void cutEnds(float *xs, float *ys, qsizetype n, bool first, bool last, float right, QVector2D *before,
             qsizetype *from, qsizetype *to)
{
    const QVector2D start(xs[0], ys[0]);
    const QVector2D afterStart = n >= 2 ? QVector2D(xs[1], ys[1]) : start;
    const QVector2D end(xs[n - 1], ys[n - 1]);
    const QVector2D beforeEnd = n >= 2 ? QVector2D(xs[n - 2], ys[n - 2]) : *before;
    *before = end;
    if (last && end.x() > right) {
        if (beforeEnd.x() < right) {
            const QVector2D cut = crossing(beforeEnd, end, right);
            xs[n - 1] = cut.x();
            ys[n - 1] = cut.y();
        } else {
            *to = n - 1;
        }
    }
    // A first chunk has two points at least: a line of one is no line.
    if (first && n >= 2 && start.x() < 0.0f) {
        if (afterStart.x() > 0.0f) {
            const QVector2D cut = crossing(start, afterStart, 0.0f);
            xs[0] = cut.x();
            ys[0] = cut.y();
        } else {
            *from = 1;
        }
    }
}

// The x of the points p0 ... p0 + n - 1 of a line placed by x values; false when one of them
// has no place.
bool copyPlaced(const LineSampling &sampling, qsizetype p0, qsizetype n, float *xs)
{
    const std::vector<float> &pixels = sampling.xPixels;
    const qsizetype last = sampling.count - 1;
    bool placedAll = true;
    for (qsizetype j = 0; j < n; ++j) {
        const float x = pixels[size_t(sampling.fromEnd ? last - (p0 + j) : p0 + j)];
        placedAll &= !std::isnan(x);
        xs[j] = x;
    }
    return placedAll;
}
}

QList<QVector2D> samplePoints(const ChartDataSource *source, const LineSampling &sampling, std::vector<double> *stack,
                              QVariantList *values, bool reduce, qsizetype *leftOut, PointBoundsTree *bounds,
                              SeriesExtent *extent)
{
    const ComputedRange &range = sampling.range;
    const qsizetype count = sampling.count;
    if (values) {
        values->clear();
        values->resize(count);
    }
    if (count == 0)
        return {};

    const float step = float(sampling.step());
    const bool between = sampling.offset != 0.0;
    const bool fromEnd = sampling.fromEnd;
    const float right = float(sampling.width);
    // A stacked value starts where the lines below it are, so only the line at the bottom is
    // offset by the range's start.
    const bool onStack = stack && qsizetype(stack->size()) == count;
    if (stack && !onStack)
        stack->assign(size_t(count), 0.0);
    const ValueRange &heights = sampling.heights;
    const bool unscaled = heights.scale == 1.0;
    const bool logarithmic = heights.logarithmic;
    // By the logarithm, nothing has a place on a range that does not lie above 0.
    const double logStart = std::log(heights.start);
    const double logDistance = std::log(heights.end) - logStart;
    const bool logPlaces = heights.start > 0.0 && heights.end > 0.0 && std::isfinite(logDistance);
    const bool placed = !sampling.xPixels.empty();
    qsizetype unplaced = 0;

    QList<QVector2D> points;
    std::optional<ColumnReducer> reducer;
    if (reduce)
        reducer.emplace(sampling.columnWidth, sampling.columns, count);
    else
        points.resize(count);

    // Read in chunks in the order of the list (left to right), which with ZeroAtEnd is the
    // source's order backwards; a line cut at itemLimit() reads its items spread over the range.
    const bool spread = pointIndex(range, count, count - 1) != qint64(range.startX) + count - 1;
    // A reduced line on a linear range places a chunk at a time in loops the compiler
    // vectorises, and reduces it by runs: items spread evenly, or x values that never go back
    // (a chunk holding an x without a place takes the walk point by point).
    const bool byChunk = reducer && (!placed || sampling.increasing) && !logarithmic && !bounds && !values
        && count <= std::numeric_limits<int>::max();
    std::array<double, ChartReading::ChunkSize> buffer;
    std::array<float, ChartReading::ChunkSize> xs;
    std::array<float, ChartReading::ChunkSize> ys;
    // The point before a chunk, for a last chunk of one point whose span is cut.
    QVector2D lastBefore;
    for (qsizetype p0 = 0; p0 < count; p0 += ChartReading::ChunkSize) {
        const qsizetype n = std::min(ChartReading::ChunkSize, count - p0);
        const qsizetype k0 = fromEnd ? count - p0 - n : p0;
        // The x range's start is the left edge (the right one with ZeroAtEnd), so a fixed
        // range shows exactly its items across the width.
        if (!spread) {
            ChartReading::readValues(source, qint64(range.startX) + k0, std::span(buffer.data(), size_t(n)));
        } else {
            for (qsizetype k = k0; k < k0 + n; ++k)
                ChartReading::readValues(source, pointIndex(range, count, k), std::span(buffer.data() + (k - k0), 1));
        }
        if (byChunk && (!placed || copyPlaced(sampling, p0, n, xs.data()))) {
            if (fromEnd)
                std::reverse(buffer.begin(), buffer.begin() + n);
            const std::span<const double> chunk(buffer.data(), size_t(n));
            if (extent)
                addExtent(*extent, chunk);
            const std::span<double> stacked = stack ? std::span(stack->data() + p0, size_t(n)) : std::span<double>();
            placeHeights(chunk, heights, stacked, onStack, ys.data());
            if (!placed)
                placeColumns(sampling, p0, n, xs.data());
            qsizetype from = 0;
            qsizetype to = n;
            if (sampling.clipEnds && count >= 2)
                cutEnds(xs.data(), ys.data(), n, p0 == 0, p0 + n == count, right, &lastBefore, &from, &to);
            if (to > from)
                reducer->addRun(xs.data() + from, ys.data() + from, to - from);
            continue;
        }
        for (qsizetype j = 0; j < n; ++j) {
            const qsizetype position = p0 + j;
            const qsizetype k = fromEnd ? count - 1 - position : position;
            // What does not convert to a finite number draws at 0, as realValue() reads it.
            const double value = buffer[size_t(k - k0)];
            const double v = ChartReading::finiteOrZero(value);
            if (extent)
                extent->add(value);
            float y = 0.0f;
            bool hasPlace = true;
            if (logarithmic) {
                // A stack adds the values and places their sum; at or below 0 it has no place.
                const double sum = onStack ? (*stack)[position] + v : v;
                if (stack)
                    (*stack)[position] = sum;
                hasPlace = sum > 0.0 && logPlaces;
                if (!(sum > 0.0))
                    ++unplaced;
                if (hasPlace && logDistance != 0.0)
                    y = ChartReading::finiteOrZero(float((std::log(sum) - logStart) / logDistance));
            } else if (heights.distance != 0.0) {
                // Placed in double: values beyond single precision are only narrowed once they
                // are a fraction of the range. A scale of 1 divides exactly, so it is left out.
                const double scaled = unscaled ? v : v / heights.scale;
                y = float(onStack ? (*stack)[position] + scaled / heights.distance
                                  : (scaled - heights.start) / heights.distance);
            }
            const float fromLeft = between ? float(sampling.fromLeft(k)) : float(k) * step;
            float x = fromEnd ? right - fromLeft : fromLeft;
            if (placed) {
                x = sampling.xPixels[size_t(k)];
                hasPlace = hasPlace && !std::isnan(x);
            }
            const QVector2D point(ChartReading::finiteOrZero(x), ChartReading::finiteOrZero(y));
            if (stack && !logarithmic)
                (*stack)[position] = point.y();
            if (bounds)
                bounds->add(hasPlace ? point : QVector2D(NoPlace, NoPlace));
            if (!hasPlace) {
                if (!reducer)
                    points[position] = QVector2D(NoPlace, NoPlace);
            } else if (reducer) {
                reducer->add(point);
            } else {
                points[position] = point;
            }
            if (values) {
                const qint64 index = pointIndex(range, count, k);
                (*values)[position] = index <= std::numeric_limits<int>::max() ? source->item(int(index)) : QVariant();
            }
        }
    }
    if (bounds)
        bounds->finish();
    if (leftOut)
        *leftOut = unplaced;
    return reducer ? reducer->take() : points;
}

} // namespace Plotvane
