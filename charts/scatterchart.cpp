#include "scatterchart.h"

#include "chartreading_p.h"
#include "linepoints_p.h"
#include "markergrid_p.h"
#include "markerraster_p.h"
#include "markerreducer_p.h"
#include "seriesextent_p.h"
#include "scatternode_p.h"
#include "scatterpicturenode_p.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

/*!
    \qmltype ScatterChart
    \instantiates Plotvane::ScatterChart
    \inqmlmodule org.orvik.plotvane
    \inherits XYChart
    \brief A marker at every (x, y) of every value source: scatter and bubble charts.

    Point i of every series sits at x item i of the \l {XYChart::xSource}{xSource} (or, without
    one, at its index) and at its value along y. Markers take the \l {Chart::colorSource}{colour}
    of their series (or of their item, by \l {Chart::indexingMode}{indexingMode}), a
    \l markerShape, a \l markerSize or a size per point from \l sizeSource, and an optional
    outline. The series are not stacked. A point whose x or y is not a finite number, or at or
    below 0 on a logarithmic range, has no marker; a marker is drawn whole where its centre lies
    in the item.

    Each marker is one quad drawn by its distance field. A series denser than one marker in
    sixteen device pixels is painted per device pixel into one picture instead, the markers
    merged per pixel first, so that a million points cost what the pixels cost and none of them
    vanishes.

    \qml
    import QtQuick
    import org.orvik.plotvane

    ScatterChart {
        width: 300
        height: 200
        markerSize: 10
        outlineWidth: 1
        outlineColor: "white"
        xSource: ArraySource { array: [1.5, 2.2, 3.1, 4.8, 5.0] }
        valueSources: ArraySource { array: [12, 18, 14, 27, 22] }
        sizeSource: ArraySource { array: [24, 36, 28, 44, 32] }
        colorSource: ArraySource { array: ["#cc4c7bd9"] }
    }
    \endqml

    \sa {Scatter and bubble}, {(x, y) data and time axes}
*/

/*!
    \class Plotvane::ScatterChart
    \inmodule Plotvane
    \inheaderfile scatterchart.h
    \brief Markers at (x, y) points; \l ScatterChart in QML.

    \c MaximumMarkerSize (1024) bounds every marker's size.
*/

namespace Plotvane {

namespace {
// A series with a marker for more than one in this many of the item's device pixels is merged
// per pixel and painted into a picture: beyond it markers of a few pixels pile up, and the
// picture costs what the pixels cost. Measured on the bench's scatters: 100,000 markers of 4
// pixels as quads took the rasteriser 50 ms a frame, as a picture 10 ms.
constexpr qint64 DensePixelsPerMarker = 16;
// Pixels stamped per frame at most for a picture: beyond it (huge markers, huge items) its
// pixels grow, each covering more of the item.
constexpr double MaximumStampedPixels = 64.0 * 1024 * 1024;
// Quads per series at most (32 MB of vertices): more markers than that take the picture.
constexpr qint64 MaximumQuads = qint64(1) << 18;
// How far past the item's edges, in item pixels, a centre still counts as inside: rounding of
// values exactly on a range's end.
constexpr double EdgeSlack = 1e-3;

float shapeReach(ScatterChart::MarkerShape shape)
{
    return MarkerRaster::reach(int(shape));
}

double boundedSize(double size, double fallback)
{
    if (!std::isfinite(size) || size < 0.0)
        return fallback;
    return std::min(size, ScatterChart::MaximumMarkerSize);
}

QRgb straight(const QColor &color)
{
    // An invalid colour (a misspelt name, a colour source shorter than the data) draws nothing.
    return color.isValid() ? color.rgba() : qRgba(0, 0, 0, 0);
}
}

ScatterChart::ScatterChart(QQuickItem *parent)
    : XYChart(parent)
    , m_reducer(std::make_unique<MarkerReducer>())
    , m_raster(std::make_unique<MarkerRaster>())
    , m_grid(std::make_unique<MarkerGrid>())
{
    connect(xRange(), &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Layout); });
    connect(yRange(), &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Layout); });
}

