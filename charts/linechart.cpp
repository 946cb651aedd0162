#include "linechart.h"

#include "chartreading_p.h"
#include "columnreducer_p.h"
#include "linechartnode_p.h"
#include "linepoints_p.h"
#include "monotonesmoothing_p.h"
#include "pointboundstree_p.h"
#include "seriesextent_p.h"
#include "pointdelegates_p.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

/*!
    \qmltype LineChart
    \instantiates Plotvane::LineChart
    \inqmlmodule org.orvik.plotvane
    \inherits XYChart
    \brief One line per value source, the area below it optionally filled.

    Item i of every source is a point at x i, or at x item i of an
    \l {XYChart::xSource}{xSource}. Lines can be filled (\l fillOpacity), stacked
    (\l {XYChart::}{stacked}), smoothed (\l interpolate) and marked at every point by a
    \l pointDelegate. The \l {Chart::}{highlight}ed line is drawn on top. Lines denser than the
    device pixels are drawn per pixel column (the dense path), at the same cost per column
    whatever the number of points. Points without a place (an x that is not a finite number, a
    value at or below 0 on a logarithmic range) are left out: the line joins their neighbours.
    x values that go back draw the line in their order, unsmoothed.

    \qml
    import QtQuick
    import org.orvik.plotvane

    LineChart {
        width: 400
        height: 200
        lineWidth: 2
        fillOpacity: 0.3
        interpolate: true
        valueSources: [
            ArraySource { array: [3, 5, 4, 7, 6, 8] },
            ArraySource { array: [1, 2, 2, 3, 2, 4] }
        ]
        colorSource: ArraySource { array: ["#14b1ab", "#e8505b"] }
        pointDelegate: Rectangle {
            width: 8; height: 8; radius: 4
            color: LineChart.color
        }
    }
    \endqml
*/

/*!
    \class Plotvane::LineChart
    \inmodule Plotvane
    \inheaderfile linechart.h
    \brief Lines, filled areas and point delegates; \l LineChart in QML.
*/

namespace Plotvane {

namespace {
// A highlighted line is drawn at least this wide, in pixels.
constexpr double HighlightWidth = 3.0;
// The anti-aliased edge of a line beyond its band, in item pixels.
constexpr double EdgeRamp = 1.0;
// How far past the range's ends, in chart heights, a point still counts as on the drawn line:
// rounding of values exactly at an end.
constexpr float DelegateRangeSlack = 1e-5f;

// How far beyond the item's sides, in item pixels, a line that turns back is cut: more than
// any line is wide, so where it runs along the cut nothing shows.
constexpr double TurnedClipMargin = 4096.0;

// How far beside the item, in item pixels, a point still counts as on the drawn line.
constexpr float DelegateEdgeSlack = 1e-3f;

// Device pixel columns at most; a wider item gets wider columns.
constexpr double MaximumColumns = 1 << 16;
}

LineChart::LineChart(QQuickItem *parent)
    : XYChart(parent)
    , m_delegates(std::make_unique<PointDelegates>(this))
{
    // The base recomputes the range at once; the points must follow it too, not only the next
    // data change.
    connect(xRange(), &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Layout); });
    connect(yRange(), &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Layout); });
    // A view places the visible items again, without reading the extremes.
    connect(this, &XYChart::viewChanged, this, [this] { scheduleChange(Change::Layout); });
}

LineChart::~LineChart() = default;

/*!
    \qmlproperty bool LineChart::interpolate

    Whether the lines are smoothed (monotone: the curve never overshoots a value); false by
    default. Changes emit \c interpolateChanged.
*/

void LineChart::setInterpolate(bool interpolate)
{
    if (interpolate == m_interpolate)
        return;
    m_interpolate = interpolate;
    scheduleChange(Change::Layout);
    Q_EMIT interpolateChanged();
}

/*!
    \qmlproperty real LineChart::lineWidth

    The width of the lines in item pixels; 1 by default. Changes emit \c lineWidthChanged.
*/

void LineChart::setLineWidth(double width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    update();
    Q_EMIT lineWidthChanged();
}

/*!
    \qmlproperty bool LineChart::overdrawEdges

    Whether a line on the top or bottom of the range is drawn whole, reaching beyond the item
    by up to half its width; false by default, so that nothing is drawn outside the item and
    such a line shows its inner half. The fill stays inside either way. Changes emit
    \c overdrawEdgesChanged.
*/

