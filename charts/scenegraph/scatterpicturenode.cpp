/*
 * Draws a dense series as one textured quad, either from ready colours or from coverage bytes
 * tinted with one colour. Each setter points its own material at the new texture, clears the
 * other's, takes ownership and then has place() lay out the quad. Both materials hold plain
 * pointers; m_texture alone keeps the texture alive.
 */
#include "scatterpicturenode_p.h"

#include <QtQuick/QSGTexture>

namespace Plotvane {

ScatterPictureNode::ScatterPictureNode()
    : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
{
    m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    m_material.setFiltering(QSGTexture::Nearest);
    m_material.setFlag(QSGMaterial::Blending);
    // Geometry and materials are members, so the ownership flags stay unset; with them the node
    // would delete memory that was not allocated by itself.
    setGeometry(&m_geometry);
    setMaterial(&m_material);
}

ScatterPictureNode::~ScatterPictureNode() = default;

void ScatterPictureNode::setPicture(std::unique_ptr<QSGTexture> texture, const QRectF &rect)
{
    m_material.setTexture(texture.get());
    m_coverageMaterial.texture = nullptr;
    // This destroys the previous texture, which neither material refers to any more.
    m_texture = std::move(texture);
    setMaterial(&m_material);
    place(rect);
}

void ScatterPictureNode::setCoverage(std::unique_ptr<QSGTexture> texture, const QRectF &rect, QRgb color)
{
    // Nearest: a texel holds four pixels, which the shader picks apart.
    texture->setFiltering(QSGTexture::Nearest);
    texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
    texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
    m_material.setTexture(nullptr);
    m_coverageMaterial.texture = texture.get();
    // A texture 50 texels wide holds 200 pixels per line.
    m_coverageMaterial.pixels = float(texture->textureSize().width() * 4);
    // The scene graph blends premultiplied colours: full red at alpha 51 becomes 0.2, 0, 0, 0.2.
    const float alpha = float(qAlpha(color)) / 255.0f;
    m_coverageMaterial.color[0] = float(qRed(color)) / 255.0f * alpha;
    m_coverageMaterial.color[1] = float(qGreen(color)) / 255.0f * alpha;
    m_coverageMaterial.color[2] = float(qBlue(color)) / 255.0f * alpha;
    m_coverageMaterial.color[3] = alpha;
    m_texture = std::move(texture);
    setMaterial(&m_coverageMaterial);
    place(rect);
}

void ScatterPictureNode::place(const QRectF &rect)
{
    // The texture's u runs down the item, its v across it.
    QSGGeometry::TexturedPoint2D *v = m_geometry.vertexDataAsTexturedPoint2D();
    v[0].set(float(rect.left()), float(rect.top()), 0.0f, 0.0f);
    v[1].set(float(rect.right()), float(rect.top()), 0.0f, 1.0f);
    v[2].set(float(rect.left()), float(rect.bottom()), 1.0f, 0.0f);
    v[3].set(float(rect.right()), float(rect.bottom()), 1.0f, 1.0f);
    markDirty(DirtyGeometry | DirtyMaterial);
}

} // namespace Plotvane
