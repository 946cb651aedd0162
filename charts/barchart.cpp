#include "barchart.h"

#include "barchartnode_p.h"
#include "chartreading_p.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace Plotvane {

// The normalised height of every slot of every source, read in bulk a chunk at a time as the
// slots are walked in order; a slot read out of order (a column's winner) is read alone.
class SlotReader
{
public:
    SlotReader(const QList<ChartDataSource *> &sources, qint64 firstItem, qint64 slotCount, const ValueRange &heights)
        : m_sources(sources)
        , m_firstItem(firstItem)
        , m_slotCount(slotCount)
        , m_heights(heights)
        , m_readers(size_t(sources.size()))
    {
    }

    // Source i at slot n, as a fraction of the range.
    double value(qsizetype i, qint64 n)
    {
        Reader &reader = m_readers[size_t(i)];
        if (n < reader.first || n >= reader.first + reader.count) {
            const bool sequential = n == reader.first + reader.count;
            reader.first = n;
            reader.count = sequential ? std::min<qint64>(ChartReading::ChunkSize, m_slotCount - n) : 1;
            reader.items.resize(size_t(ChartReading::ChunkSize));
            ChartReading::readValues(m_sources.at(i), m_firstItem + n,
                                     std::span(reader.items.data(), size_t(reader.count)));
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
    qint64 m_firstItem;
    qint64 m_slotCount;
    ValueRange m_heights;
    std::vector<Reader> m_readers;
};

BarChart::BarChart(QQuickItem *parent)
    : XYChart(parent)
{
    // The bar values are normalised against the ranges: without this a range changed while
    // the data stays would leave the bars on the old scale, out of step with the axes.
    for (RangeGroup *range : {xRange(), yRange()})
        connect(range, &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Values); });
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

void BarChart::setSpacing(double spacing)
{
    setLayoutProperty(m_spacing, spacing, &BarChart::spacingChanged);
}

void BarChart::setBarWidth(double width)
{
    setLayoutProperty(m_barWidth, width, &BarChart::barWidthChanged);
}

void BarChart::setRadius(double radius)
{
    setLayoutProperty(m_radius, radius, &BarChart::radiusChanged);
}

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

void BarChart::setBackgroundColor(const QColor &color)
{
    setLayoutProperty(m_backgroundColor, color, &BarChart::backgroundColorChanged);
}

namespace {
// Colours of indices below this are cached: beyond it each bar has a colour index of its own
// (IndexAllValues), so a cache would only grow with the data.
constexpr qint64 ColorCacheLimit = qint64(1) << 16;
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
    if (changes & Change::Values)
        readBars();
    else if (changes & Change::Style)
        restyleBars();
    // A handler of computedRangeChanged may have deleted the chart.
    if (self)
        endPass();
}

void BarChart::restyleBars()
{
    ChartDataSource *colors = colorSource();
    // Bars that were never read with colours have nothing to restyle: they are read now.
    if (!colors || m_barSources.isEmpty()) {
        readBars();
        return;
    }
    m_colorCache.clear();
    for (QList<BarValue> &slot : m_barValues) {
        for (BarValue &bar : slot)
            bar.color = barColor(colors, bar.colorIndex);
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
    m_barSources.clear();
    for (ChartDataSource *source : sources)
        m_barSources.append(source);
    m_colorCache.clear();

    if (m_reduced)
        reduceToColumns(sources, colors);
    else
        fillSlots(sources, colors);
}

namespace {
// Slot n is item startX + n, drawn at position n (from the end with ZeroAtEnd).
qint64 slotPosition(bool zeroAtEnd, qint64 slotCount, qint64 n)
{
    return zeroAtEnd ? slotCount - 1 - n : n;
}
}

void BarChart::fillSlots(const QList<ChartDataSource *> &sources, ChartDataSource *colors)
{
    const qint64 slotCount = std::clamp<qint64>(computedRange().distanceX, 0, itemLimit());
    SlotReader reader(sources, computedRange().startX, slotCount, valueRange());
    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    // The lists are refilled in place, so a change of values reallocates nothing.
    m_barValues.resize(slotCount);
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
        // The bar chart visits value index by value index, source by source within it.
        const qint64 index = ChartReading::colorIndex(indexingMode(), i, n, n * sourceCount + i);
        slot.append({isStacked ? sum : v, barColor(colors, index), index});
    }
}

// Denser than the pixels: each column shows its tallest bar, or the stack with the largest
// total; the first of equals wins. Column c holds the bars from c * bars / columns (rounded
// down) on.
void BarChart::reduceToColumns(const QList<ChartDataSource *> &sources, ChartDataSource *colors)
{
    const qint64 columns = m_columns;
    if (columns == 0) {
        // No extent yet: nothing to draw until the item is laid out, which reads the data again.
        m_barValues.clear();
        return;
    }
    const qint64 slotCount = std::clamp<qint64>(computedRange().distanceX, 0, itemLimit());
    const qsizetype sourceCount = sources.size();
    const bool isStacked = stacked();
    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    SlotReader reader(sources, computedRange().startX, slotCount, valueRange());
    const auto columnOf = [&](qint64 bar) { return ((bar + 1) * columns - 1) / m_barCount; };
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
    for (qint64 c = 0; c < columns; ++c) {
        QList<BarValue> &slot = m_barValues[c];
        const auto [n, i] = winner[c];
        if (n < 0) {
            slot.clear();
        } else if (isStacked) {
            fillSlot(reader, sourceCount, colors, n, slot);
        } else {
            const qint64 index = ChartReading::colorIndex(indexingMode(), i, n, n * sourceCount + i);
            slot.clear();
            slot.append({best[c], barColor(colors, index), index});
        }
    }
}

void BarChart::layoutBars(QList<BarItem> &bars) const
{
    bars.clear();
    const qsizetype slotCount = m_barValues.size();
    const qsizetype sources = valueSources().size();
    if (slotCount == 0 || sources == 0)
        return;

    const double length = m_orientation == VerticalOrientation ? width() : height();
    const bool isStacked = stacked();
    bars.reserve(slotCount * sources);
    placeBars(bars, length, slotCount, sources, isStacked);

    // Whatever spacing and bar width say, no bar reaches past the item's edges.
    const float end = float(length);
    for (BarItem &bar : bars) {
        const float left = std::clamp(bar.x, 0.0f, end);
        const float right = std::clamp(bar.x + bar.width, left, end);
        if (std::isfinite(bar.x) && std::isfinite(bar.width) && bar.width > 0.0f) {
            bar.x = left;
            bar.width = right - left;
        }
    }
}

void BarChart::placeBars(QList<BarItem> &bars, double length, qsizetype slotCount, qsizetype sources,
                         bool isStacked) const
{
    // Stacked bars go from the last source to the first: the full running sum is drawn first
    // and each shorter bar over it.
    const auto emitSlot = [&](const QList<BarValue> &slot, float x, float barWidth) {
        for (qsizetype i = slot.size() - 1; i >= 0; --i)
            bars.append({x, barWidth, float(slot.at(i).value), slot.at(i).color});
    };

    if (m_reduced) {
        // One pixel column per slot, edge to edge: spacing and bar width are finer than a pixel.
        const double pitch = length / double(slotCount);
        for (qsizetype j = 0; j < slotCount; ++j) {
            const QList<BarValue> &slot = m_barValues.at(j);
            if (isStacked)
                emitSlot(slot, float(double(j) * pitch), float(pitch));
            else if (!slot.isEmpty())
                bars.append({float(double(j) * pitch), float(pitch), float(slot.first().value), slot.first().color});
        }
        return;
    }

    if (m_barWidth < 0.0) {
        const qsizetype count = isStacked ? slotCount : slotCount * sources;
        const float w = float(length / double(count) - m_spacing);
        const float step = float(m_spacing + w);
        float x = float(m_spacing * 0.5);
        for (const QList<BarValue> &slot : m_barValues) {
            if (isStacked) {
                emitSlot(slot, x, w);
                x += step;
                continue;
            }
            for (const BarValue &bar : slot) {
                bars.append({x, w, float(bar.value), bar.color});
                x += step;
            }
        }
        return;
    }

    const double pitch = length / double(slotCount);
    const float w = float(m_barWidth);
    if (isStacked) {
        for (qsizetype j = 0; j < slotCount; ++j)
            emitSlot(m_barValues.at(j), float(pitch * 0.5 - m_barWidth * 0.5 + double(j) * pitch), w);
        return;
    }
    const double group = m_barWidth * double(sources) + m_spacing * double(sources - 1);
    for (qsizetype j = 0; j < slotCount; ++j) {
        const double start = pitch * 0.5 - group * 0.5 + double(j) * pitch;
        const QList<BarValue> &slot = m_barValues.at(j);
        for (qsizetype i = 0; i < slot.size(); ++i)
            bars.append({float(start + double(i) * (m_barWidth + m_spacing)), w, float(slot.at(i).value), slot.at(i).color});
    }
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
