#include "barchart.h"

#include "barchartnode_p.h"
#include "chartreading_p.h"
#include "seriesextent_p.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

/*!
    \qmltype BarChart
    \instantiates Plotvane::BarChart
    \inqmlmodule org.orvik.plotvane
    \inherits XYChart
    \brief One bar per value source for every item, grouped by item or stacked.

    Item i of every source makes group i; the sources' bars stand side by side in it, or on top
    of each other when \l {XYChart::}{stacked}. Bars denser than the device pixels are drawn
    one per pixel column, as that column shows them.

    \qml
    import QtQuick
    import org.orvik.plotvane

    BarChart {
        width: 400
        height: 200
        spacing: 4
        radius: 3
        backgroundColor: "#eeeeee"
        valueSources: [
            ArraySource { array: [5, 8, 3, 6] },
            ArraySource { array: [2, 4, 6, 3] }
        ]
        colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
    }
    \endqml
*/

/*!
    \class Plotvane::BarChart
    \inmodule Plotvane
    \inheaderfile barchart.h
    \brief Bars grouped or stacked; \l BarChart in QML.
*/

namespace Plotvane {

// The normalised height of every slot of every source, read in bulk a chunk at a time as the
// slots are walked in order; a slot read out of order (a column's winner) is read alone.
class SlotReader
{
public:
    // With extents, every value read goes into its source's (for the chart's summary; a value
    // read twice counts twice in totals, not in ranges).
    SlotReader(const Chart &chart, const QList<ChartDataSource *> &sources, qint64 firstItem, qint64 slotCount,
               const ValueRange &heights, QList<SeriesExtent> *extents)
        : m_sources(sources)
        , m_extents(extents)
        , m_firstItem(firstItem)
        , m_slotCount(slotCount)
        , m_heights(heights)
        , m_readers(size_t(sources.size()))
    {
        m_hidden.reserve(size_t(sources.size()));
        for (qsizetype i = 0; i < sources.size(); ++i)
            m_hidden.push_back(chart.isSeriesHidden(int(i)));
        if (m_extents) {
            m_extents->resize(sources.size());
            for (qsizetype i = 0; i < sources.size(); ++i)
                (*m_extents)[i] = {.hidden = m_hidden[size_t(i)]};
        }
    }

    bool hidden(qsizetype i) const { return m_hidden[size_t(i)]; }

    // Source i at slot n, as a fraction of the range.
    double value(qsizetype i, qint64 n)
    {
        // A hidden source's bars keep their lane, empty, and add nothing to a stack.
        if (m_hidden[size_t(i)])
            return 0.0;
        Reader &reader = m_readers[size_t(i)];
        if (n < reader.first || n >= reader.first + reader.count) {
            const bool sequential = n == reader.first + reader.count;
            reader.first = n;
            reader.count = sequential ? std::min<qint64>(ChartReading::ChunkSize, m_slotCount - n) : 1;
            reader.items.resize(size_t(ChartReading::ChunkSize));
            ChartReading::readValues(m_sources.at(i), m_firstItem + n,
                                     std::span(reader.items.data(), size_t(reader.count)));
            for (qint64 j = 0; m_extents && j < reader.count; ++j)
                (*m_extents)[i].add(reader.items[size_t(j)]);
        }
        const double v = m_heights.normalised(ChartReading::finiteOrZero(reader.items[size_t(n - reader.first)]));
        // A range of distance 0: the bar shows no foreground.
        return ChartReading::finiteOrZero(v);
    }

private:
    struct Reader
    {
        qint64 first = 0;
        qint64 count = 0;
        std::vector<double> items;
    };

    const QList<ChartDataSource *> &m_sources;
    QList<SeriesExtent> *m_extents;
    qint64 m_firstItem;
    qint64 m_slotCount;
    ValueRange m_heights;
    std::vector<Reader> m_readers;
    std::vector<bool> m_hidden;
};

// Where the bars go along the category axis, for the paint and for reading the picture back
// alike: bar lane of slot j starts at origin + j * pitch + lane * stride and is width wide,
// clamped to the item, in the single precision the node gets.
struct BarSlots
{
    struct Span
    {
        float x = 0.0f;
        float width = 0.0f;

