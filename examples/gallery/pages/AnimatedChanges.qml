import QtQuick
import Gallery
import org.orvik.plotvane

// Bars and a ring that move to new values instead of jumping there: every second and a half
// the data changes, now and then by a bar or a segment more or less. The charts read each
// change once; the move between is theirs.
Item {
    id: page

    // One set of values for both charts, changed on a timer: counts between 5 and 8.
    property var values: [4, 7, 3, 8, 5, 6]

    function next() {
        const count = 5 + Math.floor(Math.random() * 4)
        values = Array.from({ length: count }, () => 1 + Math.random() * 8)
    }

    AxesFrame {
        anchors.left: parent.left
        anchors.right: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 40
        anchors.rightMargin: 20
        chart: bars
        indexLabelsVisible: false

        BarChart {
            id: bars
            anchors.fill: parent
            spacing: 10
            radius: 4
            yRange { automatic: false; from: 0; to: 10 }
            valueSources: ArraySource { array: page.values }
            colorSource: ArraySource { array: ["#14b1ab"] }
            animation { enabled: true; duration: 700; easing.type: Easing.OutCubic }
        }
    }

    // Centred in the right half.
    PieChart {
        x: parent.width * 0.75 - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(parent.width / 2 - 60, parent.height - 80)
        height: width
        thickness: 40
        backgroundColor: "#2c2e35"
        valueSources: ArraySource { array: page.values }
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab", "#4c7bd9", "#9b6bd9", "#ef8f4a", "#7fc97f", "#d9d9d9"] }
        animation { enabled: true; duration: 700; easing.type: Easing.InOutCubic }
    }

    Timer {
        interval: 1500
        running: true
        repeat: true
        onTriggered: page.next()
    }
}
