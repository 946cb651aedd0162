import QtQuick
import QtQuick.Controls
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Zoom and pan in a LineChartControl: the wheel zooms around the pointer, a drag pans, a
// rectangle dragged with Shift zooms to it, two fingers pinch and pan, + - and the arrows
// work once the chart has the focus. The axes, the grid and the hover follow the view; the
// button at the top right (or a double click) brings back the whole series. Opens zoomed
// into the middle of 20,000 points.
ControlPage {
    id: page
    LineChartControl {
        id: control
        anchors.fill: parent
        anchors.margins: 16
        zoomEnabled: true
        lineWidth: 1.5
        names: ["Signal", "Trend"]
        yRange { automatic: false; from: -2; to: 2 }
        valueSources: [
            ArraySource { id: signal },
            ArraySource { id: trend }
        ]
    }

    Component.onCompleted: {
        const count = 20000
        const values = new Array(count)
        const smooth = new Array(count)
        for (let i = 0; i < count; ++i) {
            const t = i / count
            smooth[i] = Math.sin(t * 12) * Math.cos(t * 3)
            values[i] = smooth[i] + 0.3 * Math.sin(i / 23) * Math.sin(i / 5.3)
        }
        signal.numbers = values
        trend.numbers = smooth
    }
    // The middle twentieth and half the height, as a rectangle dragged out there would, once
    // the chart has laid out its data.
    Timer {
        interval: 50
        running: true
        onTriggered: {
            const v = control.viewport
            v.zoomTo(Qt.rect(v.width * 0.475, v.height * 0.25, v.width * 0.05, v.height * 0.5))
        }
    }
}
