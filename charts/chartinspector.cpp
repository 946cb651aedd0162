/*
 * Gives read access to what charts privately derive from their sources, mostly by calling
 * flushChanges() on the chart and then returning a copy of one of its members. The flush has to
 * come first, or the copy could predate changes still pending.
 */
#include "chartinspector_p.h"

#include "pointdelegates_p.h"

namespace Plotvane {

QList<QVector2D> ChartInspector::points(const LineChart &chart, int sourceIndex)
{
    chart.flushChanges();
    // value() returns an empty list for a negative or too large index, so no range check is
    // needed.
    return chart.m_points.value(sourceIndex);
}

QList<QQuickItem *> ChartInspector::pointDelegateItems(const LineChart &chart, const ChartDataSource *source)
{
    return chart.m_delegates->items(source);
}

QList<QList<BarValue>> ChartInspector::barValues(const BarChart &chart)
{
    chart.flushChanges();
    return chart.m_barValues;
}

bool ChartInspector::reducedToColumns(const BarChart &chart)
{
    chart.flushChanges();
    return chart.m_reduced;
}

QList<BarItem> ChartInspector::calculateBars(const BarChart &chart)
{
    chart.flushChanges();
    QList<BarItem> bars;
    // Laid out afresh into a local list on each call, not read from a stored member.
    chart.layoutBars(bars);
    return bars;
}

QList<QList<double>> ChartInspector::sections(const PieChart &chart)
{
    chart.flushChanges();
    return chart.m_sections;
}

QList<QList<QColor>> ChartInspector::sectionColors(const PieChart &chart)
{
    chart.flushChanges();
    return chart.m_sectionColors;
}

std::vector<ScatterMarker> ChartInspector::markers(const ScatterChart &chart, int sourceIndex)
{
    chart.flushChanges();
    // Tested after the flush, against the same m_series that is read below.
    if (sourceIndex < 0 || size_t(sourceIndex) >= chart.m_series.size())
        return {};
    return chart.m_series[size_t(sourceIndex)].markers;
}

QSize ChartInspector::pictureSize(const ScatterChart &chart, int sourceIndex)
{
    chart.flushChanges();
    // The dense test comes last because it indexes m_series; the default QSize is -1 by -1, which
    // isEmpty() reports as empty.
    if (sourceIndex < 0 || size_t(sourceIndex) >= chart.m_series.size() || !chart.m_series[size_t(sourceIndex)].dense)
        return {};
    return chart.m_series[size_t(sourceIndex)].picture.size();
}

bool ChartInspector::merged(const ScatterChart &chart, int sourceIndex)
{
    chart.flushChanges();
    // An index out of range also gives false, so false does not prove that the series exists.
    return sourceIndex >= 0 && size_t(sourceIndex) < chart.m_series.size() && chart.m_series[size_t(sourceIndex)].dense;
}

} // namespace Plotvane
