import QtQuick
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// What the chart shows under the pointer: over a line chart a crosshair at the nearest drawn x
// and a tool tip with each series' name, colour and value there; over a bar or a pie chart the
// hovered bar's or segment's name and value; over a scatter chart the nearest marker's name and
// its x and y. The hovered series (or segment) is emphasised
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
    name and value; over a ScatterChart, the nearest marker's name, colour and its x and y
    values (x as \l labelFormatter gives it), while the pointer is within Theme.largeSpacing of
    a marker of \c markerSize. The hovered series (or segment) is emphasised
    through the chart's \c highlight while the tool tip shows, and the highlight set before
    comes back afterwards. On a touch screen: press and hold. Lay it over the chart as
    its sibling or child; it fills the chart by default, and the tool tip stays inside the
    window. The three controls have one each.

    It takes the focus (Tab) and stands for its chart to accessibility tools: a chart named by
    the chart's \l {Chart::title}{title} and described by its \l {Chart::summary}{summary}.
    The arrow keys then walk the drawn elements: left and right the points (bars, segments) of
    a series (a scatter's in the order of their items), up and down the series (rings; over a
    scatter, to the same item or the last one drawn before it); with horizontal bars, up and down walk the
    groups. Home and End go to the first and last, Escape lets go. The element reached shows
    as under the pointer and takes the focus as an accessible element of its own, named by its
    series, label and value, so that a screen reader announces each one.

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
//
// Keyboard and screen readers: it takes focus (Tab) and stands for its chart to accessibility
// tools, a chart named by the chart's title and described by its summary. The arrow keys then
// walk the drawn elements: left and right the points (bars, segments) of a series, up and down
// the series (rings); with horizontal bars up and down walk the groups. Home and End go to the
// first and last, Escape lets go. The element reached shows as under the pointer and takes the
// focus as an accessible element of its own, named by its series, label and value, so that a
// screen reader announces each one.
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
    // Whether the arrow keys walk the chart's elements while it has the focus.
    /*!
        \qmlproperty bool ChartHover::keyboardEnabled
        Whether the arrow keys walk the chart's elements while this item has the focus; true by
        default.
    */
    property bool keyboardEnabled: true
    // A function of (series, index) returning the label an element is announced with (the
    // category of a bar, the x of a point); when unset the index, and nothing for a segment.
    /*!
        \qmlproperty var ChartHover::labelFormatter
        A function of \c{(series, index)} returning the label an element is announced with (a
        bar's category, a point's x); unset by default, and then the index is used, a scatter
        marker's x value as the locale writes numbers, and nothing for a pie segment.
    */
    property var labelFormatter: null

    // Shown: the pointer (or a held finger) is over something the chart draws, or the keyboard
    // has reached an element.
    /*!
        \qmlproperty bool ChartHover::active
        \readonly
        Whether it shows: the pointer (or a held finger) is over something the chart draws, or
        the keyboard has reached an element.
    */
    readonly property bool active: _pointerInside && entries.length > 0
    // The element the keyboard reached, as an entry (see entries), or null.
    /*!
        \qmlproperty var ChartHover::focusedEntry
        \readonly
        The element the keyboard reached, as an entry of \l entries has it; null when none.
    */
    readonly property var focusedEntry: _keyEntry
    // What a screen reader says of the element the keyboard reached: "name, label: value".
    /*!
        \qmlproperty string ChartHover::announcement
        \readonly
        What a screen reader says of the element the keyboard reached, as
        \c{"name, label: value"}; empty when none.
    */
    readonly property string announcement: _keyEntry ? _announce(_keyEntry) : ""
    // What is under the pointer: one entry per series for a line chart, else the bar or segment.
    /*!
        \qmlproperty list ChartHover::entries
        \readonly
        What is under the pointer: one entry per series over a line chart, else the bar,
        segment or marker. Each has \c series, \c index, \c item (the index of its name and
        colour), \c name, \c color, \c value, \c text and \c position (in the chart); a
        marker's also \c x (its x value) and \c xText (its label).
    */
    readonly property var entries: _entries
    // The pointer in this item's coordinates, while hovered or held.
    /*!
        \qmlproperty point ChartHover::position
        \readonly
        The pointer in this item's coordinates, while hovered or held; the element's place
        while the keyboard leads.
    */
    readonly property point position: _keyDriven ? _keyPosition : _touchHeld ? _touchPosition
                                                                          : hoverHandler.point.position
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
        The series (line, bar, scatter) or item (pie) emphasised, as the chart's highlight
        counts; -1 for none.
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
    // The keyboard's element: its series (ring) and index, while _keyEntry is set.
    property var _keyEntry: null
    property int _keySeries: -1
    property int _keyIndex: -1
    property point _keyPosition
    property bool _keyDriven: false
    readonly property bool _pointerInside: enabled && (hoverHandler.hovered || _touchHeld || _keyDriven)

    anchors.fill: chart && (chart === parent || chart.parent === parent) ? chart : undefined
    z: 1
    activeFocusOnTab: keyboardEnabled && enabled

    Accessible.role: Accessible.Chart
    Accessible.name: chart ? chart.title : ""
    Accessible.description: chart ? chart.summary : ""
    Accessible.focusable: keyboardEnabled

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
        return _number(value)
    }

    function _number(value) {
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
        if (chart as Charts.ScatterChart) {
            return {
                series: series,
                index: index,
                item: item,
                name: name === undefined || name === null ? "" : String(name),
                color: color === undefined || color === null ? "transparent" : color,
                value: value,
                text: formatValue(value, series, index),
                position: position,
                x: _xValue(index),
                xText: _label(series, index)
            }
        }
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

    // A marker's x: its x source's item, or the index without one.
    function _xValue(index) {
        const xs = (chart as Charts.XYChart).xSource
        return xs ? xs.valueAt(index) : index
    }

    // A scatter is emphasised by series; the others by the index of their names and colours.
    function _emphasisOf(entry) {
        return (chart as Charts.ScatterChart) ? entry.series : entry.item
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
        if (_keyDriven) {
            _showKeyElement()
            return
        }
        const at = hover.mapToItem(chart, position.x, position.y)
        const found = []
        let crossX = NaN
        let emphasised = -1
        const lineChart = chart as Charts.LineChart
        const barChart = chart as Charts.BarChart
        const pieChart = chart as Charts.PieChart
        const scatterChart = chart as Charts.ScatterChart
        if (scatterChart) {
            const hit = scatterChart.pointAt(at)
            // Only a marker near the pointer: within a large spacing of a marker's edge, so that
            // empty parts of the plot show nothing.
            const reach = scatterChart.markerSize / 2 + Theme.boundedSize(Theme.largeSpacing, 10, 100)
            if (hit.index !== undefined && Math.hypot(hit.position.x - at.x, hit.position.y - at.y) <= reach) {
                found.push(_entry(hit.series, hit.index, hit.value, hit.position))
                emphasised = hit.series
            }
        } else if (lineChart) {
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

    function _label(series, index) {
        const format = labelFormatter
        if (typeof format === "function") {
            const label = format(series, index)
            return label === undefined || label === null ? "" : String(label)
        }
        if (chart as Charts.ScatterChart)
            return _number(_xValue(index))
        return (chart as Charts.PieChart) ? "" : String(index)
    }

    function _announce(entry) {
        const label = _label(entry.series, entry.index)
        const parts = [entry.name, label].filter(part => part.length > 0)
        return parts.length > 0 ? parts.join(", ") + ": " + entry.text : entry.text
    }

    // The element at (series, index) as the chart draws it: the entries to show, the one
    // reached, and where it is in the chart; null where nothing is drawn.
    function _element(series, index) {
        if (!chart || series < 0 || series >= chart.valueSources.length || index < 0)
            return null
        const lineChart = chart as Charts.LineChart
        const barChart = chart as Charts.BarChart
        const pieChart = chart as Charts.PieChart
        const scatterChart = chart as Charts.ScatterChart
        if (scatterChart) {
            const place = scatterChart.positionOf(series, index)
            if (place === undefined)
                return null
            const entry = _entry(series, index, chart.valueSources[series].valueAt(index), place)
            return { entries: [entry], reached: entry, at: place }
        }
        if (lineChart) {
            const place = lineChart.positionOf(series, index)
            if (place === undefined)
                return null
            const found = []
            let reached = null
            for (const point of lineChart.pointsAt(place.x)) {
                const entry = _entry(point.series, point.index, point.value, point.position)
                found.push(entry)
                if (point.series === series)
                    reached = entry
            }
            return reached ? { entries: found, reached: reached, at: place } : null
        }
        if (barChart) {
            const rect = barChart.rectOf(series, index)
            if (rect === undefined)
                return null
            const at = Qt.point(rect.x + rect.width / 2, rect.y + rect.height / 2)
            const entry = _entry(series, index, chart.valueSources[series].valueAt(index), at)
            return { entries: [entry], reached: entry, at: at }
        }
        if (pieChart) {
            const segment = pieChart.segmentOf(series, index)
            if (segment.index === undefined)
                return null
            // The middle of the segment, halfway across its ring, as the rings are laid out.
            const ringWidth = 2 * pieChart.thickness + 2 * pieChart.spacing
            const radius = Math.max(0, (Math.min(pieChart.width, pieChart.height) - series * ringWidth) / 2
                                    - pieChart.thickness / 2)
            const angle = (segment.fromAngle + segment.toAngle) / 2 * Math.PI / 180
            const at = Qt.point(pieChart.width / 2 + radius * Math.sin(angle), pieChart.height / 2 - radius * Math.cos(angle))
            const entry = _entry(series, index, segment.value, at)
            return { entries: [entry], reached: entry, at: at }
        }
        return null
    }

    function _showKeyElement() {
        const element = _element(_keySeries, _keyIndex)
        if (!element) {
            _letGo()
            return
        }
        _keyEntry = element.reached
        _keyPosition = hover.mapFromItem(chart, element.at.x, element.at.y)
        _entries = element.entries
        const lineChart = chart as Charts.LineChart
        _crosshairX = lineChart ? hover.mapFromItem(chart, element.at.x, 0).x : NaN
        _hoveredIndex = _emphasisOf(element.reached)
    }

    function _letGo() {
        _keyDriven = false
        _keyEntry = null
        _keySeries = -1
        _keyIndex = -1
        // The chart keeps the focus; the element, named after nothing now, gives it back.
        if (keyElement.activeFocus)
            hover.forceActiveFocus()
        update()
    }

    // Steps through the indices from index by step (at most a bounded number of them: a line
    // spread over a wide range draws some items only) for one that series draws.
    function _findIndex(series, index, step) {
        const source = chart.valueSources[series]
        const count = source ? source.count : 0
        for (let tries = 0, i = index; tries < hover._maximumSkip && i >= 0 && i < count; ++tries, i += step) {
            if (_element(series, i))
                return i
        }
        return -1
    }

    function _reach(series, index) {
        _keySeries = series
        _keyIndex = index
        if (_keyDriven)
            _showKeyElement()
        else
            _keyDriven = true // shows the element through update()
        keyElement.forceActiveFocus()
        return true
    }

    // The first element drawn: the leftmost point of the first line drawn, the first bar or
    // segment of the first series drawn.
    function _start() {
        const lineChart = chart as Charts.LineChart
        if (lineChart) {
            const fromEnd = lineChart.direction === Charts.XYChart.ZeroAtEnd
            const points = lineChart.pointsAt(fromEnd ? lineChart.width : 0)
            return points.length > 0 ? _reach(points[0].series, points[0].index) : false
        }
        for (let s = 0; s < chart.valueSources.length; ++s) {
            const i = _findIndex(s, 0, 1)
            if (i >= 0)
                return _reach(s, i)
        }
        return false
    }

    // A key: the next element that way, if there is one; whether the key was used.
    function _key(key) {
        if (!chart || !keyboardEnabled)
            return false
        if (key === Qt.Key_Escape) {
            if (!_keyDriven)
                return false
            _letGo()
            return true
        }
        const navigation = [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down, Qt.Key_Home, Qt.Key_End]
        if (!navigation.includes(key))
            return false
        if (!_keyDriven || !_element(_keySeries, _keyIndex))
            return _start()
        const lineChart = chart as Charts.LineChart
        const barChart = chart as Charts.BarChart
        // Along the drawn order: backwards where the first item is at the right.
        const scatterChart = chart as Charts.ScatterChart
        const reversed = (lineChart || scatterChart || (barChart && barChart.orientation === Charts.BarChart.VerticalOrientation))
            && chart.direction === Charts.XYChart.ZeroAtEnd
        const alongVertical = barChart && barChart.orientation === Charts.BarChart.HorizontalOrientation
        const forward = reversed ? -1 : 1
        let itemStep = 0
        let seriesStep = 0
        if (key === Qt.Key_Left || key === Qt.Key_Right) {
            const step = key === Qt.Key_Right ? 1 : -1
            if (alongVertical)
                seriesStep = step
            else
                itemStep = step * forward
        } else if (key === Qt.Key_Up || key === Qt.Key_Down) {
            const step = key === Qt.Key_Down ? 1 : -1
            if (alongVertical)
                itemStep = step
            else
                seriesStep = step
        } else {
            const source = chart.valueSources[_keySeries]
            const last = source ? source.count - 1 : -1
            const index = key === Qt.Key_Home ? _findIndex(_keySeries, 0, 1) : _findIndex(_keySeries, last, -1)
            return index >= 0 ? _reach(_keySeries, index) : true
        }
        if (itemStep !== 0) {
            const index = _findIndex(_keySeries, _keyIndex + itemStep, itemStep)
            return index >= 0 ? _reach(_keySeries, index) : true
        }
        for (let s = _keySeries + seriesStep; s >= 0 && s < chart.valueSources.length; s += seriesStep) {
            if (_element(s, _keyIndex))
                return _reach(s, _keyIndex)
            // Scatter series differ in length and gaps: the last marker drawn before the item.
            if (scatterChart) {
                const source = chart.valueSources[s]
                const index = source ? _findIndex(s, Math.min(_keyIndex, source.count - 1), -1) : -1
                if (index >= 0)
                    return _reach(s, index)
            }
        }
        return true
    }

    readonly property int _maximumSkip: 64

    Keys.onPressed: (event) => { event.accepted = hover._key(event.key) }
    // Once the focus has settled: it passes from this item to the element and back.
    onActiveFocusChanged: Qt.callLater(hover._followFocus)
    function _followFocus() {
        if (!hover.activeFocus && !keyElement.activeFocus && _keyDriven)
            _letGo()
    }

    // The element the keyboard reached, for accessibility tools: it takes the focus from the
    // chart, so that its name is announced as it changes; its keys go on to the chart.
    Item {
        id: keyElement
        objectName: "chartHoverElement"
        x: hover._keyDriven ? hover.position.x : 0
        y: hover._keyDriven ? hover.position.y : 0
        width: 1
        height: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: hover.announcement
        Accessible.focusable: true
        onActiveFocusChanged: Qt.callLater(hover._followFocus)
    }

    // The pointer takes over from the keyboard.
    Connections {
        target: hoverHandler
        function onPointChanged() {
            if (hover._keyDriven && hoverHandler.hovered)
                hover._letGo()
        }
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
    Connections {
        target: hover.chart
        enabled: hover._pointerInside
        // Only XY charts have a view.
        ignoreUnknownSignals: true
        // A zoom or pan moves what lies under a still pointer.
        function onViewChanged() { dataTimer.restart() }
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
                            // A marker's x and y as a pair.
                            text: row.modelData.xText !== undefined ? "(" + row.modelData.xText + ", " + row.modelData.text + ")"
                                                                    : row.modelData.text
                            color: Theme.textColor
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}
