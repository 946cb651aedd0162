import QtQuick
import Gallery
import org.orvik.plotvane

// A table model of three columns, read through one model source per column. A new row arrives
// at the top of the table twice a second and the oldest row is dropped; the bars follow the
// inserted and removed rows, the newest on the right. The ring reads the newest row column by
// column. The table states its range (0 to 100), so the bars keep their scale.
Item {
    id: page

    readonly property int rows: 10

    TableModel {
        id: table
        columns: 3
        minimum: 0
        maximum: 100
    }

    // The next row: each column drifts from its value in the newest row.
    function nextRow() {
        const row = []
        for (let column = 0; column < table.columns; ++column) {
            const last = table.rowCount() > 0 ? table.value(0, column) : 30 + 20 * column
            row.push(Math.max(5, Math.min(95, last + (Math.random() - 0.5) * 30)))
        }
        return row
    }

    function addRow() {
        table.insertValues(0, nextRow())
        while (table.rowCount() > rows)
            table.removeRowAt(table.rowCount() - 1)
    }

    // One colour per column, shared by the bars and the ring.
    ColorGradientSource {
        id: palette
        baseColor: "#ea9e52"
        itemCount: table.columns
    }

    BarChart {
        id: bars
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 40
        width: (parent.width - 120) * 0.65
        direction: XYChart.ZeroAtEnd
        // A bar's width left free after each group of three keeps the rows apart.
        barWidth: width / page.rows / 4
        spacing: 1
        radius: 2
        valueSources: [
            ModelSource { model: table; roleName: "display"; column: 0 },
            ModelSource { model: table; roleName: "display"; column: 1 },
            ModelSource { model: table; roleName: "display"; column: 2 }
        ]
        colorSource: palette
    }

    PieChart {
        anchors.left: bars.right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 40
        height: width
        thickness: width / 5
        valueSources: ModelSource { model: table; roleName: "display"; indexColumns: true }
        colorSource: palette
    }

    Timer {
        interval: 500
        running: true
        repeat: true
        onTriggered: page.addRow()
    }

    Component.onCompleted: {
        for (let i = 0; i < rows; ++i)
            addRow()
    }
}
