#include "gridlines.h"

#include "gridrectanglenode_p.h"
#include "linegridnode_p.h"
#include "linepropertiesgroup.h"
#include "valueaxissource.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

/*!
    \qmltype GridLines
    \instantiates Plotvane::GridLines
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Item
    \brief Parallel lines in two layers, minor under major, that can follow a chart.

    The lines are evenly spaced by \l spacing, or by the steps of a \l chart's computed range.
    With a \l ticks source the major lines lie at its values within its minimum ... maximum, as
    AxisLabels places them, and the minor lines divide each step into \c minor.frequency parts
    (or lie at the marks between the powers of a logarithmic ValueAxisSource). Each layer is
    set through its group: \l major and \l minor.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Item {
        width: 400
        height: 200

        GridLines {
            anchors.fill: chart
            direction: GridLines.Vertical
            ticks: ValueAxisSource { chart: chart; axis: ValueAxisSource.YAxis }
            major.color: "#c0c0c0"
            minor.color: "#e6e6e6"
        }
        LineChart {
            id: chart
            anchors.fill: parent
            lineWidth: 2
            fillOpacity: 0.3
            valueSources: ArraySource { array: [12, 31, 24, 47, 38] }
            colorSource: ArraySource { array: ["#14b1ab"] }
            yRange.rounded: true
        }
    }
    \endqml
*/

/*!
    \class Plotvane::GridLines
    \inmodule PlotvaneControls
    \inheaderfile gridlines.h
    \brief Grid lines; \l GridLines in QML.
*/

/*!
    \qmlproperty LinePropertiesGroup GridLines::major
    \readonly

    The major layer: \c major.visible, \c major.color, \c major.lineWidth, \c major.frequency
    and \c major.count. See LinePropertiesGroup.
*/

/*!
    \qmlproperty LinePropertiesGroup GridLines::minor
    \readonly

    The minor layer, drawn under the major one, set as \l major is.
*/

