/*
 * Times three kinds of step on one long line, a data change, a zoom and a pan, and returns them as
 * a Markdown section. run() measures the contenders one after the other. Each measurement warms
 * up, alternates data frames with zoom steps, then pans over half of the line. Both draw the
 * values of fillFrame() and take the same number of steps, so their rows compare. A contender that
 * cannot be measured gives its reason in unavailable, which replaces its figures.
 */
#include "zoombench.h"

#include "arraysource.h"
#include "quickhost.h"

#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>

#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <cmath>
#include <vector>

namespace {
// A step in by 1.25 and one out by 1 / 1.25 = 0.8 cancel out, so the view does not creep over many
// steps.
constexpr double ZoomStep = 1.25;

// The values of frame f: every one differs from the frame before.
void fillFrame(std::vector<double> &values, int frame)
{
    // The sum stays within 0.5 ± 0.45, that is 0.05 to 0.95, inside the fixed y range of 0 to 1.
    // As t runs from 0 to 1 at any size, a smoke run has the same waves with fewer points.
    const double phase = 0.05 * frame;
    const double n = double(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double t = double(i) / n;
        values[i] = 0.5 + 0.3 * std::sin(40.0 * t + phase) + 0.15 * std::sin(2300.0 * t - 3.0 * phase);
    }
}

// A median of 1.5 between 1.25 and 2 reads 1.50 (1.25–2.00).
QString milliseconds(const Spread &spread)
{
    return spread.valid() ? QString::number(spread.median, 'f', 2) + QStringLiteral(" (")
            + QString::number(spread.p10, 'f', 2) + QStringLiteral("–") + QString::number(spread.p90, 'f', 2)
            + QStringLiteral(")")
                          : QStringLiteral("n/a");
}

// 2 ms over 8 ms gives 0.25; a zero divisor gives n/a.
QString ratio(const Spread &a, const Spread &b)
{
    return a.valid() && b.valid() && b.median > 0.0 ? QString::number(a.median / b.median, 'f', 2) : QStringLiteral("n/a");
}
}

ZoomBench::ZoomBench(const BenchOptions &options)
    : m_options(options)
    , m_points(options.smoke ? 10000 : 1000000)
{
}

ZoomBench::Row ZoomBench::measurePlotvane()
{
    Row row;
    row.title = QStringLiteral("Plotvane (ArraySource::setValues, ChartViewport)");
    QuickHost host(QPoint(0, 0), m_options.window);
    QString error;
    const QByteArray qml = R"(import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Item {
    LineChart {
        id: chart
        anchors.fill: parent
        lineWidth: 1
        yRange { automatic: false; from: 0; to: 1 }
        colorSource: ArraySource { array: ["#1f77b4"] }
        valueSources: [ ArraySource { objectName: "series" } ]
    }
    ChartViewport { objectName: "viewport"; anchors.fill: chart; chart: chart }
}
)";
    if (!host.load(qml, &error)) {
        row.unavailable = error;
        return row;
    }
    auto *source = host.root()->findChild<Plotvane::ArraySource *>(QStringLiteral("series"));
    QObject *viewport = host.root()->findChild<QObject *>(QStringLiteral("viewport"));
    if (!source || !viewport) {
        row.unavailable = QStringLiteral("scene incomplete");
        return row;
    }
    std::vector<double> values(static_cast<size_t>(m_points));
    // The count runs on from the warm-up into the measured frames, so the phase keeps moving.
    int frame = 0;
    const auto dataFrame = [&] {
        return host.frame([&] {
            fillFrame(values, ++frame);
            source->setValues(values.data(), qsizetype(values.size()));
        });
    };
    const QPointF middle(m_options.window.width() / 2.0, m_options.window.height() / 2.0);
    // Called by name through the meta-object, so the Q_ARG types have to match the viewport's
    // parameters.
    const auto call = [&](const char *method, auto... args) { QMetaObject::invokeMethod(viewport, method, args...); };
    for (int i = 0; i < m_options.warmupFrames; ++i)
        dataFrame();

    // A quarter of the frames but at least 6: 100 gives 25, 8 gives 6.
    const int frames = std::max(m_options.frames / 4, 6);
    // Alternating, so drift hits each kind alike.
    for (int i = 0; i < frames; ++i) {
        row.data.add(dataFrame());
        // In and out again: the steps between the whole line and four fifths of it.
        const bool in = i % 2 == 0;
        row.zoom.add(host.frame([&] { call("zoom", Q_ARG(qreal, in ? ZoomStep : 1.0 / ZoomStep), Q_ARG(QPointF, middle)); }));
    }
    // An odd number of steps leaves the view zoomed in, so it goes back to the whole line before
    // zooming to half. The untimed frame below draws that view, which keeps its cost out of the
    // first pan step.
    call("reset");
    call("zoom", Q_ARG(qreal, 2.0), Q_ARG(QPointF, middle));
    host.frame();
    for (int i = 0; i < frames; ++i) {
        // Four steps one way, then four back. The view is half the line, so a step is a twentieth
        // of the line and four make 0.2, less than the 0.25 free on either side: the pan does not
        // run into an end.
        const qreal dx = (i / 4) % 2 == 0 ? m_options.window.width() * 0.1 : -m_options.window.width() * 0.1;
        row.pan.add(host.frame([&] { call("pan", Q_ARG(qreal, dx), Q_ARG(qreal, 0.0)); }));
    }
    return row;
}

