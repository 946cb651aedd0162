import QtQuick
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// PieChartControl as a gauge: a rounded 270 degree sweep with the reading in the middle.
ControlPage {
    id: page

    SingleValueSource {
        id: reading
        value: 64
    }

    Row {
        anchors.centerIn: parent
        spacing: 48

        PieChartControl {
            width: 220
            height: 220
            valueSources: [reading]
            range { automatic: false; from: 0; to: 100 }
            chart.thickness: 22
            chart.fromAngle: -135
            chart.toAngle: 135
            chart.smoothEnds: true
            chart.backgroundColor: Theme.minorGridColor
            text: Math.round(reading.value) + " %"
            font.pixelSize: 36
        }

        // The same control at its implicit size, five grid units square.
        PieChartControl {
            anchors.verticalCenter: parent.verticalCenter
            valueSources: [SingleValueSource { value: 100 - reading.value }]
            range { automatic: false; from: 0; to: 100 }
            chart.thickness: 8
            chart.backgroundColor: Theme.minorGridColor
            text: Math.round(100 - reading.value) + " %"
        }
    }

    Timer {
        interval: 800
        running: true
        repeat: true
        onTriggered: reading.value = Math.max(5, Math.min(95, reading.value + (Math.random() - 0.5) * 16))
    }
}
