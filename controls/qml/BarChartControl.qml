import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A bar chart with a value axis of round numbers, grid lines on them, one category label
// centred on each group of bars, a legend and optional titles; vertical or horizontal bars,
// grouped or stacked. Every part is reachable through an alias; colours and text follow Theme.
// Mirrored (LayoutMirroring, a right-to-left locale), upright bars run from the right with the
// value axis at the right; horizontal bars grow from the right, their names at the right.
Control {
    id: control

    property alias valueSources: barChart.valueSources
    // The series' names, shown in the legend.
    property alias names: nameSource.array
    // One name per group of bars, shown under (or beside) it.
    property alias categories: categorySource.array
    property alias color: colorSource.baseColor
    // The series' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    property var seriesColors: Theme.seriesColors
    property alias stacked: barChart.stacked
    // Bars growing to the right, the groups from the top down.
    property bool horizontal: false
    property string title
    property string valueTitle
    property string categoryTitle

    property alias chart: barChart
    property alias legend: legend
    property alias categoryLabels: categoryLabels
    property alias valueLabels: valueLabels
    property alias valueLines: valueLines
    property alias valueRange: barChart.yRange
    // The round values the value labels and the grid lines follow.
    property alias valueTicks: valueTicks
    property alias highlightEnabled: legend.highlightEnabled
    // The largest part of the control's height the legend takes; beyond it, it scrolls.
    property real legendMaximumShare: 0.35
    // The tool tip of the bar under the pointer, shown while hoverEnabled.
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
