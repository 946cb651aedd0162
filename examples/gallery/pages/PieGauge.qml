import QtQuick
import org.orvik.plotvane

// A gauge: a 270 degree sweep with rounded ends, partly filled against a fixed range.
Item {
    PieChart {
        anchors.fill: parent
        anchors.margins: 40
        thickness: 30
        fromAngle: -135
        toAngle: 135
        smoothEnds: true
        backgroundColor: "#3a3c44"
        range.automatic: false
        range.to: 100
        valueSources: SingleValueSource { value: 68 }
        colorSource: SingleValueSource { value: "#14b1ab" }
    }
}
