#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/QRectF>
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

    // Takes the texture; rect is where the picture lies in the item.
    void setPicture(std::unique_ptr<QSGTexture> texture, const QRectF &rect);

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace Plotvane
