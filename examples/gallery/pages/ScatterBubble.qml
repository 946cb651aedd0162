import QtQuick
import Gallery
import org.orvik.plotvane

// Two correlated quantities of 60 trees: height against trunk girth, each tree's crown width as
// the size of its bubble.
Item {
    AxesFrame {
        anchors.fill: parent
        anchors.margins: 40
        chart: chart
        indexLinesVisible: false
        // Girth in centimetres from edge to edge, a label every 100.
        xLabelSource: ValueAxisSource {
            chart: chart
            axis: ValueAxisSource.XAxis
            steps: 3
        }

        ScatterChart {
            id: chart
            anchors.fill: parent
            markerShape: ScatterChart.Circle
            outlineWidth: 1.5
            outlineColor: "#ffffff"
            xRange { automatic: false; from: 0; to: 300 }
            yRange { automatic: false; from: 0; to: 40 }
            xSource: ArraySource { id: girths }
            valueSources: ArraySource { id: heights }
            sizeSource: ArraySource { id: crowns }
            colorSource: ArraySource { array: ["#cc4c7bd9"] }
        }
    }

    // A fixed pseudo-random draw, so the picture is the same on every run.
    Component.onCompleted: {
        let seed = 20;
        const random = () => {
            seed = (seed * 1103515245 + 12345) % 2147483648;
            return seed / 2147483648;
        };
        const count = 60;
        const g = [];
        const h = [];
        const c = [];
        for (let i = 0; i < count; ++i) {
            const girth = 30 + 250 * random();
            g.push(girth);
            h.push(4 + 0.1 * girth + 6 * (random() - 0.5));
            c.push(8 + 0.12 * girth * (0.7 + 0.6 * random()));
        }
        girths.numbers = g;
        heights.numbers = h;
        crowns.numbers = c;
    }
}
