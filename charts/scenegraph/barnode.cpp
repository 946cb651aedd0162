#include "barnode.h"

#include "barchartmaterial.h"

#include <algorithm>

static_assert(sizeof(BarNode::Vertex) == 36, "the bar shaders read 36-byte vertices");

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

void BarNode::update()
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

    const float left = float(m_rect.left());
    const float top = float(m_rect.top());
    const float right = float(m_rect.right());
    const float bottom = float(m_rect.bottom());
    auto *vertices = static_cast<Vertex *>(m_geometry->vertexData());
    vertices[0] = {left, top, 0.0f, 0.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[1] = {left, bottom, 0.0f, 1.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[2] = {right, top, 1.0f, 0.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
    vertices[3] = {right, bottom, 1.0f, 1.0f, rgba[0], rgba[1], rgba[2], rgba[3], vertexValue};
}
