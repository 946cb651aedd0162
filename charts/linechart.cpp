#include "linechart.h"

#include "linechartnode.h"

#include <QtCore/QScopedValueRollback>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace Plotvane {

namespace {
// Below this, a height difference or secant counts as flat.
constexpr float FlatThreshold = 0.00001f;
// Tangents whose α² + β² exceed this are scaled back, which keeps each span monotone.
constexpr float MonotoneLimit = 9.0f;
// Samples per smoothed span at most: keeps the count an int for absurdly wide items.
constexpr float MaximumSpanSamples = float(1 << 20);
// A highlighted line is drawn at least this wide, in pixels.
constexpr double HighlightWidth = 3.0;
// How far past the range's ends, in chart heights, a point still counts as on the drawn line:
// rounding of values exactly at an end.
constexpr float DelegateRangeSlack = 1e-5f;

QColor colorAt(const ChartDataSource *source, int index)
{
    return source->item(index).value<QColor>();
}

float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// The item of point k of a line of count points over the range: consecutive items while the
// range fits, else spread evenly over the whole range, so that a line of generated items
// (a history's fill, an axis source's values) keeps its shape however many it claims.
qint64 pointIndex(const ComputedRange &range, qsizetype count, qsizetype k)
{
    if (count >= range.distanceX || count < 2)
        return qint64(range.startX) + k;
    return qint64(range.startX) + qint64(k) * (qint64(range.distanceX) - 1) / (qint64(count) - 1);
}

void deleteItems(const QList<QPointer<QQuickItem>> &items)
{
    for (const QPointer<QQuickItem> &item : items)
        delete item.data();
}

// Values read from a source at a time: the scratch space stays small whatever the count.
constexpr qsizetype ReadChunk = 2048;
// Device pixel columns at most; a wider item gets wider columns.
constexpr double MaximumColumns = 1 << 16;

// Bulk read of the items from first on; indices beyond int read as no value.
void readValues(const ChartDataSource *source, qint64 first, std::span<double> values)
{
    const qint64 last = qint64(std::numeric_limits<int>::max());
    const qint64 readable = first > last ? 0 : std::min<qint64>(qint64(values.size()), last - first + 1);
    if (readable > 0)
        source->readValues(int(first), int(readable), values.data());
    std::fill(values.begin() + readable, values.end(), 0.0);
}

// Per column of device pixels, the points that decide its pixels: the first, the lowest, the
// highest and the last, in their order along the line. The polyline through them covers the
// same rows of every column and joins its neighbours at the same points.
class ColumnReducer
{
public:
    ColumnReducer(float columnWidth, int columns, qsizetype expected)
        : m_columnWidth(columnWidth)
        , m_columns(columns)
    {
        m_points.reserve(std::min<qsizetype>(expected, 4 * qsizetype(columns)));
    }

    void add(const QVector2D &point)
    {
        const Kept kept {point, m_order++};
        // The points run from left to right: most stay in the column of the one before. A
        // point right on a boundary is the last or first of its group either way, so kept.
        if (!m_open || !(point.x() < m_nextBoundary)) {
            const float c = std::floor(point.x() / m_columnWidth);
            const int column = std::isfinite(c) ? int(std::clamp(c, 0.0f, float(m_columns - 1))) : 0;
            if (!m_open || column != m_column) {
                flush();
                m_open = true;
                m_column = column;
                m_nextBoundary = column + 1 < m_columns ? float(column + 1) * m_columnWidth
                                                        : std::numeric_limits<float>::infinity();
                m_first = m_lowest = m_highest = m_last = kept;
                return;
            }
        }
        if (point.y() < m_lowest.point.y())
            m_lowest = kept;
        if (point.y() > m_highest.point.y())
            m_highest = kept;
        m_last = kept;
    }

    QList<QVector2D> take()
    {
        flush();
        return std::move(m_points);
    }

private:
    struct Kept
    {
        QVector2D point;
        qsizetype order = 0;
    };

