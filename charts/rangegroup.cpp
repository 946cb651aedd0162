/*
 * Works out the start, end and distance that a chart maps its values to, from the data or from
 * fixed bounds. Every setter ignores an unchanged value and otherwise emits its own signal, which
 * the constructor forwards to rangeChanged, so that a chart needs one connection. calculateRange()
 * does not check the fixed bounds itself, so isValid() has to be asked first.
 */
#include "rangegroup.h"

#include <cmath>

namespace Plotvane {

RangeGroup::RangeGroup(QObject *parent)
    : QObject(parent)
{
    for (auto changed : {&RangeGroup::fromChanged, &RangeGroup::toChanged, &RangeGroup::automaticChanged,
                         &RangeGroup::minimumChanged, &RangeGroup::incrementChanged}) {
        connect(this, changed, this, &RangeGroup::rangeChanged);
    }
}

void RangeGroup::setFrom(double from)
{
    if (qFuzzyCompare(from, m_from))
        return;
    m_from = from;
    Q_EMIT fromChanged();
}

void RangeGroup::setTo(double to)
{
    if (qFuzzyCompare(to, m_to))
        return;
    m_to = to;
    Q_EMIT toChanged();
}

void RangeGroup::setAutomatic(bool automatic)
{
    if (automatic == m_automatic)
        return;
    m_automatic = automatic;
    Q_EMIT automaticChanged();
}

void RangeGroup::setMinimum(double minimum)
{
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    Q_EMIT minimumChanged();
}

void RangeGroup::setIncrement(double increment)
{
    if (increment == m_increment)
        return;
    m_increment = increment;
    Q_EMIT incrementChanged();
}

bool RangeGroup::isValid() const
{
    // Equal fixed bounds would leave a distance of 0 to divide by; NaN bounds fail the comparison
    // too.
    return m_automatic || m_to > m_from;
}

CalculatedRange RangeGroup::calculateRange(const QList<ChartDataSource *> &sources, SourceValue minimumCallback,
                                           SourceValue maximumCallback, double scale) const
{
    CalculatedRange result;
    if (m_automatic) {
        // Stays at the largest double if there are no sources; PieChart returns before calling in
        // that case.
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
    // Comes before the rounding, so that a raised end is rounded too: 40 with a minimum of 60 and
    // an increment of 25 ends at 75.
    if (result.end < minimum)
        result.end = minimum;
    // An infinite increment would round every end to inf * 0 or inf: NaN or no range at all.
    if (increment > 0.0 && std::isfinite(increment))
        result.end = increment * std::ceil(result.end / increment);
    result.distance = result.end - result.start;
    return result;
}

} // namespace Plotvane