void LineChart::setOverdrawEdges(bool overdraw)
{
    if (overdraw == m_overdrawEdges)
        return;
    m_overdrawEdges = overdraw;
    update();
    Q_EMIT overdrawEdgesChanged();
}

/*!
    \qmlproperty real LineChart::fillOpacity

    The opacity of the area under each line, from 0 (the default: no fill) to 1. Changes emit
    \c fillOpacityChanged.
*/

void LineChart::setFillOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, m_fillOpacity))
        return;
    m_fillOpacity = opacity;
    update();
    Q_EMIT fillOpacityChanged();
}

/*!
    \qmlproperty DataSource LineChart::fillColorSource

    The colours of the filled areas, indexed as the line colours; none by default (each area
    takes its line's colour). Changes emit \c fillColorSourceChanged.
*/

void LineChart::setFillColorSource(ChartDataSource *source)
{
    if (source == m_fillColorSource)
        return;
    m_fillColorSource = source;
    scheduleChange(Change::Style);
    Q_EMIT fillColorSourceChanged();
}

void LineChart::setPointDelegate(QQmlComponent *component)
{
    if (component == m_delegates->component())
        return;
    const QPointer<LineChart> self(this);
    m_delegates->setComponent(component);
    if (!self)
        return;
    scheduleChange(Change::Layout);
    Q_EMIT pointDelegateChanged();
}

/*!
    \qmlproperty Component LineChart::pointDelegate

    An item placed on every point, centred on it; none by default. A delegate reads its point
    through the attached properties \l {LineChart::value}{LineChart.value},
    \l {LineChart::color}{LineChart.color}, \l {LineChart::name}{LineChart.name} and
    \l {LineChart::shortName}{LineChart.shortName}. Delegates are made, updated and removed as points come and go.
    Points beyond a fixed y range get none. Changes emit \c pointDelegateChanged.
*/

QQmlComponent *LineChart::pointDelegate() const
{
    return m_delegates->component();
}

LineChartAttached *LineChart::qmlAttachedProperties(QObject *object)
{
    return new LineChartAttached(object);
}

void LineChart::onDataChanged()
{
    scheduleChange(announcedChange());
}

void LineChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    XYChart::geometryChange(newGeometry, oldGeometry);
    if (newGeometry != oldGeometry)
        scheduleChange(Change::Layout);
}

void LineChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    XYChart::itemChange(change, value);
    // The columns of the dense path are device pixels.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        scheduleChange(Change::Layout);
}

// GUI thread: the only place where the value sources are read for drawing.
void LineChart::updatePolish()
{
    ChartReading::clearUpperVectorState();
    // Delegate QML may call ensurePolished(); a nested pass is put off to the next one.
    if (inPass()) {
        scheduleChange(Change::Layout);
        return;
    }
    const QPointer<LineChart> self(this);
    const Changes changes = beginPass();
    if (changes & (Change::Values | Change::Layout)) {
        // The lines as they stand, to move on from when new values arrive.
        const bool moving = (changes & Change::Values) && animatesValues() && m_sampling;
        // Where a move stands now, whether or not a frame showed it yet, is where the next starts.
        if (moving && !m_lineTargets.isEmpty())
            moveLines();
        std::optional<LineSampling> shownSampling;
        QList<QList<QVector2D>> shown;
        if (moving) {
            shownSampling = *m_sampling;
            shown = !m_sampledPoints.isEmpty() || m_interpolate || m_columnWidth > 0.0f ? m_sampledPoints : m_points;
        }
        m_lineStarts.clear();
        m_lineTargets.clear();
        updatePoints(changes & Change::Values);
        if (!self)
            return;
        // A resize or a new range midway shows where the lines were going.
        if (moving && shownSampling)
            startMovingLines(*shownSampling, shown);
        else
            stopValueAnimation();
    } else {
        if (changes & Change::Style)
            restylePointDelegates();
        if (self && (changes & Change::Animation))
            moveLines();
    }
    // Handlers of the signals emitted above may have deleted the chart.
    if (self)
        endPass();
}

