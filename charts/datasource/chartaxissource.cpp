#include "chartaxissource.h"

#include <cmath>

/*!
    \qmltype ChartAxisSource
    \instantiates Plotvane::ChartAxisSource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief Evenly spaced values along one axis of a chart's computed range.

    Its \l itemCount values run from the start of the \l chart's range along \l axis to its
    end, evenly spaced, for axis labels and grid lines. For round values, use ValueAxisSource.
*/

/*!
    \class Plotvane::ChartAxisSource
    \inmodule Plotvane
    \inheaderfile chartaxissource.h
    \brief Evenly spaced values across a chart's range; \l ChartAxisSource in QML.
*/

namespace Plotvane {

ChartAxisSource::ChartAxisSource(QObject *parent)
    : ChartDataSource(parent)
{
    connect(this, &ChartAxisSource::itemCountChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ChartAxisSource::chartChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ChartAxisSource::axisChanged, this, &ChartDataSource::dataChanged);
}

QVariant ChartAxisSource::item(int index) const
{
    if (!m_chart || index < 0 || index >= m_itemCount)
        return {};

    const ComputedRange range = m_chart->computedRange();
    // A single value would divide by zero: it takes a zero step and sits at the range start.
    const int intervals = m_itemCount - 1;
    if (m_axis == XAxis) {
        // Integer steps, truncated, so the last value may fall short of the end.
        const qint64 step = intervals > 0 ? range.distanceX / intervals : 0;
        return int(range.startX + step * index);
    }
    const float step = intervals > 0 ? range.distanceY / float(intervals) : 0.0f;
    return std::fma(step, float(index), range.startY);
}

QVariant ChartAxisSource::minimum() const
{
    if (!m_chart)
        return {};
    const ComputedRange range = m_chart->computedRange();
    return m_axis == XAxis ? QVariant(range.startX) : QVariant(range.startY);
}

QVariant ChartAxisSource::maximum() const
{
    if (!m_chart)
        return {};
    const ComputedRange range = m_chart->computedRange();
    return m_axis == XAxis ? QVariant(range.endX) : QVariant(range.endY);
}

/*!
    \qmlproperty XYChart ChartAxisSource::chart

    The chart whose computed range is read; none by default (no values). A chart destroyed
    first reads as none; a chart that reads this source back is refused with a warning.
    Changes emit \c chartChanged and \c dataChanged.
*/

void ChartAxisSource::setChart(XYChart *chart)
{
    if (chart == m_chart)
        return;
    // An axis source among the values of its own chart (directly or through other sources)
    // would move the range it reads each time it is read.
    if (chart && leadsTo(chart, this)) {
        qCWarning(lcDataSource) << "ChartAxisSource: a chart that leads back to itself is ignored";
        return;
    }
    if (m_chart)
        disconnect(m_chart, &XYChart::computedRangeChanged, this, &ChartDataSource::dataChanged);
    m_chart = chart;
    if (m_chart)
        connect(m_chart, &XYChart::computedRangeChanged, this, &ChartDataSource::dataChanged);
    Q_EMIT chartChanged();
}

/*!
    \qmlproperty enumeration ChartAxisSource::axis

    \value ChartAxisSource.XAxis (the default) the item indices of the x range
    \value ChartAxisSource.YAxis the values of the y range

    Changes emit \c axisChanged and \c dataChanged.
*/

void ChartAxisSource::setAxis(Axis axis)
{
    // QML can hand over any integer: what is not an axis is the default.
    if (axis != YAxis)
        axis = XAxis;
    if (axis == m_axis)
        return;
    m_axis = axis;
    Q_EMIT axisChanged();
}

/*!
    \qmlproperty int ChartAxisSource::itemCount

    How many values, the range's ends included; 2 by default. Changes emit
    \c itemCountChanged and \c dataChanged.
*/

void ChartAxisSource::setItemCount(int count)
{
    if (count == m_itemCount)
        return;
    m_itemCount = count;
    Q_EMIT itemCountChanged();
}

} // namespace Plotvane