namespace Plotvane {

GridLines::GridLines(QQuickItem *parent)
    : QQuickItem(parent)
    , m_major(std::make_unique<LinePropertiesGroup>(this))
    , m_minor(std::make_unique<LinePropertiesGroup>(this))
{
    setFlag(ItemHasContents);
    connect(m_major.get(), &LinePropertiesGroup::propertiesChanged, this, &GridLines::onLayerChanged);
    connect(m_minor.get(), &LinePropertiesGroup::propertiesChanged, this, &GridLines::onLayerChanged);
}

void GridLines::onLayerChanged()
{
    // Line primitives wider than a pixel reach beyond the item at its edges (by half a width
    // that may be huge): the item clips them. Rectangles are cut to the item as they are built.
    const auto wide = [](const LinePropertiesGroup &group) {
        return group.visible() && !(group.lineWidth() <= 1.0f);
    };
    const bool clips = !drawsRectangles() && (wide(*m_major) || wide(*m_minor));
    if (clips && !clip()) {
        m_clipsWideLines = true;
        setClip(true);
    } else if (!clips && m_clipsWideLines) {
        m_clipsWideLines = false;
        setClip(false);
    }
    update();
}

/*!
    \qmlproperty DataSource GridLines::ticks

    The values the major lines lie at, placed within the source's minimum ... maximum (a
    ValueAxisSource); none by default. At most 10,000 lines of a layer follow it. Changes emit
    \c ticksChanged.
*/

void GridLines::setTicks(ChartDataSource *ticks)
{
    if (ticks == m_ticks)
        return;
    if (m_ticks)
        disconnect(m_ticks, nullptr, this, nullptr);
    m_ticks = ticks;
    if (m_ticks) {
        connect(m_ticks, &ChartDataSource::dataChanged, this, &QQuickItem::polish);
        // The guard already reads null here; the grid falls back to its own spacing.
        connect(m_ticks, &QObject::destroyed, this, [this] {
            onLayerChanged();
            polish();
            Q_EMIT ticksChanged();
        });
    }
    onLayerChanged();
    polish();
    Q_EMIT ticksChanged();
}

/*!
    \qmlproperty enumeration GridLines::drawing

    \value GridLines.Lines (the default) line primitives, widths in device pixels where the
        graphics API has wide lines
    \value GridLines.Rectangles thin rectangles, widths in logical pixels on every graphics API

    Lines that follow \l ticks are always rectangles. Changes emit \c drawingChanged.
*/

void GridLines::setDrawing(Drawing drawing)
{
    // QML can hand over any integer: what is not a way of drawing is the default.
    if (drawing != Rectangles)
        drawing = Lines;
    if (drawing == m_drawing)
        return;
    m_drawing = drawing;
    onLayerChanged();
    Q_EMIT drawingChanged();
}

void GridLines::updatePolish()
{
    QQuickItem::updatePolish();
    QList<double> fractions;
    QList<double> minorFractions;
    // A logarithmic axis places its values by their logarithm, which its source knows.
    const auto *values = qobject_cast<const ValueAxisSource *>(m_ticks.data());
    const bool logarithmic = values && values->scale() == ValueAxisSource::Logarithmic;
    if (m_ticks) {
        const double minimum = m_ticks->minimum().toDouble();
        const double span = m_ticks->maximum().toDouble() - minimum;
        const int count = std::min(m_ticks->itemCount(), MaximumTicks);
        if (span > 0.0 && std::isfinite(span) && std::isfinite(minimum)) {
            fractions.reserve(std::max(count, 0));
            for (int i = 0; i < count; ++i) {
                const double fraction = logarithmic ? values->position(i)
                                                    : (m_ticks->item(i).toDouble() - minimum) / span;
                // Values outside the range would be lines outside the item.
                if (fraction >= 0.0 && fraction <= 1.0)
                    fractions.append(fraction);
            }
            // A source of minor ticks itself has no finer marks.
            if (logarithmic && !values->minor()) {
                const QList<double> minors = values->logTicks().minors();
                for (qsizetype i = 0; i < minors.size() && minorFractions.size() < MaximumTicks; ++i) {
                    const double fraction = values->positionOf(minors.at(i));
                    if (fraction >= 0.0 && fraction <= 1.0)
                        minorFractions.append(fraction);
                }
            }
            // A chart that draws its first item at the right edge has its x values from there.
            if (m_direction == Horizontal && m_chart && m_chart->direction() == XYChart::Direction::ZeroAtEnd) {
                for (double &fraction : fractions)
                    fraction = 1.0 - fraction;
                for (double &fraction : minorFractions)
                    fraction = 1.0 - fraction;
            }
            std::sort(fractions.begin(), fractions.end());
            std::sort(minorFractions.begin(), minorFractions.end());
        }
    }
    if (fractions == m_tickFractions && minorFractions == m_minorTickFractions && logarithmic == m_logarithmicTicks)
        return;
    m_tickFractions = std::move(fractions);
    m_minorTickFractions = std::move(minorFractions);
    m_logarithmicTicks = logarithmic;
    update();
}

GridLines::~GridLines() = default;

/*!
    \qmlproperty enumeration GridLines::direction

    \value GridLines.Horizontal (the default) lines spread along the width, each spanning the
        height: they mark x
    \value GridLines.Vertical lines spread along the height, each spanning the width: they
        mark y

    Changes emit \c directionChanged.
*/

void GridLines::setDirection(Direction direction)
{
    // QML can hand over any integer: what is not a direction is the default.
    if (direction != Vertical)
        direction = Horizontal;
    if (direction == m_direction)
        return;
    m_direction = direction;
    followChart();
    polish();
    update();
    Q_EMIT directionChanged();
}

/*!
    \qmlproperty XYChart GridLines::chart

    The chart whose computed range spaces the lines: a step of its range along \l direction;
    none by default. A destroyed chart reads as none, and the grid keeps its last spacing.
    Changes emit \c chartChanged.
*/

void GridLines::setChart(XYChart *chart)
{
    if (chart == m_chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart) {
        connect(m_chart, &XYChart::computedRangeChanged, this, &GridLines::followChart);
        connect(m_chart, &XYChart::directionChanged, this, &QQuickItem::polish);
        // The guard already reads null here; the grid keeps the spacing as its own.
        connect(m_chart, &QObject::destroyed, this, [this] {
            update();
            Q_EMIT chartChanged();
        });
    }
    followChart();
    polish();
    update();
    Q_EMIT chartChanged();
}

/*!
    \qmlproperty real GridLines::spacing

    The distance between lines in item pixels before a layer's \c frequency; 10 by default.
    With a \l chart it follows the chart's range. Changes emit \c spacingChanged, also when the
    chart moves it.
*/

void GridLines::setSpacing(float spacing)
{
    // A chart dictates the spacing. NaN never equals itself, so it is compared apart.
    if (spacing == m_spacing || (std::isnan(spacing) && std::isnan(m_spacing)) || m_chart)
        return;
    m_spacing = spacing;
    update();
    Q_EMIT spacingChanged();
}

// One step of the chart's range in item units. A range that has no step (one item or none
// along x, no height along y) gives 0, which draws the edge lines only.
float GridLines::chartSpacing(const ComputedRange &range) const
{
    const double divisor = m_direction == Vertical ? double(range.distanceY) : double(range.distanceX) - 1.0;
    const double extent = m_direction == Vertical ? height() : width();
    if (!(divisor > 0.0))
        return 0.0f;
    const float spacing = float(extent / divisor);
    return std::isfinite(spacing) ? spacing : 0.0f;
}

void GridLines::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        followChart();
}

// Until the item has an extent along its direction there is no step to measure: the spacing
// stays as it is rather than passing through 0 while the item is being laid out.
void GridLines::followChart()
{
    if (!m_chart)
        return;
    // The lines move with the range even where the spacing stays (a tick source's lines).
    update();
    const double extent = m_direction == Vertical ? height() : width();
    if (!(extent > 0.0))
        return;
    const float spacing = chartSpacing(m_chart->computedRange());
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    update();
    Q_EMIT spacingChanged();
}

