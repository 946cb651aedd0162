#include "barchartshader.h"
#include "barnode.h"

#include "shaderpacktest.h"

#include <QtTest/QtTest>

// The baked bar shader packs, read back through the shader baker's dump: the uniform block
// and vertex inputs that BarChartShader and BarNode write must be the ones the shaders read.
class tst_BarChartPack : public ShaderPackTest
{
    Q_OBJECT

public:
    tst_BarChartPack();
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

QTEST_GUILESS_MAIN(tst_BarChartPack)
#include "tst_barchartpack.moc"