namespace {
// The list position of the point nearest to item on a line sampled so (before the first
// item the first, past the last the last, between spread points the nearest); -1 on a line
// without points.
qsizetype nearestPosition(const LineSampling &sampling, qint64 item)
{
    const qsizetype count = sampling.count;
    if (count < 1)
        return -1;
    const ComputedRange &range = sampling.range;
    const qint64 offset = item - range.startX;
    double k = double(offset);
    if (count < range.distanceX && count >= 2)
        k = std::round(double(offset) * double(count - 1) / double(range.distanceX - 1));
    const qsizetype clamped = qsizetype(std::clamp(k, 0.0, double(count - 1)));
    return sampling.fromEnd ? count - 1 - clamped : clamped;
}
}

void LineChart::startMovingLines(const LineSampling &shownSampling, const QList<QList<QVector2D>> &shown)
{
    // A line denser than the pixels keeps other points per column from one read to the next,
    // and one placed by x values is cut to what its x range shows: both show new values at once.
    if (m_columnWidth > 0.0f || shownSampling.columnWidth > 0.0f || !m_sampling || xSource()
        || m_sampledPoints.size() != m_points.size()) {
        stopValueAnimation();
        return;
    }
    const LineSampling &sampling = *m_sampling;
    m_lineTargets = m_sampledPoints;
    m_lineStarts = m_sampledPoints;
    bool moves = false;
    for (qsizetype i = 0; i < m_lineStarts.size(); ++i) {
        QList<QVector2D> &starts = m_lineStarts[i];
        const QList<QVector2D> before = shown.value(i);
        const qsizetype count = starts.size();
        for (qsizetype p = 0; p < count; ++p) {
            // A point of an item the line showed moves on from there; a new one comes out of
            // the nearest point the line had, or up from the base of a line that had none.
            QVector2D start(starts.at(p).x(), 0.0f);
            if (before.size() == shownSampling.count && count == sampling.count) {
                const qint64 item = pointIndex(sampling.range, count, sampling.fromEnd ? count - 1 - p : p);
                const qsizetype from = nearestPosition(shownSampling, item);
                if (from >= 0)
                    start = before.at(from);
            }
            moves = moves || start != starts.at(p);
            starts[p] = start;
        }
    }
    if (!moves) {
        m_lineStarts.clear();
        m_lineTargets.clear();
        stopValueAnimation();
        return;
    }
    startValueAnimation();
    moveLines();
}

void LineChart::moveLines()
{
    if (m_lineTargets.size() != m_sampledPoints.size() || m_points.size() != m_sampledPoints.size())
        return;
    const float progress = float(valueAnimationProgress());
    // At the end exactly the points read, not a sum that rounds next to them.
    const bool done = !valueAnimationRunning();
    for (qsizetype i = 0; i < m_lineTargets.size(); ++i) {
        const QList<QVector2D> &starts = m_lineStarts.at(i);
        const QList<QVector2D> &targets = m_lineTargets.at(i);
        QList<QVector2D> &shown = m_sampledPoints[i];
        if (done) {
            shown = targets;
        } else {
            for (qsizetype p = 0; p < targets.size() && p < shown.size(); ++p)
                shown[p] = starts.at(p) + (targets.at(p) - starts.at(p)) * progress;
        }
        m_points[i] = m_interpolate ? smoothMonotone(shown, float(height())) : shown;
    }
    if (done) {
        m_lineStarts.clear();
        m_lineTargets.clear();
    }
}