ScatterChart::~ScatterChart() = default;

/*!
    \qmlproperty enumeration ScatterChart::markerShape

    The markers' shape, \c ScatterChart.Circle by default:
    \value ScatterChart.Circle a disc; \l markerSize is its diameter
    \value ScatterChart.Square a square; \l markerSize is its side
    \value ScatterChart.Diamond a square standing on a corner
    \value ScatterChart.Triangle a triangle pointing up
    \value ScatterChart.Cross a diagonal cross
    \value ScatterChart.Plus an upright cross

    Any other value reads as \c Circle. Changes emit \c markerShapeChanged.
*/

void ScatterChart::setMarkerShape(MarkerShape shape)
{
    if (int(shape) < int(MarkerShape::Circle) || int(shape) > int(MarkerShape::Plus))
        shape = MarkerShape::Circle;
    if (shape == m_markerShape)
        return;
    m_markerShape = shape;
    // The quads follow the shape's reach.
    scheduleChange(Change::Layout);
    Q_EMIT markerShapeChanged();
}

/*!
    \qmlproperty real ScatterChart::markerSize

    The width of a marker's box in item pixels (a circle's diameter, a square's side); 8 by
    default. What is not a finite number or negative reads as 0, and sizes above 1024 draw at
    1024. Points with a size from \l sizeSource take that instead. Changes emit
    \c markerSizeChanged.
*/

void ScatterChart::setMarkerSize(double size)
{
    size = boundedSize(size, 0.0);
    if (qFuzzyCompare(size, m_markerSize))
        return;
    m_markerSize = size;
    scheduleChange(Change::Layout);
    Q_EMIT markerSizeChanged();
}

/*!
    \qmlproperty DataSource ScatterChart::sizeSource

    Per point, its marker's size in item pixels, which makes a bubble chart: item k sizes
    point k of every series. A value that is not a finite number, or a negative one, takes
    \l markerSize. Null by default. Its changes redraw the markers; setting it emits
    \c sizeSourceChanged.
*/

void ScatterChart::setSizeSource(ChartDataSource *source)
{
    if (source == m_sizeSource)
        return;
    disconnect(m_sizeConnection);
    m_sizeSource = source;
    if (source)
        m_sizeConnection = connect(source, &ChartDataSource::dataChanged, this, [this] { scheduleChange(Change::Layout); });
    scheduleChange(Change::Layout);
    Q_EMIT sizeSourceChanged();
}

/*!
    \qmlproperty real ScatterChart::outlineWidth

    The width in item pixels of an outline drawn inside every marker's edge in
    \l outlineColor; 0 (none) by default. Changes restyle the markers without reading a value
    and emit \c outlineWidthChanged.
*/

void ScatterChart::setOutlineWidth(double width)
{
    width = std::isfinite(width) ? std::clamp(width, 0.0, MaximumMarkerSize) : 0.0;
    if (qFuzzyCompare(width, m_outlineWidth))
        return;
    m_outlineWidth = width;
    // Dense series paint their outlines into their pictures.
    scheduleChange(Change::Style);
    Q_EMIT outlineWidthChanged();
}

/*!
    \qmlproperty color ScatterChart::outlineColor

    The colour of the markers' outline; black by default. It shows only with an
    \l outlineWidth above 0. Changes emit \c outlineColorChanged.
*/

void ScatterChart::setOutlineColor(const QColor &color)
{
    if (color == m_outlineColor)
        return;
    m_outlineColor = color;
    scheduleChange(Change::Style);
    Q_EMIT outlineColorChanged();
}

void ScatterChart::onDataChanged()
{
    scheduleChange(announcedChange());
}

void ScatterChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    XYChart::geometryChange(newGeometry, oldGeometry);
    if (newGeometry != oldGeometry)
        scheduleChange(Change::Layout);
}

void ScatterChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    XYChart::itemChange(change, value);
    // Dense series are merged per device pixel.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        scheduleChange(Change::Layout);
}

double ScatterChart::devicePixel() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return ratio > 0.0 && std::isfinite(ratio) ? 1.0 / ratio : 1.0;
}

