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
    \brief The base of the charts that plot values against an item index or x values.

    BarChart, LineChart and ScatterChart place item i of each source along x and its value
    along y, within \l xRange and \l yRange. With an \l xSource, x is the x source's item i
    instead of the index (a BarChart keeps its bars in their slots). XYChart cannot be
    created itself.
*/

/*!
    \class Plotvane::XYChart
    \inmodule Plotvane
    \inheaderfile xychart.h
    \brief The base of bar, line and scatter charts; \l XYChart in QML.

    \c computedRange() is the range last computed, \c valueRange() its y part and
    \c xValueRange() its x part in double precision (in x values with an x source).
    \c setViewBounds() lays a view over the declared ranges.
*/

/*!
    \class Plotvane::AxisBounds
    \inmodule Plotvane
    \inheaderfile xychart.h
    \brief The bounds of one axis as a view shows them.

    \c from and \c to are in the axis's units: along x items, or x values with an x source.
    XYChart::setViewBounds() takes them.
*/

/*!
    \qmlproperty Range XYChart::xRange
    \readonly

    The item indices shown: automatic by default (from 0 to the longest source's count). A
    fixed range shows items \c from to \c to. With an \l xSource, it is in x values. See
    \l Range.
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

// The smallest and largest finite value of a source (above 0 only, for a logarithmic range),
// as far as a chart reads; none when it holds no such value.
std::optional<Extremes> finiteExtremes(ChartDataSource *source, qint64 limit, bool positiveOnly)
{
    double low = 0.0;
    double high = 0.0;
    if (source->readExtremes(&low, &high) && std::isfinite(low) && std::isfinite(high) && low <= high
        && (!positiveOnly || low > 0.0))
        return Extremes {low, high};
    const qint64 count = std::min<qint64>(source->itemCount(), limit);
    Extremes extremes {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    bool found = false;
    std::array<double, ChartReading::ChunkSize> chunk;
    for (qint64 first = 0; first < count; first += ChartReading::ChunkSize) {
        const qint64 n = std::min<qint64>(ChartReading::ChunkSize, count - first);
        ChartReading::readValues(source, first, std::span(chunk.data(), size_t(n)));
        for (qint64 k = 0; k < n; ++k) {
            const double value = chunk[size_t(k)];
            if (!std::isfinite(value) || (positiveOnly && !(value > 0.0)))
                continue;
            extremes.minimum = std::min(extremes.minimum, value);
            extremes.maximum = std::max(extremes.maximum, value);
            found = true;
        }
    }
    return found ? std::optional(extremes) : std::nullopt;
}

// A span of values for an axis with nothing to place on it: 0 ... 1, or 1 ... base on a
// logarithmic one.
ValueRange valueSpan(const RangeGroup &group, std::optional<Extremes> extremes)
{
    const bool logarithmic = group.logarithmic();
    if (!extremes)
        extremes = Extremes {logarithmic ? 1.0 : 0.0, logarithmic ? group.logBase() : 1.0};
    const CalculatedRange span = group.calculateSpan(extremes->minimum, extremes->maximum);
    return {span.start, span.end, span.distance, 1.0, logarithmic};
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

/*!
    \qmlproperty DataSource XYChart::xSource

    The x values of the points of a LineChart or ScatterChart (a BarChart keeps its slots),
    shared by the value sources: point i of every series sits at x item i. Null by default,
    and then each point sits at its item index. With it, \l xRange is in x values (an
    automatic one from the smallest x to the largest). An x item that is not a finite
    number has no place and its point is left out, as one at or below 0 on a logarithmic x
    range; text reads as the number it spells, else 0. Times are milliseconds since the epoch,
    such as HistoryProxySource's \l {HistoryProxySource::times}{times}. A source that leads
    back to the chart is refused with a warning. Its changes read the values again; setting it
    drops a view's x bounds and emits \c xSourceChanged.

    \sa {(x, y) data and time axes}
*/

void XYChart::setXSource(ChartDataSource *source)
{
    if (source == m_xSource)
        return;
    // Read by the chart, a source that follows the chart would recompute it without end.
    if (source && ChartDataSource::leadsTo(source, this)) {
        qCWarning(lcDataSource) << "XYChart: an x source that leads back to the chart is ignored";
        return;
    }
    if (m_xSource)
        disconnect(m_xSource, nullptr, this, nullptr);
    m_xSource = source;
    // A view's x bounds in items mean nothing in x values, and the other way round.
    const bool viewMoved = m_viewX.has_value();
    m_viewX.reset();
    if (source) {
        connect(source, &ChartDataSource::dataChanged, this, [this] { scheduleChange(Change::Values); });
        // The guard reads null by then: the points go back to their indices.
        connect(source, &QObject::destroyed, this, [this] { scheduleChange(Change::Values); });
    }
    scheduleChange(Change::Values);
    if (viewMoved)
        Q_EMIT viewChanged();
    Q_EMIT xSourceChanged();
}

QList<const QObject *> XYChart::inputs() const
{
    QList<const QObject *> objects = Chart::inputs();
    if (m_xSource)
        objects.append(m_xSource.data());
    return objects;
}

void XYChart::warnNonPositive(Qt::Orientation axis)
{
    bool &warned = axis == Qt::Horizontal ? m_warnedNonPositiveX : m_warnedNonPositiveY;
    if (warned)
        return;
    warned = true;
    qCWarning(lcDataSource).nospace() << "XYChart: values at or below 0 on the logarithmic "
                                      << (axis == Qt::Horizontal ? "x" : "y") << " range are left out";
}

