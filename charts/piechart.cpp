#include "piechart.h"

#include "chartreading_p.h"
#include "piechartnode_p.h"
#include "seriesextent_p.h"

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

// Where each section ends, as a fraction of the sweep: summed as the node sums them, in double.
QList<double> sectionEnds(const QList<double> &sections)
{
    QList<double> ends;
    ends.reserve(sections.size());
    double end = 0.0;
    for (double section : sections)
        ends.append(end += ChartReading::finiteOrZero(section));
    return ends;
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

// Repaints without recomputing the sections, so it suits only properties that updatePaintNode()
// reads directly.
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
    // The comparison is relative to the smaller angle, so a step from 0 to any other angle,
    // however small, counts as a change.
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
    if (changes & Change::Values) {
        readAndMoveSections();
    } else {
        if (changes & Change::Style)
            restyleSections();
        if (changes & Change::Animation)
            moveSections();
    }
    endPass();
}

void PieChart::readAndMoveSections()
{
    // Where a move stands now, whether or not a frame showed it yet, is where the next starts.
    if (!m_sectionTargets.empty())
        moveSections();
    m_sectionStarts.clear();
    m_sectionTargets.clear();
    if (!animatesValues()) {
        readSections();
        return;
    }
    // Where every segment stood, by the item it showed: a segment of the same item sweeps on
    // from there, a new one grows from nothing.
    const QList<QList<double>> shown = m_sections;
    const QList<QList<int>> shownItems = m_sectionItems;
    readSections();

    bool moves = false;
    for (qsizetype ring = 0; ring < m_sections.size(); ++ring) {
        const QList<double> &sections = m_sections.at(ring);
        const QList<int> &items = m_sectionItems.at(ring);
        const QList<int> noItems;
        const QList<int> &before = ring < shownItems.size() ? shownItems.at(ring) : noItems;
        for (qsizetype j = 0; j < sections.size(); ++j) {
            double start = 0.0;
            // A ring's items ascend.
            const auto found = std::lower_bound(before.cbegin(), before.cend(), items.at(j));
            if (items.at(j) >= 0 && found != before.cend() && *found == items.at(j))
                start = shown.at(ring).at(found - before.cbegin());
            m_sectionStarts.push_back(start);
            m_sectionTargets.push_back(sections.at(j));
            moves = moves || start != sections.at(j);
        }
    }
    if (!moves) {
        m_sectionStarts.clear();
        m_sectionTargets.clear();
        stopValueAnimation();
        return;
    }
    startValueAnimation();
    moveSections();
}

void PieChart::moveSections()
{
    const double progress = valueAnimationProgress();
    // At the end exactly the fractions read, not a sum that rounds next to them.
    const bool done = !valueAnimationRunning();
    size_t k = 0;
    for (qsizetype ring = 0; ring < m_sections.size() && k < m_sectionTargets.size(); ++ring) {
        for (double &section : m_sections[ring]) {
            if (k >= m_sectionTargets.size())
                break;
            section = done ? m_sectionTargets[k]
                           : m_sectionStarts[k] + (m_sectionTargets[k] - m_sectionStarts[k]) * progress;
            ++k;
        }
        m_sectionEnds[ring] = sectionEnds(m_sections.at(ring));
    }
    if (done) {
        m_sectionStarts.clear();
        m_sectionTargets.clear();
    }
}

