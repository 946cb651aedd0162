#include "gridlines.h"

#include "linegridnode_p.h"
#include "linepropertiesgroup.h"

#include <cmath>

namespace Plotvane {

GridLines::GridLines(QQuickItem *parent)
    : QQuickItem(parent)
    , m_major(std::make_unique<LinePropertiesGroup>(this))
    , m_minor(std::make_unique<LinePropertiesGroup>(this))
{
    setFlag(ItemHasContents);
    connect(m_major.get(), &LinePropertiesGroup::propertiesChanged, this, &QQuickItem::update);
    connect(m_minor.get(), &LinePropertiesGroup::propertiesChanged, this, &QQuickItem::update);
}

GridLines::~GridLines() = default;

void GridLines::setDirection(Direction direction)
{
    // QML can hand over any integer: what is not a direction is the default.
    if (direction != Vertical)
        direction = Horizontal;
    if (direction == m_direction)
        return;
    m_direction = direction;
    followChart();
    update();
    Q_EMIT directionChanged();
}

void GridLines::setChart(XYChart *chart)
{
    if (chart == m_chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart) {
        connect(m_chart, &XYChart::computedRangeChanged, this, &GridLines::followChart);
        // The guard already reads null here; the grid keeps the spacing as its own.
        connect(m_chart, &QObject::destroyed, this, [this] {
            update();
            Q_EMIT chartChanged();
        });
    }
    followChart();
    update();
    Q_EMIT chartChanged();
}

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
    updateLayer(static_cast<LineGridNode *>(node->childAtIndex(0)), *m_minor);
    updateLayer(static_cast<LineGridNode *>(node->childAtIndex(1)), *m_major);
    return node;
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
