/*
 * Writes a QML scene as text for a chart shape, loads it into the host and pushes new values into
 * it frame by frame. sceneFor() names the sources, build() finds them again by those names and
 * keeps them in series order, and feed() writes to them by the same index. The script feeds add
 * two lists in that order, the sources as JavaScript sees them and the arrays from prepare(), so
 * prepare() has to run before feed(). clear() resets all of this and also serves build() when it
 * gives up halfway.
 */
#include "plotvanecontender.h"

#include "arraysource.h"
#include "benchsource.h"
#include "dataset.h"
#include "scatterscenes.h"

#include <QtQml/QQmlEngine>

using namespace Plotvane;

namespace {
QString colorArray()
{
    // Gives a JavaScript array literal of quoted colour names such as ["#ff0000", "#00ff00"],
    // ready to be pasted into the scene text.
    QStringList names;
    for (const QColor &color : benchPalette())
        names.append(QLatin1Char('"') + color.name() + QLatin1Char('"'));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}
}

PlotvaneContender::PlotvaneContender(Feed feed, QPoint position, QSize size)
    : QuickContender(position, size)
    , m_feed(feed)
{
}

QString PlotvaneContender::key() const
{
    switch (m_feed) {
    case Feed::ArrayFromQml: return QStringLiteral("plotvane");
    case Feed::TypedArrayFromQml: return QStringLiteral("plotvane-typed-array");
    case Feed::ArrayFromCpp: return QStringLiteral("plotvane-array-cpp");
    case Feed::BenchSource: return QStringLiteral("plotvane-bench-source");
    }
    return {};
}

QString PlotvaneContender::title() const
{
    switch (m_feed) {
    case Feed::ArrayFromQml: return QStringLiteral("Plotvane (ArraySource from QML)");
    case Feed::TypedArrayFromQml: return QStringLiteral("Plotvane (ArraySource from QML, Float64Array)");
    case Feed::ArrayFromCpp: return QStringLiteral("Plotvane (ArraySource::setValues)");
    case Feed::BenchSource: return QStringLiteral("Plotvane (bench's C++ source)");
    }
    return {};
}

QByteArray PlotvaneContender::sceneFor(const ChartShape &shape) const
{
    QStringList sources;
    for (int i = 0; i < shape.series; ++i) {
        // The names series0, series1 and so on are what build() searches for, so the two must
        // change together. The type chosen here is also the one feed() casts to.
        sources.append(QStringLiteral("%1 { objectName: \"series%2\" }")
                           .arg(m_feed == Feed::BenchSource ? QStringLiteral("BenchSource") : QStringLiteral("ArraySource"))
                           .arg(i));
    }
    const QString valueSources = sources.join(QStringLiteral(",\n            "));

    QString chart;
    // In the templates below, an arg() call with several strings fills that many placeholders in
    // one go, and the next call continues with the lowest number left. The order of the calls
    // therefore has to follow the numbering.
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
                    .arg(colorArray(), valueSources);
        break;
    case ChartKind::Control: {
        QStringList names;
        // These are the names given to the control, "series 0" with a space; the objectName of a
        // source has none.
        for (int i = 0; i < shape.series; ++i)
            names.append(QStringLiteral("\"series %1\"").arg(i));
        // The control's own look (axes, grid, legend, round labels), in the bench's colours.
        chart = QStringLiteral(R"(LineChartControl {
        objectName: "control"
        anchors.fill: parent
        lineWidth: 1
        seriesColors: %1
        names: [%2]
        yRange { automatic: false; from: %3; to: %4 }
        valueSources: [
            %5
        ]
    })")
                    .arg(colorArray(), names.join(QStringLiteral(", ")))
                    .arg(DataSet::minimumValue)
                    .arg(DataSet::maximumValue)
                    .arg(valueSources);
        break;
    }
    case ChartKind::Scatter:
        // The scatter scene's text comes from ScatterScenes; only the colours and the sources are
        // handed over.
        chart = ScatterScenes::plotvane(colorArray(), valueSources);
        break;
    // Thickness and spacing add up to one ring pitch: a pitch of 50 gives a ring of 40 and a gap
    // of 10.
    case ChartKind::Pie:
        // Rings share the radius evenly: four fifths ring, one fifth gap.
        chart = QStringLiteral(R"(PieChart {
        anchors.centerIn: parent
        width: %1
        height: %1
        thickness: %2
        spacing: %3
        colorSource: ArraySource { array: %4; wrap: true }
        valueSources: [
            %5
        ]
    })")
                    .arg(shape.pieDiameter())
                    .arg(shape.ringPitch() * ChartShape::ringShare)
                    .arg(shape.ringPitch() * (1.0 - ChartShape::ringShare))
                    .arg(colorArray(), valueSources);
        break;
    }
    // The chart must stay the first child of the root item, because unchangedFrame() picks it by
    // that position.
    return QStringLiteral(R"(import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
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
    // The window gets its size before the scene is loaded, so the chart's first layout is already
    // made for this shape.
    host().resize(shape.window);
    if (!host().load(sceneFor(shape), reason))
        return false;
    for (int i = 0; i < shape.series; ++i) {
        auto *source = host().root()->findChild<ChartDataSource *>(QStringLiteral("series%1").arg(i));
        if (!source) {
            *reason = QStringLiteral("the scene has no series%1").arg(i);
            // Sources found so far are already in the lists; clearing leaves no half-built scene
            // behind.
            clear();
            return false;
        }
        m_sources.append(source);
        // Appended in step with m_sources, so one index means the same series in both lists.
        if (fromScript())
            m_scriptSources.append(host().engine()->newQObject(source));
    }
    if (shape.kind == ChartKind::Control) {
        const QObject *control = host().root()->findChild<QObject *>(QStringLiteral("control"));
        // The range is an object of its own behind the property. Holding it lets feed() set its
        // ends without looking the control up each frame.
        m_range = control ? control->property("yRange").value<QObject *>() : nullptr;
        // Covers both a control that was not found and one whose yRange holds no object.
        if (!m_range) {
            *reason = QStringLiteral("the scene's control has no y range");
            clear();
            return false;
        }
        if (fromScript())
            m_scriptRange = host().engine()->newQObject(m_range);
    }
    // The first data goes in by the same path as later frames, so build() succeeds only if that
    // frame was presented.
    return frame(data).presented;
}

