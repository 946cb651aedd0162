#pragma once

#include "plotvaneglobal_p.h"
#include "barchart.h"
#include "barchartnode_p.h"
#include "linechart.h"
#include "piechart.h"
#include "scatterchart.h"
#include "scatternode_p.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QVector2D>

#include <vector>

namespace Plotvane {

// What the charts derived from their sources, for the tests: none of it is API. Each reader
// first runs a pending polish pass, as a frame would.
class PLOTVANE_AUTOTEST_EXPORT ChartInspector
{
public:
    // The points drawn for the value source at a position of the list (empty when there is
    // none; for a line with more points than device pixel columns, the first, lowest, highest
    // and last of each column), and the delegates of a source, one per point it holds.
    static QList<QVector2D> points(const LineChart &chart, int sourceIndex);
    static QList<QQuickItem *> pointDelegateItems(const LineChart &chart, const ChartDataSource *source);

    // One list per slot, one value per source (normalised to the ranges, summed when
    // stacked); with bars denser than the device pixels, per pixel column instead.
    static QList<QList<BarValue>> barValues(const BarChart &chart);
    static bool reducedToColumns(const BarChart &chart);
    // The bars as the next frame lays them out.
    static QList<BarItem> calculateBars(const BarChart &chart);

    // Per ring, the fractions of the sweep and their colours.
    static QList<QList<double>> sections(const PieChart &chart);
    static QList<QList<QColor>> sectionColors(const PieChart &chart);

    // The markers of the value source at a position of the list, as the next frame draws them,
    // and whether they were merged per device pixel.
    static std::vector<ScatterMarker> markers(const ScatterChart &chart, int sourceIndex);
    static bool merged(const ScatterChart &chart, int sourceIndex);
    // The size of a dense series' picture (empty for quads).
    static QSize pictureSize(const ScatterChart &chart, int sourceIndex);
};

} // namespace Plotvane
