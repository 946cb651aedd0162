/*
 * Draws a rectangle whose fragment shader receives one probe's function number, arguments and
 * colours as uniforms. setProbe() stores the probe and asks for a new frame. In that frame
 * updatePaintNode() copies it into the material of a node that is kept between frames, and the
 * shader's updateUniformData() packs the material into the uniform block.
 */
#include "sdfprobe.h"

#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGMaterial>
#include <QtQuick/QSGMaterialShader>

#include <cstring>

namespace {
class SdfProbeMaterial : public QSGMaterial
{
public:
    QSGMaterialType *type() const override
    {
        // The address of this static is the type's identity: the renderer may share one shader
        // among materials that return the same pointer.
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;

    SdfProbe::Probe probe;
    float probeX = 0.0f;
};

class SdfProbeShader : public QSGMaterialShader
{
public:
    // Byte offsets of the std140 block "buf" in sdfprobe.vert/.frag.
    enum UniformOffset : int {
        MatrixOffset = 0,
        ArgsOffset = 64,
        SourceColorOffset = 80,
        SdfColorOffset = 96,
        PointOffset = 112,
        // The point takes 8 bytes from 112, which leaves room for two 4-byte values before 128.
        ProbeXOffset = 120,
        FunctionOffset = 124,
        ResultOffset = 128,
    };

    SdfProbeShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/sdfprobe/sdfprobe.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/sdfprobe/sdfprobe.frag.qsb"));
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        QByteArray *buffer = state.uniformData();
        // The block keeps its contents between updates, so a matrix that has not changed can stay.
        // The probe's values are written every time.
        if (state.isMatrixDirty())
            std::memcpy(buffer->data() + MatrixOffset, state.combinedMatrix().constData(), 64);

        const auto *material = static_cast<SdfProbeMaterial *>(newMaterial);
        const SdfProbe::Probe &probe = material->probe;
        write(buffer, ArgsOffset, probe.args);
        writeColor(buffer, SourceColorOffset, probe.sourceColor);
        writeColor(buffer, SdfColorOffset, probe.sdfColor);
        write(buffer, PointOffset, probe.point);
        write(buffer, ProbeXOffset, material->probeX);
        write(buffer, FunctionOffset, qint32(probe.function));
        write(buffer, ResultOffset, qint32(probe.result));
        return true;
    }

private:
    template<typename T>
    static void write(QByteArray *buffer, int offset, const T &value)
    {
        std::memcpy(buffer->data() + offset, &value, sizeof(T));
    }
    static void writeColor(QByteArray *buffer, int offset, const QColor &color)
    {
        float rgba[4];
        color.getRgbF(&rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        std::memcpy(buffer->data() + offset, rgba, sizeof(rgba));
    }
};

QSGMaterialShader *SdfProbeMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new SdfProbeShader;
}
}

SdfProbe::SdfProbe(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
}

void SdfProbe::setProbe(const Probe &probe)
{
    m_probe = probe;
    update();
}

QPoint SdfProbe::probedPixel() const
{
    return QPoint(int(width() / 2), int(height() / 2));
}

QSGNode *SdfProbe::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4);
        geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
        node->setGeometry(geometry);
        node->setMaterial(new SdfProbeMaterial);
        // Makes the node delete its geometry and material, so nothing else may free them.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    }
    QSGGeometry::updateRectGeometry(node->geometry(), boundingRect());
    auto *material = static_cast<SdfProbeMaterial *>(node->material());
    material->probe = m_probe;
    // The centre of the pixel, not its left edge: a width of 32 gives pixel 16 and 16.5 here.
    material->probeX = float(probedPixel().x() + 0.5);
    // Both were changed in place, which the renderer does not notice unless it is told.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}
