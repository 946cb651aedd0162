#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtQuick/QSGNode>

#include <span>
#include <vector>

namespace Plotvane {

class DenseLineNode;
class LineSegmentNode;

// One line of a line chart: its points cut into LineSegmentNode children of at most six points,
// or, for a line denser than the pixels, one DenseLineNode child drawing it column by column.
// Points whose x turns back are drawn in their order: the line is cut where it turns, and each
// stretch that runs one way is drawn from left to right with the area below it.
class PLOTVANE_AUTOTEST_EXPORT LineChartNode : public QSGNode
{
public:
    LineChartNode();

    void setRect(const QRectF &rect, qreal devicePixelRatio);
    // How far the band of a line on the rect's top or bottom may reach beyond it; the fill
    // stays inside the rect. Empty (the default) means the rect itself.
    void setClipRect(const QRectF &rect);
    void setLineColor(const QColor &color);
    void setFillColor(const QColor &color);
    // In item pixels.
    void setLineWidth(float width);
    // x in item pixels, y normalised: 0 at the bottom, 1 at the top. In order along the line;
    // only the dense path needs them from left to right.
    void setPoints(const QList<QVector2D> &points);
    // Item pixels per column of the dense path; 0 draws the line in segments.
    void setColumnWidth(float width);
    // Rebuilds the segments; an empty value list leaves them as they are.
    void rebuild();
    // Deletes every segment, for a line that has nothing to draw.
    void removeSegments();

    QRectF rect() const { return m_rect; }
    QRectF clipRect() const { return m_clipRect; }
    float aspect() const { return m_aspect; }
    float smoothing() const { return m_smoothing; }
    float lineWidth() const { return m_lineWidth; }
    QColor lineColor() const { return m_lineColor; }
    QColor fillColor() const { return m_fillColor; }
    QList<QVector2D> points() const { return m_points; }
    float columnWidth() const { return m_columnWidth; }
    // The child that draws a dense line, null on the segment path.
    DenseLineNode *denseLine() const { return m_denseLine; }

private:
    void updateDenseLine();
    // The segments of points (a stretch running left to right) from child on; the child after them.
    QSGNode *buildRun(std::span<const QVector2D> points, QSGNode *child, bool first);

    QRectF m_rect;
    QRectF m_clipRect;
    float m_lineWidth = 0.0f;
    float m_aspect = 1.0f;
    float m_smoothing = 0.1f;
    QColor m_lineColor;
    QColor m_fillColor;
    QList<QVector2D> m_points;
    float m_columnWidth = 0.0f;
    DenseLineNode *m_denseLine = nullptr;
    // A stretch running right to left, turned round (reused from rebuild to rebuild).
    std::vector<QVector2D> m_reversed;
    // A frame in which nothing changed leaves the segments alone.
    bool m_segmentsDirty = true;
};

} // namespace Plotvane