// GUI thread: the only place where the value sources are read for drawing.
void ScatterChart::updatePolish()
{
    if (inPass()) {
        scheduleChange(Change::Layout);
        return;
    }
    const QPointer<ScatterChart> self(this);
    const Changes changes = beginPass();
    if (changes & Change::Values) {
        updateComputedRange();
        if (!self)
            return;
    }
    if (changes & (Change::Values | Change::Layout))
        updateMarkers();
    else if (changes & Change::Style)
        restyleMarkers();
    if (self)
        endPass();
}

QRgb ScatterChart::markerColor(int series, qint64 index, qint64 running) const
{
    ChartDataSource *colors = colorSource();
    const QColor color = colors ? ChartReading::colorAt(colors, ChartReading::colorIndex(indexingMode(), series, index, running))
                                : QColor(Qt::black);
    return straight(ChartReading::highlighted(color, series, highlight(), dimColor()));
}

void ScatterChart::updateMarkers()
{
    const ComputedRange range = computedRange();
    const ValueRange values = valueRange();
    m_width = width();
    m_height = height();
    // Without an x source, items are placed as a line chart places them.
    ChartDataSource *xs = xSource();
    m_x = {xs != nullptr, xValueRange(), double(range.startX), double(std::max(range.distanceX - 1, 0)),
           direction() == Direction::ZeroAtEnd, m_width};
    m_x.step = m_x.distance > 0.0 ? m_width / m_x.distance : 0.0;
    m_y = {values, m_height};
    if (!values.logarithmic) {
        const double perUnit = m_height / values.distance;
        m_y.perUnit = std::isfinite(perUnit) ? perUnit : 0.0;
        m_y.inverseScale = 1.0 / values.scale;
    }
    bool nonPositiveX = false;
    bool nonPositiveY = false;

    const QList<ChartDataSource *> sources = valueSources();
    const qint64 first = std::max<qint64>(range.startX, 0);
    const qint64 end = std::min<qint64>(qint64(range.startX) + std::max(range.distanceX, 0), first + itemLimit());
    const double pixel = devicePixel();
    const double cells = std::ceil(m_width / pixel) * std::ceil(m_height / pixel);
    const bool sized = m_sizeSource;

    // The lists of the last pass are filled again, so that their storage is not allocated anew.
    std::vector<Series> series = std::move(m_series);
    series.resize(size_t(sources.size()));
    std::array<double, ChartReading::ChunkSize> chunk;
    std::array<double, ChartReading::ChunkSize> sizes;
    std::array<double, ChartReading::ChunkSize> xValues;
    // The summary's ranges, from the values read for the markers anyway.
    QList<SeriesExtent> extents(sources.size());
    qint64 running = 0;
    // The loop below is SSE code run for every point.
    ChartReading::clearUpperVectorState();
    for (int i = 0; i < sources.size(); ++i) {
        const ChartDataSource *source = sources.at(i);
        const qint64 stop = std::min<qint64>(end, source->itemCount());
        const qint64 count = std::max<qint64>(stop - first, 0);
        Series &out = series[size_t(i)];
        out.generation = ++m_generation;
        out.markers.clear();
        out.dense = false;
        const qint64 offset = running + first;
        running += source->itemCount();
        extents[i].hidden = isSeriesHidden(i);
        if (isSeriesHidden(i) || count == 0 || !(m_width > 0.0) || !(m_height > 0.0) || values.distance == 0.0
            || !std::isfinite(values.distance))
            continue;
        // The largest marker, in device pixels, bounds what stamping one costs.
        double largest = m_markerSize;
        if (sized) {
            ChartReading::forEachValue(m_sizeSource, first, count, [&](qint64, double size) {
                largest = std::max(largest, boundedSize(size, m_markerSize));
            });
        }
        // What stamping costs with pictures of cell item pixels per pixel.
        const auto withinBudget = [&](double cell) {
            const double stamp = std::pow(largest * shapeReach(m_markerShape) / cell + 2.0, 2.0);
            const double pictureCells = std::ceil(m_width / cell) * std::ceil(m_height / cell);
            return std::min(double(count), pictureCells) * stamp <= MaximumStampedPixels;
        };
        // Large markers, as many, are quads while their count allows; beyond it the picture's
        // pixels grow until stamping them stays within its bound.
        out.dense = (double(count) * DensePixelsPerMarker > cells && withinBudget(pixel)) || count > MaximumQuads;
        double cell = pixel;
        for (int grow = 0; out.dense && grow < 64 && !withinBudget(cell); ++grow)
            cell *= 2.0;
        if (out.dense)
            m_reducer->reset(m_width, m_height, cell);
        // More markers than pixels are merged per pixel first, so that the stamps are bounded by
        // the pixels; fewer are stamped each on its own.
        const double reducerCells = double(m_reducer->columns()) * double(m_reducer->rows());
        const bool merge = out.dense && double(count) > reducerCells;
        if (!merge)
            out.markers.reserve(size_t(count));
        const bool perPoint = colorSource() && indexingMode() != IndexEachSource;
        const QRgb seriesColor = markerColor(i, 0, 0);
        const float radius = float(m_markerSize * 0.5);
        // Held apart from the members, which the stores into the lists would make the
        // compiler load again for every point.
        const XPlacement xPlace = m_x;
        const YPlacement yPlace = m_y;
        MarkerReducer &reducer = *m_reducer;
        SeriesExtent extent = extents.at(i);
        const double right = m_width + EdgeSlack;
        const double bottom = m_height + EdgeSlack;
        for (qint64 done = 0; done < count; done += ChartReading::ChunkSize) {
            const qint64 n = std::min<qint64>(ChartReading::ChunkSize, count - done);
            const qint64 at = first + done;
            ChartReading::readValues(source, at, std::span(chunk.data(), size_t(n)));
            if (sized)
                ChartReading::readValues(m_sizeSource, at, std::span(sizes.data(), size_t(n)));
            if (xs)
                ChartReading::readValues(xs, at, std::span(xValues.data(), size_t(n)));
            for (qint64 k = 0; k < n; ++k) {
                const double value = chunk[size_t(k)];
                const double xValue = xs ? xValues[size_t(k)] : 0.0;
                if (!std::isfinite(value) || !std::isfinite(xValue))
                    continue;
                if (values.logarithmic && !(value > 0.0)) {
                    nonPositiveY = true;
                    continue;
                }
                if (xs && m_x.values.logarithmic && !(xValue > 0.0)) {
                    nonPositiveX = true;
                    continue;
                }
                // Every value with a place on the ranges, whether in view or not, as a line reads them.
                extent.add(value);
                const qint64 index = at + k;
                const double px = xPlace.at(index, xValue);
                const double py = yPlace.at(value);
                if (!(px >= -EdgeSlack && px <= right && py >= -EdgeSlack && py <= bottom))
                    continue;
                const float r = sized ? float(boundedSize(sizes[size_t(k)], m_markerSize) * 0.5) : radius;
                const QRgb color = perPoint ? markerColor(i, index, offset + (index - first)) : seriesColor;
                // Made in place: a marker made on the stack and copied by vectors would be
                // read back before its scalar stores have left the store buffer.
                if (merge)
                    reducer.add(ScatterMarker {float(px), float(py), 0.0f, 0.0f, r, qint32(index), color});
                else
                    out.markers.emplace_back(float(px), float(py), 0.0f, 0.0f, r, qint32(index), color);
            }
        }
        extents[i] = extent;
        if (merge)
            m_reducer->take(&out.markers);
        if (out.dense) {
            out.cell = m_reducer->cellSize();
            const int margin = int(std::ceil((largest * 0.5 * shapeReach(m_markerShape)) / out.cell)) + 1;
            out.origin = QPointF(-margin * out.cell, -margin * out.cell);
            out.columns = m_reducer->columns() + 2 * margin;
            out.rows = m_reducer->rows() + 2 * margin;
            paintPicture(&out);
        } else {
            out.picture = QImage();
            out.spare = QImage();
        }
    }
    m_series = std::move(series);
    m_gridValid = false;
    setSummary(chartSummary(tr("Scatter chart"), indexingMode() == IndexEachSource ? nameSource() : nullptr, extents, false));
    if (nonPositiveX)
        warnNonPositive(Qt::Horizontal);
    if (nonPositiveY)
        warnNonPositive(Qt::Vertical);
}

