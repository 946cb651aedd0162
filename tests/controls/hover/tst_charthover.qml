import QtQuick
import QtTest
import org.orvik.plotvane
import org.orvik.plotvane.controls

Item {
    id: root
    width: 500
    height: 400

    Component {
        id: lineComponent
        LineChartControl {
            id: lineControl
            readonly property var values: [[3, 7, 1.5, 9, 4, 6], [10, 2, 8, 5.25, 12, 1]]
            anchors.fill: parent
            names: ["Alpha", "Beta"]
            valueSources: [ArraySource { array: lineControl.values[0] }, ArraySource { array: lineControl.values[1] }]
        }
    }

    Component {
        id: barComponent
        BarChartControl {
            id: barControl
            readonly property var values: [4, 9, 2]
            anchors.fill: parent
            names: ["Sales"]
            valueSources: [ArraySource { array: barControl.values }]
        }
    }

    Component {
        id: groupedBarComponent
        BarChartControl {
            id: groupedControl
            readonly property var values: [[4, 9, 2], [6, 1, 7]]
            anchors.fill: parent
            names: ["North", "South"]
            valueSources: [ArraySource { array: groupedControl.values[0] }, ArraySource { array: groupedControl.values[1] }]
        }
    }

    Component {
        id: ringsComponent
        PieChartControl {
            id: ringsControl
            readonly property var values: [[2, 2], [1, 1, 2]]
            anchors.fill: parent
            chart.thickness: 30
            chart.indexingMode: Chart.IndexAllValues
            names: ["A", "B", "C", "D", "E"]
            valueSources: [ArraySource { array: ringsControl.values[0] }, ArraySource { array: ringsControl.values[1] }]
        }
    }

    Component {
        id: denseComponent
        LineChartControl {
            id: denseControl
            readonly property var values: {
                const first = [], second = []
                for (let i = 0; i < 5000; ++i) {
                    first.push(Math.round(50 + 40 * Math.sin(i / 37)))
                    second.push(i % 97)
                }
                return [first, second]
            }
            anchors.fill: parent
            names: ["Sine", "Saw"]
            valueSources: [ArraySource { array: denseControl.values[0] }, ArraySource { array: denseControl.values[1] }]
        }
    }

    Component {
        id: customToolTip
        Rectangle {
            id: custom
            property ChartHover hover
            implicitWidth: 160
            implicitHeight: 20
            Text {
                text: custom.hover ? custom.hover.entries.map(entry => entry.name + "=" + entry.value).join(";") : ""
            }
        }
    }

    Component {
        id: customCrosshair
        Rectangle {
            implicitWidth: 5
            color: "red"
        }
    }

    Component {
        id: pieComponent
        PieChartControl {
            id: pieControl
            readonly property var values: [1, 3]
            anchors.fill: parent
            names: ["Small", "Large"]
            valueSources: [ArraySource { array: pieControl.values }]
        }
    }

    Component {
        id: scatterComponent
        Item {
            id: scatterItem
            readonly property var xs: [0.5, 2, 3.25, 4]
            readonly property var values: [[3, 7, 1.5, 9], [10, 2, 8]]
            readonly property var names: ["Alpha", "Beta"]
            readonly property var colors: ["#1f77b4", "#d62728"]
            property alias chart: scatter
            property alias hover: scatterHover
            anchors.fill: parent
            ScatterChart {
                id: scatter
                anchors.fill: parent
                anchors.margins: 20
                markerSize: 10
                xSource: ArraySource { array: scatterItem.xs }
                xRange { automatic: false; from: 0; to: 5 }
                yRange { automatic: false; from: 0; to: 12 }
                nameSource: ArraySource { array: scatterItem.names }
                colorSource: ArraySource { array: scatterItem.colors }
                valueSources: [ArraySource { array: scatterItem.values[0] }, ArraySource { array: scatterItem.values[1] }]
            }
            ChartHover {
                id: scatterHover
                chart: scatter
            }
        }
    }

    TestCase {
        id: test
        name: "ChartHover"
        when: windowShown

        function initTestCase() {
            // Positions are read from what the real renderer lays out.
            verify(GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown,
                   "the scene graph runs on the software backend")
        }

        function cleanup() {
            // Leave the pointer outside every chart.
            mouseMove(root, root.width + 50, root.height + 50)
        }

        // The Text items under item, depth first.
        function texts(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child instanceof Text && child.visible)
                    found.push(child.text)
                found = found.concat(texts(child))
            }
            return found
        }

        function makeControl(component, properties) {
            const control = createTemporaryObject(component, root, properties || {})
            verify(control)
            waitForRendering(control)
            // A frame for the chart's layout, picking reads what is drawn.
            wait(50)
            return control
        }

        // The chart's point (in its own coordinates) moved to in the window.
        function hoverAt(chart, x, y) {
            const at = chart.mapToItem(root, x, y)
            mouseMove(root, at.x, at.y)
        }

        function test_line_data() {
            return [
                { tag: "first point", index: 0, nudge: 2 },
                { tag: "inner point, left of it", index: 2, nudge: -3 },
                { tag: "inner point, right of it", index: 3, nudge: 3 },
                { tag: "last point", index: 5, nudge: -2 },
            ]
        }

        function test_line(data) {
            const control = makeControl(lineComponent)
            const chart = control.chart
            const hover = control.hover
            // Six items over the range 0 ... 5 from the left edge to the right one.
            const count = control.values[0].length
            const pointX = data.index * chart.width / (count - 1)
            hoverAt(chart, pointX + data.nudge, chart.height / 2)
            tryVerify(() => hover.active, 1000, "no tool tip")

            compare(hover.entries.length, 2)
            const shown = texts(hover.toolTip)
            const names = ["Alpha", "Beta"]
            for (let s = 0; s < 2; ++s) {
                const value = control.values[s][data.index]
                compare(hover.entries[s].name, names[s])
                compare(hover.entries[s].value, value)
                // Short values read as written, with the locale's decimal point.
                const text = String(value).replace(".", Qt.locale().decimalPoint)
                verify(shown.indexOf(names[s]) >= 0, shown.join("|"))
                verify(shown.indexOf(text) >= 0, text + " not in " + shown.join("|"))
                verify(Qt.colorEqual(hover.entries[s].color, Theme.seriesColors[s]))
            }
            // The crosshair stands on the point's x.
            verify(hover.crosshair)
            const middle = hover.crosshair.mapToItem(chart, hover.crosshair.width / 2, 0).x
            verify(Math.abs(middle - pointX) <= 1, middle + " for " + pointX)
            compare(hover.crosshair.height, hover.height)

            // The series nearest to the pointer is emphasised while the tool tip shows.
            const nearest = Math.abs(hover.entries[0].position.y - chart.height / 2)
                          <= Math.abs(hover.entries[1].position.y - chart.height / 2) ? 0 : 1
            compare(chart.highlight, nearest)

            // Gone when the pointer leaves, the legend's highlight back.
            mouseMove(root, root.width + 50, root.height + 50)
            tryVerify(() => !hover.active, 1000)
            compare(hover.toolTip, null)
            compare(hover.crosshair, null)
            compare(chart.highlight, -1)
        }

        function test_formatter() {
            const control = makeControl(lineComponent)
            control.hover.formatter = (value, series, index) => "#" + series + ":" + index + "=" + value
            hoverAt(control.chart, control.chart.width / 5, control.chart.height / 2)
            tryVerify(() => control.hover.active, 1000)
            const shown = texts(control.hover.toolTip)
            verify(shown.indexOf("#0:1=" + control.values[0][1]) >= 0, shown.join("|"))
            verify(shown.indexOf("#1:1=" + control.values[1][1]) >= 0, shown.join("|"))
        }

        function test_insideWindow_data() {
            return [
                { tag: "right edge", fx: 0.995, fy: 0.3 },
                { tag: "bottom edge", fx: 0.3, fy: 0.99 },
                { tag: "bottom right corner", fx: 0.995, fy: 0.99 },
                { tag: "top left corner", fx: 0.005, fy: 0.01 },
            ]
        }

        function test_insideWindow(data) {
            const control = makeControl(lineComponent)
            const chart = control.chart
            hoverAt(chart, chart.width * data.fx, chart.height * data.fy)
            tryVerify(() => control.hover.active, 1000)
            const tip = control.hover.toolTip
            verify(tip.width > 0 && tip.height > 0)
            const window = tip.Window.window
            const topLeft = tip.mapToItem(null, 0, 0)
            verify(topLeft.x >= 0 && topLeft.y >= 0, topLeft.x + "," + topLeft.y)
            verify(topLeft.x + tip.width <= window.width, (topLeft.x + tip.width) + " > " + window.width)
            verify(topLeft.y + tip.height <= window.height, (topLeft.y + tip.height) + " > " + window.height)
            // Not under the pointer, which would hide what it points at.
            const pointer = chart.mapToItem(null, chart.width * data.fx, chart.height * data.fy)
            verify(pointer.x < topLeft.x || pointer.x > topLeft.x + tip.width
                   || pointer.y < topLeft.y || pointer.y > topLeft.y + tip.height)
        }

        function test_bar() {
            const control = makeControl(barComponent)
            const chart = control.chart
            const hover = control.hover
            for (let i = 0; i < control.values.length; ++i) {
                const rect = chart.rectOf(0, i)
                hoverAt(chart, rect.x + rect.width / 2, rect.y + rect.height * 0.75)
                tryVerify(() => hover.active && hover.entries[0].index === i, 1000, "bar " + i)
                compare(hover.entries.length, 1)
                compare(hover.entries[0].name, "Sales")
                compare(hover.entries[0].value, control.values[i])
                const shown = texts(hover.toolTip)
                verify(shown.indexOf("Sales") >= 0 && shown.indexOf(String(control.values[i])) >= 0, shown.join("|"))
                compare(hover.crosshair, null)
                compare(chart.highlight, 0)
            }
            // Above the lowest bar is the background: nothing to show.
            const low = chart.rectOf(0, 2)
            hoverAt(chart, low.x + low.width / 2, low.y - 10)
            tryVerify(() => !hover.active, 1000)
            compare(chart.highlight, -1)
        }

        function test_pie() {
            const control = makeControl(pieComponent)
            const chart = control.chart
            const hover = control.hover
            // Set before: the hover emphasis lasts only while it shows.
            control.highlight = 1
            const total = control.values[0] + control.values[1]
            // The middle of the ring, which reaches the thickness in from the edge.
            const radius = Math.min(chart.width, chart.height) / 2 - chart.thickness / 2
            const names = ["Small", "Large"]
            let start = 0
            for (let i = 0; i < control.values.length; ++i) {
                // The middle of the segment's sweep, clockwise from twelve o'clock.
                const angle = (start + control.values[i] / 2) / total * 2 * Math.PI
                start += control.values[i]
                hoverAt(chart, chart.width / 2 + Math.sin(angle) * radius, chart.height / 2 - Math.cos(angle) * radius)
                tryVerify(() => hover.active && hover.entries[0].index === i, 1000, "segment " + i)
                compare(hover.entries[0].name, names[i])
                compare(hover.entries[0].value, control.values[i])
                const shown = texts(hover.toolTip)
                verify(shown.indexOf(names[i]) >= 0 && shown.indexOf(String(control.values[i])) >= 0, shown.join("|"))
                compare(chart.highlight, i)
            }
            mouseMove(root, root.width + 50, root.height + 50)
            tryVerify(() => !hover.active, 1000)
            compare(chart.highlight, 1)
        }

        // Where a marker's centre lies by the fixed ranges: x over 0 ... 5, y over 0 ... 12.
        function markerPlace(chart, x, value) {
            return Qt.point(x / 5 * chart.width, (1 - value / 12) * chart.height)
        }

        function test_scatter() {
            const control = makeControl(scatterComponent)
            const chart = control.chart
            const hover = control.hover
            for (let s = 0; s < 2; ++s) {
                for (let i = 0; i < control.values[s].length; ++i) {
                    const place = markerPlace(chart, control.xs[i], control.values[s][i])
                    // Beside the marker, not on its centre: the nearest one is found.
                    hoverAt(chart, place.x + 2, place.y - 2)
                    tryVerify(() => hover.active && hover.entries[0].series === s && hover.entries[0].index === i, 1000,
                              "marker " + s + "/" + i)
                    compare(hover.entries.length, 1)
                    const entry = hover.entries[0]
                    compare(entry.name, control.names[s])
                    compare(entry.value, control.values[s][i])
                    compare(entry.x, control.xs[i])
                    verify(Qt.colorEqual(entry.color, control.colors[s]))
                    verify(Math.abs(entry.position.x - place.x) <= 1 && Math.abs(entry.position.y - place.y) <= 1,
                           entry.position + " for " + place)
                    const local = (value) => String(value).replace(".", Qt.locale().decimalPoint)
                    const pair = "(" + local(control.xs[i]) + ", " + local(control.values[s][i]) + ")"
                    const shown = texts(hover.toolTip)
                    verify(shown.indexOf(control.names[s]) >= 0 && shown.indexOf(pair) >= 0, pair + " not in " + shown.join("|"))
                    // The swatch in the series' colour.
                    let swatch = false
                    const rows = hover.toolTip.children[0].children
                    for (let r = 0; r < rows.length; ++r) {
                        for (let p = 0; p < rows[r].children.length; ++p) {
                            const part = rows[r].children[p]
                            swatch = swatch || (part instanceof Rectangle && Qt.colorEqual(part.color, control.colors[s]))
                        }
                    }
                    verify(swatch, "no swatch")
                    compare(hover.crosshair, null)
                    compare(chart.highlight, s)
                }
            }
            // Far from every marker: nothing; the highlight gone with it.
            const empty = markerPlace(chart, 4.8, 0.3)
            hoverAt(chart, empty.x, empty.y)
            tryVerify(() => !hover.active, 1000)
            compare(chart.highlight, -1)
        }

        function test_scatterKeys() {
            const control = makeControl(scatterComponent)
            const chart = control.chart
            const hover = control.hover
            hover.forceActiveFocus()
            tryVerify(() => hover.activeFocus, 1000)
            // Right and left by item, up and down across the series: to the same item, or the
            // last one the shorter series has.
            const steps = [
                [Qt.Key_Right, 0, 0], [Qt.Key_Right, 0, 1], [Qt.Key_Right, 0, 2], [Qt.Key_Down, 1, 2],
                [Qt.Key_Right, 1, 2], [Qt.Key_Up, 0, 2], [Qt.Key_End, 0, 3], [Qt.Key_Right, 0, 3],
                [Qt.Key_Down, 1, 2], [Qt.Key_Left, 1, 1], [Qt.Key_Home, 1, 0], [Qt.Key_Up, 0, 0], [Qt.Key_Left, 0, 0]
            ]
            for (const [key, s, i] of steps) {
                keyClick(key)
                const entry = hover.focusedEntry
                verify(entry, "nothing reached after key " + key)
                compare(entry.series, s, "series after key " + key)
                compare(entry.index, i, "index after key " + key)
                compare(hover.entries.length, 1)
                compare(chart.highlight, s)
                const place = markerPlace(chart, control.xs[i], control.values[s][i])
                const at = hover.mapToItem(chart, hover.position.x, hover.position.y)
                verify(Math.abs(at.x - place.x) <= 1 && Math.abs(at.y - place.y) <= 1, at + " for " + place)
                const local = (value) => String(value).replace(".", Qt.locale().decimalPoint)
                compare(hover.announcement, control.names[s] + ", " + local(control.xs[i]) + ": " + local(control.values[s][i]))
            }
            keyClick(Qt.Key_Escape)
            compare(hover.focusedEntry, null)
            tryVerify(() => !hover.active, 1000)
            compare(chart.highlight, -1)
        }

        function test_touchHold() {
            const control = makeControl(barComponent)
            const chart = control.chart
            const hover = control.hover
            const rect = chart.rectOf(0, 1)
            const at = chart.mapToItem(root, rect.x + rect.width / 2, rect.y + rect.height / 2)
            const touch = touchEvent(root)
            touch.press(0, root, at.x, at.y).commit()
            // A tap is no hold.
            wait(100)
            verify(!hover.active)
            tryVerify(() => hover.active, 3000, "no tool tip while held")
            compare(hover.entries[0].value, control.values[1])
            compare(chart.highlight, 0)
            touch.release(0, root, at.x, at.y).commit()
            tryVerify(() => !hover.active, 1000)
            compare(chart.highlight, -1)
        }

        function test_stackedAndDense_data() {
            return [
                { tag: "stacked", component: lineComponent, stacked: true, fx: 0.6 },
                { tag: "dense", component: denseComponent, stacked: false, fx: 0.37 },
                { tag: "dense, at the end", component: denseComponent, stacked: false, fx: 0.999 },
            ]
        }

        // Each series' own value at the drawn x under the pointer, stacked or denser than the pixels.
        function test_stackedAndDense(data) {
            const control = makeControl(data.component)
            control.stacked = data.stacked
            waitForRendering(control)
            const chart = control.chart
            const hover = control.hover
            // The window's events carry whole pixels: a pixel and a half in from the end.
            const x = Math.min(chart.width * data.fx, chart.width - 1.5)
            hoverAt(chart, x, chart.height / 2)
            tryVerify(() => hover.active, 1000)
            compare(hover.entries.length, 2)
            const count = control.values[0].length
            // Within one device pixel column's worth of items, or the nearest of sparse points.
            const perPixel = Math.max(1, (count - 1) / chart.width)
            const expected = x * (count - 1) / chart.width
            const shown = texts(hover.toolTip)
            for (let s = 0; s < 2; ++s) {
                const entry = hover.entries[s]
                compare(entry.series, s)
                verify(Math.abs(entry.index - expected) <= perPixel + 0.5, entry.index + " for " + expected)
                compare(entry.value, control.values[s][entry.index])
                verify(shown.indexOf(String(entry.value)) >= 0, shown.join("|"))
            }
            compare(hover.entries[0].index, hover.entries[1].index)
            const middle = hover.crosshair.mapToItem(chart, hover.crosshair.width / 2, 0).x
            verify(Math.abs(middle - hover.entries[0].position.x) <= 1)
            verify(Math.abs(middle - x) <= Math.max(1, chart.width / (count - 1) / 2) + 1, middle + " for " + x)
        }

        function test_bars_data() {
            return [
                { tag: "grouped", horizontal: false, stacked: false, mirrored: false },
                { tag: "stacked", horizontal: false, stacked: true, mirrored: false },
                { tag: "horizontal", horizontal: true, stacked: false, mirrored: false },
                { tag: "horizontal, mirrored", horizontal: true, stacked: false, mirrored: true },
                { tag: "stacked, mirrored", horizontal: false, stacked: true, mirrored: true },
            ]
        }

        // Every bar read where it is drawn, through the chart's own transform when mirrored.
        function test_bars(data) {
            const control = makeControl(groupedBarComponent, { horizontal: data.horizontal, stacked: data.stacked })
            control.LayoutMirroring.enabled = data.mirrored
            waitForRendering(control)
            wait(50)
            const chart = control.chart
            const hover = control.hover
            const names = ["North", "South"]
            for (let s = 0; s < 2; ++s) {
                for (let i = 0; i < 3; ++i) {
                    const rect = chart.rectOf(s, i)
                    verify(rect.width > 4 && rect.height > 4, s + "/" + i)
                    hoverAt(chart, rect.x + rect.width / 2, rect.y + rect.height / 2)
                    tryVerify(() => hover.active && hover.entries[0].series === s && hover.entries[0].index === i,
                              1000, "bar " + s + "/" + i)
                    compare(hover.entries[0].name, names[s])
                    compare(hover.entries[0].value, control.values[s][i])
                    verify(Qt.colorEqual(hover.entries[0].color, Theme.seriesColors[s]))
                    compare(chart.highlight, s)
                }
            }
        }

        function test_rings() {
            const control = makeControl(ringsComponent)
            const chart = control.chart
            const hover = control.hover
            // The outer ring and, inside it past the spacing, the second, each a thickness wide.
            const outer = Math.min(chart.width, chart.height) / 2
            const radii = [outer - chart.thickness / 2, outer - chart.thickness - chart.spacing - chart.thickness / 2]
            let item = 0
            for (let ring = 0; ring < 2; ++ring) {
                const values = control.values[ring]
                const total = values.reduce((a, b) => a + b, 0)
                let start = 0
                for (let i = 0; i < values.length; ++i, ++item) {
                    const angle = (start + values[i] / 2) / total * 2 * Math.PI
                    start += values[i]
                    hoverAt(chart, chart.width / 2 + Math.sin(angle) * radii[ring],
                            chart.height / 2 - Math.cos(angle) * radii[ring])
                    tryVerify(() => hover.active && hover.entries[0].series === ring && hover.entries[0].index === i,
                              1000, "ring " + ring + " segment " + i)
                    // Names and colours counted over all values.
                    compare(hover.entries[0].name, control.names[item])
                    compare(hover.entries[0].value, values[i])
                    compare(chart.highlight, item)
                }
            }
        }

        function test_delegates() {
            const control = makeControl(lineComponent)
            control.hover.toolTipDelegate = customToolTip
            control.hover.crosshairDelegate = customCrosshair
            const chart = control.chart
            const pointX = 4 * chart.width / 5
            hoverAt(chart, pointX + 2, chart.height / 2)
            tryVerify(() => control.hover.active, 1000)
            compare(control.hover.toolTip.hover, control.hover)
            compare(texts(control.hover.toolTip), ["Alpha=" + control.values[0][4] + ";Beta=" + control.values[1][4]])
            compare(control.hover.crosshair.width, 5)
            const middle = control.hover.crosshair.mapToItem(chart, 2.5, 0).x
            verify(Math.abs(middle - pointX) <= 1, middle + " for " + pointX)
        }

        // New values under a pointer that stays where it is.
        function test_valuesChange() {
            const control = makeControl(barComponent)
            const chart = control.chart
            const rect = chart.rectOf(0, 1)
            hoverAt(chart, rect.x + rect.width / 2, rect.y + rect.height - 4)
            tryVerify(() => control.hover.active && control.hover.entries[0].index === 1, 1000)
            control.valueSources[0].array = [4, 7.5, 2]
            tryVerify(() => control.hover.entries.length === 1 && control.hover.entries[0].value === 7.5, 1000)
            verify(texts(control.hover.toolTip).indexOf(String(7.5).replace(".", Qt.locale().decimalPoint)) >= 0)
        }

        function test_disabled() {
            const control = makeControl(lineComponent)
            control.hoverEnabled = false
            hoverAt(control.chart, control.chart.width / 2, control.chart.height / 2)
            wait(100)
            verify(!control.hover.active)
            compare(control.hover.toolTip, null)
            control.hoverEnabled = true
            hoverAt(control.chart, control.chart.width / 2 + 1, control.chart.height / 2)
            tryVerify(() => control.hover.active, 1000)
        }
    }
}