void LineChart::updatePoints(bool readRange)
{
    const QPointer<LineChart> self(this);
    if (readRange) {
        updateComputedRange();
        if (!self)
            return;
    }
    const ComputedRange range = computedRange();
    // Delegate QML runs in this pass and may destroy a source.
    QList<QPointer<ChartDataSource>> sources;
    for (ChartDataSource *source : valueSources())
        sources.append(source);

    // A line with more points than device pixel columns takes the dense path: it is reduced
    // to the points that decide each column before it is stored, and drawn column by column.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double columnWidth = std::max(1.0 / ratio, width() / MaximumColumns);
    m_columns = width() > 0.0 && std::isfinite(width()) && columnWidth > 0.0 ? int(std::ceil(width() / columnWidth)) : 0;
    // A single point has no step to a neighbour: such a line draws nothing. A fixed x range
    // or a generated source can ask for far more points than any source holds; they are cut
    // at itemLimit().
    qsizetype count = range.distanceX >= 2 ? std::min<qsizetype>(range.distanceX, itemLimit()) : 0;
    LineSampling sampling {range, valueRange(), count, width(), direction() == Direction::ZeroAtEnd};
    // With an x source, point i of every line sits at x item i: the line draws the items the
    // x source and a value source both have, of those only the ones the x range shows when
    // the x values never go back.
    ChartDataSource *xs = xSource();
    if (xs) {
        const XPlacement placement {xValueRange(), width(), sampling.fromEnd};
        const qsizetype items = std::min<qsizetype>({qsizetype(range.distanceX), qsizetype(xs->itemCount()), itemLimit()});
        // The order of the x values is read again only when they may have changed: a pass
        // for a new x range (zooming, panning) bisects for its items alone.
        const bool logarithmic = placement.range.logarithmic;
        if (readRange || !m_xOrder || m_xOrder->count != items || m_xOrder->logarithmic != logarithmic)
            m_xOrder = std::make_unique<XOrder>(scanXOrder(xs, std::max<qsizetype>(items, 0), logarithmic));
        if (m_xOrder->nonPositive > 0)
            warnNonPositive(Qt::Horizontal);
        const XWindow window = visibleItems(xs, *m_xOrder, placement);
        sampling.range.startX = qint32(window.first);
        sampling.range.endX = qint32(window.first + window.count);
        sampling.range.distanceX = qint32(window.count);
        count = window.count >= 2 ? window.count : 0;
        sampling.count = count;
        // A reversed fixed range turns increasing x values into a line that runs right to left,
        // which the dense path does not take.
        sampling.increasing = m_xOrder->increasing && placement.range.end > placement.range.start;
        if (count > 0)
            sampling.xPixels = placeItems(xs, window, placement);
    }
    // Only a line that runs left to right can be drawn column by column.
    const bool dense = m_columns > 0 && count > m_columns && sampling.increasing;
    m_columnWidth = dense ? float(columnWidth) : 0.0f;
    sampling.columnWidth = m_columnWidth;
    sampling.columns = m_columns;
    // A view between items places the items read by the double x range.
    if (viewX() && !xs && count == range.distanceX) {
        const ValueRange x = xValueRange();
        sampling.offset = double(range.startX) - x.start;
        sampling.span = x.end - 1.0 - x.start;
        if (!(sampling.span > 0.0) || !std::isfinite(sampling.span) || !std::isfinite(sampling.offset))
            sampling.offset = sampling.span = 0.0;
    }
    sampling.clipEnds = xs && dense;
    m_sampling = std::make_unique<LineSampling>(sampling);
    const bool withDelegates = m_delegates->component();
    // The line is cut at the item's sides: exactly there when it runs left to right, else far
    // enough beyond them that where it runs along the cut nothing shows.
    const float clipLeft = sampling.increasing ? 0.0f : -float(TurnedClipMargin);
    const float clipRight = float(width()) - clipLeft;

    QList<QList<QVector2D>> lines;
    lines.reserve(sources.size());
    // Kept for moving on from them while the animation is on; a dense line does not move.
    const bool keepSampled = animatesValues() && !dense;
    QList<QList<QVector2D>> sampled;
    // The stacked height of the lines so far at every position (a few bytes per point while
    // the pass runs).
    std::vector<double> stack;
    QVariantList values;
    // The trees follow on the next pick.
    m_boundsCurrent = false;
    // The summary names each line's range, not its total.
    QList<SeriesExtent> extents(sources.size(), SeriesExtent {.summed = false});
    for (int i = 0; i < sources.size(); ++i) {
        ChartDataSource *source = sources.at(i);
        // A hidden source draws no line and adds nothing to a stack; its point delegates go.
        if (!source || isSeriesHidden(i)) {
            extents[i].hidden = source != nullptr;
            lines.append(QList<QVector2D>());
            if (keepSampled)
                sampled.append(QList<QVector2D>());
            continue;
        }
        // Point delegates sit on the source's own points: those are reduced only after them.
        // Points placed by x values are cut at the sides before they are reduced: as they
        // stream on a linear range, else once all are placed.
        const bool streamed = dense && !withDelegates && (!xs || !sampling.heights.logarithmic);
        qsizetype leftOut = 0;
        QList<QVector2D> points = samplePoints(source, sampling, stacked() ? &stack : nullptr,
                                               withDelegates ? &values : nullptr, streamed, &leftOut,
                                               nullptr, &extents[i]);
        if (leftOut > 0)
            warnNonPositive(Qt::Vertical);
        if (withDelegates) {
            QList<QVector2D> delegatePoints;
            QVariantList delegateValues;
            selectDelegatePoints(source, sampling.range, points, values, &delegatePoints, &delegateValues);
            m_delegates->update(source, delegatePoints, delegateValues, delegateStyle(i));
            if (!self)
                return;
        }
        // Placed between items by a view, the line is cut at the sides too; streamed, its points
        // beyond them lie within the end columns.
        const bool between = sampling.span > 0.0;
        if ((xs || between) && !streamed)
            points = clipLine(points, clipLeft, clipRight);
        else if (leftOut > 0 && !streamed)
            points = clipLine(points, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
        if (dense && !streamed)
            points = ColumnReducer::reduce(points, m_columnWidth, m_columns);
        if (keepSampled)
            sampled.append(points);
        // A line that turns back is drawn straight, in its order.
        if (m_interpolate && sampling.increasing)
            points = smoothMonotone(points, float(height()), xs || between ? Spacing::Uneven : Spacing::Even);
        lines.append(points);
    }
    m_sampledPoints = std::move(sampled);

    QList<ChartDataSource *> current;
    for (int i = 0; i < sources.size(); ++i) {
        if (sources.at(i) && !isSeriesHidden(i))
            current.append(sources.at(i));
    }
    m_points = std::move(lines);
    m_delegates->prune(current);
    setSummary(chartSummary(tr("Line chart"), indexingMode() == IndexEachSource ? nameSource() : nullptr, extents, false));
}

void LineChart::restylePointDelegates()
{
    // Delegate QML runs below and may change the list or delete the chart.
    const QPointer<LineChart> self(this);
    const QList<ChartDataSource *> sources = valueSources();
    QList<QPointer<ChartDataSource>> guarded(sources.cbegin(), sources.cend());
    for (int i = 0; i < guarded.size() && self; ++i) {
        if (guarded.at(i))
            m_delegates->restyle(guarded.at(i), delegateStyle(i));
    }
}

// Delegates mark the items a source has, not the empty rest of a wide fixed range, and a
// generated source gets no more than one per pixel column: the count of delegates is bounded
// by the data and the pixels, never by a count or range property alone.
void LineChart::selectDelegatePoints(ChartDataSource *source, const ComputedRange &range,
                                     const QList<QVector2D> &points, const QVariantList &values,
                                     QList<QVector2D> *delegatePoints, QVariantList *delegateValues) const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const qint64 columns = qint64(std::ceil(std::clamp(width() * ratio, 0.0, double(XYChart::MaximumItems))));
    const qint64 limit = std::min<qint64>(source->itemCount(), std::max<qint64>(source->storedItemCount(), columns));
    const qsizetype count = points.size();
    const bool fromEnd = direction() == Direction::ZeroAtEnd;
    for (qsizetype position = 0; position < count; ++position) {
        const qint64 index = pointIndex(range, count, fromEnd ? count - 1 - position : position);
        // A point beyond the y range is cut off with the line: its delegate would float
        // outside the item, away from anything drawn.
        const float y = points.at(position).y();
        const float x = points.at(position).x();
        // Beside the item, where points placed by their x lie beyond the range, likewise.
        const bool onLine = y >= -DelegateRangeSlack && y <= 1.0f + DelegateRangeSlack && x >= -DelegateEdgeSlack
            && x <= float(width()) + DelegateEdgeSlack;
        if (index >= 0 && index < limit && onLine) {
            delegatePoints->append(points.at(position));
            delegateValues->append(values.value(position));
        }
    }
}

