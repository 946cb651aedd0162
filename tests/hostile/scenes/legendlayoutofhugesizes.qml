pragma ComponentBehavior: Bound
import QtQuick
import org.orvik.plotvane.controls

// A legend layout of cells and spacings near the largest double, whose sums overflow.
Rectangle {
    id: scene
    color: "#808080"
    property real cellHeight: 20
    property real cellWidth: 50
    LegendLayout {
        objectName: "layout"
        width: 200
        Repeater {
            model: ["red", "lime", "blue"]
            // Only the top 20 px of a cell are painted, however tall it says it is.
            Item {
                id: cell
                required property string modelData
                implicitWidth: scene.cellWidth
                implicitHeight: scene.cellHeight
                Rectangle { width: parent.width; height: 20; color: cell.modelData }
            }
        }
    }
}
