/*
 * Gives ShaderPackTest one description of the pie shader: each uniform as the pack should report
 * it beside the offset the C++ side writes it to, the stage interfaces, and a node factory with
 * its vertex layout. The checks are inherited; this class adds only the expected text of the GLSL
 * ES variants, one data row per stage. Moving or resizing a uniform means changing the shader, the
 * PieChartShader constants and this table together.
 */
#include "piechartnode_p.h"
#include "piechartshader_p.h"

#include "shaderpacktest.h"

#include <QtTest/QtTest>

using namespace Plotvane;

// The baked pie shader packs, read back through the shader baker's dump: their uniform block
// against the offsets PieChartShader writes, with the segment and colour arrays, and their
// stage interfaces against each other and the vertices PieChartNode provides.
class tst_PieChartPack : public ShaderPackTest
{
    Q_OBJECT

public:
    tst_PieChartPack();

private Q_SLOTS:
    // Qt Test pairs this with the slot below by the _data suffix and runs that slot once per row,
    // so the two have to be renamed together.
    void glslEsVariant_data();
    void glslEsVariant();
};

// The plain numbers are std140 offsets and do not move with the constants beside them. A vec2
// array element is padded to 16 bytes, so the 100 segments fill 128 to 1728 and the 100 colours
// 1728 to 3328. ownTo ends at 3340, but a vec2 starts on a multiple of 8, which puts viewportHalf
// at 3344. The last int ends at 3360, the block size.
tst_PieChartPack::tst_PieChartPack()
    : ShaderPackTest({
        .chart = QStringLiteral("piechart"),
        .blockSize = 3360,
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
            {"ownOrigin", "float", 3328, PieChartShader::OwnOriginOffset},
            {"ownFrom", "float", 3332, PieChartShader::OwnFromOffset},
            {"ownTo", "float", 3336, PieChartShader::OwnToOffset},
            {"viewportHalf", "vec2", 3344, PieChartShader::ViewportHalfOffset},
            {"uvPerPixel", "float", 3352, PieChartShader::UvPerPixelOffset},
            {"sortedSegments", "int", 3356, PieChartShader::SortedSegmentsOffset},
        },
        .vertexInputs = {{"in_vertex", "vec4", 0}, {"in_uv", "vec2", 1}, {"in_push", "vec4", 2}, {"in_grow", "vec4", 3}},
        .vertexOutputs = {{"uv", "vec2", 0}},
        .fragmentInputs = {{"uv", "vec2", 0}},
        .fragmentOutputs = {{"out_color", "vec4", 0}},
        .varyings = 1,
        .createNode = [] { return std::make_unique<PieChartNode>(QRectF(0, 0, 200, 100)); },
        // 48-byte vertices: position, texture coordinate, the pushes and how far they go.
        .vertexSize = 48,
        .vertexAttributes = {{"in_vertex", 2, 0}, {"in_uv", 2, 8}, {"in_push", 4, 16}, {"in_grow", 4, 32}},
    })
{
}

void tst_PieChartPack::glslEsVariant_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");

    // On OpenGL ES the uniforms other than the matrix and the integers are medium precision,
    // and fwidth needs the derivatives extension.
    const QStringList members = {
        QStringLiteral("    mat4 matrix;"),
        QStringLiteral("    mediump float opacity;"),
        QStringLiteral("    mediump vec2 aspect;"),
        QStringLiteral("    mediump float innerRadius;"),
        QStringLiteral("    mediump float outerRadius;"),
        QStringLiteral("    mediump vec4 backgroundColor;"),
        QStringLiteral("    int smoothEnds;"),
        QStringLiteral("    mediump float fromAngle;"),
        QStringLiteral("    mediump float toAngle;"),
        QStringLiteral("    int segmentCount;"),
        QStringLiteral("    mediump vec2 segments[100];"),
        QStringLiteral("    mediump vec4 colors[100];"),
        QStringLiteral("    float ownOrigin;"),
        QStringLiteral("    float ownFrom;"),
        QStringLiteral("    float ownTo;"),
    };
    const QString extension = QStringLiteral("#extension GL_OES_standard_derivatives : require");
    // The own* floats are expected without a qualifier too. The four leading spaces in the entries
    // above keep a plain "float" from matching inside a "mediump float" declaration.
    const QStringList lowered = {QStringLiteral("mediump mat4"), QStringLiteral("mediump int")};
    // The extension belongs to the fragment stage alone: the vertex row lists it as absent, the
    // fragment row as expected.
    QTest::newRow("piechart.vert") << QStringLiteral("piechart.vert") << members << (lowered + QStringList{extension});
    QTest::newRow("piechart.frag") << QStringLiteral("piechart.frag") << (QStringList{extension} + members) << lowered;
}

void tst_PieChartPack::glslEsVariant()
{
    verifyGlslEsVariant();
}

// Creates a QCoreApplication only, so tests added here have to do without windows.
QTEST_GUILESS_MAIN(tst_PieChartPack)
#include "tst_piechartpack.moc"
