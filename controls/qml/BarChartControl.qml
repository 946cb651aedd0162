import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A bar chart with a value axis of round numbers, grid lines on them, one category label
// centred on each group of bars, a legend and optional titles; vertical or horizontal bars,
// grouped or stacked. Every part is reachable through an alias; colours and text follow Theme.
// Mirrored (LayoutMirroring, a right-to-left locale), upright bars run from the right with the
// value axis at the right; horizontal bars grow from the right, their names at the right.
/*!
    \qmltype BarChartControl
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Control
    \brief A bar chart with category names, a value axis, its grid, a legend and titles.

    One name of \l categories is centred under each group of bars; the value axis labels round
    numbers, with grid lines on them. \l horizontal and \l stacked turn the chart on its side
    or stack its series. The legend hides and shows series on a click; with \c hoverEnabled (on
    by default) a tool tip names the bar under the pointer. Colours and text follow Theme.
    Mirrored, upright bars run from the right with the value axis at the right, and horizontal
    bars grow from the right.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    BarChartControl {
        width: 600
        height: 360
        title: "Sales"
        names: ["2025", "2026"]
        categories: ["North", "East", "South", "West"]
        valueSources: [
            ArraySource { array: [12, 19, 8, 15] },
            ArraySource { array: [14, 17, 11, 18] }
        ]
    }
    \endqml
*/
Control {
    id: control

    /*!
        \qmlproperty list<DataSource> BarChartControl::valueSources
        The series' sources: the chart's \l {Chart::valueSources}{valueSources}.
    */
    property alias valueSources: barChart.valueSources
    // The series' names, shown in the legend.
    /*!
        \qmlproperty list BarChartControl::names
        The series' names, shown in the legend and the tool tip; empty by default.
    */
    property alias names: nameSource.array
    // One name per group of bars, shown under (or beside) it.
    /*!
        \qmlproperty list BarChartControl::categories
        One name per group of bars, shown under it (beside it when \l horizontal); empty by default.
    */
    property alias categories: categorySource.array
    /*!
        \qmlproperty color BarChartControl::color
        The base colour of the series; Theme.highlightColor by default, and then they take
        \l seriesColors. Another colour gives shades of it.
    */
    property alias color: colorSource.baseColor
    // The series' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    /*!
        \qmlproperty list BarChartControl::seriesColors
        The series' colours while \l color is the theme's highlight colour; Theme.seriesColors by
        default. An empty list gives shades of \l color instead.
    */
    property var seriesColors: Theme.seriesColors
    /*!
        \qmlproperty bool BarChartControl::stacked
        Whether the series are stacked; false by default.
    */
    property alias stacked: barChart.stacked
    // Bars growing to the right, the groups from the top down.
    /*!
        \qmlproperty bool BarChartControl::horizontal
        Bars growing to the right, the groups from the top down; false by default.
    */
    property bool horizontal: false
    /*!
        \qmlproperty string BarChartControl::title
        A title above the chart; empty (none) by default.
    */
    property string title
    /*!
        \qmlproperty string BarChartControl::valueTitle
        A title along the value axis; empty (none) by default.
    */
    property string valueTitle
    /*!
        \qmlproperty string BarChartControl::categoryTitle
        A title along the category names; empty (none) by default.
    */
    property string categoryTitle

    /*!
        \qmlproperty BarChart BarChartControl::chart
        \readonly
        The BarChart itself.
    */
    property alias chart: barChart
    /*!
        \qmlproperty Legend BarChartControl::legend
        \readonly
        The Legend, with \c toggleEnabled on.
    */
    property alias legend: legend
    /*!
        \qmlproperty AxisLabels BarChartControl::categoryLabels
        \readonly
        The category names, one in each cell of a group.
    */
    property alias categoryLabels: categoryLabels
    /*!
        \qmlproperty AxisLabels BarChartControl::valueLabels
        \readonly
        The value axis' labels, at the values of \l valueTicks.
    */
    property alias valueLabels: valueLabels
    /*!
        \qmlproperty GridLines BarChartControl::valueLines
        \readonly
        The grid lines at the values of \l valueTicks.
    */
    property alias valueLines: valueLines
    /*!
        \qmlproperty Range BarChartControl::valueRange
        \readonly
        The chart's \l {XYChart::yRange}{yRange}.
    */
    property alias valueRange: barChart.yRange
    // The round values the value labels and the grid lines follow.
    /*!
        \qmlproperty ValueAxisSource BarChartControl::valueTicks
        \readonly
        The round values the value labels and the grid lines follow.
    */
    property alias valueTicks: valueTicks
    /*!
        \qmlproperty bool BarChartControl::highlightEnabled
        Whether hovering a legend entry highlights its series; false by default.
    */
    property alias highlightEnabled: legend.highlightEnabled
    // The largest part of the control's height the legend takes; beyond it, it scrolls.
    /*!
        \qmlproperty real BarChartControl::legendMaximumShare
        The largest part of the control's height the legend takes; 0.35 by default. Beyond it the
        legend scrolls.
    */
    property real legendMaximumShare: 0.35
    // The tool tip of the bar under the pointer, shown while hoverEnabled.
    /*!
        \qmlproperty ChartHover BarChartControl::hover
        \readonly
        The tool tip of the bar under the pointer, shown while \c hoverEnabled.
    */
    property alias hover: chartHover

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
        readonly property real labelHeight: Math.ceil(metrics.height)
        readonly property real titleHeight: titleLabel.visible ? titleLabel.height + spacing : 0
        // The axis beside the plot (values when upright, categories when horizontal) and its title.
        readonly property Item sideLabels: control.horizontal ? categoryLabels : valueLabels
        readonly property Item bottomLabels: control.horizontal ? valueLabels : categoryLabels
        readonly property real sideTitleWidth: sideTitle.visible ? sideTitle.height + spacing : 0
        readonly property real bottomTitleHeight: bottomTitle.visible ? bottomTitle.height + spacing : 0
        // End labels of the value axis are centred on the plot's edges: room for their halves.
        // Along a horizontal value axis the room is what about five digits need: the last label
        // itself follows the width (through the number of steps), which would follow the room.
        readonly property real endRoom: control.horizontal ? Math.ceil(metrics.averageCharacterWidth * 2.5) + 4
                                                           : labelHeight / 2
        readonly property bool mirrored: control.mirrored
        // Horizontal bars and their grid are drawn mirrored as a whole: the chart has no
        // direction for values that grow to the left.
        readonly property real flip: mirrored && control.horizontal ? -1 : 1
        // From the labels' implicit sizes, which the side and bottom axes take in either
        // orientation: their widths and heights follow the chart in the other, and while
        // `horizontal` turns, a binding still on the old branch would lead back here.
        readonly property real sideRoom: sideTitleWidth + sideLabels.implicitWidth + spacing

        FontMetrics {
            id: metrics
            font: control.font
        }

        Charts.ColorGradientSource {
            id: colorSource
            baseColor: Theme.highlightColor
            itemCount: barChart.valueSources.length
        }
        Charts.ArraySource {
            id: paletteSource
            array: control._usesPalette ? control.seriesColors : []
            wrap: true
        }
        Charts.ArraySource {
            id: categorySource
            array: []
        }

        Label {
            id: titleLabel
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.title
            visible: text.length > 0
            font.bold: true
        }

        GridLines {
            id: valueLines
            anchors.fill: barChart
            // Lines across the bars' direction, at the value labels' values.
            direction: control.horizontal ? GridLines.Horizontal : GridLines.Vertical
            ticks: valueTicks
            transform: Scale { origin.x: valueLines.width / 2; xScale: content.flip }
            drawing: GridLines.Rectangles
            major.lineWidth: 1
            major.color: Theme.gridColor
            minor.visible: false
            minor.color: Theme.minorGridColor
        }

        AxisLabels {
            id: valueLabels
            x: control.horizontal ? barChart.x
                                  : content.mirrored ? barChart.x + barChart.width + content.spacing
                                                     : barChart.x - content.spacing - width
            y: control.horizontal ? barChart.y + barChart.height + content.spacing : barChart.y
            width: control.horizontal ? barChart.width : implicitWidth
            height: control.horizontal ? implicitHeight : barChart.height
            direction: !control.horizontal ? AxisLabels.VerticalBottomTop
                                           : content.mirrored ? AxisLabels.HorizontalRightLeft : AxisLabels.HorizontalLeftRight
            placement: AxisLabels.AtValues
            alignment: control.horizontal ? Qt.AlignCenter
                                          : (content.mirrored ? Qt.AlignLeft : Qt.AlignRight) | Qt.AlignVCenter
            constrainToBounds: false
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
            source: Charts.ValueAxisSource {
                id: valueTicks
                chart: barChart
                axis: Charts.ValueAxisSource.YAxis
                steps: Math.max(1, Math.floor((control.horizontal ? barChart.width / (Theme.boundedSize(Theme.gridUnit, 20, 200) * 4)
                                                                  : barChart.height / Math.max(1, content.labelHeight * 2.5))))
            }
        }

        AxisLabels {
            id: categoryLabels
            x: !control.horizontal ? barChart.x
                                   : content.mirrored ? barChart.x + barChart.width + content.spacing
                                                      : barChart.x - content.spacing - width
            y: control.horizontal ? barChart.y : barChart.y + barChart.height + content.spacing
            width: control.horizontal ? implicitWidth : barChart.width
            height: control.horizontal ? barChart.height : implicitHeight
            direction: control.horizontal ? AxisLabels.VerticalTopBottom
                                          : barChart.direction === Charts.XYChart.ZeroAtEnd ? AxisLabels.HorizontalRightLeft
                                                                                            : AxisLabels.HorizontalLeftRight
            placement: AxisLabels.InCells
            alignment: control.horizontal ? (content.mirrored ? Qt.AlignLeft : Qt.AlignRight) | Qt.AlignVCenter
                                          : Qt.AlignCenter
            constrainToBounds: false
            source: categorySource
            delegate: Label {
                text: AxisLabels.label
                color: Theme.secondaryTextColor
            }
        }

        Label {
            id: sideTitle
            text: control.horizontal ? control.categoryTitle : control.valueTitle
            visible: text.length > 0
            color: Theme.secondaryTextColor
            rotation: content.mirrored ? 90 : -90
            // Rotated about its centre: its height becomes its width on the page.
            x: content.mirrored ? content.width - (height + width) / 2 : (height - width) / 2
            y: barChart.y + (barChart.height - height) / 2
        }

        Label {
            id: bottomTitle
            text: control.horizontal ? control.valueTitle : control.categoryTitle
            visible: text.length > 0
            color: Theme.secondaryTextColor
            x: barChart.x + (barChart.width - width) / 2
            y: content.bottomLabels.y + content.bottomLabels.height + content.spacing / 2
        }

        Legend {
            id: legend
            // Values written as the value axis writes them (locale, formatter, prefix, suffix),
            // a digit finer than its step; reading its step redoes the texts when it changes.
            formatValue: function(value, index) {
                return typeof value === "number" && valueTicks.decimals >= 0 ? valueTicks.valueText(value) : value
            }
            anchors.left: parent.left
            anchors.leftMargin: barChart.x
            anchors.right: parent.right
            anchors.rightMargin: content.mirrored ? content.width - barChart.x - barChart.width : 0
            anchors.bottom: parent.bottom
            anchors.bottomMargin: content.spacing
            height: Math.min(implicitHeight, Math.max(0, control.height * control.legendMaximumShare))
            chart: barChart
            arrowsBeside: true
            valueBesideName: true
            toggleEnabled: true
        }

        Charts.BarChart {
            id: barChart
            x: !content.mirrored ? content.sideRoom : control.horizontal ? content.endRoom : content.spacing
            y: content.titleHeight + (control.horizontal ? content.spacing : content.endRoom)
            width: Math.max(0, content.width - content.sideRoom - (control.horizontal ? content.endRoom : content.spacing))
            height: Math.max(0, legend.y - content.spacing - content.bottomTitleHeight - content.bottomLabels.implicitHeight
                                - content.spacing - y)
            orientation: control.horizontal ? Charts.BarChart.HorizontalOrientation : Charts.BarChart.VerticalOrientation
            direction: content.mirrored && !control.horizontal ? Charts.XYChart.ZeroAtEnd : Charts.XYChart.ZeroAtStart
            transform: Scale { origin.x: barChart.width / 2; xScale: content.flip }
            spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
            xRange.automatic: true
            yRange.automatic: true
            yRange.rounded: true
            // The same count of steps as the labels, so that both ends of the range are labelled.
            yRange.roundedSteps: valueTicks.steps
            colorSource: control._usesPalette ? paletteSource : colorSource
            nameSource: Charts.ArraySource {
                id: nameSource
                array: []
            }
            highlight: legend.highlightedIndex
            // Halving the lightness of the other series would sink them into a dark background.
            dimColor: Theme.dark ? Theme.backgroundColor : undefined
            title: control.title
        }

        ChartHover {
            id: chartHover
            chart: barChart
            enabled: control.hoverEnabled
            // A bar is announced with its group's category.
            labelFormatter: function(series, index) {
                return index < categorySource.count ? categorySource.valueAt(index) : String(index)
            }
        }
    }
}
