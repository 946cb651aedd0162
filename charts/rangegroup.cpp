#include "rangegroup.h"

#include "roundticks.h"

#include <algorithm>
#include <cmath>

/*!
    \qmltype Range
    \instantiates Plotvane::RangeGroup
    \inqmlmodule org.orvik.plotvane
    \brief Whether an axis follows the data or uses fixed bounds.

    A Range is a grouped property: XYChart's \c xRange and \c yRange and PieChart's \c range.
    It cannot be created itself.

    \qml
    import QtQuick
    import org.orvik.plotvane

    LineChart {
        width: 300
        height: 200
        lineWidth: 2
        fillOpacity: 0.3
        valueSources: ArraySource { array: [12, 31, 24, 47, 38] }
        colorSource: ArraySource { array: ["#14b1ab"] }
        yRange { automatic: true; rounded: true; minimum: 10 }
    }
    \endqml
*/

/*!
    \class Plotvane::RangeGroup
    \inmodule Plotvane
    \inheaderfile rangegroup.h
    \brief The bounds of an axis; \l Range in QML.

    \c calculateRange() computes the range of a list of sources, \c calculateSpan() the range
    of values found between two bounds, for an axis not counted in items (x values, a
    logarithmic axis). \c DefaultLogBase is 10.
*/

/*!
    \qmlproperty real Range::distance
    \readonly

    \c{to - from}. Changes are announced by \c rangeChanged.
*/

/*!
    \qmlsignal Range::rangeChanged()

    Emitted after any property of the range changed; charts recompute their ranges on it.
*/