// The application's data as QML code holds it: one JavaScript array (or Float64Array) per
// series.
void PlotvaneContender::prepare(const DataSet &data)
{
    // Arrays of the frame before are dropped first; feeds from C++ end here with an empty list,
    // which they do not read.
    m_scriptArrays.clear();
    if (!fromScript())
        return;
    QQmlEngine *engine = host().engine();
    // For the plain array feed this stays an undefined value. It is not callable, and that is what
    // selects the untouched array at the end of the loop.
    const QJSValue typedArray = m_feed == Feed::TypedArrayFromQml
        ? engine->evaluate(QStringLiteral("(function (array) { return new Float64Array(array); })"))
        : QJSValue();
    for (int i = 0; i < data.seriesCount(); ++i) {
        const std::span<const double> values = data.series(i);
        QJSValue array = engine->newArray(uint(values.size()));
        for (size_t k = 0; k < values.size(); ++k)
            array.setProperty(quint32(k), values[k]);
        // The Float64Array is made from the finished plain array, so this feed builds both for
        // each series.
        m_scriptArrays.append(typedArray.isCallable() ? typedArray.call({array}) : array);
    }
}

void PlotvaneContender::feed(const DataSet &data)
{
    // Set for controls only; other charts keep the fixed range written into their scene.
    if (m_range) {
        if (fromScript()) {
            // As `yRange.from = ...; yRange.to = ...` in QML.
            m_scriptRange.setProperty(QStringLiteral("from"), data.rangeFrom());
            m_scriptRange.setProperty(QStringLiteral("to"), data.rangeTo());
        } else {
            // The same two ends set straight from C++, without the JavaScript engine.
            m_range->setProperty("from", data.rangeFrom());
            m_range->setProperty("to", data.rangeTo());
        }
    }
    for (int i = 0; i < m_sources.size(); ++i) {
        QObject *source = m_sources.at(i);
        // The QPointer turns null when its source is destroyed; such a series is skipped and the
        // others keep their index.
        if (!source)
            continue;
        switch (m_feed) {
        case Feed::ArrayFromQml:
        case Feed::TypedArrayFromQml:
            // As `series.array = values` in QML: the engine converts, then ArraySource stores.
            m_scriptSources[i].setProperty(QStringLiteral("array"), m_scriptArrays.at(i));
            break;
        case Feed::ArrayFromCpp:
            {
                const std::span<const double> values = data.series(i);
                // The cast is unchecked and holds because sceneFor() declares an ArraySource for
                // this feed.
                static_cast<ArraySource *>(source)->setValues(values.data(), qsizetype(values.size()));
            }
            break;
        case Feed::BenchSource:
            // Likewise, BenchSource is what sceneFor() declares for this feed and no other.
            static_cast<BenchSource *>(source)->setValues(data.series(i));
            break;
        }
    }
}

FrameTiming PlotvaneContender::frame(const DataSet &data)
{
    // Has to come first, since feed() reads one array per series; outside the callback, building
    // the arrays is not part of the update.
    prepare(data);
    return host().frame([this, &data] { feed(data); });
}

FrameTiming PlotvaneContender::unchangedFrame()
{
    // value(0) gives null for a root without children, where childItems().at(0) would not be
    // allowed.
    QQuickItem *chart = host().root() ? host().root()->childItems().value(0) : nullptr;
    return host().frame([chart] {
        if (chart)
            chart->update();
    });
}

// The chart fills the window and spans its x range and its fixed y range edge to edge; a
// control's plot is its own business.
QRectF PlotvaneContender::plotArea(const ChartShape &shape) const
{
    // An empty rectangle says that the plot's place is not known; PixelTruth::judge() turns it
    // down with a reason.
    if (shape.kind == ChartKind::Control)
        return {};
    return QRectF(QPointF(0, 0), QSizeF(shape.window));
}

// The arrays of the next frame, made as frame() makes them and dropped as it drops them.
bool PlotvaneContender::makeApplicationData(const DataSet &data)
{
    // False means there was nothing to make: the C++ feeds hold no arrays, and without an engine
    // none can be created.
    if (!fromScript() || !host().engine())
        return false;
    prepare(data);
    return true;
}

void PlotvaneContender::dropApplicationData()
{
    m_scriptArrays.clear();
}

void PlotvaneContender::clear()
{
    // JavaScript handles and pointers go before the scene itself, so the lists here hold nothing
    // of a scene that is being taken down.
    m_scriptRange = QJSValue();
    m_range.clear();
    m_scriptArrays.clear();
    m_scriptSources.clear();
    m_sources.clear();
    host().clear();
}
