#include "denselinenode_p.h"

#include "denselinematerial_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
// The rows of a column that the line does not reach: far away, yet finite in the shader.
constexpr float NoTop = 1e9f;
// An untouched column thus has top > bottom, which is the test for emptiness throughout, and min
// and max accept the first real row without a special case.
constexpr float NoBottom = -1e9f;
// Columns a wide line reaches at most on either side; beyond them it would be drawn thinner.
constexpr int MaximumReach = 64;
// The quad reaches this far beyond the rows where the shader can draw, in item pixels, so that
// rounding in the rasteriser never drops a row; less where a device pixel is smaller.
constexpr float RowMargin = 1.0f;

struct Band
{
    float top = NoTop;
    float bottom = NoBottom;
    void widen(const Band &other)
    {
        top = std::min(top, other.top);
        bottom = std::max(bottom, other.bottom);
    }
};
}

const QSGGeometry::AttributeSet &DenseLineNode::attributes()
{
    using Attribute = QSGGeometry::Attribute;
    // The sizes add up to the 27 floats of Vertex: 2 for x and y, 1 for offset, five times 4 for
    // the 20 band values and 4 for fillTops.
    static const Attribute data[] = {
        Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        Attribute::createWithAttributeType(1, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(4, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(5, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        Attribute::createWithAttributeType(6, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        // 7 is the batchable variant's _qt_order.
        Attribute::createWithAttributeType(8, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {int(std::size(data)), int(sizeof(Vertex)), data};
    return set;
}

DenseLineNode::DenseLineNode()
    : m_geometry(new QSGGeometry(attributes(), 0, 0, QSGGeometry::UnsignedIntType))
    , m_material(new DenseLineMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    m_geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
    m_geometry->setIndexDataPattern(QSGGeometry::DynamicPattern);
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
}

void DenseLineNode::setStyle(const QColor &lineColor, const QColor &fillColor, float halfWidth, float smoothing)
{
    DenseLineMaterial *m = m_material;
    if (m->lineColor == lineColor && m->fillColor == fillColor && qFuzzyCompare(m->halfWidth, halfWidth)
        && qFuzzyCompare(m->smoothing, smoothing)) {
        return;
    }
    m->lineColor = lineColor;
    m->fillColor = fillColor;
    m->halfWidth = halfWidth;
    m->smoothing = smoothing;
    markDirty(DirtyMaterial);
}

void DenseLineNode::setLine(const QRectF &rect, float columnWidth, std::span<const QVector2D> points)
{
    computeColumns(rect, columnWidth, points);
    writeQuads(rect, m_material->columnWidth);
}

// Every span between two points adds the rows it passes in each column it crosses, and its
// area to the column's mean height, which is where the fill below the line begins.
void DenseLineNode::computeColumns(const QRectF &rect, float columnWidth, std::span<const QVector2D> points)
{
    const double width = rect.width();
    if (points.empty() || !(width > 0.0) || !(rect.height() > 0.0) || !(columnWidth > 0.0f)
        || !std::isfinite(width)) {
        m_top.clear();
        m_bottom.clear();
        m_fillTop.clear();
        return;
    }
    double wanted = std::ceil(width / columnWidth);
    if (wanted > MaximumColumns) {
        columnWidth = float(width / MaximumColumns);
        wanted = MaximumColumns;
    }
    if (!qFuzzyCompare(m_material->columnWidth, columnWidth)) {
        m_material->columnWidth = columnWidth;
        markDirty(DirtyMaterial);
    }
    const int columns = std::max(1, int(wanted));
    m_top.assign(columns, NoTop);
    m_bottom.assign(columns, NoBottom);
    m_fillTop.assign(columns, 0.0f);
    m_covered.assign(columns, 0.0f);

    const double left = rect.x();
    const auto row = [&](const QVector2D &p) { return float(rect.y() + (1.0 - double(p.y())) * rect.height()); };
    // floor() is a library call on the baseline instruction set; truncation is the same for
    // the columns that are not clamped.
    const double lastColumn = double(columns - 1);
    const auto columnOf = [&](double x) {
        const double c = (x - left) / columnWidth;
        if (!std::isfinite(c) || c <= 0.0)
            return 0;
        return c >= lastColumn ? columns - 1 : int(c);
    };
    const auto widen = [&](int c, float y) {
        m_top[c] = std::min(m_top[c], y);
        m_bottom[c] = std::max(m_bottom[c], y);
    };

    // Each point's column and row are found once and kept for the next span.
    double x1 = points.front().x() - left;
    float y1 = row(points.front());
    int c1 = columnOf(x1 + left);
    widen(c1, y1);
    for (size_t i = 1; i < points.size(); ++i) {
        const double x0 = x1;
        const float y0 = y1;
        const int c0 = c1;
        x1 = points[i].x() - left;
        y1 = row(points[i]);
        c1 = columnOf(x1 + left);
        if (!(x1 > x0) || c1 < c0) {
            // A vertical step (or points out of order): only its ends count.
            widen(c0, y0);
            widen(c1, y1);
            continue;
        }
        const double slope = (double(y1) - y0) / (x1 - x0);
        for (int c = c0; c <= c1; ++c) {
            const double a = std::max(x0, double(c) * columnWidth);
            const double b = std::max(a, std::min(x1, double(c + 1) * columnWidth));
            const float ya = float(y0 + (a - x0) * slope);
            const float yb = float(y0 + (b - x0) * slope);
            widen(c, ya);
            widen(c, yb);
            m_fillTop[c] += float((b - a) * (double(ya) + yb) * 0.5);
            m_covered[c] += float(b - a);
        }
    }
    for (int c = 0; c < columns; ++c) {
        if (m_covered[c] > 0.0f)
            m_fillTop[c] /= m_covered[c];
        else
            m_fillTop[c] = m_top[c] <= m_bottom[c] ? (m_top[c] + m_bottom[c]) * 0.5f : NoTop;
    }
}

void DenseLineNode::writeQuads(const QRectF &rect, float columnWidth)
{
    const int columns = int(m_top.size());
    const int groups = (columns + GroupColumns - 1) / GroupColumns;
    const auto drawn = [&](int group) {
        for (int c = group * GroupColumns; c < std::min(columns, (group + 1) * GroupColumns); ++c) {
            if (m_top[c] <= m_bottom[c])
                return true;
        }
        return false;
    };
    const DenseLineMaterial *m = m_material;
    const bool filled = m->fillColor.alpha() > 0;
    const float rectBottom = float(rect.bottom());
    const QRectF clip = m_clipRect.isEmpty() ? rect : m_clipRect;
    const float clipBottom = std::max(float(clip.bottom()), rectBottom);
    // A filled line may reach below the area, where there is no fill: a second quad of line
    // alone for each group that does, so that a line on the bottom edge is drawn whole.
    const bool below = filled && clipBottom > rectBottom;
    int quads = 0;
    for (int g = 0; g < groups; ++g)
        quads += drawn(g) ? (below ? 2 : 1) : 0;

    if (m_geometry->vertexCount() != 4 * quads || m_geometry->indexCount() != 6 * quads) {
        m_geometry->allocate(4 * quads, 6 * quads);
        quint32 *indices = m_geometry->indexDataAsUInt();
        for (int q = 0; q < quads; ++q) {
            const quint32 first = quint32(4 * q);
            const quint32 quad[6] = {first, first + 1, first + 2, first + 1, first + 3, first + 2};
            std::copy_n(quad, 6, indices + 6 * q);
        }
    }
    markDirty(DirtyGeometry);
    if (quads == 0)
        return;

    // How far from a column's stroke the shader can still draw, in item pixels.
    const float reach = m->halfWidth > 0.0f ? m->halfWidth + m->smoothing : 0.0f;
    const auto band = [&](int c) { return c >= 0 && c < columns ? Band {m_top[c], m_bottom[c]} : Band {}; };

    // A line wider than the neighbours reach folds the columns beyond into the outermost ones,
    // shortened so that the rows within reach stay the rows the farther column reaches.
    const int outer = std::min(int(std::ceil(reach / columnWidth)), MaximumReach);
    const bool folding = outer > Neighbours;
    const auto within = [&](int k) {
        const float dx = float(k) * columnWidth;
        return std::sqrt(std::max(reach * reach - dx * dx, 0.0f));
    };
    // The columns k > Neighbours away from the quad's edge, folded into the one Neighbours away.
    const auto folded = [&](int edge, int direction) {
        Band result;
        const float last = within(Neighbours);
        for (int k = Neighbours + 1; k <= outer; ++k) {
            const Band b = band(edge + direction * k);
            const float shrink = last - within(k);
            if (b.top + shrink <= b.bottom - shrink)
                result.widen({b.top + shrink, b.bottom - shrink});
        }
        return result;
    };

    // A device pixel (a column is one), at most RowMargin.
    const float margin = std::min(RowMargin, columnWidth);
    const float rectTop = float(rect.top());
    const float clipTop = std::min(float(clip.top()), rectTop);
    const float rectRight = float(rect.right());
    auto *vertex = static_cast<Vertex *>(m_geometry->vertexData());
    for (int g = 0; g < groups; ++g) {
        if (!drawn(g))
            continue;
        const int first = g * GroupColumns;
        Vertex shared {};
        // The rows the shader can draw: its own columns' bands within reach, and a neighbour's
        // only as far as its stroke reaches into the quad's nearest column.
        Band all;
        for (int i = 0; i < Slots; ++i) {
            Band b = band(first - Neighbours + i);
            if (folding && i == 0)
                b.widen(folded(first, -1));
            if (folding && i == Slots - 1)
                b.widen(folded(first + GroupColumns - 1, 1));
            shared.bands[2 * i] = b.top;
            shared.bands[2 * i + 1] = b.bottom;
            const int away = std::max(Neighbours - i, i - Neighbours - GroupColumns + 1);
            const float rows = away > 0 ? within(away) : reach;
            if (b.top <= b.bottom && (away <= 0 || float(away) * columnWidth < reach))
                all.widen({b.top - rows, b.bottom + rows});
        }
        for (int k = 0; k < GroupColumns; ++k)
            shared.fillTops[k] = first + k < columns ? m_fillTop[first + k] : NoTop;
        const float top = std::clamp(all.top - margin, clipTop, rectBottom);
        const float bottom = filled ? rectBottom : std::clamp(all.bottom + margin, top, clipBottom);
        const float x0 = float(rect.left()) + float(first) * columnWidth;
        const float x1 = std::min(x0 + GroupColumns * columnWidth, rectRight);
        const auto quad = [&](const Vertex &data, float upper, float lower) {
            const float corners[4][2] = {{x0, upper}, {x1, upper}, {x0, lower}, {x1, lower}};
            for (const auto &corner : corners) {
                *vertex = data;
                vertex->x = corner[0];
                vertex->y = corner[1];
                vertex->offset = corner[0] - x0;
                ++vertex;
            }
        };
        quad(shared, top, bottom);
        if (below) {
            // Empty when the line stays above the bottom edge.
            const float lineBottom = std::clamp(all.bottom + margin, rectBottom, clipBottom);
            Vertex lineOnly = shared;
            std::fill(std::begin(lineOnly.fillTops), std::end(lineOnly.fillTops), NoTop);
            quad(lineOnly, rectBottom, lineBottom);
        }
    }
}

} // namespace Plotvane