    void flush()
    {
        if (!m_open)
            return;
        m_open = false;
        std::array<Kept, 4> kept = {m_first, m_lowest, m_highest, m_last};
        std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.order < b.order; });
        for (size_t i = 0; i < kept.size(); ++i) {
            if (i == 0 || kept[i].order != kept[i - 1].order)
                m_points.append(kept[i].point);
        }
    }

    float m_columnWidth;
    int m_columns;
    QList<QVector2D> m_points;
    bool m_open = false;
    int m_column = 0;
    float m_nextBoundary = 0.0f;
    qsizetype m_order = 0;
    Kept m_first, m_lowest, m_highest, m_last;
};
}

LineChart::LineChart(QQuickItem *parent)
    : XYChart(parent)
{
    // The base recomputes the range at once; the points must follow it too, not only the next
    // data change.
    connect(xRange(), &RangeGroup::rangeChanged, this, [this] { polish(); });
    connect(yRange(), &RangeGroup::rangeChanged, this, [this] { polish(); });
}

LineChart::~LineChart() = default;

void LineChart::setInterpolate(bool interpolate)
{
    if (interpolate == m_interpolate)
        return;
    m_interpolate = interpolate;
    polish();
    Q_EMIT interpolateChanged();
}

void LineChart::setLineWidth(double width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    update();
    Q_EMIT lineWidthChanged();
}

void LineChart::setFillOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, m_fillOpacity))
        return;
    m_fillOpacity = opacity;
    update();
    Q_EMIT fillOpacityChanged();
}

void LineChart::setFillColorSource(ChartDataSource *source)
{
    if (source == m_fillColorSource)
        return;
    m_fillColorSource = source;
    update();
    Q_EMIT fillColorSourceChanged();
}

void LineChart::setPointDelegate(QQmlComponent *component)
{
    if (component == m_pointDelegate)
        return;
    m_pointDelegate = component;
    // Taken out first: deleting items runs their QML, which must find a consistent chart.
    const std::vector<PointDelegates> old = std::exchange(m_pointDelegates, {});
    for (const PointDelegates &delegates : old)
        deleteItems(delegates.items);
    polish();
    Q_EMIT pointDelegateChanged();
}

LineChartAttached *LineChart::qmlAttachedProperties(QObject *object)
{
    return new LineChartAttached(object);
}

QList<QVector2D> LineChart::points(int sourceIndex) const
{
    return m_points.value(sourceIndex);
}

QList<QQuickItem *> LineChart::pointDelegateItems(const ChartDataSource *source) const
{
    QList<QQuickItem *> items;
    for (const PointDelegates &delegates : m_pointDelegates) {
        if (delegates.source && delegates.source.data() == source) {
            for (const QPointer<QQuickItem> &item : delegates.items)
                items.append(item.data());
        }
    }
    return items;
}

void LineChart::onDataChanged()
{
    m_dataDirty = true;
    polish();
}

void LineChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    XYChart::geometryChange(newGeometry, oldGeometry);
    if (newGeometry != oldGeometry)
        polish();
}

void LineChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    XYChart::itemChange(change, value);
    // The columns of the dense path are device pixels.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        polish();
}

