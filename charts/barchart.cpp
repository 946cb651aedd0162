#include "barchart.h"

#include "barchartnode_p.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace Plotvane {

namespace {
// Slots whose values are read from each source at a time.
constexpr qint64 ReadChunk = 256;

// The items from first on as toReal() reads them; indices beyond int are no values.
void readItems(const ChartDataSource *source, qint64 first, std::span<double> values)
{
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    std::fill(values.begin(), values.end(), 0.0);
    if (values.empty() || first > high || first + qint64(values.size()) - 1 < low)
        return;
    const qint64 begin = std::max(first, low);
    const qint64 end = std::min(first + qint64(values.size()) - 1, high);
    source->readValues(int(begin), int(end - begin + 1), values.data() + (begin - first));
}
}

BarChart::BarChart(QQuickItem *parent)
    : XYChart(parent)
{
    // The bar values are normalised against the ranges: without this a range changed while
    // the data stays would leave the bars on the old scale, out of step with the axes.
    for (RangeGroup *range : {xRange(), yRange()})
        connect(range, &RangeGroup::rangeChanged, this, &BarChart::processDataChange);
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
    if (index < 0 || index > std::numeric_limits<int>::max())
        return QColor();
    // value<QColor>() takes a held QColor as it is and converts anything else through the
    // meta-type system; what does not convert is an invalid colour.
    const auto read = [&]() {
        QColor color = colors->item(int(index)).value<QColor>();
        if (color.isValid() && highlight() >= 0 && highlight() != index)
            color = desaturate(color);
        return color;
    };
    if (index >= ColorCacheLimit)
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
        processDataChange();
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
    if (!m_barValues.isEmpty()) {
        m_barValues.clear();
        update();
    }
}

void BarChart::onDataChanged()
{
    if (!colorSource() || valueSources().isEmpty()) {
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

    updateComputedRange();
    // A handler of computedRangeChanged may have changed the chart; what it left is read after it.
    const QList<ChartDataSource *> sources = valueSources();
    ChartDataSource *colors = colorSource();
    if (sources.isEmpty() || !colors)
        return;
    const ComputedRange range = computedRange();
    const ValueRange heights = valueRange();

    // An automatic x range reads all the data, a fixed one as far as itemLimit() allows.
    const qint64 slotCount = std::clamp<qint64>(range.distanceX, 0, itemLimit());
    const qint64 sourceCount = sources.size();
    const bool isStacked = stacked();
    m_barCount = isStacked ? slotCount : slotCount * sourceCount;
    m_columns = columnCount();
    m_reduced = m_barCount > m_columns;
    m_barSources.clear();
    for (ChartDataSource *source : sources)
        m_barSources.append(source);
    m_colorCache.clear();

    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    const IndexingMode mode = indexingMode();
    // Slot n is item startX + n, drawn at position n (from the end with ZeroAtEnd).
    const auto position = [&](qint64 n) { return zeroAtEnd ? slotCount - 1 - n : n; };
    const auto colorIndex = [&](qint64 n, qint64 i) {
        return mode == IndexEachSource ? i : mode == IndexSourceValues ? n : n * sourceCount + i;
    };
    // The sources are read in bulk, a chunk at a time as the slots are walked in order; a
    // slot read out of order (a column's winner) is read alone.
    struct Reader
    {
        qint64 first = 0;
        qint64 count = 0;
        std::vector<double> items;
    };
    std::vector<Reader> readers(static_cast<size_t>(sourceCount));
    const auto value = [&](qint64 i, qint64 n) {
        Reader &reader = readers[size_t(i)];
        if (n < reader.first || n >= reader.first + reader.count) {
            const bool sequential = n == reader.first + reader.count;
            reader.first = n;
            reader.count = sequential ? std::min<qint64>(ReadChunk, slotCount - n) : 1;
            reader.items.resize(size_t(ReadChunk));
            readItems(sources.at(i), qint64(range.startX) + n, std::span(reader.items.data(), size_t(reader.count)));
        }
        // What does not convert to a finite number counts as 0, as realValue() reads it.
        const double item = reader.items[size_t(n - reader.first)];
        const double v = heights.normalised(std::isfinite(item) ? item : 0.0);
        // A range of distance 0: the bar shows no foreground.
        return std::isfinite(v) ? v : 0.0;
    };
    const auto fillSlot = [&](qint64 n, QList<BarValue> &slot) {
        slot.clear();
        slot.reserve(sourceCount);
        double sum = 0.0;
        for (qint64 i = 0; i < sourceCount; ++i) {
            const double v = value(i, n);
            sum += v;
            slot.append({isStacked ? sum : v, barColor(colors, colorIndex(n, i))});
        }
    };

    // The lists are refilled in place, so a change of values reallocates nothing.
    if (!m_reduced) {
        m_barValues.resize(slotCount);
        for (qint64 n = 0; n < slotCount; ++n)
            fillSlot(n, m_barValues[position(n)]);
        update();
        return;
    }

    // Denser than the pixels: each column shows its tallest bar, or the stack with the
    // largest total; the first of equals wins. Column c holds the bars from c * bars / columns
    // (rounded down) on.
    const qint64 columns = m_columns;
    if (columns == 0) {
        // No extent yet: nothing to draw until the item is laid out, which reads the data again.
        m_barValues.clear();
        update();
        return;
    }
    const auto columnOf = [&](qint64 bar) { return ((bar + 1) * columns - 1) / m_barCount; };
    std::vector<double> best(size_t(columns), -std::numeric_limits<double>::infinity());
    std::vector<std::pair<qint64, qint64>> winner(size_t(columns), {-1, 0});
    for (qint64 n = 0; n < slotCount; ++n) {
        if (isStacked) {
            double total = 0.0;
            for (qint64 i = 0; i < sourceCount; ++i)
                total += value(i, n);
            const qint64 c = columnOf(position(n));
            if (total > best[c]) {
                best[c] = total;
                winner[c] = {n, 0};
            }
            continue;
        }
        for (qint64 i = 0; i < sourceCount; ++i) {
            const double v = value(i, n);
            const qint64 c = columnOf(position(n) * sourceCount + i);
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
            fillSlot(n, slot);
        } else {
            slot.clear();
            slot.append({best[c], barColor(colors, colorIndex(n, i))});
        }
    }
    update();
}

QList<BarItem> BarChart::calculateBars() const
{
    QList<BarItem> bars;
    layoutBars(bars);
    return bars;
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
    barNode->update();
    return node;
}

} // namespace Plotvane
