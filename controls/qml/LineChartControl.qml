import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A line chart with its grid, both axes and a legend, every part reachable through an alias.
Control {
    id: control

    property alias valueSources: lineChart.valueSources
    property alias names: nameSource.array
    property alias color: colorSource.baseColor
    property alias lineWidth: lineChart.lineWidth
    property alias fillOpacity: lineChart.fillOpacity
    property alias stacked: lineChart.stacked

    property alias chart: lineChart
    property alias legend: legend
    property alias xLabels: xAxisLabels
    property alias yLabels: yAxisLabels

    // The two grids themselves, so that an application can restyle their layers (a dark
    // theme needs darker lines than the built-in light grey).
    property alias horizontalLines: horizontalLines
    property alias verticalLines: verticalLines
    property alias verticalLinesVisible: verticalLines.visible
    property alias horizontalLinesVisible: horizontalLines.visible
    property alias xRange: lineChart.xRange
    property alias yRange: lineChart.yRange
    property alias xAxisSource: xAxisLabels.source
    property alias yAxisSource: yAxisLabels.source
    property alias pointDelegate: lineChart.pointDelegate
    property alias highlightEnabled: legend.highlightEnabled

    background: Rectangle {
        color: Theme.backgroundColor
    }

    contentItem: Item {
        // Where the x labels, the legend and the chart start: beside the y labels while they show.
        readonly property real contentLeft: yAxisLabels.visible ? yAxisLabels.width : 0

        GridLines {
            id: horizontalLines
            anchors.fill: lineChart
            chart: lineChart
            major.frequency: 2
            major.lineWidth: 2
            major.color: Qt.rgba(0.8, 0.8, 0.8, 1.0)
            minor.frequency: 1
            minor.lineWidth: 1
            minor.color: Qt.rgba(0.8, 0.8, 0.8, 1.0)
        }

        GridLines {
            id: verticalLines
            anchors.fill: lineChart
            chart: lineChart
            direction: GridLines.Vertical
            major.count: 1
            major.lineWidth: 2
            major.color: Qt.rgba(0.8, 0.8, 0.8, 1.0)
            minor.count: 3
            minor.lineWidth: 1
            minor.color: Qt.rgba(0.8, 0.8, 0.8, 1.0)
        }

        AxisLabels {
            id: yAxisLabels
            anchors.left: parent.left
            anchors.top: parent.top
            // Beside the chart, also when the x labels are hidden and the chart reaches down.
            anchors.bottom: xAxisLabels.visible ? xAxisLabels.top : legend.top
            direction: AxisLabels.VerticalBottomTop
            delegate: Label {
                text: AxisLabels.label
            }
            source: Charts.ChartAxisSource {
                chart: lineChart
                axis: Charts.ChartAxisSource.YAxis
                itemCount: 5
            }
        }

        AxisLabels {
            id: xAxisLabels
            anchors.left: parent.left
            anchors.leftMargin: parent.contentLeft
            anchors.right: parent.right
            anchors.bottom: legend.top
            delegate: Label {
                text: AxisLabels.label
            }
            source: Charts.ChartAxisSource {
                chart: lineChart
                axis: Charts.ChartAxisSource.XAxis
                itemCount: 5
            }
        }

        Legend {
            id: legend
            anchors.left: parent.left
            anchors.leftMargin: parent.contentLeft
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.smallSpacing
            chart: lineChart
        }

        Charts.LineChart {
            id: lineChart
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: parent.contentLeft
            anchors.right: parent.right
            anchors.bottom: xAxisLabels.visible ? xAxisLabels.top : legend.top

            xRange.automatic: true
            yRange.automatic: true
            colorSource: Charts.ColorGradientSource {
                id: colorSource
                baseColor: Theme.highlightColor
                itemCount: lineChart.valueSources.length
            }
            nameSource: Charts.ArraySource {
                id: nameSource
                array: ["1", "2", "3", "4", "5"]
            }
            highlight: legend.highlightedIndex
        }
    }
}