// GUI thread: the only place where the value sources are read for drawing.
void LineChart::updatePolish()
{
    // Delegate QML may call ensurePolished(); a nested pass is put off to the next one.
    if (m_polishing) {
        polish();
        return;
    }
    QScopedValueRollback<bool> guard(m_polishing, true);

    if (m_dataDirty) {
        updateComputedRange();
        m_dataDirty = false;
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
    const qsizetype count = range.distanceX >= 2 ? std::min<qsizetype>(range.distanceX, itemLimit()) : 0;
    const bool dense = m_columns > 0 && count > m_columns;
    m_columnWidth = dense ? float(columnWidth) : 0.0f;

    QList<QList<QVector2D>> lines;
    lines.reserve(sources.size());
    // The stacked height of the lines so far at every position (a few bytes per point while
    // the pass runs).
    std::vector<float> stack;
    QVariantList values;
    for (int i = 0; i < sources.size(); ++i) {
        ChartDataSource *source = sources.at(i);
        if (!source) {
            lines.append(QList<QVector2D>());
            continue;
        }
        // Point delegates sit on the source's own points: those are reduced only after them.
        QList<QVector2D> points = computePoints(source, range, stacked() ? &stack : nullptr,
                                                m_pointDelegate ? &values : nullptr, dense && !m_pointDelegate);
        if (m_pointDelegate) {
            QList<QVector2D> delegatePoints;
            QVariantList delegateValues;
            selectDelegatePoints(source, range, points, values, &delegatePoints, &delegateValues);
            updatePointDelegates(source, i, delegatePoints, delegateValues);
            if (dense)
                points = reducePoints(points);
        }
        lines.append(m_interpolate ? smooth(points, float(height())) : points);
    }

    QList<ChartDataSource *> current;
    for (const QPointer<ChartDataSource> &source : sources) {
        if (source)
            current.append(source);
    }
    removeStalePointDelegates(current);
    m_points = std::move(lines);
    update();
}

QList<QVector2D> LineChart::computePoints(ChartDataSource *source, const ComputedRange &range,
                                          std::vector<float> *stack, QVariantList *values, bool reduce) const
{
    // A single point has no step to a neighbour: such a line draws nothing. A fixed x range
    // or a generated source can ask for far more points than any source holds; they are cut
    // at itemLimit().
    const qsizetype count = range.distanceX >= 2 ? std::min<qsizetype>(range.distanceX, itemLimit()) : 0;
    if (values) {
        values->clear();
        values->resize(count);
    }
    if (count == 0)
        return {};

    const float step = float(width() / double(count - 1));
    const bool fromEnd = direction() == Direction::ZeroAtEnd;
    const float right = float(boundingRect().x() + width());
    // A stacked value starts where the lines below it are, so only the line at the bottom is
    // offset by the range's start.
    const bool onStack = stack && qsizetype(stack->size()) == count;
    if (stack && !onStack)
        stack->assign(size_t(count), 0.0f);
    const ValueRange heights = valueRange();
    const bool unscaled = heights.scale == 1.0;

    QList<QVector2D> points;
    std::optional<ColumnReducer> reducer;
    if (reduce)
        reducer.emplace(m_columnWidth, m_columns, count);
    else
        points.resize(count);

    // Read in chunks in the order of the list (left to right), which with ZeroAtEnd is the
    // source's order backwards; a line cut at itemLimit() reads its items spread over the range.
    const bool spread = pointIndex(range, count, count - 1) != qint64(range.startX) + count - 1;
    std::array<double, ReadChunk> buffer;
    for (qsizetype p0 = 0; p0 < count; p0 += ReadChunk) {
        const qsizetype n = std::min(ReadChunk, count - p0);
        const qsizetype k0 = fromEnd ? count - p0 - n : p0;
        // The x range's start is the left edge (the right one with ZeroAtEnd), so a fixed
        // range shows exactly its items across the width.
        if (!spread) {
            readValues(source, qint64(range.startX) + k0, std::span(buffer.data(), size_t(n)));
        } else {
            for (qsizetype k = k0; k < k0 + n; ++k)
                readValues(source, pointIndex(range, count, k), std::span(buffer.data() + (k - k0), 1));
        }
        for (qsizetype j = 0; j < n; ++j) {
            const qsizetype position = p0 + j;
            const qsizetype k = fromEnd ? count - 1 - position : position;
            // What does not convert to a finite number draws at 0, as realValue() reads it.
            const double value = buffer[size_t(k - k0)];
            const double v = std::isfinite(value) ? value : 0.0;
            float y = 0.0f;
            // Placed in double: values beyond single precision are only narrowed once they
            // are a fraction of the range. A scale of 1 divides exactly, so it is left out.
            if (heights.distance != 0.0) {
                const double scaled = unscaled ? v : v / heights.scale;
                y = float(onStack ? (*stack)[position] + scaled / heights.distance
                                  : (scaled - heights.start) / heights.distance);
            }
            const float x = fromEnd ? right - float(k) * step : float(k) * step;
            const QVector2D point(finiteOrZero(x), finiteOrZero(y));
            if (stack)
                (*stack)[position] = point.y();
            if (reducer)
                reducer->add(point);
            else
                points[position] = point;
            if (values) {
                const qint64 index = pointIndex(range, count, k);
                (*values)[position] = index <= std::numeric_limits<int>::max() ? source->item(int(index)) : QVariant();
            }
        }
    }
    return reducer ? reducer->take() : points;
}

QList<QVector2D> LineChart::reducePoints(const QList<QVector2D> &points) const
{
    ColumnReducer reducer(m_columnWidth, m_columns, points.size());
    for (const QVector2D &point : points)
        reducer.add(point);
    return reducer.take();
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
        const bool onLine = y >= -DelegateRangeSlack && y <= 1.0f + DelegateRangeSlack;
        if (index >= 0 && index < limit && onLine) {
            delegatePoints->append(points.at(position));
            delegateValues->append(values.value(position));
        }
    }
}

