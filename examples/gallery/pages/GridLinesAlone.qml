import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Grid lines on their own: each direction, layers by frequency and by count, a crossed grid
// and one that follows a chart's ranges.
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
            anchors.margins: 16
            anchors.topMargin: 34
        }
    }

    component DarkGrid: GridLines {
        anchors.fill: parent
        minor.color: "#464a55"
        major.color: "#8a90a0"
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
            text: "Horizontal: every 10 and 20"
            DarkGrid {
                minor.frequency: 1
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Vertical: 3 major, 11 minor lines"
            DarkGrid {
                direction: GridLines.Vertical
                major.count: 3
                major.lineWidth: 2
                minor.count: 11
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Crossed: every 16 and 48"
            DarkGrid {
                spacing: 16
                major.frequency: 3
                minor.frequency: 1
            }
            DarkGrid {
                direction: GridLines.Vertical
                spacing: 16
                major.frequency: 3
                minor.frequency: 1
            }
        }
        Panel {
            width: parent.cellWidth
            height: parent.cellHeight
            text: "Following a chart's ranges"
            DarkGrid {
                chart: chart
                major.visible: false
                minor.frequency: 1
            }
            DarkGrid {
                direction: GridLines.Vertical
                chart: chart
                minor.frequency: 1
                major.frequency: 2
            }
            LineChart {
                id: chart
                anchors.fill: parent
                lineWidth: 3
                yRange.increment: 2
                valueSources: ArraySource { array: [3, 5, 4, 7, 6, 9, 8, 11, 10, 12] }
                colorSource: ArraySource { array: ["#e8505b"] }
            }
        }
    }
}
