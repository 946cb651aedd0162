#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtQuick/QSGGeometryNode>

#include <array>
#include <optional>
#include <span>

namespace Plotvane {

class LineChartMaterial;

// Up to six points of a line as one quad. Every vertex carries the segment's closed outline
// (the area below the points), whose signed distance the line shader turns into fill and line.
// The quad spans the rect's width but only the rows where the shader can draw: from just above
// the band of the line down to the bottom, or to just below the band when the fill is transparent.
class PLOTVANE_AUTOTEST_EXPORT LineSegmentNode : public QSGGeometryNode
{
public:
    // The outline must fit the seven two-point vertex attributes: a bottom corner and up to
    // 3 points on the left, the segment's own points, 2 points and a bottom corner on the right.
    static constexpr int MaximumPoints = 6;
    static constexpr int MaximumOutlinePoints = 14;

    // One vertex as the line shader reads it.
    struct Vertex
    {
        float x, y;
        float u, v;
        float lineColor[4];
        float fillColor[4];
        float bounds[2]; // lowest and highest outline y of the points
        float count;     // number of outline points
        float outline[2 * MaximumOutlinePoints];
    };
    static_assert(sizeof(Vertex) == 172, "the vertex layout is shared with linechart.vert");

    static const QSGGeometry::AttributeSet &attributes();

    explicit LineSegmentNode(const QRectF &rect = QRectF());

    void setRect(const QRectF &rect);
    // The rows the quad may cover: the band of a line on the rect's top or bottom reaches
    // beyond it up to these. The fill stays inside the rect. Empty means the rect itself.
    void setClipRect(const QRectF &rect);
    // xAspect: segment width / chart width; yAspect: chart height / chart width.
    void setAspect(float xAspect, float yAspect);
    void setSmoothing(float smoothing);
    // Half the line width in chart widths.
    void setLineWidth(float width);
    void setLineColor(const QColor &color);
    void setFillColor(const QColor &color);
    // At most MaximumPoints are kept.
    void setPoints(std::span<const QVector2D> points);
    // (0, 0) means there is no such point.
    void setFarLeft(const QVector2D &point);
    void setFarRight(const QVector2D &point);
    // The point before the far left one, so that the line enters the quad along its own span.
    void setBeforeFarLeft(std::optional<QVector2D> point);
    // Rewrites the vertices when anything changed since the last call.
    void rebuild();

    QRectF rect() const { return m_rect; }
    QRectF clipRect() const { return m_clipRect; }
    float xAspect() const { return m_xAspect; }
    float yAspect() const { return m_yAspect; }
    float smoothing() const { return m_smoothing; }
    float lineWidth() const { return m_lineWidth; }
    QColor lineColor() const { return m_lineColor; }
    QColor fillColor() const { return m_fillColor; }
    std::span<const QVector2D> points() const { return {m_points.data(), size_t(m_pointCount)}; }
    QVector2D farLeft() const { return m_farLeft; }
    QVector2D farRight() const { return m_farRight; }
    std::optional<QVector2D> beforeFarLeft() const { return m_beforeFarLeft; }
    LineChartMaterial *lineMaterial() const { return m_material; }

private:
    QRectF m_rect;
    QRectF m_clipRect;
    float m_lineWidth = 0.0f;
    float m_xAspect = 1.0f;
    float m_yAspect = 1.0f;
    float m_smoothing = 0.1f;
    QVector2D m_farLeft;
    QVector2D m_farRight;
    std::optional<QVector2D> m_beforeFarLeft;
    // A fixed array: rebuilding a line of a million points allocates nothing per segment.
    std::array<QVector2D, MaximumPoints> m_points;
    int m_pointCount = 0;
    QSGGeometry *m_geometry = nullptr;
    LineChartMaterial *m_material = nullptr;
    QColor m_lineColor;
    QColor m_fillColor;
    bool m_verticesDirty = true;
};

} // namespace Plotvane