// Render thread, GUI thread blocked: reads the groups, the spacing and the geometry.
QSGNode *GridLines::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!node) {
        node = new QSGNode;
        node->appendChildNode(new LineGridNode);
        node->appendChildNode(new LineGridNode);
    }

    // Major lines are drawn over minor ones.
    auto *minorLines = static_cast<LineGridNode *>(node->childAtIndex(0));
    auto *majorLines = static_cast<LineGridNode *>(node->childAtIndex(1));
    if (!drawsRectangles()) {
        updateLayer(minorLines, *m_minor);
        updateLayer(majorLines, *m_major);
        if (node->childCount() == 4) {
            static_cast<GridRectangleNode *>(node->childAtIndex(2))->setVisible(false);
            static_cast<GridRectangleNode *>(node->childAtIndex(3))->setVisible(false);
        }
        return node;
    }
    // The rectangle layers join the tree only when first needed.
    if (node->childCount() == 2) {
        node->appendChildNode(new GridRectangleNode);
        node->appendChildNode(new GridRectangleNode);
    }
    minorLines->setVisible(false);
    majorLines->setVisible(false);
    updateRectangleLayer(static_cast<GridRectangleNode *>(node->childAtIndex(2)), *m_minor, false);
    updateRectangleLayer(static_cast<GridRectangleNode *>(node->childAtIndex(3)), *m_major, true);
    return node;
}

// Where a layer's lines lie along the item: at the ticks (major) and between them (minor), or
// as the line primitives would lie without ticks.
QList<double> GridLines::rectanglePositions(const LinePropertiesGroup &group, bool major) const
{
    const bool vertical = m_direction == Vertical;
    const double extent = vertical ? height() : width();
    QList<double> fractions;
    if (m_ticks) {
        if (major) {
            fractions = m_tickFractions;
        } else if (m_logarithmicTicks) {
            if (group.frequency() >= 2)
                fractions = m_minorTickFractions;
        } else if (group.frequency() >= 2 && m_tickFractions.size() >= 2) {
            // Each step divided into frequency parts, continued past the end ticks to the edges.
            const int parts = std::min(group.frequency(), MaximumTicks);
            const double first = m_tickFractions.first();
            const double step = m_tickFractions.at(1) - first;
            const double part = step / parts;
            if (part > 0.0) {
                const double start = first - std::floor(first / part + 1e-9) * part;
                for (double at = start; at <= 1.0 + 1e-9 && fractions.size() < MaximumTicks; at += part) {
                    const double steps = (at - first) / step;
                    if (std::abs(steps - std::round(steps)) > 1e-6)
                        fractions.append(at);
                }
            }
        }
        QList<double> positions;
        positions.reserve(fractions.size());
        // Values grow upwards along the height, as a chart's y axis does.
        for (double fraction : std::as_const(fractions))
            positions.append(vertical ? extent * (1.0 - fraction) : extent * fraction);
        return positions;
    }

    double spacing = group.count() < 1 ? double(m_spacing) * double(group.frequency())
                                       : extent / (double(group.count()) + 1.0);
    QList<double> positions = {0.0};
    if (spacing > 0.0 && std::isfinite(spacing)) {
        const double lines = std::floor(extent / spacing);
        // As many as the rectangles allow: every m-th line still spans the whole item.
        if (lines > GridRectangleNode::MaximumRectangles - 2)
            spacing *= std::ceil(lines / (GridRectangleNode::MaximumRectangles - 2));
        for (double k = 1.0; k * spacing <= extent && positions.size() < GridRectangleNode::MaximumRectangles - 1; ++k)
            positions.append(k * spacing);
    }
    positions.append(extent);
    return positions;
}

void GridLines::updateRectangleLayer(GridRectangleNode *node, const LinePropertiesGroup &group, bool major) const
{
    node->setVisible(group.visible());
    node->setColor(group.color());
    GridRectangleNode::Layout layout;
    layout.rect = boundingRect();
    layout.vertical = m_direction == Vertical;
    layout.positions = rectanglePositions(group, major);
    layout.lineWidth = group.lineWidth();
    layout.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPointF origin = mapToScene(QPointF(0.0, 0.0));
    layout.windowOffset = layout.vertical ? origin.y() : origin.x();
    node->setLayout(layout);
}

void GridLines::updateLayer(LineGridNode *node, const LinePropertiesGroup &group) const
{
    node->setVisible(group.visible());
    node->setRect(boundingRect());
    node->setVertical(m_direction == Vertical);
    node->setColor(group.color());
    node->setLineWidth(group.lineWidth());
    float spacing = 0.0f;
    if (group.count() < 1) {
        spacing = m_spacing * float(group.frequency());
    } else {
        const double extent = m_direction == Vertical ? height() : width();
        spacing = float(extent / (double(group.count()) + 1.0));
    }
    node->setSpacing(spacing);
    node->update();
}

} // namespace Plotvane