ZoomBench::Row ZoomBench::measureQCustomPlot()
{
    Row row;
    row.title = QStringLiteral("QCustomPlot (setData; QCPAxis::setRange + replot)");
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
    QCustomPlot plot;
    plot.resize(m_options.window);
    plot.move(0, 0);
    plot.show();
    QCPGraph *graph = plot.addGraph();
    // The same colour and line width as in the Plotvane scene.
    graph->setPen(QPen(QColor(0x1f, 0x77, 0xb4), 1));
    plot.yAxis->setRange(0.0, 1.0);
    QVector<double> keys(m_points);
    for (int i = 0; i < m_points; ++i)
        keys[i] = i;
    QVector<double> target(m_points);
    std::vector<double> values(static_cast<size_t>(m_points));
    int frame = 0;
    // Fills a FrameTiming by hand, since no QuickHost runs here: update covers the callback,
    // render the replot, and the nanoseconds become milliseconds.
    const auto timed = [&](const auto &update) {
        FrameTiming timing;
        const qint64 start = benchClockNs();
        const qint64 cpuStart = processCpuNs();
        update();
        const qint64 updated = benchClockNs();
        // Repaints within the call; a queued refresh would return before the drawing and leave it
        // out of the time.
        plot.replot(QCustomPlot::rpImmediateRefresh);
        const qint64 end = benchClockNs();
        timing.update = double(updated - start) / 1e6;
        timing.render = double(end - updated) / 1e6;
        timing.total = double(end - start) / 1e6;
        timing.cpu = double(processCpuNs() - cpuStart) / 1e6;
        timing.frames = 1;
        timing.presented = true;
        return timing;
    };
    const auto dataFrame = [&] {
        return timed([&] {
            fillFrame(values, ++frame);
            std::copy(values.begin(), values.end(), target.begin());
            // The true says that the keys are already sorted, which spares QCustomPlot sorting
            // them at each frame. The filling and copying above count in the update time.
            graph->setData(keys, target, true);
        });
    };
    const double last = m_points - 1;
    plot.xAxis->setRange(0.0, last);
    for (int i = 0; i < m_options.warmupFrames; ++i)
        dataFrame();
    const int frames = std::max(m_options.frames / 4, 6);
    for (int i = 0; i < frames; ++i) {
        row.data.add(dataFrame());
        const bool in = i % 2 == 0;
        // scaleRange() multiplies the visible range, so zooming in takes the inverse, 0.8, of the
        // factor given to the viewport.
        row.zoom.add(timed([&] { plot.xAxis->scaleRange(in ? 1.0 / ZoomStep : ZoomStep, last / 2.0); }));
    }
    // The middle half of the line, as after Plotvane's zoom by 2, drawn once untimed.
    plot.xAxis->setRange(last / 4.0, last * 3.0 / 4.0);
    plot.replot(QCustomPlot::rpImmediateRefresh);
    for (int i = 0; i < frames; ++i) {
        const double dx = ((i / 4) % 2 == 0 ? -0.1 : 0.1) * plot.xAxis->range().size();
        row.pan.add(timed([&] { plot.xAxis->setRange(plot.xAxis->range().lower + dx, plot.xAxis->range().upper + dx); }));
    }
#else
    row.unavailable = QStringLiteral("not built with QCustomPlot");
#endif
    return row;
}

QString ZoomBench::run()
{
    // Evaluated from left to right: Plotvane's window is gone before QCustomPlot's opens. The
    // comparison at the end relies on this order.
    const QList<Row> rows = {measurePlotvane(), measureQCustomPlot()};
    QString out = QStringLiteral("\n## Zoom: one line of %1 points\n\n"
                                 "A data frame changes every value; a zoom step zooms in or out by %2 around the middle; a "
                                 "pan step moves a twice zoomed view by a tenth of the width. Total wall time per step in "
                                 "ms, median (10th–90th percentile).\n\n"
                                 "| contender | data frame | zoom step | pan step | zoom ÷ data | pan ÷ data |\n"
                                 "|---|---|---|---|---|---|\n")
                      .arg(QLocale(QLocale::English).toString(m_points))
                      .arg(ZoomStep);
    for (const Row &row : rows) {
        if (!row.unavailable.isEmpty()) {
            out += QStringLiteral("| %1 | n/a: %2 | | | | |\n").arg(row.title, row.unavailable);
            continue;
        }
        // A ratio below 1 means that the step took less time than a data frame.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(row.title, milliseconds(row.data.total()), milliseconds(row.zoom.total()),
                        milliseconds(row.pan.total()), ratio(row.zoom.total(), row.data.total()),
                        ratio(row.pan.total(), row.data.total()));
    }
    // Printed only when both were measured; below 1, Plotvane took less time.
    if (rows.size() == 2 && rows[0].unavailable.isEmpty() && rows[1].unavailable.isEmpty()) {
        out += QStringLiteral("\nPlotvane ÷ QCustomPlot: zoom step %1, pan step %2.\n")
                   .arg(ratio(rows[0].zoom.total(), rows[1].zoom.total()), ratio(rows[0].pan.total(), rows[1].pan.total()));
    }
    return out;
}