QList<QVector2D> LineChart::smooth(const QList<QVector2D> &points, float height)
{
    const qsizetype n = points.size();
    if (n < 2 || !(height > 0.0f) || !std::isfinite(height))
        return points;
    for (qsizetype k = 0; k < n; ++k) {
        const QVector2D &p = points.at(k);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || (k > 0 && p.x() == points.at(k - 1).x()))
            return points;
    }

    // Slopes in pixels on both axes.
    const auto Y = [&](qsizetype k) { return points.at(k).y() * height; };
    const auto X = [&](qsizetype k) { return points.at(k).x(); };

    std::vector<float> secants(n - 1);
    for (qsizetype k = 0; k + 1 < n; ++k)
        secants[k] = (Y(k + 1) - Y(k)) / (X(k + 1) - X(k));

    std::vector<float> tangents(n);
    tangents[0] = secants[0];
    for (qsizetype k = 1; k + 1 < n; ++k)
        tangents[k] = secants[k - 1] * secants[k] < 0.0f ? 0.0f : (secants[k - 1] + secants[k]) * 0.5f;
    tangents[n - 1] = secants[n - 2];

    for (qsizetype k = 0; k + 1 < n; ++k) {
        const float d = secants[k];
        if (std::abs(d) <= FlatThreshold) {
            tangents[k] = 0.0f;
            tangents[k + 1] = 0.0f;
            continue;
        }
        const float alpha = tangents[k] / d;
        const float beta = tangents[k + 1] / d;
        if (alpha < 0.0f)
            tangents[k] = 0.0f;
        if (beta < 0.0f)
            tangents[k + 1] = 0.0f;
        const float radius = alpha * alpha + beta * beta;
        if (radius > MonotoneLimit) {
            const double tau = 3.0 / std::sqrt(double(radius));
            tangents[k] = float(tau * alpha * d);
            tangents[k + 1] = float(tau * beta * d);
        }
    }

    QList<QVector2D> result;
    // About one sample per 2 pixels, plus the points themselves.
    const float span = std::max(0.0f, X(n - 1));
    result.reserve(n + 2 + qsizetype(std::min(span * 0.5f, MaximumSpanSamples)));
    // The curve starts at the left edge.
    result.append(QVector2D(0.0f, points.first().y()));
    float previousX = 0.0f;
    float previousY = Y(0);
    for (qsizetype k = 1; k < n; ++k) {
        const float x = X(k);
        const float y = Y(k);
        const float delta = x - previousX;
        const int steps = int(std::min(std::max(delta * 0.5f, 1.0f), MaximumSpanSamples));
        if (steps == 1 || std::abs(y - previousY) <= FlatThreshold) {
            result.append(QVector2D(x, y / height));
        } else if (previousX < x) {
            const float increment = delta / float(steps);
            const float m0 = tangents[k - 1] * delta;
            const float m1 = tangents[k] * delta;
            // The sample at x itself starts the next span (or is the final point).
            for (int j = 0; j < steps; ++j) {
                const float h = previousX + float(j) * increment;
                const float t = (h - previousX) / delta;
                const float t2 = t * t;
                const float t3 = std::pow(t, 3.0f);
                const float value = previousY * (2.0f * t3 - 3.0f * t2 + 1.0f) + m0 * (t3 - 2.0f * t2 + t)
                    + y * (-2.0f * t3 + 3.0f * t2) + m1 * (t3 - t2);
                result.append(QVector2D(h, value / height));
            }
        }
        previousX = x;
        previousY = y;
    }
    result.append(QVector2D(X(n - 1), Y(n - 1) / height));
    return result;
}