void PieChart::restyleSections()
{
    ChartDataSource *colors = colorSource();
    if (!colors || m_sections.isEmpty()) {
        readAndMoveSections();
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
        const QList<double> ends = sectionEnds(ringSections);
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

    QList<SeriesExtent> extents(qsizetype(values.size()));
    for (qsizetype ring = 0; ring < extents.size(); ++ring) {
        extents[ring].hidden = isSeriesHidden(int(ring));
        if (!extents[ring].hidden) {
            for (double value : values[size_t(ring)])
                extents[ring].add(value);
        }
    }
    setSummary(chartSummary(tr("Pie chart"), indexingMode() == IndexEachSource ? nameSource() : nullptr, extents, true));
}

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180.0;
constexpr double Turn = 2.0 * std::numbers::pi;
// Far past any sweep a chart shows: beyond it the single-precision angles of the shader no
// longer tell the sections apart.
constexpr double MaximumTurns = 1024.0;
// The shader's widening of a rounded background over its segments, in uv units.
constexpr double BackgroundRounding = 0.001;

// The shader's distance to a ring segment from start to end (radians), in uv units.
double torusSegment(QPointF point, double start, double end, double inner, double outer)
{
    start = std::min(std::max(start, end - Turn), end);
    end = std::min(std::max(end, start), start + Turn);
    const double angle = (end - start) / 2.0;
    const double rotation = (start + end) / 2.0;
    double x = point.x() * std::cos(rotation) - point.y() * std::sin(rotation);
    const double y = point.x() * std::sin(rotation) + point.y() * std::cos(rotation);
    x = std::abs(x);
    const double cx = std::sin(angle);
    const double cy = std::cos(angle);
    const double t = (outer - inner) / 2.0;
    const double l = std::abs(std::hypot(x, y) - (inner + t)) - t;
    const double along = std::min(std::max(x * cx + y * cy, inner), outer);
    const double m = std::hypot(x - cx * along, y - cy * along);
    const double side = cy * x - cx * y;
    return std::max(l, m * (side > 0.0 ? 1.0 : side < 0.0 ? -1.0 : 0.0));
}

// A segment with round ends, as the shader draws it: shrunk by rounding, then grown back.
double roundedSegment(QPointF point, double from, double to, double inner, double outer, double rounding)
{
    return torusSegment(point, from + rounding, to - rounding, inner + rounding, outer - rounding) - rounding;
}
}

PieChart::RingShape PieChart::ringShape(qsizetype ring) const
{
    const qsizetype count = valueSources().size();
    double size = std::min(width(), height());
    RingShape shape;
    for (qsizetype i = 0; i <= ring && i < count; ++i) {
        const float outer = float(size);
        const float inner = (i == count - 1 && m_filled) ? 0.0f : float(outer - 2.0 * m_thickness);
        shape = {std::max(double(inner), 0.0), double(outer), double(inner)};
        size = inner - 2.0 * m_spacing;
    }
    return shape;
}

qsizetype PieChart::roundedSectionAt(qsizetype ring, const QPointF &uv, double rounding) const
{
    const QList<double> &ends = m_sectionEnds.at(ring);
    const QList<QColor> &colors = m_sectionColors.at(ring);
    const double start = m_fromAngle * DegreesToRadians;
    const double sweep = m_toAngle * DegreesToRadians - start;
    if (m_emptyRings.at(ring) || ends.isEmpty() || !std::isfinite(start) || !std::isfinite(sweep) || sweep == 0.0)
        return -1;
    const RingShape shape = ringShape(ring);
    const double side = std::min(width(), height());
    const double inner = shape.drawnInner / side;
    const double outer = shape.outer / side;
    const auto covers = [&](qsizetype section) {
        const double from = float(start + (section > 0 ? ends.at(section - 1) : 0.0) * sweep);
        const double to = float(start + ends.at(section) * sweep);
        return colors.at(section).isValid() && roundedSegment(uv, from, to, inner, outer, rounding) <= 0.0;
    };
    // A rounded segment is the band along its shrunk sweep, which ends rounding (as an angle)
    // inside its own or, when short, before its start, grown by discs of radius rounding on
    // the ring's middle: only the segments whose sweep comes that close are looked at.
    const double middle = (inner + outer) / 2.0;
    const double window = rounding < middle ? rounding + std::asin(rounding / middle) : Turn;
    const double radius = std::hypot(uv.x(), uv.y());
    const double theta = radius > 0.0 ? std::atan2(uv.x(), uv.y()) : 0.0;
    const double turns = std::min(std::ceil(std::abs(sweep) / Turn) + 1.0, MaximumTurns);
    qsizetype found = -1;
    for (double k = -turns; k <= turns; ++k) {
        const double fraction = (theta + k * Turn - start) / sweep;
        const double reach = window / std::abs(sweep);
        if (!(fraction + reach >= 0.0 && fraction - reach <= ends.last()))
            continue;
        // The segments that end after the window's start, up to the first that starts after its end.
        qsizetype section = std::lower_bound(ends.cbegin(), ends.cend(), fraction - reach) - ends.cbegin();
        for (; section < ends.size(); ++section) {
            if (section > found && covers(section))
                found = section;
            if ((section > 0 ? ends.at(section - 1) : 0.0) > fraction + reach)
                break;
        }
    }
    return found;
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
    Empty over the background, between rings and outside the sweep. Round ends
    (\l smoothEnds) are read as drawn: a segment's round end over its neighbour is that
    segment.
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
    // earlier one, its background too. Round ends are drawn as the shader draws them, in uv
    // units: half the smaller side is one, +y up.
    const double side = std::min(width(), height());
    const QPointF uv(2.0 * offset.x() / side, -2.0 * offset.y() / side);
    const double diameter = 2.0 * distance;
    const double sweepFrom = m_fromAngle * DegreesToRadians;
    const double sweep = m_toAngle * DegreesToRadians - sweepFrom;
    for (qsizetype i = count - 1; i >= 0; --i) {
        const RingShape ring = ringShape(i);
        if (!(diameter >= ring.inner && diameter <= ring.outer))
            continue;
        const double rounding = m_smoothEnds ? std::max((ring.outer - ring.drawnInner) / side / 2.0, 0.0) : 0.0;
        const qsizetype section = rounding > 0.0 ? roundedSectionAt(i, uv, rounding) : sectionAt(i, theta);
        if (section >= 0)
            return describeSegment(int(i), section);
        // The ring's background covers the rings below it over its sweep.
        if (m_backgroundColor.alpha() == 0)
            continue;
        if (rounding > 0.0 && std::abs(sweep) < Turn - 1e-5) {
            if (roundedSegment(uv, float(sweepFrom), float(sweepFrom + sweep), ring.drawnInner / side, ring.outer / side,
                               rounding + BackgroundRounding) <= 0.0)
                return {};
            continue;
        }
        double along = std::fmod((theta - sweepFrom) * (sweep < 0.0 ? -1.0 : 1.0), Turn);
        along += along < 0.0 ? Turn : 0.0;
        if (std::abs(sweep) >= Turn || along <= std::abs(sweep))
            return {};
    }
    return {};
}

