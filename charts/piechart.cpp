#include "piechart.h"

#include "chartreading_p.h"
#include "piechartnode_p.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

/*!
    \qmltype PieChart
    \instantiates Plotvane::PieChart
    \inqmlmodule org.orvik.plotvane
    \inherits Chart
    \brief One ring per value source, the first outermost; its values are the segments.

    Each value source is a ring of \l thickness pixels, \l spacing apart from the next; with a
    thickness of half the width, or \l filled, it is a full pie. The \l range decides which
    total fills the sweep from \l fromAngle to \l toAngle: automatic, each ring's own total;
    fixed, a gauge. The chart's \c indexingMode defaults to \c Chart.IndexSourceValues here: each
    segment of a ring has its own colour.

    \qml
    import QtQuick
    import org.orvik.plotvane

    PieChart {
        width: 200
        height: 200
        thickness: 20
        spacing: 4
        smoothEnds: true
        fromAngle: -120
        toAngle: 120
        backgroundColor: "#eeeeee"
        range { from: 0; to: 100; automatic: false }
        indexingMode: Chart.IndexEachSource
        valueSources: [
            SingleValueSource { value: 72 },
            SingleValueSource { value: 45 }
        ]
        colorSource: ArraySource { array: ["#14b1ab", "#e8505b"] }
    }
    \endqml
*/

/*!
    \class Plotvane::PieChart
    \inmodule Plotvane
    \inheaderfile piechart.h
    \brief Pie and donut rings; \l PieChart in QML.
*/

/*!
    \qmlproperty Range PieChart::range
    \readonly

    The total that fills the sweep: automatic by default (each ring's own total). A fixed
    \c{range { from: 0; to: 100; automatic: false }} makes a gauge. See \l Range.
*/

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

/*!
    \qmlproperty bool PieChart::filled

    Whether the innermost ring is a full disc; false by default. Changes emit
    \c filledChanged.
*/

void PieChart::setFilled(bool filled)
{
    setDrawingProperty(m_filled, filled, &PieChart::filledChanged);
}

/*!
    \qmlproperty real PieChart::thickness

    The width of each ring in item pixels; 10 by default. Changes emit \c thicknessChanged.
*/

void PieChart::setThickness(double thickness)
{
    setDrawingProperty(m_thickness, thickness, &PieChart::thicknessChanged);
}

/*!
    \qmlproperty real PieChart::spacing

    The gap between rings in item pixels; 0 by default. Changes emit \c spacingChanged.
*/

void PieChart::setSpacing(double spacing)
{
    setDrawingProperty(m_spacing, spacing, &PieChart::spacingChanged);
}

/*!
    \qmlproperty color PieChart::backgroundColor

    The colour of the part of each ring's sweep its values leave unfilled; transparent by
    default. Changes emit \c backgroundColorChanged.
*/

void PieChart::setBackgroundColor(const QColor &color)
{
    setDrawingProperty(m_backgroundColor, color, &PieChart::backgroundColorChanged);
}

/*!
    \qmlproperty real PieChart::fromAngle

    Where the sweep starts, in degrees clockwise from twelve o'clock; 0 by default. Changes
    emit \c fromAngleChanged.
*/

void PieChart::setFromAngle(double angle)
{
    if (qFuzzyCompare(angle, m_fromAngle))
        return;
    m_fromAngle = angle;
    update();
    Q_EMIT fromAngleChanged();
}

/*!
    \qmlproperty real PieChart::toAngle

    Where the sweep ends, in degrees clockwise from twelve o'clock; 360 by default. Changes
    emit \c toAngleChanged.
*/

void PieChart::setToAngle(double angle)
{
    if (qFuzzyCompare(angle, m_toAngle))
        return;
    m_toAngle = angle;
    update();
    Q_EMIT toAngleChanged();
}

/*!
    \qmlproperty bool PieChart::smoothEnds

    Whether the ends of each ring's filled part are rounded; false by default. Changes emit
    \c smoothEndsChanged.
*/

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
    m_sectionItems.clear();
    m_sectionEnds.clear();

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
            rangeSources(), [](ChartDataSource *) { return 0.0; },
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

    for (qsizetype ring = 0; ring < qsizetype(values.size()); ++ring) {
        const std::vector<double> &ringValues = values[size_t(ring)];
        // A hidden source keeps its ring, empty, and the colour indices of the rings after it.
        const bool hidden = isSeriesHidden(int(ring));
        // The range's start is taken from the running sum before anything is drawn, and the
        // drawn values are capped so that they never add up past the range's end.
        double threshold = range.start;
        double total = 0.0;
        QList<double> ringSections;
        QList<QColor> ringColors;
        QList<qint64> ringIndices;
        QList<int> ringItems;

        for (size_t item = 0; item < ringValues.size(); ++item) {
            const double value = hidden ? 0.0 : ringValues[item] / scale;
            const double drawn = value - threshold;
            if (drawn > 0.0) {
                const double limited = total + drawn < range.end ? drawn : range.end - total;
                ringSections.append(limited);
                ringColors.append(ChartReading::highlighted(ChartReading::colorAt(colors, colorIndex), colorIndex, highlight(), dimColor()));
                ringIndices.append(colorIndex);
                ringItems.append(int(item));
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
            ringItems = {-1};
        } else {
            for (double &section : ringSections)
                section /= range.distance;
        }
        // Summed as the node sums them, in double.
        QList<double> ends;
        ends.reserve(ringSections.size());
        double end = 0.0;
        for (double section : std::as_const(ringSections))
            ends.append(end += ChartReading::finiteOrZero(section));
        m_sections.append(ringSections);
        m_sectionColors.append(ringColors);
        m_sectionColorIndices.append(ringIndices);
        m_emptyRings.append(empty);
        m_sectionItems.append(ringItems);
        m_sectionEnds.append(ends);

        if (mode == IndexSourceValues)
            colorIndex = 0;
        else if (mode == IndexEachSource)
            ++colorIndex;
    }
}

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180.0;
constexpr double Turn = 2.0 * std::numbers::pi;
// Far past any sweep a chart shows: beyond it the single-precision angles of the shader no
// longer tell the sections apart.
constexpr double MaximumTurns = 1024.0;
}