        // The node gives a bar with a bad position or width an empty quad.
        bool placeable() const { return std::isfinite(x) && std::isfinite(width) && width > 0.0f; }
        bool contains(double position) const { return placeable() && position >= x && position < double(x) + width; }
        // The rect the node compares with its previous bar's.
        std::pair<float, float> quad() const { return placeable() ? std::pair(x, width) : std::pair(0.0f, 0.0f); }
    };

    qsizetype count = 0;
    // Bars side by side in a slot: 1 for stacks and for reduced columns.
    qsizetype lanes = 1;
    double length = 0.0;
    double origin = 0.0;
    double pitch = 0.0;
    double stride = 0.0;
    double width = 0.0;

    Span span(qsizetype j, qsizetype lane) const
    {
        Span span {float(origin + double(j) * pitch + double(lane) * stride), float(width)};
        // Whatever spacing and bar width say, no bar reaches past the item's edges.
        if (span.placeable()) {
            const float end = float(length);
            const float left = std::clamp(span.x, 0.0f, end);
            const float right = std::clamp(span.x + span.width, left, end);
            span = {left, right - left};
        }
        return span;
    }

    // The slots whose bars may reach position, first and last; none when last < first.
    std::pair<qsizetype, qsizetype> reaching(double position) const
    {
        const double spread = double(lanes - 1) * stride;
        const double low = origin + std::min(spread, 0.0);
        const double high = origin + std::max(spread, 0.0) + std::max(width, 0.0);
        if (count == 0 || !(pitch > 0.0) || !std::isfinite(position) || !std::isfinite(low) || !std::isfinite(high))
            return {0, -1};
        // A slot of slack on either side for the rounding to single precision.
        const double last = std::floor((position - low) / pitch) + 1.0;
        const double first = std::floor((position - high) / pitch) - 1.0;
        const double end = double(count - 1);
        return {qsizetype(std::clamp(first, 0.0, end)), last < 0.0 ? -1 : qsizetype(std::min(last, end))};
    }
};

namespace {
qint64 slotPosition(bool zeroAtEnd, qint64 slotCount, qint64 n);
}

BarChart::BarChart(QQuickItem *parent)
    : XYChart(parent)
{
    // The bar values are normalised against the ranges: without this a range changed while
    // the data stays would leave the bars on the old scale, out of step with the axes.
    for (RangeGroup *range : {xRange(), yRange()})
        connect(range, &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Values); });
    connect(this, &XYChart::viewChanged, this, [this] { scheduleChange(Change::Values); });
}

BarChart::~BarChart() = default;

template<typename T>
void BarChart::setLayoutProperty(T &member, const T &value, void (BarChart::*changed)())
{
    if (member == value)
        return;
    member = value;
    update();
    Q_EMIT(this->*changed)();
}

/*!
    \qmlproperty real BarChart::spacing

    The gap between neighbouring bars in item pixels; 0 by default. Changes emit
    \c spacingChanged.
*/

void BarChart::setSpacing(double spacing)
{
    setLayoutProperty(m_spacing, spacing, &BarChart::spacingChanged);
}

/*!
    \qmlproperty real BarChart::barWidth

    The width of each bar in item pixels, or \c BarChart.AutoWidth (the default, and any
    negative width): the bars share the width left after \l spacing. Changes emit
    \c barWidthChanged.
*/

void BarChart::setBarWidth(double width)
{
    setLayoutProperty(m_barWidth, width, &BarChart::barWidthChanged);
}

/*!
    \qmlproperty real BarChart::radius

    The corner radius of the bars in item pixels; 0 by default. Changes emit
    \c radiusChanged.
*/

void BarChart::setRadius(double radius)
{
    setLayoutProperty(m_radius, radius, &BarChart::radiusChanged);
}

