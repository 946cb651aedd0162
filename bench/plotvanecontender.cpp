/*
 * Drives a Plotvane chart in a Qt Quick window by generating a QML scene as text and feeding it
 * from C++. sceneFor() writes one named BenchSource per series into the scene; build() loads it
 * through the host, finds those sources by name and presents a first frame. From then on frame()
 * hands new values to the same sources, without rebuilding the scene. The BenchSource type must be
 * registered with QML before build() runs.
 */
#include "plotvanecontender.h"

#include "benchsource.h"
#include "dataset.h"

using namespace Plotvane;

namespace {
QString colorArray()
{
    // Produces a JavaScript array literal of quoted "#rrggbb" names to paste into the scene.
    QStringList names;
    for (const QColor &color : benchPalette())
        names.append(QLatin1Char('"') + color.name() + QLatin1Char('"'));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString benchSources(int count)
{
    QStringList sources;
    for (int i = 0; i < count; ++i)
        sources.append(QStringLiteral("BenchSource { objectName: \"series%1\" }").arg(i));
    return sources.join(QStringLiteral(",\n            "));
}
}

PlotvaneContender::PlotvaneContender(QPoint position, QSize size)
    : QuickContender(position, size)
{
}

QByteArray PlotvaneContender::sceneFor(const ChartShape &shape)
{
    QString chart;
    switch (shape.kind) {
    case ChartKind::Lines:
    case ChartKind::Bars:
        // Both on the data set's fixed y range, so every frame draws against the same scale.
        chart = QStringLiteral(R"(%1 {
        anchors.fill: parent%2
        yRange { automatic: false; from: %3; to: %4 }
        colorSource: ArraySource { array: %5 }
        valueSources: [
            %6
        ]
    })")
                    .arg(shape.kind == ChartKind::Lines ? QStringLiteral("LineChart") : QStringLiteral("BarChart"),
                         shape.kind == ChartKind::Lines ? QStringLiteral("\n        lineWidth: 1") : QString())
                    .arg(DataSet::minimumValue)
                    .arg(DataSet::maximumValue)
                    .arg(colorArray(), benchSources(shape.series));
        break;
    case ChartKind::Pie: {
        // Rings share the radius evenly: four fifths ring, one fifth gap.
        const double ringPitch = std::min(shape.window.width(), shape.window.height()) / (2.0 * shape.series);
        // In an 800 × 600 window with 3 rings the pitch is 600 / 6 = 100 px: 80 px of ring and 20
        // px of gap.
        chart = QStringLiteral(R"(PieChart {
        anchors.fill: parent
        thickness: %1
        spacing: %2
        colorSource: ArraySource { array: %3; wrap: true }
        valueSources: [
            %4
        ]
    })")
                    .arg(ringPitch * 0.8)
                    .arg(ringPitch * 0.2)
                    .arg(colorArray(), benchSources(shape.series));
        break;
    }
    }
    return QStringLiteral(R"(import QtQuick
import org.orvik.plotvane
import Plotvane.Bench

Item {
    %1
}
)")
        .arg(chart)
        .toUtf8();
}

bool PlotvaneContender::build(const ChartShape &shape, const DataSet &data, QString *reason)
{
    host().resize(shape.window);
    if (!host().load(sceneFor(shape), reason))
        return false;
    // Sources are appended in series order, which feed() relies on. The list is not emptied here,
    // so clear() has to come before another build().
    for (int i = 0; i < shape.series; ++i) {
        auto *source = host().root()->findChild<BenchSource *>(QStringLiteral("series%1").arg(i));
        if (!source) {
            *reason = QStringLiteral("the scene has no series%1").arg(i);
            // Drops the sources found so far together with the scene, so that a failed build
            // leaves nothing half connected.
            clear();
            return false;
        }
        m_sources.append(source);
    }
    // A scene that loads but does not present its first frame counts as a failed build.
    return frame(data).presented;
}

void PlotvaneContender::feed(const DataSet &data)
{
    // The data needs at least as many series as the shape the chart was built for, because
    // series() checks its index and throws.
    for (int i = 0; i < m_sources.size(); ++i)
        m_sources.at(i)->setValues(data.series(i));
}

FrameTiming PlotvaneContender::frame(const DataSet &data)
{
    // Feeding is passed in as a callback, so the host runs the hand-over as part of the frame it
    // times.
    return host().frame([this, &data] { feed(data); });
}

FrameTiming PlotvaneContender::unchangedFrame()
{
    // The generated root item has the chart as its only declared child; value(0) gives null if
    // there is none.
    QQuickItem *chart = host().root() ? host().root()->childItems().value(0) : nullptr;
    return host().frame([chart] {
        // Requests a repaint without touching the sources, so the frame carries no new data.
        if (chart)
            chart->update();
    });
}

// The chart fills the window and spans its x range and its fixed y range edge to edge.
QRectF PlotvaneContender::plotArea(const ChartShape &shape) const
{
    return QRectF(QPointF(0, 0), QSizeF(shape.window));
}

void PlotvaneContender::clear()
{
    // The list holds plain pointers to objects in the scene, so it is emptied before the host
    // drops that scene.
    m_sources.clear();
    host().clear();
}
