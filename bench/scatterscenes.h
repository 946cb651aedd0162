#pragma once

#include <QtCore/QString>

struct ChartShape;

// The scatter scenes: disc markers of one size at every (index, value) of every series, on the
// data set's fixed y range, each contender's chart in its own terms.
namespace ScatterScenes {

// Diameter in pixels, the same for every contender.
inline constexpr double MarkerSize = 4.0;

// Plotvane's ScatterChart, filling the window.
QString plotvane(const QString &colors, const QString &valueSources);

// Qt Charts' scatter series (QML), on the value axes with the ids axisX and axisY.
QString qtCharts(const ChartShape &shape, bool openGL);

} // namespace ScatterScenes
