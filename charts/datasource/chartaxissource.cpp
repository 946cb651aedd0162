#include "chartaxissource.h"

#include <cmath>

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

void ChartAxisSource::setItemCount(int count)
{
    if (count == m_itemCount)
        return;
    m_itemCount = count;
    Q_EMIT itemCountChanged();
}

} // namespace Plotvane
