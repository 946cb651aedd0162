import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window

    // One entry per page: file name under pages/ and the title shown in the list.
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
        { name: "BarRounded", title: "Rounded bars over a background" },
        { name: "BarHighlight", title: "Highlighted series" },
        { name: "BarLive", title: "Live bars" }
    ]
    readonly property var pageNames: pages.map(page => page.name)
    property int currentPage: 0

    width: 900
    height: 600
    visible: true
    title: "Plotvane gallery — " + pages[currentPage].title
    color: "#1e1f24"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            Layout.fillHeight: true
            Layout.preferredWidth: 220
            model: window.pages
            currentIndex: window.currentPage
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData.title
                highlighted: index === window.currentPage
                onClicked: window.currentPage = index
            }
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            source: "pages/" + window.pages[window.currentPage].name + ".qml"
        }
    }
}
