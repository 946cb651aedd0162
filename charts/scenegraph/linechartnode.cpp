#include "linechartnode_p.h"

#include "denselinenode_p.h"
#include "linesegmentnode_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
constexpr double NoLineWidth = 1e-12;
// A first point within this of the rect's left edge, in item pixels, starts the line at the edge.
constexpr double StartSlack = 0.5;
}

LineChartNode::LineChartNode() = default;

void LineChartNode::setRect(const QRectF &rect, qreal devicePixelRatio)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    // An empty rect keeps finite values; its segments cover no pixels anyway.
    const double width = rect.width();
    const double height = rect.height();
    const double diagonal = std::hypot(width * devicePixelRatio, height * devicePixelRatio);
    m_aspect = width > 0.0 ? float(height / width) : 1.0f;
    m_smoothing = diagonal > 0.0 ? float(1.0 / diagonal) : 0.1f;
    m_segmentsDirty = true;
}

void LineChartNode::setClipRect(const QRectF &rect)
{
    if (rect == m_clipRect)
        return;
    m_clipRect = rect;
    m_segmentsDirty = true;
}

void LineChartNode::setLineColor(const QColor &color)
{
    if (color == m_lineColor)
        return;
    m_lineColor = color;
    m_segmentsDirty = true;
}

void LineChartNode::setFillColor(const QColor &color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    m_segmentsDirty = true;
}

void LineChartNode::setLineWidth(float width)
{
    if (!std::isfinite(width))
        width = 0.0f;
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    m_segmentsDirty = true;
}

void LineChartNode::setPoints(const QList<QVector2D> &points)
{
    // The chart hands over the same shared list until its points change.
    if (points.constData() == m_points.constData() && points.size() == m_points.size())
        return;
    // A dense line has a few points per pixel column: comparing them is cheaper than a rebuild.
    if (m_columnWidth > 0.0f && points == m_points) {
        m_points = points;
        return;
    }
    m_points = points;
    m_segmentsDirty = true;
}

void LineChartNode::setColumnWidth(float width)
{
    if (!std::isfinite(width) || width < 0.0f)
        width = 0.0f;
    if (width == m_columnWidth)
        return;
    m_columnWidth = width;
    m_segmentsDirty = true;
}

void LineChartNode::rebuild()
{
    if (m_points.isEmpty() || !m_segmentsDirty)
        return;
    m_segmentsDirty = false;
    if (m_columnWidth > 0.0f) {
        updateDenseLine();
        return;
    }
    if (m_denseLine) {
        removeSegments();
        m_segmentsDirty = false;
    }

    // Where x turns back the line is cut into stretches that each run one way; a step back
    // smaller than this (rounding in a smoothed curve) does not turn it.
    constexpr float TurnTolerance = 1e-3f;
    const qsizetype count = m_points.size();
    QSGNode *child = firstChild();
    qsizetype begin = 0;
    while (begin < count) {
        float direction = 0.0f;
        qsizetype end = begin + 1;
        for (; end < count; ++end) {
            const float dx = m_points.at(end).x() - m_points.at(end - 1).x();
            if (direction == 0.0f && std::abs(dx) > TurnTolerance)
                direction = dx > 0.0f ? 1.0f : -1.0f;
            else if (dx * direction < -TurnTolerance)
                break;
        }
        // The turning point ends one stretch and starts the next.
        std::span<const QVector2D> run(m_points.constData() + begin, size_t(end - begin));
        if (direction < 0.0f) {
            m_reversed.assign(run.rbegin(), run.rend());
            run = std::span<const QVector2D>(m_reversed);
        }
        child = buildRun(run, child, begin == 0);
        begin = end < count ? end - 1 : end;
    }
    while (child) {
        QSGNode *next = child->nextSibling();
        removeChildNode(child);
        delete child;
        child = next;
    }
}

QSGNode *LineChartNode::buildRun(std::span<const QVector2D> points, QSGNode *child, bool first)
{
    const qsizetype count = qsizetype(points.size());
    const qsizetype segments = (count + LineSegmentNode::MaximumPoints - 1) / LineSegmentNode::MaximumPoints;
    const double chartWidth = m_rect.width();
    const float lineWidth = std::abs(m_lineWidth) <= NoLineWidth || chartWidth <= 0.0
        ? 0.0f
        : float(m_lineWidth * 0.5 / chartWidth);
    // A line that starts at the left edge is drawn from it, as it always was; one that starts
    // further in (x values, a stretch after a turn) from its first point.
    const float start = points.front().x();
    double x0 = first && start <= m_rect.x() + StartSlack ? m_rect.x() : double(start);

    // Children are walked, not indexed: counting or indexing them is linear in QSGNode.
    for (qsizetype i = 0; i < segments; ++i) {
        if (!child) {
            child = new LineSegmentNode;
            appendChildNode(child);
        }
        auto *segment = static_cast<LineSegmentNode *>(child);
        const qsizetype offset = i * LineSegmentNode::MaximumPoints;
        const qsizetype size = std::min<qsizetype>(LineSegmentNode::MaximumPoints, count - offset);
        const double width = points[size_t(offset + size - 1)].x() - x0;

        segment->setRect(QRectF(x0, m_rect.y(), width, m_rect.height()));
        segment->setClipRect(m_clipRect);
        segment->setAspect(chartWidth > 0.0 ? float(width / chartWidth) : 0.0f, m_aspect);
        segment->setSmoothing(m_smoothing);
        segment->setLineWidth(lineWidth);
        segment->setLineColor(m_lineColor);
        segment->setFillColor(m_fillColor);
        segment->setPoints(points.subspan(size_t(offset), size_t(size)));
        // The neighbours on both sides continue the line across the quad's edges, so
        // that the band of the line joins the next segment's without a notch.
        segment->setFarLeft(points[size_t(std::max<qsizetype>(offset - 1, 0))]);
        segment->setBeforeFarLeft(offset >= 2 ? std::optional(points[size_t(offset - 2)]) : std::nullopt);
        segment->setFarRight(points[size_t(std::min<qsizetype>(offset + size, count - 1))]);
        segment->rebuild();

        x0 += width;
        child = child->nextSibling();
    }
    return child;
}

void LineChartNode::updateDenseLine()
{
    if (!m_denseLine) {
        removeSegments();
        m_segmentsDirty = false;
        m_denseLine = new DenseLineNode;
        appendChildNode(m_denseLine);
    }
    // The same units as the segments' shader: smoothing is in chart widths there.
    const double chartWidth = m_rect.width();
    // As on the segment path, a negative width draws no line.
    const float halfWidth = m_lineWidth > NoLineWidth ? m_lineWidth * 0.5f : 0.0f;
    const float smoothing = chartWidth > 0.0 ? float(m_smoothing * chartWidth) : 1.0f;
    m_denseLine->setStyle(m_lineColor, m_fillColor, halfWidth, smoothing);
    m_denseLine->setClipRect(m_clipRect);
    m_denseLine->setLine(m_rect, m_columnWidth, std::span(m_points.constData(), size_t(m_points.size())));
}

void LineChartNode::removeSegments()
{
    m_denseLine = nullptr;
    while (QSGNode *child = lastChild()) {
        removeChildNode(child);
        delete child;
    }
    m_segmentsDirty = true;
}

} // namespace Plotvane