PointDelegateStyle LineChart::delegateStyle(int sourceIndex) const
{
    PointDelegateStyle style;
    // Every other line goes back down, so a line that was highlighted before does not stay
    // level with the one that is now. Without a colour source there is no colour to fade.
    style.color = ChartReading::highlighted(ChartReading::colorAt(colorSource(), sourceIndex), sourceIndex, highlight(), dimColor());
    style.raised = highlight() == sourceIndex;
    if (ChartDataSource *names = nameSource())
        style.name = names->item(sourceIndex).toString();
    if (ChartDataSource *shortNames = shortNameSource())
        style.shortName = shortNames->item(sourceIndex).toString();
    return style;
}

std::optional<QPointF> LineChart::drawnPoint(int series, qsizetype k) const
{
    const QList<ChartDataSource *> sources = valueSources();
    if (!m_sampling || series < 0 || series >= sources.size() || k < 0 || k >= m_sampling->count
        || isSeriesHidden(series))
        return std::nullopt;
    const LineSampling &sampling = *m_sampling;
    const qint64 index = pointIndex(sampling.range, sampling.count, k);
    const ValueRange &heights = sampling.heights;
    if (heights.distance == 0.0 || !std::isfinite(heights.distance))
        return std::nullopt;
    // As the pass placed it: on a stack, the lines below it add up under it.
    const auto read = [index](const ChartDataSource *source) {
        double value = 0.0;
        ChartReading::readValues(source, index, std::span(&value, 1));
        return ChartReading::finiteOrZero(value);
    };
    double y = 0.0;
    if (stacked() && heights.logarithmic) {
        // A logarithmic stack places the sum of the values.
        double sum = 0.0;
        for (int s = 0; s <= series; ++s) {
            if (!isSeriesHidden(s))
                sum += read(sources.at(s));
        }
        y = heights.normalised(sum);
    } else if (stacked()) {
        // The lowest visible line starts the stack, as samplePoints() placed it.
        bool first = true;
        for (int s = 0; s <= series; ++s) {
            if (isSeriesHidden(s))
                continue;
            y += first ? heights.normalised(read(sources.at(s))) : heights.height(read(sources.at(s)));
            first = false;
        }
    } else {
        y = heights.normalised(read(sources.at(series)));
    }
    double x = sampling.fromEnd ? sampling.width - sampling.fromLeft(k) : sampling.fromLeft(k);
    if (!sampling.xPixels.empty())
        x = sampling.xPixels[size_t(k)];
    const QPointF point(x, (1.0 - y) * height());
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    return point;
}

