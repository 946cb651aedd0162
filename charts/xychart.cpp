#include "xychart.h"

#include "chartreading_p.h"

#include <QtCore/QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

/*!
    \qmltype XYChart
    \instantiates Plotvane::XYChart
    \inqmlmodule org.orvik.plotvane
    \inherits Chart
    \brief The base of the charts that plot values against an item index.

    BarChart and LineChart place item i of each source along x and its value along y,
    within \l xRange and \l yRange. XYChart cannot be created itself.
*/

/*!
    \class Plotvane::XYChart
    \inmodule Plotvane
    \inheaderfile xychart.h
    \brief The base of bar and line charts; \l XYChart in QML.

    \c computedRange() is the range last computed, \c valueRange() its y part in double
    precision.
*/

/*!
    \qmlproperty Range XYChart::xRange
    \readonly

    The item indices shown: automatic by default (from 0 to the longest source's count). A
    fixed range shows items \c from to \c to. See \l Range.
*/

/*!
    \qmlproperty Range XYChart::yRange
    \readonly

    The values shown: automatic by default (from the smallest to the largest value). A fixed
    range, such as \c{yRange { from: 0; to: 1; automatic: false }}, asks no source for its
    extremes. See \l Range.
*/

namespace Plotvane {

namespace {
// Announcements of one range change at most, for handlers that keep moving the range.
constexpr int MaximumRangeAnnouncements = 8;

// Truncates toward zero; bounds beyond the 32-bit range saturate instead of overflowing.
qint32 toIndex(double value)
{
    constexpr double lowest = std::numeric_limits<qint32>::lowest();
    constexpr double highest = std::numeric_limits<qint32>::max();
    return std::isnan(value) ? 0 : qint32(std::clamp(value, lowest, highest));
}

// Beyond single precision a bound saturates rather than becoming infinite.
float toFloat(double value)
{
    constexpr double highest = std::numeric_limits<float>::max();
    return std::isnan(value) ? float(value) : float(std::clamp(value, -highest, highest));
}

struct Extremes
{
    double minimum = 0.0;
    double maximum = 0.0;
};

// A source's extremes as its values are drawn, where a value that does not convert to a finite
// number counts as 0. Such a value, first in a source, leaves the source's own extremes
// unordered, and an infinity makes them infinite: only then are the items scanned.
Extremes drawnExtremes(ChartDataSource *source, qint64 limit)
{
    // The source's own answer, where it keeps one, costs no scan.
    double low = 0.0;
    double high = 0.0;
    if (source->readExtremes(&low, &high) && std::isfinite(low) && std::isfinite(high))
        return {low, high};
    // Scanned as far as a chart reads.
    const int count = int(std::min<qint64>(source->itemCount(), limit));
    if (count <= 0)
        return {ChartDataSource::realValue(source->minimum()), ChartDataSource::realValue(source->maximum())};
    Extremes extremes {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    ChartReading::forEachValue(source, 0, count, [&](qint64, double value) {
        extremes.minimum = std::min(extremes.minimum, value);
        extremes.maximum = std::max(extremes.maximum, value);
    });
    return extremes;
}

bool isFinite(const CalculatedRange &range)
{
    return std::isfinite(range.start) && std::isfinite(range.end) && std::isfinite(range.distance);
}
}

XYChart::XYChart(QQuickItem *parent)
    : Chart(parent)
    , m_xRange(new RangeGroup(this))
    , m_yRange(new RangeGroup(this))
{
    connect(m_xRange, &RangeGroup::rangeChanged, this, &XYChart::updateComputedRange);
    connect(m_yRange, &RangeGroup::rangeChanged, this, &XYChart::updateComputedRange);
}

/*!
    \qmlproperty enumeration XYChart::direction

    Where item 0 is drawn:

    \value XYChart.ZeroAtStart (the default) at the left (the bottom of a horizontal bar chart)
    \value XYChart.ZeroAtEnd at the right, so that a history's newest sample is at the right edge

    Changes emit \c directionChanged.
*/

void XYChart::setDirection(Direction direction)
{
    // QML can hand over any integer: what is not a direction is the default.
    if (direction != Direction::ZeroAtEnd)
        direction = Direction::ZeroAtStart;
    if (direction == m_direction)
        return;
    m_direction = direction;
    processDataChange();
    Q_EMIT directionChanged();
}

/*!
    \qmlproperty bool XYChart::stacked

    Whether each source's values are stacked on those of the sources before it; false by
    default. The automatic y range then spans the sums. Changes emit \c stackedChanged.
*/

/*!
    \qmlsignal XYChart::computedRangeChanged()

    Emitted when the ranges the chart computed from its sources change, in the polish pass:
    axis sources and labels follow it.
*/

void XYChart::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    processDataChange();
    Q_EMIT stackedChanged();
}

void XYChart::setComputedRange(const ComputedRange &range)
{
    if (range == m_computedRange)
        return;
    m_computedRange = range;
    // A handler that moves the range again is answered by another announcement after its
    // own, not from inside it; a range that never settles is announced a bounded number of times.
    if (m_announcingRange) {
        m_rangePending = true;
        return;
    }
    const QPointer<XYChart> self(this);
    m_announcingRange = true;
    for (int pass = 0; pass < MaximumRangeAnnouncements; ++pass) {
        m_rangePending = false;
        Q_EMIT computedRangeChanged();
        if (!self)
            return;
        if (!m_rangePending)
            break;
    }
    m_announcingRange = false;
    m_rangePending = false;
}

qint64 XYChart::itemLimit() const
{
    qint64 limit = MaximumItems;
    for (ChartDataSource *source : valueSources())
        limit = std::max<qint64>(limit, source->storedItemCount());
    return limit;
}

void XYChart::updateComputedRange()
{
    // With every source hidden the range stays where it was, so the axes do not jump to a
    // range of nothing.
    const QList<ChartDataSource *> sources = rangeSources();
    if (sources.isEmpty())
        return;

    const CalculatedRange x = m_xRange->calculateRange(
        sources, [](ChartDataSource *) { return 0.0; },
        [](ChartDataSource *source) { return double(source->itemCount()); });

    // Read only when asked: a fixed range needs no extremes.
    QHash<ChartDataSource *, Extremes> extremes;
    const qint64 limit = itemLimit();
    const auto extremesOf = [&](ChartDataSource *source) {
        auto it = extremes.find(source);
        if (it == extremes.end())
            it = extremes.insert(source, drawnExtremes(source, limit));
        return *it;
    };

    // The stacked maximum is the same for every source, so it is summed up only once.
    std::optional<double> stackedMaximum;
    double scale = 1.0;
    const auto stackedMax = [&]() {
        if (!stackedMaximum) {
            double maximum = RangeGroup::SmallestPositive;
            const qint64 first = toIndex(x.start);
            const qint64 end = std::min<qint64>(first + itemLimit(), qint64(std::numeric_limits<qint32>::max()) + 1);
            // The items i with i < x.end, read in bulk and summed in the order of the sources.
            qint64 stop = first;
            if (x.end > double(first))
                stop = x.end >= double(end) ? end : std::max(first, qint64(std::ceil(x.end)));
            std::array<double, ChartReading::ChunkSize> sums;
            std::array<double, ChartReading::ChunkSize> chunk;
            for (qint64 i = first; i < stop; i += ChartReading::ChunkSize) {
                const qint64 n = std::min<qint64>(ChartReading::ChunkSize, stop - i);
                std::fill_n(sums.begin(), n, 0.0);
                for (ChartDataSource *source : sources) {
                    ChartReading::readValues(source, i, std::span(chunk.data(), size_t(n)));
                    for (qint64 k = 0; k < n; ++k)
                        sums[size_t(k)] += ChartReading::finiteOrZero(chunk[size_t(k)]) / scale;
                }
                for (qint64 k = 0; k < n; ++k)
                    maximum = std::max(maximum, sums[size_t(k)]);
            }
            stackedMaximum = maximum;
        }
        return *stackedMaximum;
    };

    const auto calculateY = [&]() {
        stackedMaximum.reset();
        return m_yRange->calculateRange(
            sources, [&](ChartDataSource *source) { return std::min(extremesOf(source).minimum / scale, 0.0); },
            [&](ChartDataSource *source) { return m_stacked ? stackedMax() : extremesOf(source).maximum / scale; },
            scale);
    };

    CalculatedRange y = calculateY();
    if (!isFinite(y)) {
        // Values near the largest double, their sums or their spread overflow: the range is
        // computed again in units of a power of two that brings the largest magnitude to 1 ... 2.
        double largest = 0.0;
        for (ChartDataSource *source : sources) {
            const Extremes e = extremesOf(source);
            largest = std::max({largest, std::abs(e.minimum), std::abs(e.maximum)});
        }
        scale = ChartReading::overflowScale(largest, *m_yRange);
        if (scale != 1.0)
            y = calculateY();
    }
    m_valueRange = {y.start, y.end, y.distance, scale};

    ComputedRange range;
    range.startX = toIndex(x.start);
    range.endX = toIndex(x.end);
    range.distanceX = toIndex(x.distance);
    range.startY = toFloat(y.start * scale);
    range.endY = toFloat(y.end * scale);
    range.distanceY = toFloat(y.distance * scale);
    setComputedRange(range);
}

} // namespace Plotvane
