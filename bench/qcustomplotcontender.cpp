/*
 * Draws the bench's charts with a QCustomPlot widget and times each frame in steps. build()
 * replaces the old plottables with one graph or bar set per series, sizes the buffers, fixes the
 * axis ranges and draws the first frame. frame() then copies values into those buffers through
 * feed(), replots and processes events, reading the clock in between. feed() relies on what
 * build() left behind: the chart kind, ascending keys and lists in series order.
 */
#include "qcustomplotcontender.h"

#include "dataset.h"
#include "quickhost.h"
#include "scatterscenes.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <qcustomplot.h>

namespace {
double milliseconds(qint64 ns)
{
    return double(ns) / 1.0e6;
}

void settle(int milliseconds)
{
    // A nested event loop instead of a sleep, so that expose, resize and paint events are handled
    // during the wait.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
}

QCustomPlotContender::QCustomPlotContender(QPoint position, QSize size)
    : m_plot(std::make_unique<QCustomPlot>())
{
    m_plot->setWindowFlag(Qt::FramelessWindowHint);
    m_plot->move(position);
    m_plot->resize(size);
    m_plot->show();
    // Waits for the window to be on screen, for at most 500 rounds of 10 ms, about 5 seconds, and
    // then goes on regardless. windowHandle() is null until the native window exists.
    for (int i = 0; i < 500 && !(m_plot->windowHandle() && m_plot->windowHandle()->isExposed()); ++i)
        settle(10);
    presentOnce();
}

// Defined here because the header only declares QCustomPlot, and the unique_ptr needs the full
// type to delete it.
QCustomPlotContender::~QCustomPlotContender() = default;

bool QCustomPlotContender::supports(ChartKind kind, QString *reason) const
{
    // The reason is written only on refusal, so a caller should read it only after false.
    if (kind == ChartKind::Pie) {
        *reason = QStringLiteral("QCustomPlot 2.1 has no pie chart");
        return false;
    }
    if (kind == ChartKind::Control) {
        *reason = QStringLiteral("the ready-made control is set beside Qt Charts' ChartView with axes and legend");
        return false;
    }
    return true;
}

bool QCustomPlotContender::build(const ChartShape &shape, const DataSet &data, QString *reason)
{
    Q_UNUSED(reason);
    clear();
    m_kind = shape.kind;
    // The wait lets the resize events through before anything is drawn for the new shape.
    if (m_plot->size() != shape.window) {
        m_plot->resize(shape.window);
        settle(50);
    }

    // Keys are 0, 1, 2 and so on, in ascending order; feed() depends on that when it tells
    // setData() that they are sorted.
    m_keys.resize(shape.points);
    for (int i = 0; i < shape.points; ++i)
        m_keys[i] = i;
    // Sized once for shape.points values per series. feed() copies without growing them, so a data
    // set must not bring more.
    m_values = QList<QVector<double>>(shape.series, QVector<double>(shape.points));

    const QList<QColor> palette = benchPalette();
    if (shape.kind == ChartKind::Lines || shape.kind == ChartKind::Scatter) {
        for (int i = 0; i < shape.series; ++i) {
            QCPGraph *graph = m_plot->addGraph();
            graph->setPen(QPen(palette.at(i % palette.size()), 1));
            // A scatter: no line, a disc at every point.
            if (shape.kind == ChartKind::Scatter) {
                graph->setLineStyle(QCPGraph::lsNone);
                graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, palette.at(i % palette.size()), ScatterScenes::MarkerSize));
            }
            m_graphs.append(graph);
        }
        // From the first point to the last, so the line spans the plot edge to edge.
        m_plot->xAxis->setRange(0, shape.points - 1);
    } else {
        // Bars side by side, filling their key slot as Plotvane's do without spacing.
        m_barsGroup = new QCPBarsGroup(m_plot.get());
        m_barsGroup->setSpacing(0);
        for (int i = 0; i < shape.series; ++i) {
            auto *bars = new QCPBars(m_plot->xAxis, m_plot->yAxis); // the plot owns it
            // Four series get 0.25 each and together fill the slot of width 1 around their key.
            bars->setWidth(1.0 / shape.series);
            bars->setPen(Qt::NoPen);
            bars->setBrush(palette.at(i % palette.size()));
            bars->setBarsGroup(m_barsGroup);
            m_bars.append(bars);
        }
        // Half a slot more at either end keeps the first and last groups whole: 5 points give -0.5
        // to 4.5.
        m_plot->xAxis->setRange(-0.5, shape.points - 0.5);
    }
    m_plot->yAxis->setRange(DataSet::minimumValue, DataSet::maximumValue);
    return frame(data).presented;
}

void QCustomPlotContender::feed(const DataSet &data)
{
    for (int i = 0; i < m_values.size(); ++i) {
        const std::span<const double> values = data.series(i);
        QVector<double> &target = m_values[i];
        std::copy(values.begin(), values.end(), target.begin());
        // The final argument, true, says that the keys are already sorted, which spares
        // QCustomPlot the sorting.
        if (m_kind == ChartKind::Lines || m_kind == ChartKind::Scatter)
            m_graphs.at(i)->setData(m_keys, target, true);
        else
            m_bars.at(i)->setData(m_keys, target, true);
    }
}

FrameTiming QCustomPlotContender::frame(const DataSet &data)
{
    FrameTiming timing;
    // Read before the wall clock and again after it, so the CPU time encloses the whole timed
    // span.
    const qint64 cpuStart = processCpuNs();
    const qint64 start = benchClockNs();
    feed(data);
    const qint64 updated = benchClockNs();
    // Repaints at once instead of queueing an update, so the drawing falls into the render time.
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
    const qint64 replotted = benchClockNs();
    QCoreApplication::processEvents();
    const qint64 end = benchClockNs();
    timing.update = milliseconds(updated - start);
    timing.render = milliseconds(replotted - updated);
    // Also holds the event processing: 2 ms update, 5 ms render and 8 ms total leave 1 ms for it.
    timing.total = milliseconds(end - start);
    timing.cpu = milliseconds(processCpuNs() - cpuStart);
    timing.frames = 1;
    timing.presented = true;
    return timing;
}

QImage QCustomPlotContender::picture()
{
    // RGB32 gives the 32-bit pixels that PictureCheck reads.
    return m_plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage QCustomPlotContender::settledPicture()
{
    settle(100);
    presentOnce();
    return picture();
}

void QCustomPlotContender::clear()
{
    // This deletes the graphs and bars, and the QPointers in the two lists turn null before the
    // lists are emptied.
    m_plot->clearPlottables();
    m_graphs.clear();
    m_bars.clear();
    // The group is the plot's child but no plottable, so it is deleted separately. The QPointer is
    // null afterwards, which makes a second clear() harmless.
    delete m_barsGroup;
    m_keys.clear();
    m_values.clear();
    presentOnce();
}

void QCustomPlotContender::presentOnce()
{
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
}

QRectF QCustomPlotContender::plotArea(const ChartShape &shape) const
{
    if (!m_plot || shape.kind != ChartKind::Lines)
        return {};
    // Depends on the current axis ranges and layout, so it holds only while the chart built for
    // this shape is in place. The maximum value gives the top edge.
    const QPointF topLeft(m_plot->xAxis->coordToPixel(0), m_plot->yAxis->coordToPixel(DataSet::maximumValue));
    const QPointF bottomRight(m_plot->xAxis->coordToPixel(shape.points - 1),
                              m_plot->yAxis->coordToPixel(DataSet::minimumValue));
    return QRectF(topLeft, bottomRight);
}
