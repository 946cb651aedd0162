import QtQuick
import QtQuick.Controls
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// A day of a sensor log against the clock: samples at irregular times (every few minutes, more
// often while the temperature moves, none during an outage in the afternoon), placed by their
// timestamps through an x source and labelled on calendar steps of a DateTime axis.
ControlPage {
    id: page
    LineChartControl {
        id: control
        anchors.fill: parent
        anchors.margins: 16
        lineWidth: 2
        fillOpacity: 0.15
        names: ["Greenhouse", "Outside"]
        xSource: times
        xScale: ValueAxisSource.DateTime
        xTicks.timeZone: "UTC"
        legend.formatValue: value => value.toFixed(1) + " °C"
        valueSources: [greenhouse, outside]
    }

    ArraySource { id: times }
    ArraySource { id: greenhouse }
    ArraySource { id: outside }

    // The same log on every run: a small generator of its own instead of Math.random().
    property real seed: 7
    function random() {
        seed = (seed * 16807) % 2147483647
        return seed / 2147483647
    }

    Component.onCompleted: {
        const start = Date.UTC(2027, 0, 1)
        const day = 24 * 3600 * 1000
        const xs = [], inside = [], out = []
        let t = start
        while (t < start + day) {
            const hour = (t - start) / 3600000
            // Warming through the morning, cooling after the afternoon.
            const sun = Math.max(0, Math.sin((hour - 6) / 14 * Math.PI))
            xs.push(t)
            out.push(2 + 9 * sun + (random() - 0.5))
            inside.push(16 + 8 * sun + 0.6 * Math.sin(hour * 3) + 0.4 * (random() - 0.5))
            // Every 4 to 25 minutes; an outage of the logger from 14:10 to 15:40.
            t += (4 + random() * 21) * 60000
            if (hour > 14.1 && hour < 14.5)
                t += 90 * 60000
        }
        times.array = xs
        greenhouse.array = inside
        outside.array = out
    }
}
