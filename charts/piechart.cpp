#include "piechart.h"

#include "piechartnode_p.h"

#include <cmath>

namespace Plotvane {

namespace {
QColor colorAt(const ChartDataSource *source, int index)
{
    return source->item(index).value<QColor>();
}

double sumOf(const ChartDataSource *source, double scale)
{
    double sum = 0.0;
    for (int i = 0; i < source->itemCount(); ++i)
        sum += ChartDataSource::realValue(source->item(i)) / scale;
    return sum;
}

// The power of two that brings the largest magnitude among the values and the range's finite
// bounds to 1 ... 2, so that sums of values near the largest double stay finite.
double overflowScale(const QList<ChartDataSource *> &sources, const RangeGroup &range)
{
    double largest = 0.0;
    for (const ChartDataSource *source : sources) {
        for (int i = 0; i < source->itemCount(); ++i)
            largest = std::max(largest, std::abs(ChartDataSource::realValue(source->item(i))));
    }
    QList<double> bounds = {range.minimum(), range.increment()};
    if (!range.automatic())
        bounds += {range.from(), range.to()};
    for (double bound : std::as_const(bounds)) {
        if (std::isfinite(bound))
            largest = std::max(largest, std::abs(bound));
    }
    return largest > 1.0 ? std::ldexp(1.0, std::ilogb(largest)) : 1.0;
}
}

PieChart::PieChart(QQuickItem *parent)
    : Chart(parent)
    , m_range(std::make_unique<RangeGroup>())
{
    setIndexingMode(IndexSourceValues);
    connect(m_range.get(), &RangeGroup::rangeChanged, this, &PieChart::processDataChange);
}

PieChart::~PieChart() = default;

template<typename T>
void PieChart::setDrawingProperty(T &member, const T &value, void (PieChart::*changed)())
{
    if (member == value)
        return;
    member = value;
    update();
    Q_EMIT(this->*changed)();
}

void PieChart::setFilled(bool filled)
{
    setDrawingProperty(m_filled, filled, &PieChart::filledChanged);
}

void PieChart::setThickness(double thickness)
{
    setDrawingProperty(m_thickness, thickness, &PieChart::thicknessChanged);
}

void PieChart::setSpacing(double spacing)
{
    setDrawingProperty(m_spacing, spacing, &PieChart::spacingChanged);
}

void PieChart::setBackgroundColor(const QColor &color)
{
    setDrawingProperty(m_backgroundColor, color, &PieChart::backgroundColorChanged);
}

void PieChart::setFromAngle(double angle)
{
    if (qFuzzyCompare(angle, m_fromAngle))
        return;
    m_fromAngle = angle;
    update();
    Q_EMIT fromAngleChanged();
}

void PieChart::setToAngle(double angle)
{
    if (qFuzzyCompare(angle, m_toAngle))
        return;
    m_toAngle = angle;
    update();
    Q_EMIT toAngleChanged();
}

void PieChart::setSmoothEnds(bool smoothEnds)
{
    setDrawingProperty(m_smoothEnds, smoothEnds, &PieChart::smoothEndsChanged);
}

void PieChart::onDataChanged()
{
    m_sections.clear();
    m_sectionColors.clear();

    const QList<ChartDataSource *> sources = valueSources();
    ChartDataSource *colors = colorSource();
    if (!colors || sources.isEmpty() || !m_range->isValid())
        return;

    // In double, and in units of a power of two where the sums would overflow: a pie of two
    // values near the largest double still shows two halves.
    double scale = 1.0;
    const auto calculate = [&]() {
        return m_range->calculateRange(
            sources, [](ChartDataSource *) { return 0.0; },
            [&](ChartDataSource *source) {
                return std::max(sumOf(source, scale), ChartDataSource::realValue(source->maximum()) / scale);
            },
            scale);
    };
    CalculatedRange range = calculate();
    if (!std::isfinite(range.start) || !std::isfinite(range.end) || !std::isfinite(range.distance)) {
        scale = overflowScale(sources, *m_range);
        range = calculate();
    }

    const IndexingMode mode = indexingMode();
    int colorIndex = 0;
    m_sections.reserve(sources.size());
    m_sectionColors.reserve(sources.size());

    for (ChartDataSource *source : sources) {
        // The range's start is taken from the running sum before anything is drawn, and the
        // drawn values are capped so that they never add up past the range's end.
        double threshold = range.start;
        double total = 0.0;
        QList<double> ringSections;
        QList<QColor> ringColors;

        for (int j = 0; j < source->itemCount(); ++j) {
            const double value = ChartDataSource::realValue(source->item(j)) / scale;
            const double drawn = value - threshold;
            if (drawn > 0.0) {
                const double limited = total + drawn < range.end ? drawn : range.end - total;
                ringSections.append(limited);
                QColor color = colorAt(colors, colorIndex);
                // An invalid colour stays invalid: its segment is not drawn.
                if (color.isValid() && highlight() >= 0 && highlight() != colorIndex)
                    color = desaturate(color);
                ringColors.append(color);
                total += limited;
            }
            threshold = std::max(threshold - value, 0.0);
            if (mode != IndexEachSource)
                ++colorIndex;
        }

        if (total == 0.0) {
            // Nothing to draw: the ring shows only its background.
            ringSections = {0.0};
            ringColors = {colorAt(colors, colorIndex)};
        } else {
            for (double &section : ringSections)
                section /= range.distance;
        }
        m_sections.append(ringSections);
        m_sectionColors.append(ringColors);

        if (mode == IndexSourceValues)
            colorIndex = 0;
        else if (mode == IndexEachSource)
            ++colorIndex;
    }

    update();
}

QSGNode *PieChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node)
        node = new QSGNode;

    const int count = int(valueSources().size());
    if (m_sections.size() < count)
        return node;

    const QRectF rect = boundingRect();
    double size = std::min(width(), height());
    for (int i = 0; i < count; ++i) {
        if (node->childCount() <= i)
            node->appendChildNode(new PieChartNode);
        auto *ring = static_cast<PieChartNode *>(node->childAtIndex(i));

        const float outer = float(size);
        const float inner = (i == count - 1 && m_filled) ? 0.0f : float(outer - 2.0 * m_thickness);

        ring->setRect(rect);
        ring->setInnerRadius(inner);
        ring->setOuterRadius(outer);
        ring->setSections(m_sections.at(i));
        ring->setBackgroundColor(m_backgroundColor);
        ring->setColors(m_sectionColors.at(i));
        ring->setFromAngle(m_fromAngle);
        ring->setToAngle(m_toAngle);
        ring->setSmoothEnds(m_smoothEnds);

        size = inner - 2.0 * m_spacing;
    }

    while (node->childCount() > count) {
        QSGNode *last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }
    return node;
}

} // namespace Plotvane
