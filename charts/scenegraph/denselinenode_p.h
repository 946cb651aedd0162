#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtQuick/QSGGeometryNode>

#include <span>
#include <vector>

namespace Plotvane {

class DenseLineMaterial;

// A line with more points than pixel columns, drawn as one quad per four columns of device
// pixels. Each quad knows the rows that the line covers in its columns and in three more on
// either side, and how high the area below the line reaches in each of its columns; its shader
// turns the distance to those rows (as vertical strokes at the columns' centres) into the line's
// anti-aliased band and the fill below it. Vertex data grows with the width of the item, not
// with the number of points.
class PLOTVANE_AUTOTEST_EXPORT DenseLineNode : public QSGGeometryNode
{
public:
    // Columns per quad: the rasteriser shades blocks of pixels, which a quad one pixel wide
    // would mostly waste.
    static constexpr int GroupColumns = 4;
    // Columns on either side of a quad whose rows its shader sees.
    static constexpr int Neighbours = 3;
    static constexpr int Slots = GroupColumns + 2 * Neighbours;

    // One vertex as denseline.vert reads it.
    struct Vertex
    {
        float x, y;
        float offset; // from the left of the quad's first column, item pixels
        // (top, bottom) of the columns from Neighbours before the quad to Neighbours after it.
        float bands[2 * Slots];
        // Where the area below the line begins in each of the quad's columns.
        float fillTops[GroupColumns];
    };
    static_assert(sizeof(Vertex) == 108, "the vertex layout is shared with denseline.vert");

    // Keeps the geometry bounded for absurdly wide items: columns get wider beyond this.
    static constexpr int MaximumColumns = 1 << 16;

    static const QSGGeometry::AttributeSet &attributes();

    DenseLineNode();

    // Colours straight; half width and smoothing (the half width of the edge ramp) in item pixels.
    void setStyle(const QColor &lineColor, const QColor &fillColor, float halfWidth, float smoothing);
    // Points as the line chart gives them (x in item pixels, y normalised, left to right),
    // cut into columns of columnWidth item pixels from the left of rect.
    void setLine(const QRectF &rect, float columnWidth, std::span<const QVector2D> points);
    // The rows beyond the rect that the band of a line on its top or bottom may cover (the
    // fill's bottom stays the rect's, so a filled line keeps it). Empty means the rect itself.
    void setClipRect(const QRectF &rect) { m_clipRect = rect; }

    DenseLineMaterial *lineMaterial() const { return m_material; }
    int columnCount() const { return int(m_top.size()); }
    // Item rows that the line covers in a column; top > bottom when it covers none.
    float columnTop(int column) const { return m_top.at(column); }
    float columnBottom(int column) const { return m_bottom.at(column); }

private:
    void computeColumns(const QRectF &rect, float columnWidth, std::span<const QVector2D> points);
    void writeQuads(const QRectF &rect, float columnWidth);

    QSGGeometry *m_geometry = nullptr;
    DenseLineMaterial *m_material = nullptr;
    // Per column, reused from frame to frame.
    QRectF m_clipRect;
    std::vector<float> m_top;
    std::vector<float> m_bottom;
    std::vector<float> m_fillTop;
    std::vector<float> m_covered;
    // Columns beyond the last neighbour that a wide line still reaches, folded into it.
    std::vector<float> m_outerTop[2];
    std::vector<float> m_outerBottom[2];
};

} // namespace Plotvane
