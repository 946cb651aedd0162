import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A BarChartControl: a name under each group of bars, round values on the value axis with the
// grid on them, a legend and titles, all in one declaration.
ControlPage {
    BarChartControl {
        anchors.fill: parent
        anchors.margins: 16
        title: "Units sold"
        valueTitle: "Units"
        categoryTitle: "Region"
        highlightEnabled: true
        names: ["2025", "2026"]
        categories: ["North", "East", "South", "West"]
        valueSources: [
            ArraySource { array: [9, 14, 6, 11] },
            ArraySource { array: [5, 8, 12, 7] }
        ]
    }
}