double ScatterChart::XPlacement::byValueAt(double xValue) const
{
    // As a line chart places its x values.
    return Plotvane::XPlacement {values, width, fromEnd}.pixel(xValue);
}

void ScatterChart::restyleMarkers()
{
    const QList<ChartDataSource *> sources = valueSources();
    const bool perPoint = colorSource() && indexingMode() != IndexEachSource;
    qint64 running = 0;
    for (int i = 0; i < int(m_series.size()) && i < sources.size(); ++i) {
        Series &series = m_series[size_t(i)];
        const QRgb seriesColor = markerColor(i, 0, 0);
        for (ScatterMarker &marker : series.markers)
            marker.color = perPoint ? markerColor(i, marker.index, running + marker.index) : seriesColor;
        if (series.dense)
            paintPicture(&series);
        series.generation = ++m_generation;
        running += sources.at(i)->itemCount();
    }
    // The highlighted series is drawn on top, which changes the topmost markers.
    m_gridValid = false;
}

void ScatterChart::paintPicture(Series *series)
{
    const MarkerRaster::Style style {int(m_markerShape), float(m_outlineWidth), straight(m_outlineColor)};
    std::swap(series->picture, series->spare);
    const MarkerRaster::Picture picture
        = m_raster->paint(&series->picture, series->columns, series->rows, series->origin, series->cell, series->markers, style);
    series->coverage = picture == MarkerRaster::Picture::Coverage;
    series->tint = series->coverage ? series->markers.front().color : 0;
}

