/*
 * Times point lookups on a line chart beside whole frames of the same chart and formats the
 * results as a Markdown table. measure() loads a QML scene into the host, fills its source with a
 * random walk, runs the frames, then times both lookups over one set of positions. All timings are
 * reduced by FrameStatistics, so frames and lookups share the same percentile rule.
 */
#include "pickingcost.h"

#include "quickhost.h"

#include "arraysource.h"
#include "linechart.h"

#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <functional>

#include <vector>

namespace {
// Kept so that the compiler cannot drop the queries.
volatile int pickingSink = 0;

Spread timeQueries(int queries, const std::function<int(int)> &query)
{
    std::vector<double> samples;
    samples.reserve(size_t(queries));
    for (int q = 0; q < queries; ++q) {
        const qint64 start = benchClockNs();
        const int found = query(q);
        samples.push_back(double(benchClockNs() - start) / 1.0e6);
        // Written after the clock has been read, so the volatile access is not part of the sample.
        pickingSink = pickingSink + found;
    }
    return FrameStatistics::spreadOf(std::move(samples));
}
}

// error must point to a string, as a failed search for the chart or its source writes through it.
PickingResult PickingCost::measure(QuickHost &host, QSize window, int points, int frames, int queries, QString *error)
{
    host.clear();
    host.resize(window);
    const QByteArray qml = "import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
                           "    anchors.fill: parent\n"
                           "    yRange { automatic: false; from: -1; to: 1 }\n"
                           "    colorSource: ArraySource { array: [\"steelblue\"] }\n"
                           "    valueSources: ArraySource { objectName: \"values\" }\n}\n";
    if (!host.load(qml, error))
        return {};
    // Falls back to the root itself when it has no child items.
    auto *chart = qobject_cast<Plotvane::LineChart *>(host.root()->childItems().value(0, host.root()));
    auto *source = host.root()->findChild<Plotvane::ArraySource *>(QStringLiteral("values"));
    if (!chart || !source) {
        *error = QStringLiteral("no line chart in the picking scene");
        return {};
    }
    // A random walk: dense columns of very different heights, where the nearest point is
    // often not the one straight under the position.
    std::vector<double> values(static_cast<size_t>(points));
    // The fixed seed repeats the same walk in each run. The query positions continue this
    // sequence, so they change with the number of points.
    QRandomGenerator random(7);
    double v = 0.0;
    for (double &value : values) {
        // A step is at most 0.025 either way, and the clamp keeps the walk inside the chart's
        // fixed y range: from 0.99, a draw of 0.9 adds 0.02 and ends at 1.0.
        v = std::clamp(v + (random.generateDouble() - 0.5) * 0.05, -1.0, 1.0);
        value = v;
    }
    source->setValues(values.data(), qsizetype(values.size()));

    FrameStatistics stats;
    for (int i = 0; i < frames; ++i)
        stats.add(host.frame());
    PickingResult result;
    result.points = points;
    result.frame = stats.total();
    std::vector<QPointF> positions(static_cast<size_t>(queries));
    for (QPointF &position : positions)
        position = QPointF(random.bounded(chart->width()), random.bounded(chart->height()));
    result.pointAt = timeQueries(queries, [&](int q) {
        return chart->pointAt(positions[size_t(q)]).value(QStringLiteral("index")).toInt();
    });
    result.pointsAt = timeQueries(queries, [&](int q) { return int(chart->pointsAt(positions[size_t(q)].x()).size()); });
    host.clear();
    return result;
}

QString PickingCost::table(const QList<PickingResult> &results)
{
    if (results.isEmpty())
        return {};
    const auto ms = [](const Spread &spread) {
        return QStringLiteral("%1 (%2–%3)").arg(spread.median, 0, 'f', 4).arg(spread.p10, 0, 'f', 4).arg(spread.p90, 0, 'f', 4);
    };
    QString out = QStringLiteral("\nReading a line back (Plotvane's LineChart, one random walk), per query beside a "
                                 "frame of the same chart, ms (median, p10–p90):\n\n"
                                 "| points | pointAt | pointsAt | frame | frame / pointAt |\n|---|---|---|---|---|\n");
    for (const PickingResult &result : results) {
        // A frame of 4 ms and a pointAt of 0.002 ms give a ratio of 2000; a pointAt median of 0 or
        // below gives 0 instead of a division.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                   .arg(QLocale(QLocale::English).toString(result.points), ms(result.pointAt), ms(result.pointsAt),
                        ms(result.frame))
                   .arg(result.pointAt.median > 0.0 ? result.frame.median / result.pointAt.median : 0.0, 0, 'f', 0);
    }
    return out + QLatin1Char('\n');
}