LineChart::DelegateStyle LineChart::delegateStyle(int sourceIndex) const
{
    DelegateStyle style;
    if (ChartDataSource *colors = colorSource())
        style.color = colorAt(colors, sourceIndex);
    // Every other line goes back down, so a line that was highlighted before does not stay
    // level with the one that is now.
    if (highlight() == sourceIndex) {
        style.raised = true;
    } else if (highlight() >= 0 && style.color.isValid()) {
        // Without a colour source there is no colour to fade.
        style.color = desaturate(style.color);
    }
    if (ChartDataSource *names = nameSource())
        style.name = names->item(sourceIndex).toString();
    if (ChartDataSource *shortNames = shortNameSource())
        style.shortName = shortNames->item(sourceIndex).toString();
    return style;
}

void LineChart::updatePointDelegates(ChartDataSource *source, int sourceIndex, const QList<QVector2D> &points,
                                     const QVariantList &values)
{
    const DelegateStyle style = delegateStyle(sourceIndex);
    const auto entry = [this, source]() -> PointDelegates * {
        const auto it = std::find_if(m_pointDelegates.begin(), m_pointDelegates.end(),
                                     [source](const PointDelegates &d) { return d.source.data() == source; });
        return it == m_pointDelegates.end() ? nullptr : &*it;
    };

    // Copies: the delegates' bindings run below and may change the chart's bookkeeping.
    const QList<QPointer<QQuickItem>> items = entry() ? entry()->items : QList<QPointer<QQuickItem>>();
    const bool intact = items.size() == points.size()
        && std::none_of(items.cbegin(), items.cend(), [](const QPointer<QQuickItem> &item) { return item.isNull(); });
    if (intact) {
        for (qsizetype k = 0; k < items.size(); ++k) {
            if (QQuickItem *item = items.at(k))
                updatePointDelegate(item, points.at(k), values.at(k), style);
        }
        return;
    }

    if (PointDelegates *old = entry())
        deleteItems(std::exchange(old->items, {}));
    // The delegates' QML runs while they are created and may delete the source.
    const QPointer<ChartDataSource> guard(source);
    QList<QPointer<QQuickItem>> created = createPointDelegates(source, points, values, style);
    if (!guard) {
        deleteItems(created);
        return;
    }

    PointDelegates *target = entry();
    if (!target) {
        m_pointDelegates.push_back({source, {}});
        target = &m_pointDelegates.back();
    }
    deleteItems(std::exchange(target->items, std::move(created)));
}