namespace {
// The series in the order they are drawn, bottom first: the first source on top, the
// highlighted one above all.
std::vector<int> drawOrder(int count, int highlighted)
{
    std::vector<int> order;
    order.reserve(size_t(count));
    for (int s = count - 1; s >= 0; --s) {
        if (s != highlighted)
            order.push_back(s);
    }
    if (highlighted >= 0 && highlighted < count)
        order.push_back(highlighted);
    return order;
}
}

std::optional<QPointF> ScatterChart::markerPosition(int series, qint64 index) const
{
    const QList<ChartDataSource *> sources = valueSources();
    if (series < 0 || series >= sources.size())
        return std::nullopt;
    double value = 0.0;
    ChartReading::readValues(sources.at(series), index, std::span(&value, 1));
    double xValue = 0.0;
    if (ChartDataSource *xs = xSource(); xs && m_x.byValue)
        ChartReading::readValues(xs, index, std::span(&xValue, 1));
    const QPointF position(m_x.at(index, xValue), m_y.at(value));
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()))
        return std::nullopt;
    return position;
}

/*!
    \qmlmethod var ScatterChart::pointAt(point position)

    Returns the marker drawn nearest to \a position, in the chart's coordinates (the topmost
    one where several share a pixel), as a map of \c series (its position in
    \l {Chart::valueSources}{valueSources}), \c index (the item of its source), \c value (as
    the source gives it) and \c position (where its centre is drawn); an empty map when no
    marker is drawn. The first call after a change indexes the markers once; later calls look
    at the pixels around \a position only.
*/

QVariantMap ScatterChart::pointAt(const QPointF &position) const
{
    flushChanges();
    std::vector<std::pair<int, std::span<const ScatterMarker>>> drawn;
    for (int s : drawOrder(int(m_series.size()), highlight()))
        drawn.emplace_back(s, std::span<const ScatterMarker>(m_series[size_t(s)].markers));
    if (!m_gridValid) {
        m_grid->build(m_width, m_height, devicePixel(), drawn);
        m_gridValid = true;
    }
    const std::optional<MarkerGrid::Hit> hit = m_grid->nearest(position, drawn);
    if (!hit)
        return {};
    const int series = drawn[size_t(hit->series)].first;
    const qint64 index = drawn[size_t(hit->series)].second[size_t(hit->marker)].index;
    const std::optional<QPointF> centre = markerPosition(series, index);
    const ChartDataSource *source = valueSources().value(series);
    if (!centre || !source)
        return {};
    return {{QStringLiteral("series"), series},
            {QStringLiteral("index"), index},
            {QStringLiteral("value"), source->item(int(index))},
            {QStringLiteral("position"), *centre}};
}

