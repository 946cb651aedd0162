import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Bars growing from the left edge; the indices run from the top down. The value axis runs
// along the bottom, the names of the rows down the left side, centred on each row of bars.
Item {
    component AxisText: Text {
        color: "#9aa0ad"
        font.pixelSize: 12
    }

    Rectangle {
        id: panel
        anchors.fill: parent
        anchors.margins: 40
        radius: 4
        color: "#2c2e35"

        readonly property var names: ["North", "East", "South", "West"]
        readonly property real slotHeight: plot.height / names.length

        AxisLabels {
            id: rowLabels
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.top: plot.top
            anchors.topMargin: panel.slotHeight / 2
            anchors.bottom: plot.bottom
            anchors.bottomMargin: panel.slotHeight / 2
            direction: AxisLabels.VerticalTopBottom
            alignment: Qt.AlignRight | Qt.AlignVCenter
            constrainToBounds: false
            source: ArraySource { array: panel.names }
            delegate: AxisText { text: AxisLabels.label }
        }

        AxisLabels {
            id: valueLabels
            anchors.left: plot.left
            anchors.right: plot.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            constrainToBounds: false
            source: ChartAxisSource { chart: bars; axis: ChartAxisSource.YAxis; itemCount: 5 }
            delegate: AxisText { text: AxisLabels.label }
        }

        Item {
            id: plot
            anchors.left: rowLabels.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 22
            anchors.top: parent.top
            anchors.topMargin: 16
            anchors.bottom: valueLabels.top
            anchors.bottomMargin: 8

            // Value lines on the value labels, behind the bars.
            GridLines {
                anchors.fill: parent
                major.count: 3
                major.color: "#444853"
                minor.count: 7
                minor.color: "#33363f"
            }

            BarChart {
                id: bars
                anchors.fill: parent
                orientation: BarChart.HorizontalOrientation
                spacing: 8
                radius: 6
                yRange { automatic: false; from: 0; to: 16 }
                valueSources: [
                    ArraySource { array: [9, 14, 6, 11] },
                    ArraySource { array: [5, 8, 12, 7] }
                ]
                colorSource: ArraySource { array: ["#4c7bd9", "#a86bd1"] }
            }
        }
    }
}