QVariantMap LineChart::describePoint(int series, qsizetype k) const
{
    const std::optional<QPointF> position = drawnPoint(series, k);
    if (!position)
        return {};
    const qint64 index = pointIndex(m_sampling->range, m_sampling->count, k);
    const ChartDataSource *source = valueSources().at(series);
    return {{QStringLiteral("series"), series},
            {QStringLiteral("index"), index},
            {QStringLiteral("value"), index <= std::numeric_limits<int>::max() ? source->item(int(index)) : QVariant()},
            {QStringLiteral("position"), *position}};
}

namespace {
// The point k nearest to x on a line of count points spread over width.
qsizetype nearestColumn(const LineSampling &sampling, double x)
{
    if (sampling.count < 2 || !(sampling.width > 0.0) || !std::isfinite(x))
        return 0;
    if (!sampling.xPixels.empty()) {
        const std::vector<float> &pixels = sampling.xPixels;
        // Placed by x values that never go back: the pixels run left to right and bisect.
        if (sampling.increasing && !sampling.fromEnd) {
            const auto after = std::lower_bound(pixels.begin(), pixels.end(), float(x));
            if (after == pixels.begin())
                return 0;
            if (after == pixels.end())
                return qsizetype(pixels.size()) - 1;
            const auto before = after - 1;
            return qsizetype((x - double(*before) <= double(*after) - x ? before : after) - pixels.begin());
        }
        // Else the point drawn nearest, in one walk over the pixels.
        qsizetype nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < sampling.xPixels.size(); ++k) {
            const double distance = std::abs(double(sampling.xPixels[k]) - x);
            if (distance < best) {
                best = distance;
                nearest = qsizetype(k);
            }
        }
        return nearest;
    }
    const double fromLeft = sampling.fromEnd ? sampling.width - x : x;
    return qsizetype(std::clamp(std::round(fromLeft / sampling.step() - sampling.offset), 0.0, double(sampling.count - 1)));
}
}

/*!
    \qmlmethod map LineChart::pointAt(point position)

    Returns the drawn point nearest to \a position (item coordinates), of any line: a map of
    \c series (the index in \c valueSources), \c index (the item of its source), \c value and
    \c position (where it is drawn; a stacked line's own value at the height of the stack).
    Empty when no line has points. The nearest point is exact, also among the points of a line
    denser than the pixels; a search through per-block bounds of the heights keeps each call
    to a few reads, whatever the number of points. The bounds are gathered by the first call
    after the lines change, in one walk over their points, so that lines redrawn every frame
    and never picked do not pay for them.
*/

