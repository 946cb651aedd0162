#include "piechartnode.h"
#include "piechartshader.h"

#include "shaderpacktest.h"

#include <QtTest/QtTest>

// The baked pie shader packs, read back through the shader baker's dump: their uniform block
// against the offsets PieChartShader writes, with the segment and colour arrays, and their
// stage interfaces against each other and the vertices PieChartNode provides.
class tst_PieChartPack : public ShaderPackTest
{
    Q_OBJECT

public:
    tst_PieChartPack();
};

tst_PieChartPack::tst_PieChartPack()
    : ShaderPackTest({
        .chart = QStringLiteral("piechart"),
        .blockSize = 3328,
        .writtenBlockSize = PieChartShader::UniformBlockSize,
        .members = {
            {"matrix", "mat4", 0, PieChartShader::MatrixOffset},
            {"opacity", "float", 64, PieChartShader::OpacityOffset},
            {"aspect", "vec2", 72, PieChartShader::AspectOffset},
            {"innerRadius", "float", 80, PieChartShader::InnerRadiusOffset},
            {"outerRadius", "float", 84, PieChartShader::OuterRadiusOffset},
            {"backgroundColor", "vec4", 96, PieChartShader::BackgroundColorOffset},
            {"smoothEnds", "int", 112, PieChartShader::SmoothEndsOffset},
            {"fromAngle", "float", 116, PieChartShader::FromAngleOffset},
            {"toAngle", "float", 120, PieChartShader::ToAngleOffset},
            {"segmentCount", "int", 124, PieChartShader::SegmentCountOffset},
            {"segments", "vec2", 128, PieChartShader::SegmentsOffset, 100, 16, PieChartShader::ArrayStride},
            {"colors", "vec4", 1728, PieChartShader::ColorsOffset, 100, 16, PieChartShader::ArrayStride},
        },
        .vertexInputs = {{"in_vertex", "vec4", 0}, {"in_uv", "vec2", 1}},
        .vertexOutputs = {{"uv", "vec2", 0}},
        .fragmentInputs = {{"uv", "vec2", 0}},
        .fragmentOutputs = {{"out_color", "vec4", 0}},
        .varyings = 1,
        .createNode = [] { return std::make_unique<PieChartNode>(QRectF(0, 0, 200, 100)); },
        // 16-byte vertices: position, then texture coordinate.
        .vertexSize = 16,
        .vertexAttributes = {{"in_vertex", 2, 0}, {"in_uv", 2, 8}},
    })
{
}

QTEST_GUILESS_MAIN(tst_PieChartPack)
#include "tst_piechartpack.moc"
