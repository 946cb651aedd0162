#include "piechart.h"

#include "chartreading_p.h"
#include "piechartnode_p.h"

#include <QtCore/QHash>

#include <cmath>

namespace Plotvane {

namespace {
// Every value of a source, once per pass, as it is drawn: what does not convert to a finite
// number is 0.
std::vector<double> drawnValues(const ChartDataSource *source)
{
    std::vector<double> values(size_t(std::max(source->itemCount(), 0)));
    ChartReading::readValues(source, 0, values);
    for (double &value : values)
        value = ChartReading::finiteOrZero(value);
    return values;
}
}

PieChart::PieChart(QQuickItem *parent)
    : Chart(parent)
    , m_range(std::make_unique<RangeGroup>())
{
    setIndexingMode(IndexSourceValues);
    connect(m_range.get(), &RangeGroup::rangeChanged, this, [this] { scheduleChange(Change::Values); });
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
    scheduleChange(announcedChange());
}

// GUI thread: the only place where the value sources are read for drawing, once per frame
// however many changes arrived.
void PieChart::updatePolish()
{
    const Changes changes = beginPass();
    if (changes & Change::Values)
        readSections();
    else if (changes & Change::Style)
        restyleSections();
    endPass();
}

void PieChart::restyleSections()
{
    ChartDataSource *colors = colorSource();
    if (!colors || m_sections.isEmpty()) {
        readSections();
        return;
    }
    for (qsizetype ring = 0; ring < m_sectionColors.size(); ++ring) {
        QList<QColor> &ringColors = m_sectionColors[ring];
        const QList<qint64> &indices = m_sectionColorIndices.at(ring);
        for (qsizetype j = 0; j < ringColors.size(); ++j) {
            const QColor color = ChartReading::colorAt(colors, indices.at(j));
            ringColors[j] = m_emptyRings.at(ring) ? color : ChartReading::highlighted(color, indices.at(j), highlight(), dimColor());
        }
    }
}

void PieChart::readSections()
{
    m_sections.clear();
    m_sectionColors.clear();
    m_sectionColorIndices.clear();
    m_emptyRings.clear();

    const QList<ChartDataSource *> sources = valueSources();
    ChartDataSource *colors = colorSource();
    warnWithoutColorSource("PieChart");
    if (!colors || sources.isEmpty() || !m_range->isValid())
        return;

    std::vector<std::vector<double>> values;
    values.reserve(size_t(sources.size()));
    QHash<const ChartDataSource *, size_t> ringOf;
    double largest = 0.0;
    for (const ChartDataSource *source : sources) {
        ringOf.insert(source, values.size());
        values.push_back(drawnValues(source));
        for (double value : values.back())
            largest = std::max(largest, std::abs(value));
    }

    // In double, and in units of a power of two where the sums would overflow: a pie of two
    // values near the largest double still shows two halves.
    double scale = 1.0;
    const auto calculate = [&]() {
        return m_range->calculateRange(
            sources, [](ChartDataSource *) { return 0.0; },
            [&](ChartDataSource *source) {
                double sum = 0.0;
                for (double value : values[ringOf.value(source)])
                    sum += value / scale;
                double low = 0.0;
                double high = 0.0;
                const double maximum = source->readExtremes(&low, &high) && std::isfinite(high)
                    ? high
                    : ChartDataSource::realValue(source->maximum());
                return std::max(sum, maximum / scale);
            },
            scale);
    };
    CalculatedRange range = calculate();
    if (!std::isfinite(range.start) || !std::isfinite(range.end) || !std::isfinite(range.distance)) {
        scale = ChartReading::overflowScale(largest, *m_range);
        range = calculate();
    }

    const IndexingMode mode = indexingMode();
    qint64 colorIndex = 0;
    m_sections.reserve(sources.size());
    m_sectionColors.reserve(sources.size());

    for (const std::vector<double> &ringValues : values) {
        // The range's start is taken from the running sum before anything is drawn, and the
        // drawn values are capped so that they never add up past the range's end.
        double threshold = range.start;
        double total = 0.0;
        QList<double> ringSections;
        QList<QColor> ringColors;
        QList<qint64> ringIndices;

        for (double raw : ringValues) {
            const double value = raw / scale;
            const double drawn = value - threshold;
            if (drawn > 0.0) {
                const double limited = total + drawn < range.end ? drawn : range.end - total;
                ringSections.append(limited);
                ringColors.append(ChartReading::highlighted(ChartReading::colorAt(colors, colorIndex), colorIndex, highlight(), dimColor()));
                ringIndices.append(colorIndex);
                total += limited;
            }
            threshold = std::max(threshold - value, 0.0);
            if (mode != IndexEachSource)
                ++colorIndex;
        }

        const bool empty = total == 0.0;
        if (empty) {
            // Nothing to draw: the ring shows only its background.
            ringSections = {0.0};
            ringColors = {ChartReading::colorAt(colors, colorIndex)};
            ringIndices = {colorIndex};
        } else {
            for (double &section : ringSections)
                section /= range.distance;
        }
        m_sections.append(ringSections);
        m_sectionColors.append(ringColors);
        m_sectionColorIndices.append(ringIndices);
        m_emptyRings.append(empty);

        if (mode == IndexSourceValues)
            colorIndex = 0;
        else if (mode == IndexEachSource)
            ++colorIndex;
    }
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