void LineChart::ensureBounds() const
{
    if (m_boundsCurrent || !m_sampling)
        return;
    m_boundsCurrent = true;
    ChartReading::clearUpperVectorState();
    // The sources hold what the last pass read: a change since then would have run another
    // pass in flushChanges(). The points are placed again as it placed them, on the stack of
    // the visible lines below; the trees of the last build keep their storage.
    const LineSampling &sampling = *m_sampling;
    const QList<ChartDataSource *> sources = valueSources();
    m_bounds.resize(size_t(sources.size()));
    std::vector<double> stack;
    for (int i = 0; i < sources.size(); ++i) {
        std::unique_ptr<PointBoundsTree> &tree = m_bounds[size_t(i)];
        if (!sources.at(i) || isSeriesHidden(i)) {
            tree.reset();
            continue;
        }
        if (tree)
            tree->reset();
        else
            tree = std::make_unique<PointBoundsTree>();
        samplePoints(sources.at(i), sampling, stacked() ? &stack : nullptr, nullptr, sampling.columnWidth > 0.0f,
                     nullptr, tree.get(), nullptr);
    }
}

QVariantMap LineChart::pointAt(const QPointF &position) const
{
    flushChanges();
    if (!m_sampling || m_sampling->count < 2)
        return {};
    ensureBounds();
    const qsizetype count = m_sampling->count;
    const bool fromEnd = m_sampling->fromEnd;
    // Positions count from the left; items from the left, or with ZeroAtEnd from the right.
    const auto item = [count, fromEnd](qsizetype p) { return fromEnd ? count - 1 - p : p; };
    PointBoundsTree::Nearest best;
    int found = -1;
    const int series = int(std::min<size_t>(valueSources().size(), m_bounds.size()));
    for (int s = 0; s < series; ++s) {
        const PointBoundsTree *tree = m_bounds[size_t(s)].get();
        if (!tree || tree->count() != count)
            continue;
        // Only a nearer point than the other lines' best counts.
        PointBoundsTree::Nearest nearest {-1, best.distance};
        tree->findNearest(position, height(), [this, s, &item](qsizetype p) { return drawnPoint(s, item(p)); },
                          nearest);
        if (nearest.position >= 0) {
            best = nearest;
            found = s;
        }
    }
    return found < 0 ? QVariantMap() : describePoint(found, item(best.position));
}

/*!
    \qmlmethod list LineChart::pointsAt(real x)

    Returns per line, in \c valueSources order, the point nearest to \a x, as maps like those of
    pointAt().
*/

QVariantList LineChart::pointsAt(qreal x) const
{
    flushChanges();
    QVariantList points;
    if (!m_sampling || m_sampling->count < 2)
        return points;
    const qsizetype k = nearestColumn(*m_sampling, x);
    for (int s = 0; s < valueSources().size(); ++s) {
        const QVariantMap point = describePoint(s, k);
        if (!point.isEmpty())
            points.append(point);
    }
    return points;
}

/*!
    \qmlmethod var LineChart::positionOf(int series, int index)

    Returns where item \a index of the source at \a series is drawn, as a map like those of
    pointAt(), or \c undefined when it is not drawn.
*/

QVariant LineChart::positionOf(int series, int index) const
{
    flushChanges();
    if (!m_sampling || m_sampling->count < 2)
        return {};
    const ComputedRange &range = m_sampling->range;
    const qint64 offset = qint64(index) - range.startX;
    // Spread over a range wider than the count, not every item is drawn.
    const qsizetype k = m_sampling->count >= range.distanceX || range.distanceX < 2
        ? qsizetype(offset)
        : qsizetype(std::llround(double(offset) * double(m_sampling->count - 1) / double(range.distanceX - 1)));
    if (k < 0 || k >= m_sampling->count || pointIndex(range, m_sampling->count, k) != index)
        return {};
    const std::optional<QPointF> point = drawnPoint(series, k);
    return point ? QVariant(*point) : QVariant();
}