/*!
    \qmlproperty enumeration BarChart::orientation

    \value BarChart.VerticalOrientation (the default) bars grow upwards
    \value BarChart.HorizontalOrientation bars grow to the right from the left edge, items run from the top down

    Any other value reads as the default. Changes emit \c orientationChanged.
*/

void BarChart::setOrientation(Orientation orientation)
{
    // QML can hand over any integer: what is not an orientation is the default.
    if (orientation != HorizontalOrientation)
        orientation = VerticalOrientation;
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_orientationChanged = true;
    followColumnCount();
    update();
    Q_EMIT orientationChanged();
}

/*!
    \qmlproperty color BarChart::backgroundColor

    The track drawn behind each bar over the full height; transparent by default. Changes
    emit \c backgroundColorChanged.
*/

void BarChart::setBackgroundColor(const QColor &color)
{
    setLayoutProperty(m_backgroundColor, color, &BarChart::backgroundColorChanged);
}

namespace {
// Colours of indices below this are cached: beyond it each bar has a colour index of its own
// (IndexAllValues), so a cache would only grow with the data.
constexpr qint64 ColorCacheLimit = qint64(1) << 16;
// The colour index of a bar of a hidden source, which is drawn in no colour.
constexpr qint64 HiddenBar = -1;
}

QColor BarChart::barColor(ChartDataSource *colors, qint64 index)
{
    const auto read = [&]() { return ChartReading::highlighted(ChartReading::colorAt(colors, index), index, highlight(), dimColor()); };
    if (index < 0 || index >= ColorCacheLimit)
        return read();
    if (size_t(index) >= m_colorCache.size())
        m_colorCache.resize(size_t(index) + 1);
    std::optional<QColor> &cached = m_colorCache[size_t(index)];
    if (!cached)
        cached = read();
    return *cached;
}

qint64 BarChart::columnCount() const
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double length = (m_orientation == VerticalOrientation ? width() : height()) * ratio;
    // Wider than any screen: columns are then bounded like the slots of a fixed range.
    return length > 0.0 ? qint64(std::ceil(std::min(length, double(MaximumItems)))) : 0;
}

void BarChart::followColumnCount()
{
    const qint64 columns = columnCount();
    if (columns != m_columns && (m_reduced || m_barCount > columns))
        scheduleChange(Change::Values);
}

void BarChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    XYChart::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        followColumnCount();
}

void BarChart::itemChange(ItemChange change, const ItemChangeData &data)
{
    XYChart::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        followColumnCount();
}

void BarChart::clearBars()
{
    m_barSources.clear();
    m_barCount = 0;
    m_columns = 0;
    m_reduced = false;
    m_barValues.clear();
    m_columnBars.clear();
}

void BarChart::onDataChanged()
{
    scheduleChange(announcedChange());
}

// GUI thread: the only place where the value sources are read for drawing, once per frame
// however many changes arrived.
void BarChart::updatePolish()
{
    const Changes changes = beginPass();
    const QPointer<BarChart> self(this);
    if (changes & Change::Values) {
        readAndMoveBars();
    } else {
        if (changes & Change::Style)
            restyleBars();
        if (self && (changes & Change::Animation))
            moveBars();
    }
    // A handler of computedRangeChanged may have deleted the chart.
    if (self)
        endPass();
}

