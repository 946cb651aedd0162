#include "qtchartscontender.h"

#include "dataset.h"
#include "scatterscenes.h"

#include <QtCharts/QAbstractSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QPen>

QtChartsContender::QtChartsContender(bool openGL, QPoint position, QSize size)
    : QuickContender(position, size)
    , m_openGL(openGL)
{
}

QString QtChartsContender::key() const
{
    // The two drawing modes need different keys, since the report looks figures up by key.
    return m_openGL ? QStringLiteral("qtcharts-opengl") : QStringLiteral("qtcharts-raster");
}

QString QtChartsContender::title() const
{
    return m_openGL ? QStringLiteral("Qt Charts (OpenGL)") : QStringLiteral("Qt Charts (raster)");
}

bool QtChartsContender::supports(ChartKind kind, QString *reason) const
{
    if (!m_openGL && kind == ChartKind::Scatter) {
        *reason = QStringLiteral("a scene item per marker: beyond a few thousand, minutes per frame");
        return false;
    }
    if (m_openGL && kind != ChartKind::Lines && kind != ChartKind::Control && kind != ChartKind::Scatter) {
        *reason = QStringLiteral("useOpenGL acts on line and scatter series only: same as raster");
        return false;
    }
    return true;
}

namespace {
// The two value axes of a line scene, over its points and the data set's values.
QString valueAxes(const ChartShape &shape)
{
    return QStringLiteral("ValueAxis { id: axisX; min: 0; max: %1 }\n"
                          "    ValueAxis { id: axisY; min: %2; max: %3 }\n")
        .arg(shape.points - 1)
        .arg(DataSet::minimumValue)
        .arg(DataSet::maximumValue);
}
}

QByteArray QtChartsContender::sceneFor(const ChartShape &shape) const
{
    QString content;
    switch (shape.kind) {
    case ChartKind::Lines:
        content = valueAxes(shape);
        for (int i = 0; i < shape.series; ++i) {
            content += QStringLiteral("    LineSeries { axisX: axisX; axisY: axisY; color: \"%1\"; width: 1; useOpenGL: %2 }\n")
                           .arg(benchPalette().at(i % benchPalette().size()).name(),
                                m_openGL ? QStringLiteral("true") : QStringLiteral("false"));
        }
        break;
    case ChartKind::Scatter:
        content = valueAxes(shape) + ScatterScenes::qtCharts(shape, m_openGL);
        break;
    case ChartKind::Control:
        // Axes and legend as a ChartView shows them by default; the ranges are set every frame.
        content = valueAxes(shape);
        for (int i = 0; i < shape.series; ++i) {
            content += QStringLiteral("    LineSeries { name: \"series %1\"; axisX: axisX; axisY: axisY; color: \"%2\"; width: 1; useOpenGL: %3 }\n")
                           .arg(i)
                           .arg(benchPalette().at(i % benchPalette().size()).name(),
                                m_openGL ? QStringLiteral("true") : QStringLiteral("false"));
        }
        break;
    case ChartKind::Bars:
        // The categories are filled in from C++ before the first bar set arrives; their
        // labels and grid lines are hidden, as Plotvane draws none either. Bars fill their
        // category, as Plotvane's do without spacing.
        content = QStringLiteral("BarSeries {\n"
                                 "        barWidth: 1.0\n"
                                 "        axisX: BarCategoryAxis { labelsVisible: false; gridVisible: false }\n"
                                 "        axisY: ValueAxis { min: %1; max: %2 }\n"
                                 "    }\n")
                      .arg(DataSet::minimumValue)
                      .arg(DataSet::maximumValue);
        break;
    case ChartKind::Pie:
        // Sized in build() to the rings of the other contenders, in pixels.
        content = QStringLiteral("margins { top: 0; bottom: 0; left: 0; right: 0 }\n"
                                 "    backgroundRoundness: 0\n");
        for (int i = 0; i < shape.series; ++i)
            content += QStringLiteral("    PieSeries { }\n");
        break;
    }
    return QStringLiteral(R"(import QtQuick
import QtCharts

ChartView {
    legend.visible: %2
    animationOptions: ChartView.NoAnimation
    // Anti-aliased like the other contenders.
    antialiasing: true
    %1
}
)")
        .arg(content, shape.kind == ChartKind::Control ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

QObject *QtChartsContender::seriesAt(int index) const
{
    QAbstractSeries *series = nullptr;
    // The root is known here as a plain QQuickItem, so ChartView's series() is invoked by name.
    // The result stays null when the call fails, and the casts in build() pass that null on.
    QMetaObject::invokeMethod(host().root(), "series", Q_RETURN_ARG(QAbstractSeries *, series), Q_ARG(int, index));
    return series;
}

bool QtChartsContender::build(const ChartShape &shape, const DataSet &data, QString *reason)
{
    m_kind = shape.kind;
    host().resize(shape.window);
    if (!host().load(sceneFor(shape), reason))
        return false;

    const QList<QColor> palette = benchPalette();
    switch (shape.kind) {
    case ChartKind::Lines:
    case ChartKind::Scatter:
    case ChartKind::Control:
        for (int i = 0; i < shape.series; ++i)
            m_lines.append(qobject_cast<QXYSeries *>(seriesAt(i)));
        if (shape.kind == ChartKind::Control && !m_lines.isEmpty() && m_lines.constFirst()) {
            for (QAbstractAxis *axis : m_lines.constFirst()->attachedAxes()) {
                if (auto *values = qobject_cast<QValueAxis *>(axis))
                    (axis->orientation() == Qt::Horizontal ? m_axisX : m_axisY) = values;
            }
        }
        break;
    case ChartKind::Bars: {
        auto *series = qobject_cast<QBarSeries *>(seriesAt(0));
        if (!series)
            break;
        // Every category must exist before the bars are laid out, or they pile up in the first.
        for (QAbstractAxis *axis : series->attachedAxes()) {
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis)) {
                QStringList names;
                names.reserve(shape.points);
                for (int i = 0; i < shape.points; ++i)
                    names.append(QString::number(i));
                categories->append(names);
            }
        }
        m_barSeries = series;
        series->append(barSets(data)); // the series owns the sets
        break;
    }
    case ChartKind::Pie: {
        // Pie sizes are fractions of the plot area's shorter side.
        const QRectF area = plotArea(shape);
        const double side = std::min(area.width(), area.height());
        for (int i = 0; i < shape.series; ++i) {
            auto *series = qobject_cast<QPieSeries *>(seriesAt(i));
            if (!series || side <= 0.0)
                break;
            const double outer = shape.pieDiameter() - 2.0 * i * shape.ringPitch();
            series->setPieSize(std::min(outer / side, 1.0));
            series->setHoleSize(std::min((outer - 2.0 * ChartShape::ringShare * shape.ringPitch()) / side, 1.0));
            QList<QPointer<QPieSlice>> slices;
            const std::span<const double> values = data.series(i);
            for (int j = 0; j < shape.points; ++j) {
                QPieSlice *slice = series->append(QString(), values[size_t(j)]);
                slice->setColor(palette.at(j % palette.size()));
                slice->setPen(Qt::NoPen); // edge to edge, as Plotvane's segments
                slices.append(slice);
            }
            m_slices.append(slices);
        }
        break;
    }
    }

    const bool complete = std::all_of(m_lines.begin(), m_lines.end(), [](const auto &s) { return !s.isNull(); })
        && ((shape.kind != ChartKind::Lines && shape.kind != ChartKind::Scatter) || m_lines.size() == shape.series)
        && (shape.kind != ChartKind::Control || (m_lines.size() == shape.series && m_axisX && m_axisY))
        && (shape.kind != ChartKind::Bars || m_barSets.size() == shape.series)
        && (shape.kind != ChartKind::Pie || m_slices.size() == shape.series);
    if (!complete) {
        *reason = QStringLiteral("the ChartView scene did not give the expected series");
        clear();
        return false;
    }
    return frame(data).presented;
}

