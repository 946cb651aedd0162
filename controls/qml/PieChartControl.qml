import QtQuick
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A pie chart with a text in its centre, every part reachable through an alias. Its segments
// take Theme's series colours, so that every value of a single source has a colour of its own.
/*!
    \qmltype PieChartControl
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Control
    \brief A pie chart with a text in its middle.

    Five grid units square unless sized. Its segments take Theme's series colours, so that every
    value of a single source has a colour of its own. With \c hoverEnabled (on by default) a
    tool tip names the segment under the pointer.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    PieChartControl {
        width: 260
        height: 260
        text: "72 %"
        names: ["Used"]
        range { from: 0; to: 100; automatic: false }
        chart.thickness: 16
        chart.smoothEnds: true
        valueSources: SingleValueSource { value: 72 }
    }
    \endqml
*/
Control {
    id: control

    /*!
        \qmlproperty list<DataSource> PieChartControl::valueSources
        The rings' sources: the chart's \l {Chart::valueSources}{valueSources}.
    */
    property alias valueSources: pieChart.valueSources
    /*!
        \qmlproperty list PieChartControl::names
        The names of the entries, shown in the tool tip; empty by default.
    */
    property alias names: nameSource.array
    /*!
        \qmlproperty color PieChartControl::color
        The base colour; Theme.highlightColor by default, and then the segments take
        \l seriesColors. Another colour gives shades of it.
    */
    property alias color: colorSource.baseColor
    // The segments' colours while `color` is the theme's highlight colour; set `color` to another
    // colour (or this to an empty list) for shades of that colour instead.
    /*!
        \qmlproperty list PieChartControl::seriesColors
        The segments' colours while \l color is the theme's highlight colour; Theme.seriesColors by
        default. An empty list gives shades of \l color instead.
    */
    property var seriesColors: Theme.seriesColors
    /*!
        \qmlproperty Range PieChartControl::range
        \readonly
        The chart's \l {PieChart::range}{range}: fixed, it makes a gauge.
    */
    property alias range: pieChart.range
    /*!
        \qmlproperty PieChart PieChartControl::chart
        \readonly
        The PieChart itself.
    */
    property alias chart: pieChart
    /*!
        \qmlproperty int PieChartControl::highlight
        The chart's \l {Chart::highlight}{highlight}; -1 (none) by default.
    */
    property alias highlight: pieChart.highlight
    /*!
        \qmlproperty string PieChartControl::text
        The text in the middle; empty by default.
    */
    property alias text: centerLabel.text
    // The tool tip of the segment under the pointer, shown while hoverEnabled.
    /*!
        \qmlproperty ChartHover PieChartControl::hover
        \readonly
        The tool tip of the segment under the pointer, shown while \c hoverEnabled.
    */
    property alias hover: chartHover
    /*!
        \qmlproperty string PieChartControl::title
        A title above the pie, and what screen readers call it (the chart's
        \l {Chart::title}{title}); empty (none) by default. The implicit height grows by its
        line, so that the pie keeps its size.
    */
    property string title

    readonly property bool _usesPalette: seriesColors !== undefined && seriesColors !== null
                                         && seriesColors.length > 0 && Qt.colorEqual(color, Theme.highlightColor)

    implicitWidth: Theme.boundedSize(Theme.gridUnit, 20, 200) * 5
    implicitHeight: Theme.boundedSize(Theme.gridUnit, 20, 200) * 5 + content.titleHeight

    hoverEnabled: true
    palette.windowText: Theme.textColor
    palette.text: Theme.textColor

    contentItem: Item {
        id: content

        readonly property real spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
        readonly property real titleHeight: titleLabel.visible ? titleLabel.height + spacing : 0

        Charts.ColorGradientSource {
            id: colorSource
            baseColor: Theme.highlightColor
            itemCount: pieChart.valueSources.length
        }
        Charts.ArraySource {
            id: paletteSource
            array: control._usesPalette ? control.seriesColors : []
            wrap: true
        }

        Label {
            id: titleLabel
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.title
            visible: text.length > 0
            font.bold: true
        }

        Charts.PieChart {
            id: pieChart
            x: 0
            y: content.titleHeight
            width: content.width
            height: Math.max(0, content.height - content.titleHeight)
            title: control.title
            nameSource: Charts.ArraySource {
                id: nameSource
                array: []
            }
            colorSource: control._usesPalette ? paletteSource : colorSource
            // Halving the lightness of the other segments would sink them into a dark background.
            dimColor: Theme.dark ? Theme.backgroundColor : undefined
        }

        Label {
            id: centerLabel
            anchors.centerIn: pieChart
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.textColor
        }

        ChartHover {
            id: chartHover
            chart: pieChart
            enabled: control.hoverEnabled
        }
    }
}
