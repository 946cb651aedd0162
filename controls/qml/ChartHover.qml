import QtQuick
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// What the chart shows under the pointer: over a line chart a crosshair at the nearest drawn x
// and a tool tip with each series' name, colour and value there; over a bar or a pie chart the
// hovered bar's or segment's name and value. The hovered series (or segment) is emphasised
// through the chart's highlight while it shows, and whatever set the highlight before comes
// back afterwards. Touch: press and hold; it shows until the finger lifts or moves on.
//
// Lay it over the chart as the chart's sibling or child (it fills the chart by default); the
// tool tip is kept inside the window. Delegates declare `property ChartHover hover` and are
// handed this item: they read hover.entries (series, index, item: the index of its name and
// colour, name, color, value, text, position in the chart).
/*!
    \qmltype ChartHover
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Item
    \brief What a chart shows under the pointer: a crosshair and a tool tip.

    Over a line chart, a crosshair at the nearest drawn x and a tool tip with each series'
    name, colour and value there; over a bar or a pie chart, the hovered bar's or segment's
    name and value. The hovered series (or segment) is emphasised through the chart's
    \c highlight while the tool tip shows, and the highlight set before comes back afterwards.
    On a touch screen: press and hold. Lay it over the chart as its sibling or child; it fills
    the chart by default, and the tool tip stays inside the window. The three controls have
    one each.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Item {
        width: 400
        height: 200

        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 2
            fillOpacity: 0.3
            valueSources: ArraySource { array: [3, 1, 4, 1, 5] }
            nameSource: ArraySource { array: ["Load"] }
            colorSource: ArraySource { array: ["#14b1ab"] }
        }
        ChartHover {
            chart: chart
            formatter: (value, series, index) => value.toFixed(1) + " kW"
        }
    }
    \endqml
*/
Item {
    id: hover

    /*!
        \qmlproperty Chart ChartHover::chart
        The chart read; none by default.
    */
    property Charts.Chart chart: null
    // A function of (value, series, index) returning the text shown for a value; when unset the
    // locale's number, four significant digits at most after the point.
    /*!
        \qmlproperty var ChartHover::formatter
        A function of \c{(value, series, index)} returning a value's text; unset by default, and
        then the locale's number shows, at most four significant digits after the point.
    */
    property var formatter: null
    // Whether the hovered series or segment is highlighted while the tool tip shows.
    /*!
        \qmlproperty bool ChartHover::emphasis
        Whether the hovered series or segment is highlighted while the tool tip shows; true by
        default.
    */
    property bool emphasis: true
    // Distance from the pointer to the tool tip, and the least distance to the window's edges.
    /*!
        \qmlproperty real ChartHover::toolTipOffset
        The distance from the pointer to the tool tip; Theme.largeSpacing by default.
    */
    property real toolTipOffset: Theme.boundedSize(Theme.largeSpacing, 10, 100)
    /*!
        \qmlproperty real ChartHover::windowMargin
        The least distance from the tool tip to the window's edges; Theme.smallSpacing by default.
    */
    property real windowMargin: Theme.boundedSize(Theme.smallSpacing, 5, 100)
    /*!
        \qmlproperty Component ChartHover::toolTipDelegate
        The tool tip; a built-in one by default. A delegate declares
        \c{property ChartHover hover} and is handed this item: it reads \l entries.
    */
    property Component toolTipDelegate: defaultToolTip
    /*!
        \qmlproperty Component ChartHover::crosshairDelegate
        The crosshair over a line chart; a built-in vertical line by default. It is handed this
        item as \c hover, as \l toolTipDelegate is.
    */
    property Component crosshairDelegate: defaultCrosshair

    // Shown: the pointer (or a held finger) is over something the chart draws.
    /*!
        \qmlproperty bool ChartHover::active
        \readonly
        Whether it shows: the pointer (or a held finger) is over something the chart draws.
    */
    readonly property bool active: _pointerInside && entries.length > 0
    // What is under the pointer: one entry per series for a line chart, else the bar or segment.
    /*!
        \qmlproperty list ChartHover::entries
        \readonly
        What is under the pointer: one entry per series over a line chart, else the bar or
        segment. Each has \c series, \c index, \c item (the index of its name and colour),
        \c name, \c color, \c value, \c text and \c position (in the chart).
    */
    readonly property var entries: _entries
    // The pointer in this item's coordinates, while hovered or held.
    /*!
        \qmlproperty point ChartHover::position
        \readonly
        The pointer in this item's coordinates, while hovered or held.
    */
    readonly property point position: _touchHeld ? _touchPosition : hoverHandler.point.position
    // The drawn x the crosshair marks in this item's coordinates, NaN when there is none.
    /*!
        \qmlproperty real ChartHover::crosshairX
        \readonly
        The drawn x the crosshair marks, in this item's coordinates; NaN when there is none.
    */
    readonly property real crosshairX: _crosshairX
    // The series (line, bar) or item (pie) emphasised, as the chart's highlight counts, or -1.
    /*!
        \qmlproperty int ChartHover::hoveredIndex
        \readonly
        The series (line, bar) or item (pie) emphasised, as the chart's highlight counts; -1 for
        none.
    */
    readonly property int hoveredIndex: _hoveredIndex
    /*!
        \qmlproperty Item ChartHover::toolTip
        \readonly
        The tool tip made from \l toolTipDelegate.
    */
    readonly property alias toolTip: toolTipLoader.item
    /*!
        \qmlproperty Item ChartHover::crosshair
        \readonly
        The crosshair made from \l crosshairDelegate.
    */
    readonly property alias crosshair: crosshairLoader.item

    property var _entries: []
    property real _crosshairX: NaN
    property int _hoveredIndex: -1
    property bool _touchHeld: false
    property point _touchPosition
    readonly property bool _pointerInside: enabled && (hoverHandler.hovered || _touchHeld)

    anchors.fill: chart && (chart === parent || chart.parent === parent) ? chart : undefined
    z: 1

    // The locale's number: about four significant digits after the point, none of them
    // trailing zeros, so that 1.5 reads "1.5" and 2 reads "2".
    /*!
        \qmlmethod string ChartHover::formatValue(var value, int series, int index)
        Returns the text shown for \a value of item \a index of \a series: the \l formatter's, or
        the locale's number without trailing zeros, so that 1.5 reads "1.5" and 2 reads "2".
    */
    function formatValue(value, series, index) {
        const format = formatter
        if (typeof format === "function")
            return String(format(value, series, index))
        const number = Number(value)
        if (!Number.isFinite(number))
            return value === undefined || value === null ? "" : String(value)
        const magnitude = number === 0 ? 0 : Math.floor(Math.log(Math.abs(number)) / Math.LN10)
        const decimals = Number.isInteger(number) ? 0 : Math.max(0, Math.min(6, 3 - magnitude))
        const locale = Qt.locale()
        const text = number.toLocaleString(locale, "f", decimals)
        if (decimals === 0)
            return text
        const point = text.lastIndexOf(locale.decimalPoint)
        let end = text.length
        while (end > point + 1 && text[end - 1] === "0")
            --end
        return text.slice(0, end === point + 1 ? point : end)
    }

    // The index of the name, colour and highlight of item index of the source at series, as
    // the chart's indexingMode counts.
    function _itemIndex(series, index) {
        if (!chart)
            return -1
        switch (chart.indexingMode) {
        case Charts.Chart.IndexSourceValues:
            return index
        case Charts.Chart.IndexEachSource:
            return series
        default: {
            let count = 0
            const sources = chart.valueSources
            for (let s = 0; s < series && s < sources.length; ++s)
                count += sources[s] ? Math.max(0, sources[s].count) : 0
            return count + index
        }
        }
    }

    function _entry(series, index, value, position) {
        const item = _itemIndex(series, index)
        const names = chart.nameSource
        const colors = chart.colorSource
        const name = names && item >= 0 && item < names.count ? names.valueAt(item) : undefined
        const color = colors && item >= 0 ? colors.valueAt(item) : undefined
        return {
            series: series,
            index: index,
            item: item,
            name: name === undefined || name === null ? "" : String(name),
            color: color === undefined || color === null ? "transparent" : color,
            value: value,
            text: formatValue(value, series, index),
            position: position
        }
    }

    function _clear() {
        _entries = []
        _crosshairX = NaN
        _hoveredIndex = -1
    }

    // Reads what is under the pointer. Picking costs a few steps whatever the data's size, so
    // this runs at every move.
    /*!
        \qmlmethod void ChartHover::update()
        Reads what is under the pointer anew. It runs at every move and when the chart's data
        changes; picking costs a few steps whatever the data's size.
    */
    function update() {
        if (!chart || !_pointerInside) {
            _clear()
            return
        }
        const at = hover.mapToItem(chart, position.x, position.y)
        const found = []
        let crossX = NaN
        let emphasised = -1
        const lineChart = chart as Charts.LineChart
        const barChart = chart as Charts.BarChart
        const pieChart = chart as Charts.PieChart
        if (lineChart) {
            const points = lineChart.pointsAt(at.x)
            let nearest = Infinity
            for (const point of points) {
                found.push(_entry(point.series, point.index, point.value, point.position))
                const distance = Math.abs(point.position.y - at.y)
                if (distance < nearest) {
                    nearest = distance
                    emphasised = found[found.length - 1].item
                }
            }
            if (points.length > 0)
                crossX = hover.mapFromItem(chart, points[0].position.x, 0).x
        } else {
            const hit = barChart ? barChart.barAt(at) : pieChart ? pieChart.segmentAt(at) : ({})
            if (hit.index !== undefined) {
                const series = hit.series !== undefined ? hit.series : hit.ring
                found.push(_entry(series, hit.index, hit.value, at))
                emphasised = found[0].item
            }
        }
        _entries = found
        _crosshairX = crossX
        _hoveredIndex = emphasised
    }

    onPositionChanged: update()
    on_PointerInsideChanged: update()
    onChartChanged: update()

    Connections {
        target: hover.chart
        enabled: hover._pointerInside
        // New values move what lies under a still pointer; read them once the pass has run.
        function onDataChanged() { dataTimer.restart() }
    }
    Timer {
        id: dataTimer
        interval: 0
        onTriggered: hover.update()
    }

    Binding {
        target: hover.chart
        property: "highlight"
        value: hover._hoveredIndex
        when: hover.chart !== null && hover.emphasis && hover.active && hover._hoveredIndex >= 0
        restoreMode: Binding.RestoreBindingOrValue
    }

    HoverHandler {
        id: hoverHandler
        enabled: hover.enabled
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
    }

    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        onLongPressed: {
            hover._touchPosition = point.position
            hover._touchHeld = true
        }
        onPressedChanged: {
            if (!pressed)
                hover._touchHeld = false
        }
    }

    Loader {
        id: crosshairLoader
        active: hover.active && Number.isFinite(hover.crosshairX)
        sourceComponent: hover.crosshairDelegate
        x: hover.crosshairX - width / 2
        y: 0
        height: hover.height
        onLoaded: if ("hover" in item) item.hover = hover
    }

    Loader {
        id: toolTipLoader
        active: hover.active
        sourceComponent: hover.toolTipDelegate
        onLoaded: if ("hover" in item) item.hover = hover

        // Beside the pointer, on its other side where the window ends there, and inside the
        // window whatever the size.
        readonly property point place: {
            const window = hover.Window.window
            const pointer = hover.mapToItem(null, hover.position.x, hover.position.y)
            let left = pointer.x + hover.toolTipOffset
            let top = pointer.y + hover.toolTipOffset
            if (window) {
                const margin = hover.windowMargin
                if (left + width > window.width - margin)
                    left = pointer.x - hover.toolTipOffset - width
                if (top + height > window.height - margin)
                    top = pointer.y - hover.toolTipOffset - height
                left = Math.max(margin, Math.min(left, window.width - margin - width))
                top = Math.max(margin, Math.min(top, window.height - margin - height))
            }
            return hover.mapFromItem(null, left, top)
        }
        x: place.x
        y: place.y
    }

    Component {
        id: defaultCrosshair
        Rectangle {
            implicitWidth: 1
            color: Theme.secondaryTextColor
        }
    }

    Component {
        id: defaultToolTip
        Rectangle {
            id: box
            property ChartHover hover
            readonly property real spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
            implicitWidth: column.implicitWidth + 2 * spacing
            implicitHeight: column.implicitHeight + 2 * spacing
            color: Theme.backgroundColor
            border.color: Theme.gridColor
            radius: Theme.boundedSize(Theme.cornerRadius, 5, 100)

            Column {
                id: column
                x: box.spacing
                y: box.spacing
                spacing: box.spacing / 2
                Repeater {
                    model: box.hover ? box.hover.entries : []
                    delegate: Row {
                        id: row
                        required property var modelData
                        spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
                        // Text, not Label: a control under the pointer would take the hover.
                        Rectangle {
                            width: nameText.implicitHeight * 0.7
                            height: width
                            anchors.verticalCenter: row.verticalCenter
                            radius: width / 4
                            color: row.modelData.color
                        }
                        Text {
                            id: nameText
                            text: row.modelData.name
                            color: Theme.secondaryTextColor
                        }
                        Text {
                            text: row.modelData.text
                            color: Theme.textColor
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}
