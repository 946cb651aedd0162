#include "xychart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
}

XYChart::XYChart(QQuickItem *parent)
    : Chart(parent)
    , m_xRange(new RangeGroup(this))
    , m_yRange(new RangeGroup(this))
{
    // A lambda keeps the call virtual, so subclasses that refine the computation get it.
    connect(m_xRange, &RangeGroup::rangeChanged, this, [this] { updateComputedRange(); });
    connect(m_yRange, &RangeGroup::rangeChanged, this, [this] { updateComputedRange(); });
}

RangeGroup *XYChart::xRange() const
{
    return m_xRange;
}

RangeGroup *XYChart::yRange() const
{
    return m_yRange;
}

XYChart::Direction XYChart::direction() const
{
    return m_direction;
}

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
    const QList<ChartDataSource *> sources = valueSources();
    if (sources.isEmpty())
        return;

    const CalculatedRange x = m_xRange->calculateRange(
        sources, [](ChartDataSource *) { return 0.0; },
        [](ChartDataSource *source) { return double(source->itemCount()); });

    // The stacked maximum is the same for every source, so it is summed up only once.
    std::optional<double> stackedMaximum;
    const auto stackedMax = [&]() {
        if (!stackedMaximum) {
            double maximum = RangeGroup::SmallestPositive;
            const qint64 first = toIndex(x.start);
            const qint64 end = std::min<qint64>(first + itemLimit(), qint64(std::numeric_limits<qint32>::max()) + 1);
            for (qint64 i = first; double(i) < x.end && i < end; ++i) {
                double sum = 0.0;
                for (ChartDataSource *source : sources)
                    sum += ChartDataSource::realValue(source->item(int(i)));
                maximum = std::max(maximum, sum);
            }
            stackedMaximum = maximum;
        }
        return *stackedMaximum;
    };

    const CalculatedRange y = m_yRange->calculateRange(
        sources, [](ChartDataSource *source) { return std::min(ChartDataSource::realValue(source->minimum()), 0.0); },
        [&](ChartDataSource *source) {
            return m_stacked ? stackedMax() : ChartDataSource::realValue(source->maximum());
        });

    ComputedRange range;
    range.startX = toIndex(x.start);
    range.endX = toIndex(x.end);
    range.distanceX = toIndex(x.distance);
    range.startY = float(y.start);
    range.endY = float(y.end);
    range.distanceY = float(y.distance);
    setComputedRange(range);
}

} // namespace Plotvane