namespace Plotvane {

RangeGroup::RangeGroup(QObject *parent)
    : QObject(parent)
{
    for (auto changed : {&RangeGroup::fromChanged, &RangeGroup::toChanged, &RangeGroup::automaticChanged,
                         &RangeGroup::minimumChanged, &RangeGroup::incrementChanged, &RangeGroup::roundedChanged,
                         &RangeGroup::roundedStepsChanged, &RangeGroup::scaleChanged,
                         &RangeGroup::logBaseChanged}) {
        connect(this, changed, this, &RangeGroup::rangeChanged);
    }
}

/*!
    \qmlproperty real Range::from

    The start of a fixed range; 0 by default. Changes emit \c fromChanged and \c rangeChanged.
*/

void RangeGroup::setFrom(double from)
{
    if (qFuzzyCompare(from, m_from))
        return;
    m_from = from;
    Q_EMIT fromChanged();
}

/*!
    \qmlproperty real Range::to

    The end of a fixed range; 100 by default. Changes emit \c toChanged and \c rangeChanged.
*/

void RangeGroup::setTo(double to)
{
    if (qFuzzyCompare(to, m_to))
        return;
    m_to = to;
    Q_EMIT toChanged();
}

/*!
    \qmlproperty bool Range::automatic

    Whether the range follows the data (true, the default) or is fixed at \l from and \l to.
    Changes emit \c automaticChanged and \c rangeChanged.
*/

void RangeGroup::setAutomatic(bool automatic)
{
    if (automatic == m_automatic)
        return;
    m_automatic = automatic;
    Q_EMIT automaticChanged();
}

/*!
    \qmlproperty real Range::minimum

    The least end of the range: a range whose end lies below it ends there. By default the
    smallest positive double, so an end never lies below zero. Changes emit
    \c minimumChanged and \c rangeChanged.
*/

void RangeGroup::setMinimum(double minimum)
{
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    Q_EMIT minimumChanged();
}

/*!
    \qmlproperty real Range::increment

    When above 0, the end is rounded up to a multiple of it; 0 (off) by default. Changes emit
    \c incrementChanged and \c rangeChanged.
*/

void RangeGroup::setIncrement(double increment)
{
    if (increment == m_increment)
        return;
    m_increment = increment;
    Q_EMIT incrementChanged();
}

/*!
    \qmlproperty bool Range::rounded

    Whether an automatic range is widened to round bounds: multiples of a step of 1, 2, 2.5 or
    5 times a power of ten, about \l roundedSteps of them across. Fixed bounds stay as set.
    False by default. Changes emit \c roundedChanged and \c rangeChanged.
*/

void RangeGroup::setRounded(bool rounded)
{
    if (rounded == m_rounded)
        return;
    m_rounded = rounded;
    Q_EMIT roundedChanged();
}

/*!
    \qmlproperty int Range::roundedSteps

    About how many steps a \l rounded range spans; 5 by default. Changes emit
    \c roundedStepsChanged and \c rangeChanged.
*/

void RangeGroup::setRoundedSteps(int steps)
{
    steps = std::clamp(steps, RoundTicks::MinimumSteps, RoundTicks::MaximumSteps);
    if (steps == m_roundedSteps)
        return;
    m_roundedSteps = steps;
    Q_EMIT roundedStepsChanged();
}

/*!
    \qmlproperty enumeration Range::scale

    How the chart places values along the axis:
    \value Range.Linear (the default) evenly, by the value
    \value Range.Logarithmic by the value's logarithm; only values above 0 have a place, the
        others are left out (the chart says so once)

    On a logarithmic scale an automatic range runs from the smallest value above 0 to the
    largest, rounded (with \l rounded) to whole powers of \l logBase; \l minimum and
    \l increment do not apply. An x range without an x source counts items and stays linear.
    Only the chart's placement follows the scale: a ValueAxisSource has its own
    \l {ValueAxisSource::scale}{scale}, to be set to match. Any other value reads as
    \c Linear. Changes emit \c scaleChanged.
*/

void RangeGroup::setScale(Scale scale)
{
    // QML can hand over any integer: what is not a scale is the default.
    if (scale != Logarithmic)
        scale = Linear;
    if (scale == m_scale)
        return;
    m_scale = scale;
    Q_EMIT scaleChanged();
}

/*!
    \qmlproperty real Range::logBase

    The base whose powers a rounded logarithmic range ends on; 10 by default. What is not a
    finite number above 1 reads as 10. Changes emit \c logBaseChanged.
*/

void RangeGroup::setLogBase(double base)
{
    if (!std::isfinite(base) || !(base > 1.0))
        base = DefaultLogBase;
    if (base == m_logBase)
        return;
    m_logBase = base;
    Q_EMIT logBaseChanged();
}

bool RangeGroup::isValid() const
{
    // Equal fixed bounds would leave a distance of 0 to divide by; NaN bounds fail the comparison
    // too.
    return m_automatic || m_to > m_from;
}

CalculatedRange RangeGroup::roundedRange(const CalculatedRange &range, int steps, double scale)
{
    // Round numbers are round in the values' own units; only a range that overflows them is
    // rounded in units of the scale.
    const double start = range.start * scale;
    const double end = range.end * scale;
    const bool unscaled = std::isfinite(start) && std::isfinite(end);
    const RoundTicks ticks = unscaled ? RoundTicks::enclosing(start, end, steps)
                                      : RoundTicks::enclosing(range.start, range.end, steps);
    if (ticks.isEmpty())
        return range;
    CalculatedRange result;
    result.start = unscaled ? ticks.first() / scale : ticks.first();
    result.end = unscaled ? ticks.last() / scale : ticks.last();
    result.distance = result.end - result.start;
    return result;
}

CalculatedRange RangeGroup::calculateSpan(double low, double high) const
{
    CalculatedRange result {m_from, m_to, m_to - m_from};
    if (!m_automatic)
        return result;
    result = {low, high, high - low};
    if (!m_rounded)
        return result;
    if (!logarithmic())
        return roundedRange(result, m_roundedSteps);
    // Whole powers of the base around the values; what would leave the doubles stays as found.
    const double logBase = std::log(m_logBase);
    const double start = std::pow(m_logBase, std::floor(std::log(low) / logBase));
    const double end = std::pow(m_logBase, std::ceil(std::log(high) / logBase));
    if (std::isfinite(start) && start > 0.0 && start <= low)
        result.start = start;
    if (std::isfinite(end) && end >= high)
        result.end = end;
    result.distance = result.end - result.start;
    return result;
}

CalculatedRange RangeGroup::calculateRange(const QList<ChartDataSource *> &sources, SourceValue minimumCallback,
                                           SourceValue maximumCallback, double scale) const
{
    CalculatedRange result;
    if (m_automatic) {
        result.start = LargestFinite;
        result.end = SmallestPositive;
        for (ChartDataSource *source : sources) {
            result.start = std::min(result.start, minimumCallback(source));
            result.end = std::max(result.end, maximumCallback(source));
        }
    } else {
        result.start = m_from / scale;
        result.end = m_to / scale;
    }

    const double minimum = m_minimum / scale;
    const double increment = m_increment / scale;
    if (result.end < minimum)
        result.end = minimum;
    if (m_automatic && m_rounded)
        result = roundedRange(result, m_roundedSteps, scale);
    // An infinite increment would round every end to inf * 0 or inf: NaN or no range at all.
    if (increment > 0.0 && std::isfinite(increment))
        result.end = increment * std::ceil(result.end / increment);
    result.distance = result.end - result.start;
    return result;
}

} // namespace Plotvane
