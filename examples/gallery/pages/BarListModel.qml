import QtQuick
import Gallery
import org.orvik.plotvane

// A list model read through one model source per role. Every tick one team's score rises
// and the rows are kept sorted by it: the bars follow both the changed data and the moved rows.
Item {
    id: page

    ListModel {
        id: teams
        ListElement { score: 24; bonus: 6 }
        ListElement { score: 21; bonus: 9 }
        ListElement { score: 18; bonus: 4 }
        ListElement { score: 15; bonus: 7 }
        ListElement { score: 12; bonus: 5 }
        ListElement { score: 9; bonus: 8 }
        ListElement { score: 6; bonus: 3 }
    }

    // Moves the row up past every row with a lower score, highest score first.
    function raise(row) {
        let to = row
        while (to > 0 && teams.get(to - 1).score < teams.get(row).score)
            --to
        if (to !== row)
            teams.move(row, to, 1)
    }

    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        categories: ["1st", "2nd", "3rd", "4th", "5th", "6th", "7th"]

        BarChart {
            id: chart
            anchors.fill: parent
            stacked: true
            spacing: 12
            radius: 4
            yRange { automatic: false; from: 0; to: 60 }
            valueSources: [
                ModelSource { model: teams; roleName: "score" },
                ModelSource { model: teams; roleName: "bonus" }
            ]
            colorSource: ArraySource { array: ["#4c7bd9", "#a86bd1"] }
        }
    }

    Timer {
        interval: 300
        running: true
        repeat: true
        onTriggered: {
            const row = Math.floor(Math.random() * teams.count)
            const team = teams.get(row)
            if (team.score + team.bonus >= 60) {
                // Everyone starts again once the leader reaches the top.
                for (let i = 0; i < teams.count; ++i)
                    teams.setProperty(i, "score", 6 + 3 * (teams.count - 1 - i))
                return
            }
            teams.setProperty(row, "score", team.score + 1 + Math.floor(Math.random() * 4))
            page.raise(row)
        }
    }
}
