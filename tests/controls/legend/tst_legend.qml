import QtQuick
import QtQuick.Controls
import QtTest
import org.orvik.plotvane
import org.orvik.plotvane.controls

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: chartComponent
        PieChart {
            property alias values: valueSource.array
            property alias names: nameSource.array
            property alias shortNames: shortNameSource.array
            // Only a source of entries here; not drawn.
            visible: false
            indexingMode: Chart.IndexSourceValues
            valueSources: [ArraySource { id: valueSource; array: [1, 2, 3] }]
            nameSource: ArraySource { id: nameSource; array: ["One", "Two", "Three"] }
            shortNameSource: ArraySource { id: shortNameSource; array: [] }
            colorSource: ArraySource { array: ["red", "green", "blue"] }
        }
    }

    Component {
        id: legendComponent
        Legend {}
    }

    Component {
        id: legendWithChild
        Legend {
            Rectangle { objectName: "declared"; implicitWidth: 30; implicitHeight: 10 }
        }
    }

    TestCase {
        id: test
        name: "Legend"
        when: windowShown

        property var chart: null
        property var legend: null

        function init() {
            chart = createTemporaryObject(chartComponent, root)
            verify(chart)
        }

        // A legend over the test's chart (or the given properties) at the top left of the window.
        function makeLegend(properties) {
            const settings = Object.assign({ chart: chart, width: 400 }, properties || {})
            legend = createTemporaryObject(legendComponent, root, settings)
            verify(legend)
            return legend
        }

        function layoutOf(legend) {
            return legend.contentItem.contentItem.children[0]
        }

        // The entry delegates, in row order.
        function entries(legend) {
            const result = []
            const children = layoutOf(legend).children
            for (let i = 0; i < children.length; ++i) {
                if (children[i].shortName !== undefined)
                    result.push(children[i])
            }
            return result
        }

        function waitForEntries(legend, count) {
            tryVerify(function() { return entries(legend).length === count }, 2000,
                      "expected " + count + " entries")
            waitForItemPolished(layoutOf(legend))
            return entries(legend)
        }

        function nameLabel(entry) { return entry.contentItem.children[1] }
        function valueLabel(entry) { return entry.contentItem.children[2] }
        function indicator(entry) { return entry.contentItem.children[0].item }

        function verifyRenderer() {
            verify(GraphicsInfo.api === GraphicsInfo.OpenGL || GraphicsInfo.api === GraphicsInfo.Vulkan,
                   "not on the real renderer: " + GraphicsInfo.api)
        }

        // Straight colour c drawn at the given alpha over an opaque background.
        function over(c, alpha, background) {
            return Qt.rgba(c.r * alpha + background.r * (1 - alpha), c.g * alpha + background.g * (1 - alpha),
                           c.b * alpha + background.b * (1 - alpha), 1)
        }

        function compareColor(actual, expected, tolerance, message) {
            const d = Math.max(Math.abs(actual.r - expected.r), Math.abs(actual.g - expected.g),
                               Math.abs(actual.b - expected.b))
            verify(d * 255 <= tolerance, message + ": " + actual + " vs " + expected)
        }

        function test_entriesFollowChart() {
            const legend = makeLegend()
            const items = waitForEntries(legend, 3)
            compare(items.map(e => e.name), ["One", "Two", "Three"])
            compare(items.map(e => e.value), ["1", "2", "3"])
            compare(indicator(items[1]).color, Qt.color("green"))
            compare(indicator(items[0]).implicitWidth, Theme.cornerRadius)
            chart.names = ["Uno", "Dos", "Tres"]
            tryCompare(items[2], "name", "Tres")
            chart.values = [1, 2, 3, 4]
            // The colour source has no fourth colour: the model's invalid colour shows white.
            compare(indicator(waitForEntries(legend, 4)[3]).color, Qt.color("white"))
        }

        function test_scrollArrows() {
            verifyRenderer()
            const names = []
            for (let i = 0; i < 30; ++i)
                names.push("Entry " + i)
            chart.names = names
            chart.values = names.map((n, i) => i)
            const legend = makeLegend({ width: 300, height: 60 })
            waitForEntries(legend, 30)
            const flickable = legend.contentItem
            const up = findChild(legend, "legendScrollUp")
            const down = findChild(legend, "legendScrollDown")
            verify(up && down)
            verify(layoutOf(legend).implicitHeight > legend.height)

            compare(flickable.contentY, 0)
            verify(!up.visible)
            verify(down.visible)
            verify(!up.enabled && !down.enabled)
            compare(up.icon.name, "arrow-up-symbolic")
            compare(down.icon.name, "arrow-down-symbolic")
            // Not scrolled along: the arrows stay at the edges of the visible area.
            compare(down.mapToItem(legend, 0, down.height).y, legend.height)

            mouseWheel(legend, 150, 30, 0, -120)
            tryVerify(() => flickable.contentY > 0, 2000, "a wheel step scrolls down")
            tryVerify(() => up.visible)
            verify(down.visible)
            compare(up.mapToItem(legend, 0, 0).y, 0)

            const end = layoutOf(legend).height - flickable.height
            for (let step = 0; step < 200 && flickable.contentY < end; ++step) {
                mouseWheel(legend, 150, 30, 0, -120)
                wait(10)
            }
            tryCompare(flickable, "contentY", end)
            verify(up.visible)
            tryVerify(() => !down.visible, 2000, "no down arrow at the end")

            // Only vertical: a sideways wheel or drag moves nothing sideways.
            mouseWheel(legend, 150, 30, -120, 0)
            mouseDrag(legend, 200, 30, -80, 0)
            wait(50)
            compare(flickable.contentX, 0)

            // A click on an arrow does nothing: it is disabled.
            mouseClick(up)
            compare(flickable.contentY, end)

            for (let back = 0; back < 200 && flickable.contentY > 0; ++back) {
                mouseWheel(legend, 150, 30, 0, 120)
                wait(10)
            }
            tryCompare(flickable, "contentY", 0)
            tryVerify(() => !up.visible)
            verify(down.visible)
        }

        // The arrows show the module's own images when the icon theme has none.
        // Pixels in the box that are clearly darker than the white background.
        function inkedPixels(image, box) {
            let inked = 0
            for (let y = Math.ceil(box.y); y < box.y + box.height; ++y) {
                for (let x = Math.ceil(box.x); x < box.x + box.width; ++x) {
                    const c = image.pixel(x, y)
                    if (c.r + c.g + c.b < 1.5)
                        ++inked
                }
            }
            return inked
        }

        function test_fallbackArrowIsDrawn() {
            verifyRenderer()
            chart.values = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
            chart.names = chart.values.map(v => "Entry " + v)
            // One column, wide enough that no text lies under the arrows in the middle.
            const legend = makeLegend({ width: 200, height: 50 })
            waitForEntries(legend, 10)
            const down = findChild(legend, "legendScrollDown")
            tryVerify(() => down.visible)
            waitForRendering(legend)
            const image = grabImage(legend)
            if (screenshotFolder)
                image.save(screenshotFolder + "/legend-arrow.png")
            verify(inkedPixels(image, down.mapToItem(legend, 0, 0, down.width, down.height)) >= 8,
                   "no down arrow drawn")

            // Scrolled half-way both arrows show.
            const up = findChild(legend, "legendScrollUp")
            legend.contentItem.contentY = 20
            tryVerify(() => up.visible)
            waitForRendering(legend)
            const both = grabImage(legend)
            if (screenshotFolder)
                both.save(screenshotFolder + "/legend-arrows.png")
            verify(inkedPixels(both, up.mapToItem(legend, 0, 0, up.width, up.height)) >= 8, "no up arrow drawn")
            verify(inkedPixels(both, down.mapToItem(legend, 0, 0, down.width, down.height)) >= 8,
                   "no down arrow drawn when scrolled")
            compare(down.icon.source.toString(), "qrc:/qt/qml/org/orvik/plotvane/controls/icons/arrow-down-symbolic.png")
            compare(up.icon.source.toString(), "qrc:/qt/qml/org/orvik/plotvane/controls/icons/arrow-up-symbolic.png")
        }

        function test_shortNameFallback() {
            chart.values = [1]
            chart.names = ["An entry whose name is far too long for its cell"]
            chart.shortNames = ["Short"]
            const legend = makeLegend({ width: 120, maximumDelegateWidth: 120 })
            const entry = waitForEntries(legend, 1)[0]
            const label = nameLabel(entry)
            compare(label.text, chart.names[0] + "\u009C" + "Short")
            verify(entry.width <= 120)
            // The label shows the short variant whole: it is as wide as "Short" set alone.
            const metrics = Qt.createQmlObject("import QtQuick; TextMetrics { text: 'Short' }", entry)
            metrics.font = label.font
            fuzzyCompare(label.contentWidth, metrics.advanceWidth, 1)
            verify(label.contentWidth < label.width)

            // Too narrow even for the short name: it is elided.
            legend.width = 40
            waitForItemPolished(layoutOf(legend))
            tryVerify(() => label.width < metrics.advanceWidth)
            verify(label.truncated)
            verify(label.contentWidth <= label.width + 1)
        }

        function test_toolTipOnTruncatedEntry() {
            chart.values = [12, 3]
            chart.names = ["An entry whose name is far too long for its cell", "B"]
            const legend = makeLegend({ width: 120, maximumDelegateWidth: 120 })
            const items = waitForEntries(legend, 2)
            verify(nameLabel(items[0]).truncated)
            verify(!nameLabel(items[1]).truncated)
            compare(items[0].ToolTip.text, chart.names[0] + ": 12")
            compare(items[0].ToolTip.delay, Qt.styleHints.mousePressAndHoldInterval)

            mouseMove(items[1], 10, items[1].height / 2)
            tryVerify(() => items[1].hovered)
            verify(!items[1].ToolTip.visible)
            mouseMove(items[0], 10, items[0].height / 2)
            tryVerify(() => items[0].hovered)
            tryVerify(() => items[0].ToolTip.visible, Qt.styleHints.mousePressAndHoldInterval + 3000)
            compare(items[0].ToolTip.toolTip.text, chart.names[0] + ": 12")
            mouseMove(root, root.width - 2, root.height - 2)
            tryVerify(() => !items[0].ToolTip.visible)
        }

        function test_hoverHighlight_data() {
            return [{ tag: "enabled", enabled: true }, { tag: "disabled", enabled: false }]
        }

        function test_hoverHighlight(data) {
            verifyRenderer()
            const legend = makeLegend({ highlightEnabled: data.enabled })
            const items = waitForEntries(legend, 3)
            const third = items[2]
            mouseMove(root, root.width - 2, root.height - 2)
            mouseMove(third, third.width / 2, third.height / 2)
            tryVerify(() => third.hovered)
            compare(legend.highlightedIndex, data.enabled ? 2 : -1)
            compare(third.highlighted, data.enabled)
            compare(third.background.visible, data.enabled)
            verify(!items[0].highlighted)

            // Between the indicator and the name the frame's fill shows: blue at a quarter.
            waitForRendering(legend)
            const image = grabImage(root)
            if (screenshotFolder)
                image.save(screenshotFolder + "/legend-highlight-" + data.tag + ".png")
            const spot = third.mapToItem(root, indicator(third).width + 2, third.height / 2)
            const background = Qt.color("white")
            const expected = data.enabled ? over(Qt.color("blue"), 0.25, background) : background
            compareColor(image.pixel(Math.round(spot.x), Math.round(spot.y)), expected, 10, "fill")

            mouseMove(items[0], items[0].width / 2, items[0].height / 2)
            tryVerify(() => items[0].hovered)
            compare(legend.highlightedIndex, data.enabled ? 0 : -1)
            mouseMove(root, root.width - 2, root.height - 2)
            tryVerify(() => !items[0].hovered)
            compare(legend.highlightedIndex, -1)
            verify(!third.background.visible)

            // Switching highlighting off hides the frame but leaves the index.
            if (data.enabled) {
                mouseMove(third, third.width / 2, third.height / 2)
                tryCompare(legend, "highlightedIndex", 2)
                legend.highlightEnabled = false
                verify(!third.background.visible)
                compare(legend.highlightedIndex, 2)
            }
        }

        function test_arrayModelRows() {
            failOnWarning(/.*/)
            const legend = makeLegend({
                chart: null,
                formatValue: function(value, index) { return value + " %" },
                model: [
                    { name: "Plain", value: 12 },
                    { name: 5, shortName: null, color: 42, value: undefined },
                    null,
                    7,
                    { name: { nested: true }, color: "orange", value: { a: 1 } },
                    { name: "bad colour", color: "no colour" },
                ]
            })
            const items = waitForEntries(legend, 6)
            compare(items[0].name, "Plain")
            compare(valueLabel(items[0]).text, "12 %")
            compare(indicator(items[0]).color, Qt.color("white"))
            compare(items[1].name, "5")
            compare(items[1].shortName, "")
            compare(indicator(items[1]).color, Qt.color("white"))
            compare(items[1].value, " %")
            compare(items[2].name, "")
            compare(items[3].name, "")
            compare(items[4].name, "[object Object]")
            compare(indicator(items[4]).color, Qt.color("orange"))
            compare(indicator(items[5]).color, Qt.color("white"))
        }

        function test_listModelWithoutColorRole() {
            const model = Qt.createQmlObject(`import QtQml.Models; ListModel {
                    ListElement { name: "A"; value: 3 }
                    ListElement { name: "B"; value: 4 } }`, root)
            const legend = makeLegend({ chart: null, model: model })
            const items = waitForEntries(legend, 2)
            compare(items[1].name, "B")
            compare(items[1].value, "4")
            compare(indicator(items[0]).color, Qt.color("white"))
            model.destroy()
        }

        function test_rolesByName() {
            const model = Qt.createQmlObject(`import QtQml.Models; ListModel {
                    ListElement { title: "T"; amount: 9; tint: "red" } }`, root)
            const legend = makeLegend({ chart: null, model: model, nameRole: "title", valueRole: "amount",
                                        colorRole: "tint" })
            const entry = waitForEntries(legend, 1)[0]
            compare(entry.name, "T")
            compare(entry.value, "9")
            compare(indicator(entry).color, Qt.color("red"))
            model.destroy()
        }

        function test_layoutHints() {
            const legend = makeLegend({ maximumDelegateWidth: 150 })
            const items = waitForEntries(legend, 3)
            for (const entry of items) {
                compare(entry.LegendLayout.minimumWidth, entry.minimumWidth)
                compare(entry.LegendLayout.preferredWidth, entry.preferredWidth)
                compare(entry.LegendLayout.maximumWidth, Math.max(150, entry.preferredWidth))
                verify(entry.width <= 150)
            }
            compare(legend.preferredWidth, Math.max(...items.map(e => e.preferredWidth)))
        }

        function test_defaults() {
            const legend = makeLegend()
            const entry = waitForEntries(legend, 3)[0]
            compare(legend.horizontalSpacing, Theme.smallSpacing)
            compare(legend.verticalSpacing, Theme.smallSpacing)
            compare(legend.maximumDelegateWidth, Theme.gridUnit * 10)
            compare([legend.nameRole, legend.shortNameRole, legend.colorRole, legend.valueRole],
                    ["name", "shortName", "color", "value"])
            compare(LegendModel.UseSourceCount, -2)
            compare(legend.model.sourceIndex, LegendModel.UseSourceCount)
            compare(legend.model.chart, chart)
            compare(legend.highlightEnabled, false)
            compare(legend.highlightedIndex, -1)
            compare(legend.formatValue(7, 0), 7)
            compare(legend.maximumValueWidth(7, 0), -1)
            const flickable = legend.contentItem
            verify(flickable.clip)
            compare(flickable.boundsBehavior, Flickable.StopAtBounds)
            compare(flickable.maximumFlickVelocity, Theme.gridUnit * 50)
            verify(entry.hoverEnabled)
            compare(entry.rightPadding, Theme.cornerRadius)
            compare(entry.leftPadding, 0)
            compare(entry.spacing, Theme.smallSpacing)
            compare(entry.maximumValueWidth, -1)
            compare(entry.implicitWidth, entry.preferredWidth + entry.rightPadding)
        }

        // The chart goes while the legend shows it: the legend reads none and keeps its rows.
        function test_chartDestroyed() {
            const legend = makeLegend()
            waitForEntries(legend, 3)
            chart.destroy()
            chart.names = ["X", "Y", "Z"] // a refresh waits in the queue with the deletion
            tryCompare(legend, "chart", null)
            compare(legend.model.chart, null)
            wait(50)
            compare(entries(legend).length, 3)
        }

        function test_declaredChildrenJoinTheLayout() {
            const legend = createTemporaryObject(legendWithChild, root, { width: 300 })
            const declared = findChild(legend, "declared")
            verify(declared)
            compare(declared.parent, layoutOf(legend))
            waitForItemPolished(layoutOf(legend))
            compare(layoutOf(legend).implicitHeight, 10)
        }

        function test_maximumValueWidth() {
            chart.values = [5, 123456]
            chart.names = ["A", "B"]
            const legend = makeLegend({ maximumValueWidth: function(value, index) { return index === 1 ? 60 : 0 } })
            const items = waitForEntries(legend, 2)
            compare(items[0].maximumValueWidth, -1)
            compare(items[1].maximumValueWidth, 60)
            // The reserved width counts in the entry's widths instead of the text's own.
            compare(items[1].minimumWidth, indicator(items[1]).width + 60 + items[1].spacing)
            verify(valueLabel(items[1]).width >= 60)
        }

        function test_thousandEntries() {
            const values = []
            for (let i = 0; i < 1000; ++i)
                values.push(i)
            chart.values = values
            chart.names = values.map(v => "Entry " + v)
            const start = Date.now()
            const legend = makeLegend({ width: 400, height: 300 })
            const items = waitForEntries(legend, 1000)
            waitForRendering(legend)
            const built = Date.now() - start
            // About 0.3 s in an optimised build; the bound leaves room for the sanitizer build
            // on a busy machine and still catches a layout that does not settle.
            verify(built < 20000, "1,000 entries took " + built + " ms")
            // The layout has converged: laying out does not ask for yet another pass.
            waitForRendering(legend)
            verify(!isPolishScheduled(layoutOf(legend)))

            // A value change refreshes rows in place: no delegate is made again.
            const first = items[0]
            const refreshStart = Date.now()
            const changed = values.slice()
            changed[0] = 99
            chart.values = changed
            tryCompare(first, "value", "99")
            verify(entries(legend)[0] === first)
            verify(Date.now() - refreshStart < 2000, "refresh took " + (Date.now() - refreshStart) + " ms")

            // The content scrolls through all of it.
            const flickable = legend.contentItem
            verify(layoutOf(legend).implicitHeight > 20 * 100)
            mouseWheel(legend, 200, 150, 0, -120)
            tryVerify(() => flickable.contentY > 0)
        }
    }
}