qsizetype PieChart::sectionAt(qsizetype ring, double theta) const
{
    const QList<double> &ends = m_sectionEnds.at(ring);
    const QList<QColor> &colors = m_sectionColors.at(ring);
    const double start = m_fromAngle * DegreesToRadians;
    const double sweep = m_toAngle * DegreesToRadians - start;
    if (m_emptyRings.at(ring) || ends.isEmpty() || !std::isfinite(start) || !std::isfinite(sweep) || sweep == 0.0)
        return -1;
    // Over a sweep of more than a turn, theta is every turn's angle: the latest section
    // drawn there is on top. At most MaximumTurns either way are looked at.
    const double total = ends.last();
    const double turns = std::min(std::ceil(std::abs(sweep) / Turn) + 1.0, MaximumTurns);
    qsizetype found = -1;
    for (double k = -turns; k <= turns; ++k) {
        const double fraction = (theta + k * Turn - start) / sweep;
        if (!(fraction >= 0.0 && fraction < total))
            continue;
        const qsizetype section = std::upper_bound(ends.cbegin(), ends.cend(), fraction) - ends.cbegin();
        if (section < ends.size() && section > found && colors.at(section).isValid())
            found = section;
    }
    return found;
}

/*!
    \qmlmethod map PieChart::segmentAt(point position)

    Returns the segment drawn at \a position (item coordinates), as the next frame draws it: a
    map of \c ring (the index in \c valueSources), \c index (the item of its source), \c value,
    and the segment's \c fromAngle and \c toAngle in degrees, measured as the chart's own angles.
    Empty over the background, between rings and outside the sweep.
*/

QVariantMap PieChart::segmentAt(const QPointF &position) const
{
    flushChanges();
    const QList<ChartDataSource *> sources = valueSources();
    const qsizetype count = sources.size();
    if (count == 0 || m_sections.size() < count || m_sectionEnds.size() < count || !(width() > 0.0)
        || !(height() > 0.0))
        return {};

    // Measured as the shader measures: +y up, 0 at twelve o'clock, clockwise.
    const QPointF offset = position - boundingRect().center();
    const double distance = std::hypot(offset.x(), offset.y());
    const double theta = distance > 0.0 ? std::atan2(offset.x(), -offset.y()) : 0.0;
    if (!std::isfinite(distance))
        return {};

    // The rings as the paint lays them out, in diameters; a later ring is drawn over an
    // earlier one, its background too.
    struct Ring
    {
        double inner;
        double outer;
    };
    QList<Ring> rings;
    rings.reserve(count);
    double size = std::min(width(), height());
    for (qsizetype i = 0; i < count; ++i) {
        const float outer = float(size);
        const float inner = (i == count - 1 && m_filled) ? 0.0f : float(outer - 2.0 * m_thickness);
        rings.append({std::max(double(inner), 0.0), double(outer)});
        size = inner - 2.0 * m_spacing;
    }
    const double diameter = 2.0 * distance;
    const double sweepFrom = m_fromAngle * DegreesToRadians;
    const double sweep = m_toAngle * DegreesToRadians - sweepFrom;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (!(diameter >= rings.at(i).inner && diameter <= rings.at(i).outer))
            continue;
        const qsizetype section = sectionAt(i, theta);
        if (section >= 0) {
            const int item = m_sectionItems.at(i).at(section);
            const double span = m_toAngle - m_fromAngle;
            const double from = section > 0 ? m_sectionEnds.at(i).at(section - 1) : 0.0;
            return {{QStringLiteral("ring"), int(i)},
                    {QStringLiteral("index"), item},
                    {QStringLiteral("value"), sources.at(i)->item(item)},
                    {QStringLiteral("fromAngle"), m_fromAngle + from * span},
                    {QStringLiteral("toAngle"), m_fromAngle + m_sectionEnds.at(i).at(section) * span}};
        }
        // The ring's background covers the rings below it over its sweep.
        double along = std::fmod((theta - sweepFrom) * (sweep < 0.0 ? -1.0 : 1.0), Turn);
        along += along < 0.0 ? Turn : 0.0;
        if (m_backgroundColor.alpha() > 0 && (std::abs(sweep) >= Turn || along <= std::abs(sweep)))
            return {};
    }
    return {};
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
