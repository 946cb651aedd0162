import QtQuick
import QtQuick.Controls
import Gallery
import org.orvik.plotvane
import org.orvik.plotvane.controls

// Radioactive decay on a logarithmic y axis: each isotope's count rate falls as a straight line,
// its slope the decay constant, over six powers of ten. The counts are measured at growing
// intervals (an x source), and the background's readings of 0 have no place on the axis.
ControlPage {
    id: page
    LineChartControl {
        id: control
        anchors.fill: parent
        anchors.margins: 16
        lineWidth: 2
        names: ["Half-life 20 min", "Half-life 2 h", "Background"]
        xSource: minutes
        yScale: ValueAxisSource.Logarithmic
        legend.formatValue: value => value < 1 ? value.toPrecision(2) : Math.round(value) + " /s"
        valueSources: [fast, slow, background]
    }

    ArraySource { id: minutes }
    ArraySource { id: fast }
    ArraySource { id: slow }
    ArraySource { id: background }

    Component.onCompleted: {
        const xs = [], a = [], b = [], c = []
        for (let t = 0, step = 1; t <= 480; t += step, step = Math.min(step * 1.15, 30)) {
            xs.push(t)
            a.push(1e5 * Math.pow(0.5, t / 20))
            b.push(2e3 * Math.pow(0.5, t / 120))
            // A counter of a few per second that often reads nothing.
            c.push(Math.floor(t * 7.3) % 5 === 0 ? 0 : 0.5 + (Math.floor(t * 3.1) % 4) * 0.5)
        }
        minutes.array = xs
        fast.array = a
        slow.array = b
        background.array = c
    }
}