QVariantMap PieChart::describeSegment(int ring, qsizetype section) const
{
    const int item = m_sectionItems.at(ring).at(section);
    const double span = m_toAngle - m_fromAngle;
    const double from = section > 0 ? m_sectionEnds.at(ring).at(section - 1) : 0.0;
    return {{QStringLiteral("ring"), ring},
            {QStringLiteral("index"), item},
            {QStringLiteral("value"), valueSources().at(ring)->item(item)},
            {QStringLiteral("fromAngle"), m_fromAngle + from * span},
            {QStringLiteral("toAngle"), m_fromAngle + m_sectionEnds.at(ring).at(section) * span}};
}

/*!
    \qmlmethod map PieChart::segmentOf(int ring, int index)

    Returns the segment that item \a index of the source at \a ring is drawn as, the map
    segmentAt() gives; empty when nothing of it is drawn (a value of 0, a hidden ring, an index
    out of range). ChartHover's keyboard walk uses it.
*/

QVariantMap PieChart::segmentOf(int ring, int index) const
{
    flushChanges();
    if (ring < 0 || ring >= valueSources().size() || ring >= m_sectionItems.size() || m_emptyRings.value(ring, true))
        return {};
    const QList<int> &items = m_sectionItems.at(ring);
    // The items of a ring's sections ascend: the drawn ones, in source order.
    const auto found = std::lower_bound(items.cbegin(), items.cend(), index);
    if (found == items.cend() || *found != index || !m_sectionColors.at(ring).at(found - items.cbegin()).isValid())
        return {};
    return describeSegment(ring, found - items.cbegin());
}

QSGNode *PieChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node)
        node = new QSGNode;

    const int count = int(valueSources().size());
    // The loop below reads one entry per source, so shorter lists must not reach it.
    if (m_sections.size() < count)
        return node;

    const QRectF rect = boundingRect();
    // Measured across the whole ring, so thickness and spacing are taken off twice. With a size of
    // 100, thickness 10 and spacing 5, the first ring spans 100 to 80 and the next begins at 70.
    double size = std::min(width(), height());
    for (int i = 0; i < count; ++i) {
        if (node->childCount() <= i)
            node->appendChildNode(new PieChartNode);
        // The cast holds because only PieChartNode children are ever appended to this root.
        auto *ring = static_cast<PieChartNode *>(node->childAtIndex(i));

        const float outer = float(size);
        // Only the last, innermost ring can close to the centre.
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

    // Surplus rings remain after the source list has shrunk. removeChildNode() only detaches a
    // node, so it is deleted here.
    while (node->childCount() > count) {
        QSGNode *last = node->lastChild();
        node->removeChildNode(last);
        delete last;
    }
    return node;
}

} // namespace Plotvane