void BarChart::readAndMoveBars()
{
    // Where a move stands now, whether or not a frame showed it yet, is where the next starts.
    if (!m_barEnds.empty())
        moveBars();
    m_barStarts.clear();
    m_barEnds.clear();
    if (!animatesValues()) {
        readBars();
        return;
    }
    // Where every bar stood, by the item it showed: a bar of the same item moves on from
    // there. Columns of reduced bars are matched by position.
    const QList<QList<BarValue>> shown = m_barValues;
    const bool byItem = !m_reduced;
    const qint64 shownFirst = m_firstItem;
    const qint64 shownSlots = m_readSlots;
    const bool shownFromEnd = m_readFromEnd;
    const QPointer<BarChart> self(this);
    readBars();
    if (!self)
        return;

    const bool isStacked = stacked();
    const qint64 slotCount = m_barValues.size();
    bool moves = false;
    for (qint64 j = 0; j < slotCount; ++j) {
        qint64 from = j;
        if (byItem && !m_reduced) {
            const qint64 item = m_firstItem + slotPosition(m_readFromEnd, slotCount, j);
            const qint64 n = item - shownFirst;
            from = n >= 0 && n < shownSlots ? slotPosition(shownFromEnd, shownSlots, n) : -1;
        }
        const QList<BarValue> *before = from >= 0 && from < shown.size() ? &shown.at(from) : nullptr;
        QList<BarValue> &slot = m_barValues[j];
        for (qsizetype i = 0; i < slot.size(); ++i) {
            // A new bar grows from its base; on a stack, from the top of the one below it.
            double start = isStacked && i > 0 ? m_barStarts.back() : 0.0;
            if (before && i < before->size())
                start = before->at(i).value;
            m_barStarts.push_back(start);
            m_barEnds.push_back(slot.at(i).value);
            moves = moves || start != slot.at(i).value;
        }
    }
    if (!moves) {
        m_barStarts.clear();
        m_barEnds.clear();
        stopValueAnimation();
        return;
    }
    startValueAnimation();
    moveBars();
}

void BarChart::moveBars()
{
    const double progress = valueAnimationProgress();
    // At the end exactly the values read, not a sum that rounds next to them.
    const bool done = !valueAnimationRunning();
    size_t k = 0;
    for (QList<BarValue> &slot : m_barValues) {
        for (BarValue &bar : slot) {
            if (k >= m_barEnds.size())
                return;
            bar.value = done ? m_barEnds[k] : m_barStarts[k] + (m_barEnds[k] - m_barStarts[k]) * progress;
            ++k;
        }
    }
    if (done) {
        m_barStarts.clear();
        m_barEnds.clear();
    }
}

void BarChart::restyleBars()
{
    ChartDataSource *colors = colorSource();
    // Bars that were never read with colours have nothing to restyle: they are read now.
    if (!colors || m_barSources.isEmpty()) {
        readAndMoveBars();
        return;
    }
    m_colorCache.clear();
    for (QList<BarValue> &slot : m_barValues) {
        for (BarValue &bar : slot)
            bar.color = bar.colorIndex == HiddenBar ? QColor(Qt::transparent) : barColor(colors, bar.colorIndex);
    }
}

void BarChart::readBars()
{
    if (!colorSource() || valueSources().isEmpty()) {
        warnWithoutColorSource("BarChart");
        // Without colours to paint with the bars stay as they are, but only while they show
        // the sources they were read from: a change of that list drops them.
        const QList<ChartDataSource *> sources = valueSources();
        const bool same = sources.size() == m_barSources.size()
            && std::equal(sources.cbegin(), sources.cend(), m_barSources.cbegin(),
                          [](ChartDataSource *source, const QPointer<ChartDataSource> &read) { return source == read; });
        if (!same || sources.isEmpty())
            clearBars();
        return;
    }

    const QPointer<BarChart> self(this);
    updateComputedRange();
    // A handler of computedRangeChanged may have changed the chart, or deleted it; what it
    // left is read after it.
    if (!self)
        return;
    const QList<ChartDataSource *> sources = valueSources();
    ChartDataSource *colors = colorSource();
    if (sources.isEmpty() || !colors)
        return;

    const qint64 slotCount = std::clamp<qint64>(computedRange().distanceX, 0, itemLimit());
    m_barCount = stacked() ? slotCount : slotCount * sources.size();
    m_columns = columnCount();
    m_reduced = m_barCount > m_columns;
    m_firstItem = computedRange().startX;
    m_readSlots = slotCount;
    m_readFromEnd = direction() == Direction::ZeroAtEnd;
    m_barSources.clear();
    for (ChartDataSource *source : sources)
        m_barSources.append(source);
    m_colorCache.clear();

    // Filled by the reading; before the item has an extent nothing is read.
    QList<SeriesExtent> extents(sources.size());
    if (m_reduced)
        reduceToColumns(sources, colors, extents);
    else
        fillSlots(sources, colors, extents);
    setSummary(chartSummary(tr("Bar chart"), indexingMode() == IndexEachSource ? nameSource() : nullptr, extents, false));
}