// One new set per series, with all its values: QBarSet has no bulk replace, and removing the
// old sets and appending new ones is about 2.9 times faster than replace() per value.
QList<QBarSet *> QtChartsContender::barSets(const DataSet &data)
{
    const QList<QColor> palette = benchPalette();
    QList<QBarSet *> sets;
    m_barSets.clear();
    for (int i = 0; i < data.seriesCount(); ++i) {
        auto *set = new QBarSet(QString());
        set->setColor(palette.at(i % palette.size()));
        set->setPen(Qt::NoPen);
        const std::span<const double> values = data.series(i);
        set->append(QList<qreal>(values.begin(), values.end()));
        sets.append(set);
        m_barSets.append(set);
    }
    return sets;
}

void QtChartsContender::feed(const DataSet &data)
{
    switch (m_kind) {
    case ChartKind::Lines:
    case ChartKind::Scatter:
    case ChartKind::Control:
        // As an application follows its moving data: both axes' ranges, every frame.
        if (m_axisX && m_axisY) {
            m_axisX->setRange(0, data.pointCount() - 1);
            m_axisY->setRange(data.rangeFrom(), data.rangeTo());
        }
        // replace(QList<QPointF>) is the documented fast path: one signal, one re-layout.
        for (int i = 0; i < m_lines.size(); ++i) {
            const std::span<const double> values = data.series(i);
            QList<QPointF> points;
            points.reserve(qsizetype(values.size()));
            for (size_t k = 0; k < values.size(); ++k)
                points.append(QPointF(double(k), values[k]));
            m_lines.at(i)->replace(points);
        }
        break;
    case ChartKind::Bars:
        if (m_barSeries) {
            m_barSeries->clear(); // deletes the old sets
            m_barSeries->append(barSets(data));
        }
        break;
    case ChartKind::Pie:
        // setValue() per slice: clearing the series and appending new slices took three
        // times as long (measured).
        for (int i = 0; i < m_slices.size(); ++i) {
            const std::span<const double> values = data.series(i);
            const QList<QPointer<QPieSlice>> &slices = m_slices.at(i);
            for (int k = 0; k < slices.size(); ++k)
                slices.at(k)->setValue(values[size_t(k)]);
        }
        break;
    }
}

FrameTiming QtChartsContender::frame(const DataSet &data)
{
    // Feeding inside the host's frame counts it as the update phase, and the frames that Qt Charts
    // starts later on are waited for too.
    return host().frame([this, &data] { feed(data); });
}

// The ChartView's plot area maps the axes' ranges, which are the data's, linearly.
QRectF QtChartsContender::plotArea(const ChartShape &) const
{
    return host().root() ? host().root()->property("plotArea").toRectF() : QRectF();
}

void QtChartsContender::clear()
{
    m_lines.clear();
    m_axisX.clear();
    m_axisY.clear();
    m_barSeries.clear();
    m_barSets.clear();
    m_slices.clear();
    host().clear();
}
