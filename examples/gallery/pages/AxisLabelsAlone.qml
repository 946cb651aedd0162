import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Axis labels on their own: each direction, aligned against their ticks in different ways,
// kept inside the item or overhanging its ends. Each panel marks the label positions with a
// grid of the same count, so the alignment is easy to see.
Item {
    component Panel: Rectangle {
        property alias text: caption.text
        default property alias content: area.data

        radius: 4
        color: "#2c2e35"

        Text {
            id: caption
            x: 12
            y: 8
            color: "#c8ccd6"
            font.pixelSize: 13
        }
        Item {
            id: area
            anchors.fill: parent
            anchors.margins: 24
            anchors.topMargin: 40
        }
    }

    component Tag: Rectangle {
        id: tag
        width: text.implicitWidth + 10
        height: text.implicitHeight + 4
        radius: 3
        color: "#3e4250"
        Text {
            id: text
            anchors.centerIn: parent
            // The attached values belong to the delegate's root item.
            text: tag.AxisLabels.label
            color: "#ffffff"
            font.pixelSize: 12
        }
    }

    // Five ticks: lines at both ends and three between.
    component Ticks: GridLines {
        anchors.fill: parent
        major.count: 3
        major.color: "#5a5f6d"
        minor.visible: false
    }

    ArraySource {
        id: words
        array: ["alpha", "beta", "gamma", "delta", "epsilon"]
    }

    Grid {
        anchors.fill: parent
        anchors.margins: 40
        columns: 2
        spacing: 16

        readonly property real cellWidth: (width - spacing) / 2
        readonly property real cellHeight: (height - spacing) / 2

        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Left to right: centred, and kept inside"
            Ticks {}
            AxisLabels {
                anchors.left: parent.left
                anchors.right: parent.right
                y: 10
                source: words
                delegate: Tag {}
            }
            AxisLabels {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                constrainToBounds: false
                source: words
                delegate: Tag {}
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Right to left, left edges on the tick, kept inside"
            Ticks {}
            AxisLabels {
                anchors.fill: parent
                direction: AxisLabels.HorizontalRightLeft
                alignment: Qt.AlignLeft | Qt.AlignTop
                source: words
                delegate: Tag {}
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Top to bottom, right-aligned"
            Ticks { direction: GridLines.Vertical }
            AxisLabels {
                anchors.fill: parent
                direction: AxisLabels.VerticalTopBottom
                alignment: Qt.AlignRight | Qt.AlignVCenter
                source: words
                delegate: Tag {}
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Bottom to top, a chart's values"
            Ticks { direction: GridLines.Vertical }
            AxisLabels {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                direction: AxisLabels.VerticalBottomTop
                alignment: Qt.AlignLeft | Qt.AlignVCenter
                constrainToBounds: false
                source: ChartAxisSource { chart: values; axis: ChartAxisSource.YAxis; itemCount: 5 }
                delegate: Tag {}
            }
            LineChart {
                id: values
                anchors.fill: parent
                anchors.leftMargin: 40
                lineWidth: 2
                yRange { automatic: false; from: 0; to: 40 }
                valueSources: ArraySource { array: [12, 18, 15, 27, 22, 31, 26, 35, 30] }
                colorSource: ArraySource { array: ["#14b1ab"] }
            }
        }
    }
}
