import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A line chart with its grid, both axes and a legend, every part reachable through an alias.
// The y range widens to round numbers; both axes label round values at their places, with the
// grid lines on the same values; the legend takes at most legendMaximumShare of the height and
// scrolls beyond it. Colours and text follow Theme. Mirrored (LayoutMirroring, a right-to-left
// locale), the whole control is: the first point and the y labels at the right.
/*!
    \qmltype LineChartControl
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Control
    \brief A line chart with both grids, both axes and a legend in one declaration.

    The y range widens to round numbers; both axes label round values at their places, with
    the grid lines on the same values. The legend takes at most \l legendMaximumShare of the
    height and scrolls beyond it; hovering an entry highlights its line when
    \l highlightEnabled, and clicking it hides or shows its series. With \c hoverEnabled (on by
    default) a crosshair and a tool tip show each series' value under the pointer. Colours and
    text follow Theme. Mirrored (\c LayoutMirroring, a right-to-left locale), the first point
    and the y labels are at the right. Every part is reachable through its property.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    LineChartControl {
        width: 640
        height: 400
        names: ["Web", "Mail"]
        lineWidth: 2
        valueSources: [
            ArraySource { array: [62, 70, 66, 78, 74, 81] },
            ArraySource { array: [35, 41, 38, 45, 43, 50] }
        ]
    }
    \endqml
*/
Control {
    id: control

    /*!
        \qmlproperty list<DataSource> LineChartControl::valueSources
        The lines' sources: the chart's \l {Chart::valueSources}{valueSources}.
    */
    property alias valueSources: lineChart.valueSources
    /*!
        \qmlproperty list LineChartControl::names
        The series' names, shown in the legend and the tool tip; empty by default.
    */
    property alias names: nameSource.array
    /*!
        \qmlproperty color LineChartControl::color
        The base colour of the lines; Theme.highlightColor by default, and then the lines take
        \l seriesColors. Another colour gives shades of it, stepped around the hue circle.
    */
    property alias color: colorSource.baseColor
    // The lines' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    /*!
        \qmlproperty list LineChartControl::seriesColors
        The lines' colours while \l color is the theme's highlight colour; Theme.seriesColors by
        default. An empty list gives shades of \l color instead.
    */
    property var seriesColors: Theme.seriesColors
    /*!
        \qmlproperty real LineChartControl::lineWidth
        The chart's \l {LineChart::lineWidth}{lineWidth}; 1 by default.
    */
    property alias lineWidth: lineChart.lineWidth
    /*!
        \qmlproperty real LineChartControl::fillOpacity
        The chart's \l {LineChart::fillOpacity}{fillOpacity}; 0 by default.
    */
    property alias fillOpacity: lineChart.fillOpacity
    /*!
        \qmlproperty bool LineChartControl::stacked
        Whether the lines are stacked; false by default.
    */
    property alias stacked: lineChart.stacked
    // The x values of the points (null: the item index), and how each axis is scaled and
    // labelled: ValueAxisSource.Linear, DateTime (x values in milliseconds since the epoch) or
    // Logarithmic (the chart's range placing by the logarithm too, of xTicks.logBase or
    // yTicks.logBase).
    /*!
        \qmlproperty DataSource LineChartControl::xSource
        The x values of the points, the chart's \l {XYChart::xSource}{xSource}; null (the
        item index) by default. Times go with \l xScale \c ValueAxisSource.DateTime.
    */
    property alias xSource: lineChart.xSource
    /*!
        \qmlproperty enumeration LineChartControl::xScale
        How the x axis is placed and labelled, a ValueAxisSource \l {ValueAxisSource::scale}{scale}:
        \c ValueAxisSource.Linear by default, \c DateTime for x values in milliseconds since
        the epoch (calendar steps on \c{xTicks.timeZone}'s clock), \c Logarithmic for a
        logarithmic x range of base \c{xTicks.logBase} (with an \l xSource).
    */
    property int xScale: Charts.ValueAxisSource.Linear
    /*!
        \qmlproperty enumeration LineChartControl::yScale
        How the y axis is placed and labelled, as \l xScale: \c ValueAxisSource.Linear by
        default; \c Logarithmic places the values by their logarithm of base
        \c{yTicks.logBase}, leaving out those at or below 0.
    */
    property int yScale: Charts.ValueAxisSource.Linear

    /*!
        \qmlproperty LineChart LineChartControl::chart
        \readonly
        The LineChart itself.
    */
    property alias chart: lineChart
    /*!
        \qmlproperty Legend LineChartControl::legend
        \readonly
        The Legend under the chart, with \c toggleEnabled on.
    */
    property alias legend: legend
    /*!
        \qmlproperty AxisLabels LineChartControl::xLabels
        \readonly
        The labels under the plot, at the values of \l xTicks.
    */
    property alias xLabels: xAxisLabels
    /*!
        \qmlproperty AxisLabels LineChartControl::yLabels
        \readonly
        The labels beside the plot, at the values of \l yTicks.
    */
    property alias yLabels: yAxisLabels

    // The two grids themselves, so that an application can restyle their layers.
    /*!
        \qmlproperty GridLines LineChartControl::horizontalLines
        \readonly
        The grid of lines across the plot at the y values, to restyle its layers.
    */
    property alias horizontalLines: horizontalLines
    /*!
        \qmlproperty GridLines LineChartControl::verticalLines
        \readonly
        The grid of lines up the plot at the x values, to restyle its layers.
    */
    property alias verticalLines: verticalLines
    /*!
        \qmlproperty bool LineChartControl::verticalLinesVisible
        Whether \l verticalLines shows; true by default.
    */
    property alias verticalLinesVisible: verticalLines.visible
    /*!
        \qmlproperty bool LineChartControl::horizontalLinesVisible
        Whether \l horizontalLines shows; true by default.
    */
    property alias horizontalLinesVisible: horizontalLines.visible
    /*!
        \qmlproperty Range LineChartControl::xRange
        \readonly
        The chart's \l {XYChart::xRange}{xRange}.
    */
    property alias xRange: lineChart.xRange
    /*!
        \qmlproperty Range LineChartControl::yRange
        \readonly
        The chart's \l {XYChart::yRange}{yRange}, rounded by default.
    */
    property alias yRange: lineChart.yRange
    /*!
        \qmlproperty DataSource LineChartControl::xAxisSource
        The source of \l xLabels: \l xTicks unless set.
    */
    property alias xAxisSource: xAxisLabels.source
    /*!
        \qmlproperty DataSource LineChartControl::yAxisSource
        The source of \l yLabels: \l yTicks unless set.
    */
    property alias yAxisSource: yAxisLabels.source
    // The round values the labels and the grid lines of each axis follow.
    /*!
        \qmlproperty ValueAxisSource LineChartControl::xTicks
        \readonly
        The round x values the x labels and the vertical grid lines follow, about one per four
        grid units.
    */
    property alias xTicks: xTicks
    /*!
        \qmlproperty ValueAxisSource LineChartControl::yTicks
        \readonly
        The round y values the y labels and the horizontal grid lines follow.
    */
    property alias yTicks: yTicks
    /*!
        \qmlproperty Component LineChartControl::pointDelegate
        The chart's \l {LineChart::pointDelegate}{pointDelegate}; none by default.
    */
    property alias pointDelegate: lineChart.pointDelegate
    /*!
        \qmlproperty bool LineChartControl::highlightEnabled
        Whether hovering a legend entry highlights its line; false by default.
    */
    property alias highlightEnabled: legend.highlightEnabled
    // The largest part of the control's height the legend takes; beyond it, it scrolls.
    /*!
        \qmlproperty real LineChartControl::legendMaximumShare
        The largest part of the control's height the legend takes; 0.35 by default. Beyond it the
        legend scrolls.
    */
    property real legendMaximumShare: 0.35
    // The crosshair and tool tip under the pointer, shown while hoverEnabled.
    /*!
        \qmlproperty ChartHover LineChartControl::hover
        \readonly
        The crosshair and tool tip under the pointer, shown while \c hoverEnabled.
    */
    property alias hover: chartHover
    /*!
        \qmlproperty string LineChartControl::title
        A title above the chart, and what screen readers call it (the chart's
        \l {Chart::title}{title}); empty (none) by default.
    */
    property string title
    /*!
        \qmlproperty string LineChartControl::xTitle
        A title under the x labels; empty (none) by default.
    */
    property string xTitle
    /*!
        \qmlproperty string LineChartControl::yTitle
        A title along the y labels; empty (none) by default.
    */
    property string yTitle
    // Zoom and pan by wheel, drag, a rectangle dragged with Shift, pinch and keys; while zoomed
    // the view holds (a live chart stops following its data) until a double click or the
    // reset button brings back the declared ranges.
    /*!
        \qmlproperty bool LineChartControl::zoomEnabled
        Whether the \l viewport zooms and pans by wheel, drag, a rectangle dragged with Shift,
        pinch and keys; false by default. While zoomed, the view holds (a live chart stops
        following its data) until a double click or the reset button at the top right brings
        back the declared ranges.
    */
    property bool zoomEnabled: false
    /*!
        \qmlproperty ChartViewport LineChartControl::viewport
        \readonly
        The ChartViewport over the plot, for zooming and panning by code (\c zoomTo(),
        \c reset()) and for its limits; it takes input only with \l zoomEnabled.
    */
    property alias viewport: viewport

    readonly property bool _measuresEnds: xSource !== null || xScale !== Charts.ValueAxisSource.Linear
    readonly property bool _usesPalette: seriesColors !== undefined && seriesColors !== null
                                         && seriesColors.length > 0 && Qt.colorEqual(color, Theme.highlightColor)

    hoverEnabled: true
    palette.windowText: Theme.textColor
    palette.text: Theme.textColor
    palette.buttonText: Theme.textColor

    background: Rectangle {
        color: Theme.backgroundColor
    }

    contentItem: Item {
        id: content

        readonly property real spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
        // Whole pixels, as a Label's own height is.
        readonly property real labelHeight: Math.ceil(metrics.height)
        // Half an end label reaches past the plot on each side: room for it beside the y
        // labels and at the other edge, a pixel more than the text's advance (a label is a
        // little wider than that).
        readonly property real titleHeight: titleLabel.visible ? titleLabel.height + spacing : 0
        readonly property real yTitleWidth: yTitleLabel.visible ? yTitleLabel.height + spacing : 0
        readonly property real xTitleHeight: xTitleLabel.visible ? xTitleLabel.height + spacing : 0
        readonly property real yLabelsRoom: yTitleWidth + Math.max(yAxisLabels.visible ? yAxisLabels.width + spacing : 0,
                                                                   xAxisLabels.visible ? Math.ceil(firstXLabel.width / 2) + 1 : 0)
        readonly property real farRoom: xAxisLabels.visible ? Math.ceil(lastXLabel.width / 2) + 1 : 0
        readonly property real contentLeft: control.mirrored ? farRoom : yLabelsRoom
        readonly property real contentRight: control.mirrored ? yLabelsRoom : farRoom
        // A series on the top or bottom of the range is drawn whole, half of its line beyond
        // the plot (a highlighted line is at least 3 px wide), with its anti-aliased edge.
        readonly property real lineRoom: Math.ceil(Math.max(lineChart.lineWidth, 3) / 2 + 1)
        // The top y label is centred on the top line; the bottom one reaches half a label down,
        // where the x labels begin.
        readonly property real contentTop: titleHeight + Math.max(yAxisLabels.visible ? labelHeight / 2 : 0, lineRoom)
        readonly property real xLabelsGap: Math.max(yAxisLabels.visible ? labelHeight / 2 : spacing / 2, lineRoom)

        // The first or last of xEnds' labels; reading its count makes a binding follow it.
        function endLabel(last) {
            const count = xEnds.itemCount
            return count > 0 ? xEnds.label(last ? count - 1 : 0) : ""
        }

        FontMetrics {
            id: metrics
            font: control.font
        }
        TextMetrics {
            id: firstXLabel
            font: control.font
            text: control._measuresEnds ? content.endLabel(false) : xTicks.prefix + Math.round(xTicks.start) + xTicks.suffix
        }
        // The range's last item as text: at least as wide as the last label, and independent
        // of how many labels the width makes room for.
        TextMetrics {
            id: lastXLabel
            font: control.font
            text: control._measuresEnds ? content.endLabel(true) : xTicks.prefix + Math.round(xTicks.end) + xTicks.suffix
        }

        // x values or another scale label otherwise than item numbers: the room for the end
        // labels is measured on the texts of a few of the axis' ticks, whose count does not
        // follow the width (which follows that room).
        Charts.ValueAxisSource {
            id: xEnds
            chart: lineChart
            axis: Charts.ValueAxisSource.XAxis
            scale: control.xScale
            steps: 2
            prefix: xTicks.prefix
            suffix: xTicks.suffix
            locale: xTicks.locale
            formatter: xTicks.formatter
            timeZone: xTicks.timeZone
            logBase: xTicks.logBase
        }

        Charts.ColorGradientSource {
            id: colorSource
            baseColor: Theme.highlightColor
            itemCount: lineChart.valueSources.length
        }
        Charts.ArraySource {
            id: paletteSource
            array: control._usesPalette ? control.seriesColors : []
            wrap: true
        }

        // Vertical lines at the x labels' values.
        GridLines {
            id: horizontalLines
            anchors.fill: lineChart
            chart: lineChart
            ticks: xTicks
            drawing: GridLines.Rectangles
            major.lineWidth: 1
            major.color: Theme.gridColor
            minor.visible: false
            minor.lineWidth: 1
            minor.color: Theme.minorGridColor
        }

        // Horizontal lines at the y labels' values.
        GridLines {
            id: verticalLines
            anchors.fill: lineChart
            chart: lineChart
            direction: GridLines.Vertical
            ticks: yTicks
            drawing: GridLines.Rectangles
            major.lineWidth: 1
            major.color: Theme.gridColor
            minor.visible: false
            minor.lineWidth: 1
            minor.color: Theme.minorGridColor
        }

        AxisLabels {
            id: yAxisLabels
            // Aligned against the plot, each label centred on its value's line.
            x: control.mirrored ? lineChart.x + lineChart.width + content.spacing : lineChart.x - content.spacing - width
            y: lineChart.y
            width: implicitWidth
            height: lineChart.height
            direction: AxisLabels.VerticalBottomTop
            placement: AxisLabels.AtValues
            alignment: (control.mirrored ? Qt.AlignLeft : Qt.AlignRight) | Qt.AlignVCenter
            constrainToBounds: false
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
            source: Charts.ValueAxisSource {
                id: yTicks
                chart: lineChart
                axis: Charts.ValueAxisSource.YAxis
                scale: control.yScale
                // About one label per two and a half label heights.
                steps: Math.max(1, Math.floor(lineChart.height / Math.max(1, content.labelHeight * 2.5)))
            }
        }

        AxisLabels {
            id: xAxisLabels
            // Each label centred under the point it names.
            x: lineChart.x
            y: lineChart.y + lineChart.height + content.xLabelsGap
            width: lineChart.width
            height: implicitHeight
            // From the edge where the chart draws its first item.
            direction: lineChart.direction === Charts.XYChart.ZeroAtEnd ? AxisLabels.HorizontalRightLeft
                                                                        : AxisLabels.HorizontalLeftRight
            placement: AxisLabels.AtValues
            constrainToBounds: false
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
            source: Charts.ValueAxisSource {
                id: xTicks
                chart: lineChart
                axis: Charts.ValueAxisSource.XAxis
                scale: control.xScale
                // About one label and one vertical line per four grid units.
                steps: Math.max(1, Math.floor(lineChart.width / (Theme.boundedSize(Theme.gridUnit, 20, 200) * 4)))
            }
        }

        Label {
            id: titleLabel
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.title
            visible: text.length > 0
            font.bold: true
        }

        Label {
            id: yTitleLabel
            text: control.yTitle
            visible: text.length > 0
            color: Theme.secondaryTextColor
            rotation: control.mirrored ? 90 : -90
            // Rotated about its centre: its height becomes its width on the page.
            x: control.mirrored ? content.width - (height + width) / 2 : (height - width) / 2
            y: lineChart.y + (lineChart.height - height) / 2
        }

        Label {
            id: xTitleLabel
            text: control.xTitle
            visible: text.length > 0
            color: Theme.secondaryTextColor
            x: lineChart.x + (lineChart.width - width) / 2
            y: (xAxisLabels.visible ? xAxisLabels.y + xAxisLabels.height : lineChart.y + lineChart.height) + content.spacing / 2
        }

        Legend {
            id: legend
            // Values written as the value axis writes them (locale, formatter, prefix, suffix),
            // a digit finer than its step; reading its step redoes the texts when it changes.
            formatValue: function(value, index) {
                return typeof value === "number" && yTicks.decimals >= 0 ? yTicks.valueText(value) : value
            }
            anchors.left: parent.left
            anchors.leftMargin: content.contentLeft
            anchors.right: parent.right
            anchors.rightMargin: control.mirrored ? content.contentRight : 0
            anchors.bottom: parent.bottom
            anchors.bottomMargin: content.spacing
            height: Math.min(implicitHeight, Math.max(0, control.height * control.legendMaximumShare))
            chart: lineChart
            arrowsBeside: true
            valueBesideName: true
            toggleEnabled: true
        }

        Charts.LineChart {
            id: lineChart
            x: content.contentLeft
            y: content.contentTop
            width: Math.max(0, content.width - x - content.contentRight)
            height: Math.max(0, (xAxisLabels.visible ? legend.y - content.spacing - xAxisLabels.height - content.xLabelsGap
                                                    : legend.y - Math.max(content.spacing, content.lineRoom))
                                - content.xTitleHeight - y)

            direction: control.mirrored ? Charts.XYChart.ZeroAtEnd : Charts.XYChart.ZeroAtStart
            overdrawEdges: true
            xRange.automatic: true
            xRange.scale: control.xScale === Charts.ValueAxisSource.Logarithmic ? Charts.Range.Logarithmic
                                                                               : Charts.Range.Linear
            xRange.logBase: xTicks.logBase
            yRange.automatic: true
            yRange.scale: control.yScale === Charts.ValueAxisSource.Logarithmic ? Charts.Range.Logarithmic
                                                                               : Charts.Range.Linear
            yRange.logBase: yTicks.logBase
            yRange.rounded: true
            // The same count of steps as the labels, so that both ends of the range are labelled.
            yRange.roundedSteps: yTicks.steps
            colorSource: control._usesPalette ? paletteSource : colorSource
            nameSource: Charts.ArraySource {
                id: nameSource
                array: ["1", "2", "3", "4", "5"]
            }
            highlight: legend.highlightedIndex
            // Halving the lightness of the other series would sink them into a dark background.
            dimColor: Theme.dark ? Theme.backgroundColor : undefined
            title: control.title
        }

        ChartViewport {
            id: viewport
            anchors.fill: lineChart
            chart: lineChart
            enabled: control.zoomEnabled
            visible: control.zoomEnabled
            selectionColor: Qt.rgba(Theme.highlightColor.r, Theme.highlightColor.g, Theme.highlightColor.b, 0.25)
        }

        ChartHover {
            id: chartHover
            chart: lineChart
            enabled: control.hoverEnabled
        }

        // The way back from a zoomed or panned view.
        ToolButton {
            id: resetButton
            objectName: "resetZoomButton"
            anchors.top: lineChart.top
            anchors.right: control.mirrored ? undefined : lineChart.right
            anchors.left: control.mirrored ? lineChart.left : undefined
            visible: control.zoomEnabled && viewport.zoomed
            z: 2
            text: qsTr("Reset zoom")
            font: control.font
            onClicked: viewport.reset()
        }
    }
}
