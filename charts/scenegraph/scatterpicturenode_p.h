#pragma once

#include "plotvaneglobal_p.h"
#include "scatterpicturematerial_p.h"

#include <QtCore/QRectF>
#include <QtGui/QRgb>
#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGTextureMaterial>

#include <memory>

class QSGTexture;

namespace Plotvane {

// The picture of a dense scatter series. The picture is stored column by column (its lines
// are the item's columns), as the markers of a series arrive mostly from left to right: its
// texture is drawn transposed.
class PLOTVANE_AUTOTEST_EXPORT ScatterPictureNode : public QSGGeometryNode
{
public:
    ScatterPictureNode();
    ~ScatterPictureNode() override;

    // Takes the texture of premultiplied colours; rect is where the picture lies in the item.
    void setPicture(std::unique_ptr<QSGTexture> texture, const QRectF &rect);
    // Takes the texture of coverage bytes, four pixels to a texel, drawn in color (straight).
    void setCoverage(std::unique_ptr<QSGTexture> texture, const QRectF &rect, QRgb color);

private:
    void place(const QRectF &rect);

    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    ScatterPictureMaterial m_coverageMaterial;
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace Plotvane
