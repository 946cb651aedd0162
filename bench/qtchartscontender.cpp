/*
 * Describes a chart as the QML text of a ChartView, loads it into the Qt Quick window and then
 * works on the series objects inside. build() looks the series up by index and, for bars and pies,
 * adds the sets and slices from C++; feed() afterwards overwrites the values in these same
 * objects. The scene owns them, while the lists here hold guarded pointers. feed() picks its list
 * by the kind stored in build(), so a frame needs a successful build() and data of the same shape.
 */
#include "qtchartscontender.h"

#include "dataset.h"

#include <QtCharts/QAbstractSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QPieSeries>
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
    if (m_openGL && kind != ChartKind::Lines) {
        *reason = QStringLiteral("useOpenGL acts on line and scatter series only: same as raster");
        return false;
    }
    return true;
}

QByteArray QtChartsContender::sceneFor(const ChartShape &shape) const
{
    QString content;
    switch (shape.kind) {
    case ChartKind::Lines:
        // The x values are point indices, so the axis ends at the last one: 1000 points give 0 to
        // 999.
        content = QStringLiteral("ValueAxis { id: axisX; min: 0; max: %1 }\n"
                                 "    ValueAxis { id: axisY; min: %2; max: %3 }\n")
                      .arg(shape.points - 1)
                      .arg(DataSet::minimumValue)
                      .arg(DataSet::maximumValue);
        for (int i = 0; i < shape.series; ++i) {
            content += QStringLiteral("    LineSeries { axisX: axisX; axisY: axisY; color: \"%1\"; width: 1; useOpenGL: %2 }\n")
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
        // The same ring geometry as Plotvane's scene: each ring four fifths of its pitch.
        for (int i = 0; i < shape.series; ++i) {
            // With two rings the first spans 1.0 down to 0.6 and the second 0.5 down to 0.1: the
            // pitch is 0.5, of which 0.4 is ring and 0.1 is gap.
            const double outer = 1.0 - double(i) / shape.series;
            const double inner = outer - 0.8 / shape.series;
            content += QStringLiteral("    PieSeries { size: %1; holeSize: %2 }\n").arg(outer).arg(inner);
        }
        break;
    }
    return QStringLiteral(R"(import QtQuick
import QtCharts

ChartView {
    legend.visible: false
    animationOptions: ChartView.NoAnimation
    // Anti-aliased like the other contenders.
    antialiasing: true
    %1
}
)")
        .arg(content)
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
    // The resize comes before the load, because load() gives the new scene the window's current
    // size.
    host().resize(shape.window);
    if (!host().load(sceneFor(shape), reason))
        return false;

    const QList<QColor> palette = benchPalette();
    switch (shape.kind) {
    case ChartKind::Lines:
        // A series that is missing or of another type is still appended, as a null pointer, which
        // the completeness check below finds.
        for (int i = 0; i < shape.series; ++i)
            m_lines.append(qobject_cast<QXYSeries *>(seriesAt(i)));
        break;
    case ChartKind::Bars: {
        auto *series = qobject_cast<QBarSeries *>(seriesAt(0));
        // Leaving here keeps m_barSets empty, so the size check below reports the failure.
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
        QList<QBarSet *> sets;
        for (int i = 0; i < shape.series; ++i) {
            auto *set = new QBarSet(QString());
            set->setColor(palette.at(i % palette.size()));
            set->setPen(Qt::NoPen);
            const std::span<const double> values = data.series(i);
            // The sets must hold all their values from the start, because feed() replaces them by
            // index and adds none.
            set->append(QList<qreal>(values.begin(), values.end()));
            sets.append(set);
            m_barSets.append(set);
        }
        series->append(sets); // the series owns the sets
        break;
    }
    case ChartKind::Pie:
        for (int i = 0; i < shape.series; ++i) {
            auto *series = qobject_cast<QPieSeries *>(seriesAt(i));
            // This leaves the loop over the rings; m_slices is then shorter than the number of
            // series and the build is refused.
            if (!series)
                break;
            QList<QPointer<QPieSlice>> slices;
            const std::span<const double> values = data.series(i);
            for (int j = 0; j < shape.points; ++j) {
                QPieSlice *slice = series->append(QString(), values[size_t(j)]);
                // Colours follow the slice and not the ring, so slices with the same index match
                // across the rings.
                slice->setColor(palette.at(j % palette.size()));
                slices.append(slice);
            }
            m_slices.append(slices);
        }
        break;
    }

    // all_of() is true for an empty list, so the number of objects is checked as well, for the
    // kind that was asked for.
    const bool complete = std::all_of(m_lines.begin(), m_lines.end(), [](const auto &s) { return !s.isNull(); })
        && (shape.kind != ChartKind::Lines || m_lines.size() == shape.series)
        && (shape.kind != ChartKind::Bars || m_barSets.size() == shape.series)
        && (shape.kind != ChartKind::Pie || m_slices.size() == shape.series);
    if (!complete) {
        *reason = QStringLiteral("the ChartView scene did not give the expected series");
        // Drops the partly built scene along with the pointers into it, so a refused build leaves
        // no chart in the window.
        clear();
        return false;
    }
    // Line series get their first values here. Bars and slices already have theirs and are written
    // once more, and the build succeeds when the frame reaches the screen.
    return frame(data).presented;
}

void QtChartsContender::feed(const DataSet &data)
{
    switch (m_kind) {
    case ChartKind::Lines:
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
        // QBarSet has no bulk replace; one replace() per value is faster than removing and
        // appending the whole list (measured).
        for (int i = 0; i < m_barSets.size(); ++i) {
            const std::span<const double> values = data.series(i);
            QBarSet *set = m_barSets.at(i);
            for (size_t k = 0; k < values.size(); ++k)
                set->replace(int(k), values[k]);
        }
        break;
    case ChartKind::Pie:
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
    m_barSets.clear();
    m_slices.clear();
    host().clear();
}