namespace {
// Slot n is item startX + n, drawn at position n (from the end with ZeroAtEnd).
qint64 slotPosition(bool zeroAtEnd, qint64 slotCount, qint64 n)
{
    return zeroAtEnd ? slotCount - 1 - n : n;
}

// Reduced to columns, column c holds the bars from c * bars / columns (rounded down) on.
qint64 columnOfBar(qint64 bar, qint64 columns, qint64 bars)
{
    return ((bar + 1) * columns - 1) / bars;
}

// How far up the quad a bar's foreground shows, as a fraction: the node draws values of
// 0 ... 2 and the quad ends at 1.
double shownTop(double value)
{
    const float drawn = float(value);
    return std::isfinite(drawn) ? std::clamp(double(drawn), 0.0, 1.0) : 0.0;
}
}

void BarChart::fillSlots(const QList<ChartDataSource *> &sources, ChartDataSource *colors,
                         QList<SeriesExtent> &extents)
{
    const qint64 slotCount = std::clamp<qint64>(computedRange().distanceX, 0, itemLimit());
    SlotReader reader(*this, sources, computedRange().startX, slotCount, valueRange(), &extents);
    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    // The lists are refilled in place, so a change of values reallocates nothing.
    m_barValues.resize(slotCount);
    m_columnBars.clear();
    for (qint64 n = 0; n < slotCount; ++n)
        fillSlot(reader, sources.size(), colors, n, m_barValues[slotPosition(zeroAtEnd, slotCount, n)]);
}

void BarChart::fillSlot(SlotReader &reader, qsizetype sourceCount, ChartDataSource *colors, qint64 n,
                        QList<BarValue> &slot)
{
    slot.clear();
    slot.reserve(sourceCount);
    const bool isStacked = stacked();
    double sum = 0.0;
    for (qsizetype i = 0; i < sourceCount; ++i) {
        const double v = reader.value(i, n);
        sum += v;
        if (reader.hidden(i)) {
            slot.append({isStacked ? sum : v, QColor(Qt::transparent), HiddenBar});
            continue;
        }
        // The bar chart visits value index by value index, source by source within it.
        const qint64 index = ChartReading::colorIndex(indexingMode(), i, n, n * sourceCount + i);
        slot.append({isStacked ? sum : v, barColor(colors, index), index});
    }
}