/*!
    \qmlmethod var ScatterChart::positionOf(int series, int index)

    Returns where the centre of the marker of item \a index of the source at \a series is
    drawn, as the \c position of pointAt() has it, or \c undefined when that item has no
    marker (its series hidden, the item outside the ranges or not a number).
*/

QVariant ScatterChart::positionOf(int series, int index) const
{
    flushChanges();
    const QList<ChartDataSource *> sources = valueSources();
    if (series < 0 || series >= sources.size() || size_t(series) >= m_series.size() || isSeriesHidden(series)
        || !sources.at(series) || index < 0 || index >= sources.at(series)->itemCount())
        return {};
    const ComputedRange range = computedRange();
    const qint64 first = std::max<qint64>(range.startX, 0);
    const qint64 end = std::min<qint64>(qint64(range.startX) + std::max(range.distanceX, 0), first + itemLimit());
    if (index < first || index >= end)
        return {};
    const std::optional<QPointF> centre = markerPosition(series, index);
    if (!centre || !(centre->x() >= -EdgeSlack && centre->x() <= m_width + EdgeSlack && centre->y() >= -EdgeSlack
                     && centre->y() <= m_height + EdgeSlack))
        return {};
    return *centre;
}

// Render thread, GUI thread blocked: copies the markers of the last polish into the nodes.
// Every series has a slot under the root, holding its quads or its picture.
QSGNode *ScatterChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node) {
        node = new QSGNode;
        m_nodeContents.clear();
    }
    const int count = int(m_series.size());
    while (node->childCount() < count) {
        node->appendChildNode(new QSGNode);
        m_nodeContents.emplace_back();
    }
    while (node->childCount() > count) {
        QSGNode *last = node->lastChild();
        node->removeChildNode(last);
        delete last;
        m_nodeContents.pop_back();
    }
    const std::vector<int> order = drawOrder(count, highlight());
    const float pixel = float(devicePixel());
    const QColor outline = m_outlineColor.isValid() ? m_outlineColor : QColor(Qt::transparent);
    QSGNode *slot = node->firstChild();
    for (int c = 0; c < count; ++c, slot = slot->nextSibling()) {
        const int s = order[size_t(c)];
        const Series &series = m_series[size_t(s)];
        NodeContents &contents = m_nodeContents[size_t(c)];
        const bool picture = series.dense && !series.picture.isNull();
        if (slot->childCount() == 0 || contents.picture != picture) {
            while (QSGNode *old = slot->firstChild()) {
                slot->removeChildNode(old);
                delete old;
            }
            if (picture) {
                slot->appendChildNode(new ScatterPictureNode);
            } else {
                slot->appendChildNode(new ScatterNode);
            }
            contents = {-1, 0, picture};
        }
        if (picture) {
            if (contents.series != s || contents.generation != series.generation) {
                auto *image = static_cast<ScatterPictureNode *>(slot->firstChild());
                std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(series.picture));
                // A coverage picture's lines are padded to whole texels of four pixels.
                const int rows = series.coverage ? series.picture.width() * 4 : series.picture.width();
                const QRectF rect(series.origin, QSizeF(series.picture.height() * series.cell, rows * series.cell));
                if (series.coverage)
                    image->setCoverage(std::move(texture), rect, series.tint);
                else
                    image->setPicture(std::move(texture), rect);
                contents = {s, series.generation, true};
            }
            continue;
        }
        auto *scatter = static_cast<ScatterNode *>(slot->firstChild());
        scatter->setStyle(int(m_markerShape), shapeReach(m_markerShape), float(m_outlineWidth), outline);
        if (contents.series != s || contents.generation != series.generation) {
            scatter->setMarkers(series.markers, pixel);
            contents = {s, series.generation, false};
        }
    }
    return node;
}

} // namespace Plotvane
