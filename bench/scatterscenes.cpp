/*
 * Builds the QML text of the scatter scene, for Plotvane as a whole chart and for Qt Charts as
 * series to be placed in a chart that supplies the axes.
 */
#include "scatterscenes.h"

#include "contender.h"
#include "dataset.h"

namespace ScatterScenes {

// Both parameters are pasted in as QML source. They are filled in by one arg() call, so a percent
// sign within colors is not taken for a marker.
QString plotvane(const QString &colors, const QString &valueSources)
{
    return QStringLiteral(R"(ScatterChart {
        anchors.fill: parent
        markerShape: ScatterChart.Circle
        markerSize: %1
        yRange { automatic: false; from: %2; to: %3 }
        colorSource: ArraySource { array: %4 }
        valueSources: [
            %5
        ]
    })")
        .arg(MarkerSize)
        .arg(DataSet::minimumValue)
        .arg(DataSet::maximumValue)
        .arg(colors, valueSources);
}

QString qtCharts(const ChartShape &shape, bool openGL)
{
    QString series;
    for (int i = 0; i < shape.series; ++i) {
        // Colours repeat when the series outnumber the palette: with 10 entries, series 12 takes
        // entry 2.
        const QString color = benchPalette().at(i % benchPalette().size()).name();
        series += QStringLiteral("    ScatterSeries { axisX: axisX; axisY: axisY; color: \"%1\"; borderColor: \"%1\"; "
                                 "markerShape: ScatterSeries.MarkerShapeCircle; markerSize: %2; useOpenGL: %3 }\n")
                      .arg(color)
                      .arg(MarkerSize)
                      .arg(openGL ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return series;
}

} // namespace ScatterScenes