// Denser than the pixels: each column shows its tallest bar, or the stack with the largest
// total; the first of equals wins.
void BarChart::reduceToColumns(const QList<ChartDataSource *> &sources, ChartDataSource *colors,
                               QList<SeriesExtent> &extents)
{
    const qint64 columns = m_columns;
    if (columns == 0) {
        // No extent yet: nothing to draw until the item is laid out, which reads the data again.
        m_barValues.clear();
        m_columnBars.clear();
        return;
    }
    const qint64 slotCount = std::clamp<qint64>(computedRange().distanceX, 0, itemLimit());
    const qsizetype sourceCount = sources.size();
    const bool isStacked = stacked();
    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    SlotReader reader(*this, sources, computedRange().startX, slotCount, valueRange(), &extents);
    const auto columnOf = [&](qint64 bar) { return columnOfBar(bar, columns, m_barCount); };
    std::vector<double> best(size_t(columns), -std::numeric_limits<double>::infinity());
    std::vector<std::pair<qint64, qint64>> winner(size_t(columns), {-1, 0});
    for (qint64 n = 0; n < slotCount; ++n) {
        const qint64 position = slotPosition(zeroAtEnd, slotCount, n);
        if (isStacked) {
            double total = 0.0;
            for (qsizetype i = 0; i < sourceCount; ++i)
                total += reader.value(i, n);
            const qint64 c = columnOf(position);
            if (total > best[c]) {
                best[c] = total;
                winner[c] = {n, 0};
            }
            continue;
        }
        for (qsizetype i = 0; i < sourceCount; ++i) {
            const double v = reader.value(i, n);
            const qint64 c = columnOf(position * sourceCount + i);
            if (v > best[c]) {
                best[c] = v;
                winner[c] = {n, i};
            }
        }
    }

    m_barValues.resize(columns);
    m_columnBars = std::move(winner);
    for (qint64 c = 0; c < columns; ++c) {
        QList<BarValue> &slot = m_barValues[c];
        const auto [n, i] = m_columnBars[c];
        if (n < 0) {
            slot.clear();
        } else if (isStacked) {
            fillSlot(reader, sourceCount, colors, n, slot);
        } else if (reader.hidden(i)) {
            slot.clear();
            slot.append({best[c], QColor(Qt::transparent), HiddenBar});
        } else {
            const qint64 index = ChartReading::colorIndex(indexingMode(), i, n, n * sourceCount + i);
            slot.clear();
            slot.append({best[c], barColor(colors, index), index});
        }
    }
}

BarSlots BarChart::slotLayout() const
{
    BarSlots layout;
    const qsizetype slotCount = m_barValues.size();
    const qsizetype sources = valueSources().size();
    if (slotCount == 0 || sources == 0)
        return layout;

    layout.count = slotCount;
    layout.length = m_orientation == VerticalOrientation ? width() : height();
    const bool isStacked = stacked();
    if (m_reduced) {
        // One pixel column per slot, edge to edge: spacing and bar width are finer than a pixel.
        layout.pitch = layout.length / double(slotCount);
        layout.width = layout.pitch;
    } else if (m_barWidth < 0.0) {
        // Every bar gets an equal share of the length, the spacing split on both sides.
        layout.lanes = isStacked ? 1 : sources;
        const double share = layout.length / double(slotCount * layout.lanes);
        layout.origin = m_spacing * 0.5;
        layout.pitch = share * double(layout.lanes);
        layout.stride = share;
        layout.width = share - m_spacing;
    } else {
        // Fixed widths: each slot's bars centred on the slot.
        layout.pitch = layout.length / double(slotCount);
        layout.width = m_barWidth;
        if (isStacked) {
            layout.origin = layout.pitch * 0.5 - m_barWidth * 0.5;
        } else {
            layout.lanes = sources;
            const double group = m_barWidth * double(sources) + m_spacing * double(sources - 1);
            layout.origin = layout.pitch * 0.5 - group * 0.5;
            layout.stride = m_barWidth + m_spacing;
        }
    }
    return layout;
}

void BarChart::layoutBars(QList<BarItem> &bars) const
{
    bars.clear();
    const BarSlots layout = slotLayout();
    if (layout.count == 0)
        return;

    const bool isStacked = stacked();
    bars.reserve(layout.count * valueSources().size());
    for (qsizetype j = 0; j < layout.count; ++j) {
        const QList<BarValue> &slot = m_barValues.at(j);
        if (isStacked) {
            // Stacked bars go from the last source to the first: the full running sum is drawn
            // first and each shorter bar over it.
            const BarSlots::Span span = layout.span(j, 0);
            for (qsizetype i = slot.size() - 1; i >= 0; --i)
                bars.append({span.x, span.width, float(slot.at(i).value), slot.at(i).color});
            continue;
        }
        for (qsizetype i = 0; i < slot.size(); ++i) {
            const BarSlots::Span span = layout.span(j, i);
            bars.append({span.x, span.width, float(slot.at(i).value), slot.at(i).color});
        }
    }
}

