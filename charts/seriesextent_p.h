#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotvane {

class ChartDataSource;

// What a chart's pass saw of one series, for the chart's summary: the finite values' range
// and total. A hidden series is marked so and has no values.
struct SeriesExtent
{
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double total = 0.0;
    qsizetype count = 0;
    bool hidden = false;
    // Whether the total is kept: a summary of ranges reads none, and a sum in order is what a
    // pass over a million values waits for.
    bool summed = true;

    void add(double value)
    {
        if (!std::isfinite(value))
            return;
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
        if (summed)
            total += value;
        ++count;
    }
};

// "Line chart, 2 series: Sales from 1 to 9, Costs from 0.5 to 4." for a kind ("Line chart")
// and the series in list order, named by names at their index (null: numbered); with totals, each
// series' total instead of its range ("Share, total 15").
PLOTVANE_AUTOTEST_EXPORT QString chartSummary(const QString &kind, const ChartDataSource *names,
                                              const QList<SeriesExtent> &series, bool totals);

} // namespace Plotvane
