#include "linepoints_p.h"

#include "chartdatasource.h"
#include "chartreading_p.h"
#include "columnreducer_p.h"

#include <array>
#include <limits>
#include <optional>
#include <span>

namespace Plotvane {

qint64 pointIndex(const ComputedRange &range, qsizetype count, qsizetype k)
{
    if (count >= range.distanceX || count < 2)
        return qint64(range.startX) + k;
    return qint64(range.startX) + qint64(k) * (qint64(range.distanceX) - 1) / (qint64(count) - 1);
}

QList<QVector2D> samplePoints(const ChartDataSource *source, const LineSampling &sampling, std::vector<float> *stack,
                              QVariantList *values, bool reduce)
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
        stack->assign(size_t(count), 0.0f);
    const ValueRange &heights = sampling.heights;
    const bool unscaled = heights.scale == 1.0;

    QList<QVector2D> points;
    std::optional<ColumnReducer> reducer;
    if (reduce)
        reducer.emplace(sampling.columnWidth, sampling.columns, count);
    else
        points.resize(count);

    // Read in chunks in the order of the list (left to right), which with ZeroAtEnd is the
    // source's order backwards; a line cut at itemLimit() reads its items spread over the range.
    const bool spread = pointIndex(range, count, count - 1) != qint64(range.startX) + count - 1;
    std::array<double, ChartReading::ChunkSize> buffer;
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
        for (qsizetype j = 0; j < n; ++j) {
            const qsizetype position = p0 + j;
            const qsizetype k = fromEnd ? count - 1 - position : position;
            // What does not convert to a finite number draws at 0, as realValue() reads it.
            const double value = buffer[size_t(k - k0)];
            const double v = ChartReading::finiteOrZero(value);
            float y = 0.0f;
            // Placed in double: values beyond single precision are only narrowed once they
            // are a fraction of the range. A scale of 1 divides exactly, so it is left out.
            if (heights.distance != 0.0) {
                const double scaled = unscaled ? v : v / heights.scale;
                y = float(onStack ? (*stack)[position] + scaled / heights.distance
                                  : (scaled - heights.start) / heights.distance);
            }
            const float fromLeft = between ? float(sampling.fromLeft(k)) : float(k) * step;
            const float x = fromEnd ? right - fromLeft : fromLeft;
            const QVector2D point(ChartReading::finiteOrZero(x), ChartReading::finiteOrZero(y));
            if (stack)
                (*stack)[position] = point.y();
            if (reducer)
                reducer->add(point);
            else
                points[position] = point;
            if (values) {
                const qint64 index = pointIndex(range, count, k);
                (*values)[position] = index <= std::numeric_limits<int>::max() ? source->item(int(index)) : QVariant();
            }
        }
    }
    return reducer ? reducer->take() : points;
}

} // namespace Plotvane