// Render thread, GUI thread blocked: copies the point lists of the last polish into the nodes.
QSGNode *LineChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node) {
        node = new QSGNode;
        m_raisedLine = -1;
    }
    const int count = int(m_points.size());
    const int highlighted = highlight();
    // Moving a node makes the renderer rebuild it: the raised line stays where it is while
    // it remains the highlighted one.
    const bool keepRaised = m_raisedLine >= 0 && m_raisedLine == highlighted && node->childCount() == count;
    if (!keepRaised)
        lowerRaisedLine(node);
    const int raisedSlot = keepRaised ? count - 1 - m_raisedLine : -1;
    ChartDataSource *colors = colorSource();
    ChartDataSource *fills = m_fillColorSource;
    // The fill defaults to the line colour at fillOpacity, handed over straight like every colour.
    const double opacity = std::isfinite(m_fillOpacity) ? std::clamp(m_fillOpacity, 0.0, 1.0) : 0.0;

    int children = node->childCount();
    for (; children < count; ++children)
        node->appendChildNode(new LineChartNode);

    // Child c draws source count - 1 - c: the first source is the last child, on top. A
    // raised line is the last child, and the children after its slot move up by one.
    QSGNode *child = node->firstChild();
    for (int c = 0; c < count; ++c, child = child->nextSibling()) {
        int slot = c;
        if (raisedSlot >= 0 && c >= raisedSlot)
            slot = c == count - 1 ? raisedSlot : c + 1;
        const int i = count - 1 - slot;
        // An invalid colour (a misspelt name, a colour source shorter than the data) draws
        // nothing, rather than the opaque black that QColor reports for it.
        const auto drawable = [](const QColor &color) { return color.isValid() ? color : QColor(Qt::transparent); };
        const QColor color = colors ? ChartReading::colorAt(colors, i) : QColor(Qt::black);
        QColor lineColor = drawable(color);
        QColor fillColor = lineColor;
        if (fills)
            fillColor = drawable(ChartReading::colorAt(fills, i));
        else if (color.isValid())
            fillColor.setAlphaF(float(opacity));
        double width = m_lineWidth;
        if (i == highlighted) {
            width = std::max(m_lineWidth, HighlightWidth);
        } else if (highlighted >= 0) {
            lineColor = ChartReading::dimmed(lineColor, dimColor());
            fillColor = ChartReading::dimmed(fillColor, dimColor());
        }
        updateLineNode(static_cast<LineChartNode *>(child), i, lineColor, fillColor, width);
    }

    for (; children > count; --children) {
        QSGNode *last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }

    if (!keepRaised && highlighted >= 0 && highlighted < count) {
        QSGNode *raised = node->childAtIndex(count - 1 - highlighted);
        node->removeChildNode(raised);
        node->appendChildNode(raised);
        m_raisedLine = highlighted;
    }
    return node;
}

void LineChart::updateLineNode(LineChartNode *node, int sourceIndex, const QColor &lineColor,
                               const QColor &fillColor, double width)
{
    const QRectF rect = boundingRect();
    node->setRect(rect, window() ? window()->effectiveDevicePixelRatio() : 1.0);
    // The band of a line on the top or bottom edge reaches half its width beyond the rect,
    // and its anti-aliased edge one pixel more.
    const double reach = m_overdrawEdges && std::isfinite(width) ? std::max(0.0, width) * 0.5 + EdgeRamp : 0.0;
    node->setClipRect(rect.adjusted(0.0, -reach, 0.0, reach));
    node->setLineColor(lineColor);
    node->setFillColor(fillColor);
    node->setLineWidth(float(width));
    const QList<QVector2D> &points = m_points.at(sourceIndex);
    node->setColumnWidth(m_columnWidth);
    node->setPoints(points);
    // The node keeps its segments for an empty list; a line without points must vanish.
    if (points.isEmpty())
        node->removeSegments();
    else
        node->rebuild();
}

// Puts the line raised above the others in the last frame back at its own place, so that
// every source keeps its node and unchanged lines are not rebuilt.
void LineChart::lowerRaisedLine(QSGNode *root)
{
    const int raised = std::exchange(m_raisedLine, -1);
    const int count = root->childCount();
    if (raised < 0 || raised >= count)
        return;
    QSGNode *last = root->lastChild();
    root->removeChildNode(last);
    const int slot = count - 1 - raised;
    if (slot >= count - 1)
        root->appendChildNode(last);
    else
        root->insertChildNodeBefore(last, root->childAtIndex(slot));
}

} // namespace Plotvane
