import QtQuick
import org.orvik.plotvane

// A plain pie: one source, the ring as thick as the radius.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: Math.min(width, height) / 2
        valueSources: ArraySource { array: [35, 25, 20, 12, 8] }
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab", "#4c7bd9", "#a86bd1"] }
    }
}
