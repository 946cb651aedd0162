pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import org.orvik.plotvane.controls

ApplicationWindow {
    id: window

    // One entry per page: its name (also the screenshot's), the title shown in the list, and
    // optionally the file under pages/ when it is not the name, and a dark theme.
    readonly property var pages: [
        { name: "PiePlain", title: "Pie" },
        { name: "PieDonut", title: "Donut" },
        { name: "PieRings", title: "Concentric rings" },
        { name: "PieGauge", title: "Gauge with rounded ends" },
        { name: "PieHighlight", title: "Highlighted segment" },
        { name: "PieLive", title: "Live values" },
        { name: "BarGrouped", title: "Grouped bars" },
        { name: "BarStacked", title: "Stacked bars" },
        { name: "BarHorizontal", title: "Horizontal bars" },
        { name: "BarRounded", title: "Rounded bars on a track" },
        { name: "BarHighlight", title: "Highlighted series" },
        { name: "BarLive", title: "Live bars" },
        { name: "LinePlain", title: "Line chart" },
        { name: "LineFilled", title: "Filled areas" },
        { name: "LineStacked", title: "Stacked areas" },
        { name: "LineSmooth", title: "Smoothed line" },
        { name: "LineHighlight", title: "Highlighted line" },
        { name: "LineDelegates", title: "Values on point delegates" },
        { name: "LineLive", title: "Live line" },
        { name: "AnimatedChanges", title: "Animated changes" },
        { name: "ScatterBubble", title: "Scatter with bubble sizes" },
        { name: "BarTable", title: "Bars from a table model" },
        { name: "BarListModel", title: "Bars from a list model" },
        { name: "LineLoadMeter", title: "Load meter" },
        { name: "ColorGradient", title: "Colours from a gradient" },
        { name: "GridLinesAlone", title: "Grid lines" },
        { name: "AxisLabelsAlone", title: "Axis labels" },
        { name: "ControlQuickStart", title: "Line chart control in a few lines" },
        { name: "ControlLine", title: "Line chart control, live" },
        { name: "ControlLineDark", file: "ControlLine", title: "Live line chart control, dark", dark: true },
        { name: "ControlZoom", title: "Zoom and pan" },
        { name: "ControlSensorLog", title: "Sensor log against time" },
        { name: "ControlLogDecay", title: "Decay on a logarithmic axis" },
        { name: "ControlStacked", title: "Stacked line chart control" },
        { name: "ControlStackedDark", file: "ControlStacked", title: "Stacked control, dark", dark: true },
        { name: "ControlBar", title: "Bar chart control" },
        { name: "ControlBarDark", file: "ControlBar", title: "Bar chart control, dark", dark: true },
        { name: "ControlPieGauge", title: "Pie chart control as a gauge" },
        { name: "ControlPieGaugeDark", file: "ControlPieGauge", title: "Gauge control, dark", dark: true },
        { name: "ControlLegend", title: "Legend that scrolls" },
        { name: "ControlLegendDark", file: "ControlLegend", title: "Legend that scrolls, dark", dark: true }
    ]
    readonly property var pageNames: pages.map(page => page.name)
    property int currentPage: 0
    readonly property bool darkTheme: pages[currentPage].dark === true

    // The dark pages override the controls' theme; leaving them brings back its own values.
    Binding {
        target: Theme
        property: "backgroundColor"
        value: "#2a2c33"
        when: window.darkTheme
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: Theme
        property: "highlightColor"
        value: "#14b1ab"
        when: window.darkTheme
        restoreMode: Binding.RestoreBindingOrValue
    }

    width: 900
    height: 600
    visible: true
    title: "Plotvane gallery — " + pages[currentPage].title
    color: "#1e1f24"

    // Dark sidebar with light text; the current page carries an accent bar.
    readonly property color sidebarColor: "#16171b"
    readonly property color textColor: "#c9ccd4"
    readonly property color accentColor: "#14b1ab"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 240
            color: window.sidebarColor

            Text {
                id: heading
                x: 20
                height: 56
                verticalAlignment: Text.AlignVCenter
                text: "Plotvane"
                color: "#ffffff"
                font.pixelSize: 18
                font.bold: true
            }

            ListView {
                anchors.top: heading.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                clip: true
                model: window.pages
                currentIndex: window.currentPage
                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 40
                    leftPadding: 20
                    text: modelData.title
                    highlighted: index === window.currentPage
                    onClicked: window.currentPage = index

                    contentItem: Text {
                        text: entry.text
                        font.pixelSize: 14
                        font.bold: entry.highlighted
                        color: entry.highlighted ? "#ffffff" : window.textColor
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        color: entry.highlighted ? "#2a2d36" : entry.hovered ? "#202228" : "transparent"
                        Rectangle {
                            width: 4
                            height: parent.height
                            color: window.accentColor
                            visible: entry.highlighted
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: "#2a2d36"
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                leftPadding: 24
                verticalAlignment: Text.AlignVCenter
                text: window.pages[window.currentPage].title
                color: "#ffffff"
                font.pixelSize: 18
                elide: Text.ElideRight
            }

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                source: "pages/" + (window.pages[window.currentPage].file ?? window.pages[window.currentPage].name) + ".qml"
            }
        }
    }
}
