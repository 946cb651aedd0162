/*
 * Describes the line chart's shader interface as plain data and hands it to ShaderPackTest through
 * the constructor; the class declares no test function of its own. Two helpers build parallel
 * lists, one of shader inputs by location and one of node attributes by byte offset, so a changed
 * input has to be edited in both.
 */
#include "linechartshader_p.h"
#include "linesegmentnode_p.h"

#include "shaderpacktest.h"

#include <QtTest/QtTest>

using namespace Plotvane;

// The baked line packs, read back through the shader baker's dump: the uniform block and
// vertex inputs that LineChartShader and LineSegmentNode write must be the ones the shaders read.
class tst_LineChartPack : public ShaderPackTest
{
    Q_OBJECT

public:
    tst_LineChartPack();
};

namespace {
// The outline travels in seven vec4 inputs from location 8 on, each fed two points a vertex.
constexpr int OutlineInputs = 7;
constexpr int FirstOutlineLocation = 8;
// The outline follows in_count, a single float at byte 56, without padding: 56 + 4 = 60.
constexpr int FirstOutlineByte = 60;

QList<ShaderPackTest::StageVariable> segmentInputs()
{
    QList<ShaderPackTest::StageVariable> inputs = {
        {"in_vertex", "vec4", 0}, {"in_uv", "vec2", 1}, {"in_lineColor", "vec4", 2},
        {"in_fillColor", "vec4", 3}, {"in_bounds", "vec2", 4}, {"in_count", "float", 5},
    };
    for (int i = 0; i < OutlineInputs; ++i)
        inputs.append({QStringLiteral("in_points_%1").arg(i), QStringLiteral("vec4"), FirstOutlineLocation + i});
    return inputs;
}

// Each entry gives a name, a number of floats and a byte offset. in_vertex supplies two floats for
// a vec4 input; the graphics API fills z with 0 and w with 1.
QList<ShaderPackTest::VertexAttribute> segmentAttributes()
{
    QList<ShaderPackTest::VertexAttribute> attributes = {
        {"in_vertex", 2, 0}, {"in_uv", 2, 8}, {"in_lineColor", 4, 16},
        {"in_fillColor", 4, 32}, {"in_bounds", 2, 48}, {"in_count", 1, 56},
    };
    // Seven steps of 16 bytes put in_points_6 at 60 + 96 = 156, ending at 172, the vertexSize
    // given below.
    for (int i = 0; i < OutlineInputs; ++i)
        attributes.append({QStringLiteral("in_points_%1").arg(i), 4, FirstOutlineByte + 16 * i});
    return attributes;
}
}

// Sizes and offsets are spelled out as literals beside LineChartShader's constants, so a changed
// constant cannot alter both sides. The matrix fills 64 bytes and four floats bring the block to
// 80.
tst_LineChartPack::tst_LineChartPack()
    : ShaderPackTest({
        .chart = QStringLiteral("linechart"),
        .blockSize = 80,
        .writtenBlockSize = LineChartShader::UniformBlockSize,
        .members = {
            {"matrix", "mat4", 0, LineChartShader::MatrixOffset},
            {"opacity", "float", 64, LineChartShader::OpacityOffset},
            {"lineWidth", "float", 68, LineChartShader::LineWidthOffset},
            {"aspect", "float", 72, LineChartShader::AspectOffset},
            {"smoothing", "float", 76, LineChartShader::SmoothingOffset},
        },
        .vertexInputs = segmentInputs(),
        .vertexOutputs = {{"uv", "vec2", 0}},
        .fragmentInputs = {{"uv", "vec2", 0}},
        .fragmentOutputs = {{"out_color", "vec4", 0}},
        .varyings = 12,
        .createNode = [] { return std::make_unique<LineSegmentNode>(QRectF(0, 0, 100, 50)); },
        .vertexSize = 172,
        .vertexAttributes = segmentAttributes(),
    })
{
}

QTEST_GUILESS_MAIN(tst_LineChartPack)
#include "tst_linechartpack.moc"