void XYChart::setComputedRange(const ComputedRange &range)
{
    if (range == m_computedRange)
        return;
    m_computedRange = range;
    announceRange();
}

void XYChart::announceRange()
{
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

    // With an x source the x range is in x values; the items read are all of them.
    ChartDataSource *xs = m_xSource;
    const qint64 limit = itemLimit();
    CalculatedRange x;
    if (xs) {
        for (ChartDataSource *source : sources)
            x.end = std::max(x.end, double(source->itemCount()));
        x.distance = x.end;
    } else {
        x = m_xRange->calculateRange(
            sources, [](ChartDataSource *) { return 0.0; },
            [](ChartDataSource *source) { return double(source->itemCount()); });
    }
    const ValueRange xValues = xs ? valueSpan(*m_xRange, finiteExtremes(xs, limit, m_xRange->logarithmic()))
                                  : ValueRange {x.start, x.end, x.distance};

    // Read only when asked: a fixed range needs no extremes.
    QHash<ChartDataSource *, Extremes> extremes;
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

    if (m_yRange->logarithmic()) {
        // The smallest value above 0 and the largest of any source, or of the stack.
        std::optional<Extremes> found;
        for (ChartDataSource *source : sources) {
            if (const std::optional<Extremes> e = finiteExtremes(source, limit, true)) {
                found = Extremes {std::min(found ? found->minimum : e->minimum, e->minimum),
                                  std::max(found ? found->maximum : e->maximum, e->maximum)};
            }
        }
        if (found && m_stacked)
            found->maximum = std::max(found->maximum, stackedMax());
        declareRanges(x, xValues, valueSpan(*m_yRange, found));
        return;
    }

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
    declareRanges(x, xValues, {y.start, y.end, y.distance, scale});
}

void XYChart::declareRanges(const CalculatedRange &x, const ValueRange &xValues, const ValueRange &y)
{
    m_declaredX = x;
    m_declaredXValues = xValues;
    m_declaredY = y;
    applyView();
}

/*!
    \qmlsignal XYChart::viewChanged()

    Emitted when a view over the declared ranges is placed, moved or taken away, as a
    ChartViewport zooms and pans; placing a view reads no values.
*/

/*!
    Places a view over the declared ranges: an axis with bounds (\a x, \a y, in the axis's
    units: items, or x values with an x source) shows them in place of its range group's,
    which stays as declared; \c std::nullopt shows the declared range again. Emits
    \c viewChanged(). ChartViewport calls it; \c declaredX() and \c declaredY() give what it
    lies over.
*/
void XYChart::setViewBounds(std::optional<AxisBounds> x, std::optional<AxisBounds> y)
{
    if (x == m_viewX && y == m_viewY)
        return;
    m_viewX = x;
    m_viewY = y;
    applyView();
    Q_EMIT viewChanged();
}

AxisBounds XYChart::declaredX() const
{
    return m_xSource ? AxisBounds {m_declaredXValues.start, m_declaredXValues.end}
                     : AxisBounds {m_declaredX.start, m_declaredX.end};
}

AxisBounds XYChart::declaredY() const
{
    return {m_declaredY.start * m_declaredY.scale, m_declaredY.end * m_declaredY.scale};
}

// The ranges as declared with the view's bounds in place of theirs.
void XYChart::applyView()
{
    CalculatedRange x = m_declaredX;
    ValueRange xValues = m_declaredXValues;
    ValueRange y = m_declaredY;
    if (m_viewX && m_xSource) {
        // In x values; the items read stay all of them.
        xValues.start = m_viewX->from;
        xValues.end = m_viewX->to;
        xValues.distance = xValues.end - xValues.start;
    } else if (m_viewX && placesBetweenItems()) {
        // The items read reach from the one at or before the view's start to the one at or
        // past its end; the double x range places them between the edges.
        x.start = std::floor(m_viewX->from);
        x.end = std::ceil(m_viewX->to);
        x.distance = x.end - x.start;
        xValues = {m_viewX->from, m_viewX->to, m_viewX->to - m_viewX->from};
    } else if (m_viewX) {
        // Items are whole: a view's bounds go to the nearest ones.
        x.start = std::round(m_viewX->from);
        x.end = std::round(m_viewX->to);
        x.distance = x.end - x.start;
        xValues = {x.start, x.end, x.distance};
    }
    if (m_viewY) {
        y.start = m_viewY->from / y.scale;
        y.end = m_viewY->to / y.scale;
        y.distance = y.end - y.start;
    }
    setRanges(x, xValues, y);
}

void XYChart::setRanges(const CalculatedRange &x, const ValueRange &xValues, const ValueRange &y)
{
    m_valueRange = y;
    const bool xMoved = xValues != m_xValueRange;
    m_xValueRange = xValues;

    ComputedRange range;
    range.startX = toIndex(x.start);
    range.endX = toIndex(x.end);
    range.distanceX = toIndex(x.distance);
    range.startY = toFloat(y.start * y.scale);
    range.endY = toFloat(y.end * y.scale);
    range.distanceY = toFloat(y.distance * y.scale);
    // x values that move while the items stay are a change of the range too.
    if (xMoved && range == m_computedRange) {
        m_computedRange = range;
        announceRange();
        return;
    }
    setComputedRange(range);
}

} // namespace Plotvane