qint64 BarChart::slotItem(qsizetype j) const
{
    if (!m_reduced)
        return m_firstItem + slotPosition(m_readFromEnd, m_barValues.size(), j);
    const qint64 n = size_t(j) < m_columnBars.size() ? m_columnBars[size_t(j)].first : -1;
    return n < 0 ? -1 : m_firstItem + n;
}

std::optional<QRectF> BarChart::barRect(const BarSlots &layout, qsizetype j, qsizetype entry) const
{
    const QList<BarValue> &slot = m_barValues.at(j);
    const bool isStacked = stacked();
    const BarSlots::Span span = layout.span(j, isStacked ? 0 : entry);
    if (entry < 0 || entry >= slot.size() || !span.placeable())
        return std::nullopt;
    // Of a stack, what the shorter bars drawn over this one leave of it.
    double low = 0.0;
    if (isStacked) {
        for (qsizetype s = 0; s < entry; ++s)
            low = std::max(low, shownTop(slot.at(s).value));
    }
    const double high = std::max(shownTop(slot.at(entry).value), low);
    if (m_orientation == VerticalOrientation)
        return QRectF(span.x, height() * (1.0 - high), span.width, height() * (high - low));
    // The node's transform turns the value axis to the right, the slots downwards.
    return QRectF(width() * low, span.x, width() * (high - low), span.width);
}

// The node paints the background on every quad but one that repeats the previous one's.
bool BarChart::ownsBackground(const BarSlots &layout, qsizetype j, qsizetype lane) const
{
    const auto quad = layout.span(j, lane).quad();
    if (lane > 0)
        return quad != layout.span(j, lane - 1).quad();
    for (qsizetype k = j - 1; k >= 0; --k) {
        const qsizetype bars = m_barValues.at(k).size();
        if (bars > 0)
            return quad != layout.span(k, stacked() ? 0 : bars - 1).quad();
    }
    return true;
}

QVariantMap BarChart::describeBar(qsizetype series, qint64 item, const QRectF &rect) const
{
    const ChartDataSource *source = valueSources().value(series);
    if (!source || item < 0)
        return {};
    return {{QStringLiteral("series"), int(series)},
            {QStringLiteral("index"), item},
            {QStringLiteral("value"), item <= std::numeric_limits<int>::max() ? source->item(int(item)) : QVariant()},
            {QStringLiteral("rect"), rect}};
}

/*!
    \qmlmethod map BarChart::barAt(point position)

    Returns the bar drawn at \a position (item coordinates) as the next frame draws it: a map of
    \c series (the index in \c valueSources), \c index (the item of its source), \c value and
    \c rect (the part that shows: of a stack, its own segment). Empty over the background and
    between bars. Each call costs a few steps, whatever the number of bars.
*/

QVariantMap BarChart::barAt(const QPointF &position) const
{
    flushChanges();
    const BarSlots layout = slotLayout();
    if (layout.count == 0 || !(width() > 0.0) || !(height() > 0.0))
        return {};
    const bool vertical = m_orientation == VerticalOrientation;
    const double along = vertical ? position.x() : position.y();
    // How far up the value axis, as a fraction of the item: every bar rests on its base.
    const double level = vertical ? 1.0 - position.y() / height() : position.x() / width();
    if (!(level >= 0.0 && level < 1.0))
        return {};

    const bool isStacked = stacked();
    const bool backgroundShown = m_backgroundColor.alpha() > 0;
    // From the bar drawn last backwards: the first quad that holds the position shows its
    // bar there, or its background, which covers the bars drawn before it.
    const auto [first, last] = layout.reaching(along);
    for (qsizetype j = last; j >= first; --j) {
        const QList<BarValue> &slot = m_barValues.at(j);
        const qsizetype lanes = isStacked ? std::min<qsizetype>(slot.size(), 1) : slot.size();
        for (qsizetype lane = lanes - 1; lane >= 0; --lane) {
            if (!layout.span(j, lane).contains(along))
                continue;
            // Of a stack the shortest bar that reaches the level is drawn over the others.
            qsizetype entry = -1;
            if (isStacked) {
                for (qsizetype s = 0; s < slot.size() && entry < 0; ++s)
                    entry = shownTop(slot.at(s).value) > level ? s : -1;
            } else if (shownTop(slot.at(lane).value) > level) {
                entry = lane;
            }
            if (entry >= 0) {
                const std::optional<QRectF> rect = barRect(layout, j, entry);
                const qsizetype series = m_reduced && !isStacked ? qsizetype(m_columnBars[size_t(j)].second) : entry;
                return rect ? describeBar(series, slotItem(j), *rect) : QVariantMap();
            }
            if (backgroundShown && ownsBackground(layout, j, lane))
                return {};
        }
    }
    return {};
}

