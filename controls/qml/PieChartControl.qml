import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A pie chart with a text in its centre, every part reachable through an alias.
Control {
    id: control

    property alias valueSources: pieChart.valueSources
    property alias names: nameSource.array
    property alias color: colorSource.baseColor
    property alias range: pieChart.range
    property alias chart: pieChart
    property alias highlight: pieChart.highlight
    property alias text: centerLabel.text

    implicitWidth: Theme.gridUnit * 5
    implicitHeight: Theme.gridUnit * 5

    contentItem: Item {
        Charts.PieChart {
            id: pieChart
            anchors.fill: parent
            nameSource: Charts.ArraySource {
                id: nameSource
                array: []
            }
            colorSource: Charts.ColorGradientSource {
                id: colorSource
                baseColor: Theme.highlightColor
                itemCount: pieChart.valueSources.length
            }
        }

        Label {
            id: centerLabel
            anchors.centerIn: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
