#include "barchart.h"

#include <QtQuick/QSGTransformNode>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace Plotvane {

namespace {
// Slots whose values are read from each source at a time.
constexpr qsizetype ReadChunk = 256;

// The items from first on as toReal() reads them; indices beyond int are no values.
void readItems(const ChartDataSource *source, qint64 first, std::span<double> values)
{
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    std::fill(values.begin(), values.end(), 0.0);
    if (first > high || first + qint64(values.size()) - 1 < low)
        return;
    const qint64 begin = std::max(first, low);
    const qint64 end = std::min(first + qint64(values.size()) - 1, high);
    source->readValues(int(begin), values.subspan(size_t(begin - first), size_t(end - begin + 1)));
}
}

BarChart::BarChart(QQuickItem *parent)
    : XYChart(parent)
{
    // The bar values are normalised against the ranges: without this a range changed while
    // the data stays would leave the bars on the old scale, out of step with the axes.
    for (RangeGroup *range : {xRange(), yRange()})
        connect(range, &RangeGroup::rangeChanged, this, &BarChart::onDataChanged);
}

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
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_orientationChanged = true;
    update();
    Q_EMIT orientationChanged();
}

void BarChart::setBackgroundColor(const QColor &color)
{
    setLayoutProperty(m_backgroundColor, color, &BarChart::backgroundColorChanged);
}

QColor BarChart::barColor(ChartDataSource *colors, int index)
{
    if (index < 0)
        return QColor();
    if (size_t(index) >= m_colorCache.size())
        m_colorCache.resize(size_t(index) + 1);
    std::optional<QColor> &cached = m_colorCache[size_t(index)];
    if (!cached) {
        // value<QColor>() takes a held QColor as it is and converts anything else through the
        // meta-type system; what does not convert is an invalid colour.
        QColor color = colors->item(index).value<QColor>();
        if (color.isValid() && highlight() >= 0 && highlight() != index)
            color = desaturate(color);
        cached = color;
    }
    return *cached;
}

void BarChart::onDataChanged()
{
    const QList<ChartDataSource *> sources = valueSources();
    ChartDataSource *colors = colorSource();
    // Without sources to read or colours to paint with there is nothing to draw. Keeping the
    // previous bars would show values of sources that have left the chart.
    if (sources.isEmpty() || !colors) {
        if (!m_barValues.isEmpty()) {
            m_barValues.clear();
            update();
        }
        return;
    }

    updateComputedRange();
    const ComputedRange range = computedRange();
    const qsizetype slotCount = std::clamp(range.distanceX, 0, MaximumSlots);

    // The lists are refilled in place, so a change of values reallocates nothing.
    m_barValues.resize(slotCount);
    m_colorCache.clear();

    const bool zeroAtEnd = direction() == Direction::ZeroAtEnd;
    const IndexingMode mode = indexingMode();
    const double startY = range.startY;
    const double distanceY = range.distanceY;
    qint64 itemIndex = range.startX;
    int colorIndex = 0;
    // The sources' values are read in bulk, a chunk of slots at a time.
    const qsizetype sourceCount = sources.size();
    std::vector<double> items(size_t(sourceCount * ReadChunk));

    for (qsizetype n = 0; n < slotCount; ++n) {
        QList<BarValue> &slot = m_barValues[zeroAtEnd ? slotCount - 1 - n : n];
        slot.clear();
        slot.reserve(sources.size());

        const qsizetype inChunk = n % ReadChunk;
        if (inChunk == 0) {
            const qsizetype length = std::min(ReadChunk, slotCount - n);
            for (qsizetype s = 0; s < sourceCount; ++s)
                readItems(sources.at(s), itemIndex, std::span(items.data() + s * ReadChunk, size_t(length)));
        }
        for (qsizetype s = 0; s < sourceCount; ++s) {
            const double item = items[size_t(s * ReadChunk + inChunk)];
            double value = (item - startY) / distanceY;
            // A range of distance 0 or a non-finite item: the bar shows no foreground.
            if (!std::isfinite(value))
                value = 0.0;
            slot.append({value, barColor(colors, colorIndex)});
            if (mode != IndexSourceValues)
                ++colorIndex;
        }

        if (stacked()) {
            double sum = 0.0;
            for (BarValue &bar : slot) {
                sum += bar.value;
                bar.value = sum;
            }
        }

        if (mode == IndexEachSource)
            colorIndex = 0;
        else if (mode == IndexSourceValues)
            ++colorIndex;
        ++itemIndex;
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

    // Stacked bars go from the last source to the first: the full running sum is drawn first
    // and each shorter bar over it.
    const auto emitSlot = [&](const QList<BarValue> &slot, float x, float barWidth) {
        for (qsizetype i = slot.size() - 1; i >= 0; --i)
            bars.append({x, barWidth, float(slot.at(i).value), slot.at(i).color});
    };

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