/*!
    \qmlmethod var BarChart::rectOf(int series, int index)

    Returns where item \a index of the source at \a series is drawn, as a rect, or \c undefined
    when it is not (outside the range, or in a pixel column that shows another bar). A bar that
    shows nothing has a rect of no height.
*/

QVariant BarChart::rectOf(int series, int index) const
{
    flushChanges();
    const BarSlots layout = slotLayout();
    if (layout.count == 0 || series < 0 || series >= valueSources().size() || isSeriesHidden(series))
        return {};
    const qint64 n = qint64(index) - m_firstItem;
    if (n < 0 || n >= m_readSlots)
        return {};
    const qint64 position = slotPosition(m_readFromEnd, m_readSlots, n);
    const bool isStacked = stacked();
    qsizetype j = qsizetype(position);
    qsizetype entry = series;
    if (m_reduced) {
        // Shown only where its column's winner is this bar, or its stack.
        const qint64 bar = isStacked ? position : position * m_barSources.size() + series;
        const qint64 column = columnOfBar(bar, m_columns, m_barCount);
        if (column < 0 || size_t(column) >= m_columnBars.size())
            return {};
        const auto [shownSlot, shownSource] = m_columnBars[size_t(column)];
        if (shownSlot != n || (!isStacked && shownSource != series))
            return {};
        j = qsizetype(column);
        entry = isStacked ? series : 0;
    }
    if (j >= layout.count)
        return {};
    const std::optional<QRectF> rect = barRect(layout, j, entry);
    return rect ? QVariant(*rect) : QVariant();
}

QSGNode *BarChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (m_orientationChanged) {
        delete node;
        node = nullptr;
        m_orientationChanged = false;
    }

    // Nothing to draw: the node would keep its old bars for an empty list or a zero-size
    // rect, so the whole tree goes instead.
    layoutBars(m_paintBars);
    if (m_paintBars.isEmpty() || !(width() > 0.0) || !(height() > 0.0)) {
        delete node;
        return nullptr;
    }

    const bool vertical = m_orientation == VerticalOrientation;
    BarChartNode *barNode = nullptr;
    if (!node) {
        barNode = new BarChartNode;
        if (vertical) {
            node = barNode;
        } else {
            node = new QSGTransformNode;
            node->appendChildNode(barNode);
        }
    } else {
        barNode = static_cast<BarChartNode *>(vertical ? node : node->firstChild());
    }

    QRectF rect = boundingRect();
    if (!vertical) {
        // Node point (x, y) lands on item point (width - y, x): bars grow from the left edge
        // and the slots run from the top down.
        QMatrix4x4 matrix;
        matrix.translate(float(width()), 0.0f);
        matrix.rotate(90.0f, 0.0f, 0.0f, 1.0f);
        auto *transform = static_cast<QSGTransformNode *>(node);
        if (transform->matrix() != matrix)
            transform->setMatrix(matrix);
        rect = QRectF(rect.x(), rect.y(), rect.height(), rect.width());
    }

    barNode->setRect(rect);
    barNode->setBars(m_paintBars);
    barNode->setRadius(m_radius);
    barNode->setBackgroundColor(m_backgroundColor);
    barNode->rebuild();
    return node;
}

} // namespace Plotvane
