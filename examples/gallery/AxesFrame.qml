pragma ComponentBehavior: Bound
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A dark panel that puts a chart on a grid between its two axes. The value axis is labelled
// from the chart's own range; the other axis either from the chart's x range (lines) or with
// one name per bar slot (bars). The grid's value lines lie on the value labels.
Rectangle {
    id: frame

    // The chart shown, declared inside the frame; it fills the plot area.
    property XYChart chart: null
    default property alias content: plot.data

    // Labels along the value axis; the grid draws a major line on each of them.
    property int valueLabelCount: 5
    // Labels along the index axis when there are no categories: indices spread edge to edge.
    // With 4·k + 1 points they fall exactly on points.
    property int indexLabelCount: 5
    // Without index labels the plot reaches down to the bottom margin.
    property bool indexLabelsVisible: true
    // HorizontalRightLeft for charts whose index 0 is at the right edge (XYChart.ZeroAtEnd).
    property int indexDirection: AxisLabels.HorizontalLeftRight
    // The labels along the bottom instead of the chart's indices (x values, say).
    property DataSource xLabelSource: null
    // One name per bar slot, centred under the slot; empty for an index axis.
    property var categories: []
    // Vertical lines at every indexLineFrequency-th point of a line chart (not with categories).
    property bool indexLinesVisible: categories.length === 0
    property int indexLineFrequency: 1

    property var formatValue: function(text) { return text }
    property var formatIndex: function(text) { return text }

    readonly property color labelColor: "#9aa0ad"
    readonly property color minorLineColor: "#33363f"
    readonly property color majorLineColor: "#444853"

    radius: 4
    color: "#2c2e35"

    component AxisText: Text {
        color: frame.labelColor
        font.pixelSize: 12
    }

    // Value labels, right-aligned against the plot, centred on their grid lines.
    AxisLabels {
        id: valueLabels
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.top: plot.top
        anchors.bottom: plot.bottom
        direction: AxisLabels.VerticalBottomTop
        alignment: Qt.AlignRight | Qt.AlignVCenter
        constrainToBounds: false
        source: ChartAxisSource {
            chart: frame.chart
            axis: ChartAxisSource.YAxis
            itemCount: frame.valueLabelCount
        }
        delegate: AxisText {
            text: frame.formatValue.call(frame, AxisLabels.label)
        }
    }

    Item {
        id: plot
        anchors.left: valueLabels.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 22
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.bottom: indexLabels.visible ? indexLabels.top : parent.bottom
        anchors.bottomMargin: indexLabels.visible ? 8 : 16

        // Behind the chart: the value lines divide the height as the labels do.
        GridLines {
            z: -1
            anchors.fill: parent
            direction: GridLines.Vertical
            major.count: frame.valueLabelCount - 2
            major.color: frame.majorLineColor
            minor.count: 2 * frame.valueLabelCount - 3
            minor.color: frame.minorLineColor
        }
        GridLines {
            z: -1
            anchors.fill: parent
            visible: frame.indexLinesVisible
            chart: frame.chart
            major.visible: false
            minor.frequency: frame.indexLineFrequency
            minor.color: frame.minorLineColor
        }
    }

    // Index labels: either the chart's x values from edge to edge, or one name per slot.
    readonly property real slotWidth: categories.length > 0 ? plot.width / categories.length : 0
    AxisLabels {
        id: indexLabels
        anchors.left: plot.left
        anchors.leftMargin: frame.slotWidth / 2
        anchors.right: plot.right
        anchors.rightMargin: frame.slotWidth / 2
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        visible: frame.indexLabelsVisible
        direction: frame.indexDirection
        constrainToBounds: false
        source: frame.categories.length > 0 ? categorySource : (frame.xLabelSource ?? indexSource)
        delegate: AxisText {
            text: frame.categories.length > 0 ? AxisLabels.label : frame.formatIndex.call(frame, AxisLabels.label)
        }
    }
    ChartAxisSource {
        id: indexSource
        chart: frame.chart
        axis: ChartAxisSource.XAxis
        itemCount: frame.indexLabelCount
    }
    ArraySource {
        id: categorySource
        array: frame.categories
    }
}
