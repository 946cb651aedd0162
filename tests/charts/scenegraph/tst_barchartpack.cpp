#include "barchartshader_p.h"
#include "barnode_p.h"

#include "shaderpacktest.h"

#include <QtTest/QtTest>

using namespace Plotvane;

// The baked bar shader packs, read back through the shader baker's dump: the uniform block
// and vertex inputs that BarChartShader and BarNode write must be the ones the shaders read.
class tst_BarChartPack : public ShaderPackTest
{
    Q_OBJECT

public:
    tst_BarChartPack();

private Q_SLOTS:
    void glslEsVariant_data();
    void glslEsVariant();
};

tst_BarChartPack::tst_BarChartPack()
    : ShaderPackTest({
        .chart = QStringLiteral("barchart"),
        .blockSize = 112,
        .writtenBlockSize = BarChartShader::UniformBlockSize,
        .members = {
            {"matrix", "mat4", 0, BarChartShader::MatrixOffset},
            {"opacity", "float", 64, BarChartShader::OpacityOffset},
            {"aspect", "vec2", 72, BarChartShader::AspectOffset},
            {"radius", "float", 80, BarChartShader::RadiusOffset},
            {"backgroundColor", "vec4", 96, BarChartShader::BackgroundColorOffset},
        },
        .vertexInputs = {{"in_vertex", "vec4", 0}, {"in_uv", "vec2", 1}, {"in_color", "vec4", 2}, {"in_value", "float", 3}},
        .vertexOutputs = {{"uv", "vec2", 0}},
        .fragmentInputs = {{"uv", "vec2", 0}},
        .fragmentOutputs = {{"out_color", "vec4", 0}},
        .varyings = 3,
        .createNode = [] { return std::make_unique<BarNode>(QRectF(0, 0, 100, 50)); },
        // 36-byte vertices: position, texture coordinate, straight colour, value.
        .vertexSize = 36,
        .vertexAttributes = {{"in_vertex", 2, 0}, {"in_uv", 2, 8}, {"in_color", 4, 16}, {"in_value", 1, 32}},
    })
{
}

void tst_BarChartPack::glslEsVariant_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");

    // On OpenGL ES the uniforms other than the matrix are medium precision, and fwidth needs
    // the derivatives extension.
    const QStringList members = {QStringLiteral("    mat4 matrix;"), QStringLiteral("    mediump float opacity;"),
                                 QStringLiteral("    mediump vec2 aspect;"), QStringLiteral("    mediump float radius;"),
                                 QStringLiteral("    mediump vec4 backgroundColor;")};
    const QString extension = QStringLiteral("#extension GL_OES_standard_derivatives : require");
    QTest::newRow("barchart.vert") << QStringLiteral("barchart.vert") << members << QStringList{extension};
    QTest::newRow("barchart.frag") << QStringLiteral("barchart.frag") << (QStringList{extension} + members)
                                   << QStringList{QStringLiteral("mediump mat4 matrix;")};
}

void tst_BarChartPack::glslEsVariant()
{
    verifyGlslEsVariant();
}

QTEST_GUILESS_MAIN(tst_BarChartPack)
#include "tst_barchartpack.moc"
