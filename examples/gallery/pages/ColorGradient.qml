import QtQuick
import org.orvik.plotvane

// Colours from one base colour instead of a hand-written list: a gradient source steps the
// hue evenly around the colour wheel and keeps the base colour's saturation and brightness.
// Its count follows what it colours, so adding a series or a segment needs no new colour.
Item {
    // Twelve equal segments, each with the next hue.
    PieChart {
        id: wheel
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 40
        width: Math.min(parent.height - 80, (parent.width - 120) / 2)
        height: width
        thickness: width / 4
        valueSources: ArraySource { id: segments; array: Array(12).fill(1) }
        colorSource: ColorGradientSource {
            baseColor: "#14b1ab"
            itemCount: segments.array.length
        }
    }

    // Five stacked series, one hue each.
    BarChart {
        id: bars
        anchors.left: wheel.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 40
        stacked: true
        spacing: 8
        radius: 3
        valueSources: [
            ArraySource { array: [5, 7, 6, 8, 9, 7] },
            ArraySource { array: [4, 3, 5, 4, 6, 5] },
            ArraySource { array: [3, 4, 2, 5, 3, 4] },
            ArraySource { array: [2, 3, 4, 2, 3, 2] },
            ArraySource { array: [1, 2, 2, 3, 2, 3] }
        ]
        colorSource: ColorGradientSource {
            baseColor: "#e8505b"
            itemCount: bars.valueSources.length
        }
    }
}