QList<QPointer<QQuickItem>> LineChart::createPointDelegates(ChartDataSource *source, const QList<QVector2D> &points,
                                                            const QVariantList &values, const DelegateStyle &style)
{
    const QPointer<QQmlComponent> component = m_pointDelegate;
    QPointer<QQmlContext> context = component->creationContext();
    if (!context)
        context = qmlContext(this);
    if (!context && component->engine())
        context = component->engine()->rootContext();

    QList<QPointer<QQuickItem>> items;
    items.reserve(points.size());
    const QString sourceName = source->objectName();
    for (qsizetype k = 0; k < points.size(); ++k) {
        // The component was replaced while its items were made; the next pass starts over.
        if (!component || component != m_pointDelegate)
            break;
        QObject *object = context ? component->beginCreate(context) : nullptr;
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            // The name as it is, not escaped, between the quotes.
            qWarning().noquote() << "Delegate creation for point" << k << "of value source"
                                 << QLatin1Char('"') + sourceName + QLatin1Char('"')
                                 << "failed, make sure pointDelegate is a QQuickItem";
            if (object) {
                component->completeCreate();
                delete object;
            }
            // An empty item keeps the count of delegates equal to the count of points.
            item = new QQuickItem(this);
            updatePointDelegate(item, points.at(k), values.at(k), style);
            items.append(item);
            continue;
        }
        item->setParent(this);
        item->setParentItem(this);
        const QPointer<QQuickItem> created = item;
        // The attached values are in place before the delegate's bindings are completed.
        updatePointDelegate(item, points.at(k), values.at(k), style);
        if (component)
            component->completeCreate();
        // Completion may have sized the item from its bindings.
        if (created)
            centreOnPoint(created, points.at(k));
        items.append(created);
    }
    return items;
}

void LineChart::updatePointDelegate(QQuickItem *item, const QVector2D &point, const QVariant &value,
                                    const DelegateStyle &style)
{
    // The delegate's QML runs below and might delete its own item.
    const QPointer<QQuickItem> guard(item);
    item->setZ(style.raised ? 1 : 0);

    if (auto *attached = qobject_cast<LineChartAttached *>(qmlAttachedPropertiesObject<LineChart>(item, true))) {
        attached->setValue(value);
        attached->setColor(style.color);
        attached->setName(style.name);
        attached->setShortName(style.shortName);
    }
    // Placed last: the item's size may follow the values just set, like a label's width.
    if (guard)
        centreOnPoint(item, point);
}

void LineChart::centreOnPoint(QQuickItem *item, const QVector2D &point) const
{
    item->setPosition(QPointF(point.x() - item->width() * 0.5, (1.0 - point.y()) * height() - item->height() * 0.5));
}

void LineChart::removeStalePointDelegates(const QList<ChartDataSource *> &sources)
{
    // A destroyed source reads as null here, so its delegates go as well.
    std::vector<PointDelegates> stale;
    for (auto it = m_pointDelegates.begin(); it != m_pointDelegates.end();) {
        if (m_pointDelegate && it->source && sources.contains(it->source.data())) {
            ++it;
        } else {
            stale.push_back(std::move(*it));
            it = m_pointDelegates.erase(it);
        }
    }
    for (const PointDelegates &delegates : stale)
        deleteItems(delegates.items);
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
        const QColor color = colors ? colorAt(colors, i) : QColor(Qt::black);
        QColor lineColor = drawable(color);
        QColor fillColor = lineColor;
        if (fills)
            fillColor = drawable(colorAt(fills, i));
        else if (color.isValid())
            fillColor.setAlphaF(float(opacity));
        double width = m_lineWidth;
        if (i == highlighted) {
            width = std::max(m_lineWidth, HighlightWidth);
        } else if (highlighted >= 0) {
            lineColor = desaturate(lineColor);
            fillColor = desaturate(fillColor);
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
    node->setRect(boundingRect(), window() ? window()->effectiveDevicePixelRatio() : 1.0);
    node->setLineColor(lineColor);
    node->setFillColor(fillColor);
    node->setLineWidth(float(width));
    const QList<QVector2D> &points = m_points.at(sourceIndex);
    node->setColumnWidth(m_columnWidth);
    node->setValues(points);
    // The node keeps its segments for an empty list; a line without points must vanish.
    if (points.isEmpty())
        node->removeSegments();
    else
        node->updatePoints();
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
