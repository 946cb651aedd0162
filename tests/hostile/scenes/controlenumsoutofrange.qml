import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls

// The controls' enumeration properties set to integers that name no value.
Item {
    GridLines {
        objectName: "grid"
        anchors.fill: parent
        spacing: 20
        major.color: "red"
        minor.color: "blue"
        direction: Number(5) // attack
    }
    AxisLabels {
        objectName: "labels"
        width: parent.width
        height: 20
        source: ArraySource { array: [1, 2, 3] }
        delegate: Rectangle { width: 6; height: 6; color: "white" }
        direction: Number(9) // attack
    }
}
