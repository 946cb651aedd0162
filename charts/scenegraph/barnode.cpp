#include "barnode_p.h"

#include "barchartmaterial_p.h"

#include <algorithm>

namespace Plotvane {

static_assert(sizeof(BarNode::Vertex) == 36, "the bar shaders read 36-byte vertices");

namespace {
// How far, in item pixels, the quad reaches above the foreground's top. The shader's
// anti-aliased edge spans up to 0.625 * sqrt(2) device pixels there; two pixels cover it
// also on an item scaled down to half its size.
constexpr double EdgeMargin = 2.0;
}

BarNode::BarNode(const QRectF &rect)
    : m_geometry(new QSGGeometry(attributes(), 4))
    , m_material(new BarChartMaterial)
    , m_rect(rect)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    m_geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
    writeVertices(Qt::transparent, 0.0f);
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
}

const QSGGeometry::AttributeSet &BarNode::attributes()
{
    static const QSGGeometry::Attribute data[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {4, int(sizeof(Vertex)), data};
    return set;
}

void BarNode::rebuild()
{
    const double side = std::min(m_rect.width(), m_rect.height());
    // A quad without area shows nothing; its value must not become a division by zero.
    const float vertexValue = side > 0.0 ? float(m_rect.height() / side * m_value) : 0.0f;
    writeVertices(m_color, vertexValue);
    m_geometry->markVertexDataDirty();
    markDirty(DirtyGeometry);
}

void BarNode::writeVertices(const QColor &color, float vertexValue)
{
    // An invalid colour (a colour source with fewer entries than bars) draws nothing,
    // rather than the opaque black that QColor reports for it.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (color.isValid())
        color.getRgbF(&rgba[0], &rgba[1], &rgba[2], &rgba[3]);

    // Without a background nothing shows above the foreground, which is value * height tall,
    // yet every fragment of the quad costs the rasteriser as much as a drawn one. So the quad
    // starts just above the foreground, and its v stays the fraction of the full rect, which
    // leaves uv, and so every pixel, as it was. A bar of value 0 shows nothing at all.
    const double rectTop = m_rect.top();
    const double rectBottom = m_rect.bottom();
    double top = rectTop;
    if (!m_backgroundShown) {
        const double shown = m_value > 0.0f ? m_rect.height() * double(m_value) + EdgeMargin : 0.0;
        top = std::clamp(rectBottom - shown, rectTop, rectBottom);
    }
    const float topV = m_rect.height() > 0.0 ? float((top - rectTop) / m_rect.height()) : 0.0f;

    const float left = float(m_rect.left());
    const float right = float(m_rect.right());
    const float y0 = float(top);
    const float y1 = float(rectBottom);
    auto *vertices = static_cast<Vertex *>(m_geometry->vertexData());
    vertices[0] = {left, y0, 0.0f, topV, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[1] = {left, y1, 0.0f, 1.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[2] = {right, y0, 1.0f, topV, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[3] = {right, y1, 1.0f, 1.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
}

} // namespace Plotvane
