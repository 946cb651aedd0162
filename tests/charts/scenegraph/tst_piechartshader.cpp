#include "piechartmaterial_p.h"
#include "piechartnode_p.h"
#include "piechartshader_p.h"

#include <QtGui/QMatrix4x4>
#include <QtTest/QtTest>

#include <cstring>
#include <numbers>

using namespace Plotvane;

// What the pie shader writes into its uniform block, and where, without a renderer.
class tst_PieChartShader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shaderFiles();
    void writesTheWholeMaterial();
    void onlyWhatIsDirty_data();
    void onlyWhatIsDirty();
    void neverWritesPastTheBlock();
};

namespace {
// Not zero, so that a zero written by the shader still shows as a change.
constexpr char Untouched = char(0xA5);
constexpr int Slack = 256; // bytes after the block that must stay untouched

// What the renderer would hand the shader: its uniform buffer, opacity and matrix.
struct FakeRenderer
{
    QByteArray uniforms = QByteArray(PieChartShader::UniformBlockSize + Slack, Untouched);
    float opacity = 0.75f;
    QMatrix4x4 matrix = QMatrix4x4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    QRect viewport = QRect(0, 0, 640, 480);
};

// RenderState is filled by the renderer only; its two members are laid out the same as this.
struct RawRenderState
{
    QSGMaterialShader::RenderState::DirtyStates dirty;
    const void *data;
};
static_assert(sizeof(RawRenderState) == sizeof(QSGMaterialShader::RenderState));

// The state keeps only the pointer, so the renderer must outlive it. One state can serve several
// updates of the same buffer.
QSGMaterialShader::RenderState renderState(FakeRenderer *renderer, QSGMaterialShader::RenderState::DirtyStates dirty)
{
    const RawRenderState raw{dirty, renderer};
    QSGMaterialShader::RenderState state;
    std::memcpy(static_cast<void *>(&state), &raw, sizeof(raw));
    return state;
}

template<typename T>
T read(const QByteArray &buffer, int offset)
{
    T value;
    // Copied rather than cast, because a byte offset in the array promises no alignment for T.
    std::memcpy(&value, buffer.constData() + offset, sizeof(T));
    return value;
}

// Covers from up to but not including to, and is true for an empty range. One changed byte makes
// it false.
bool untouched(const QByteArray &buffer, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (buffer.at(i) != Untouched)
            return false;
    }
    return true;
}

// A ring as the chart would set it up: 200 x 100, a translucent background, three sections.
void setUp(PieChartNode &node)
{
    node.setRect(QRectF(0, 0, 200, 100));
    node.setInnerRadius(80);
    node.setOuterRadius(100);
    node.setSections({0.25, 0.5, 0.25});
    node.setBackgroundColor(QColor(0, 0, 255, 128));
    // An alpha of 51 is 51 / 255 = 0.2 in the block.
    node.setColors({QColor(Qt::red), QColor(0, 255, 0, 51), QColor(Qt::blue)});
    node.setFromAngle(0);
    node.setToAngle(360);
    node.setSmoothEnds(true);
}
}

// The renderer's side of RenderState, provided here (the dynamic linker prefers these to
// Qt's) so that the shader can run against a plain buffer.
QByteArray *QSGMaterialShader::RenderState::uniformData()
{
    // m_data points to const, yet the shader has to write here; the cast is allowed because the
    // tests' FakeRenderer objects are not const.
    return &static_cast<FakeRenderer *>(const_cast<void *>(m_data))->uniforms;
}

float QSGMaterialShader::RenderState::opacity() const
{
    return static_cast<const FakeRenderer *>(m_data)->opacity;
}

QRect QSGMaterialShader::RenderState::viewportRect() const
{
    return static_cast<const FakeRenderer *>(m_data)->viewport;
}

QMatrix4x4 QSGMaterialShader::RenderState::combinedMatrix() const
{
    return static_cast<const FakeRenderer *>(m_data)->matrix;
}

void tst_PieChartShader::shaderFiles()
{
    // The packs the shader names are in the library's resources.
    for (const char *name : {"piechart.vert.qsb", "piechart.frag.qsb"}) {
        const QString path = QStringLiteral(":/qt/qml/org/orvik/plotvane/shaders/") + QLatin1String(name);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(file.size() > 0);
    }
    // std140: the two arrays of 100 elements, 16 bytes each, then the three floats of the
    // block's part of the turn.
    QCOMPARE(PieChartShader::ColorsOffset - PieChartShader::SegmentsOffset, 100 * PieChartShader::ArrayStride);
    QCOMPARE(PieChartShader::OwnOriginOffset - PieChartShader::ColorsOffset, 100 * PieChartShader::ArrayStride);
    QCOMPARE(PieChartShader::OwnFromOffset, PieChartShader::OwnOriginOffset + 4);
    QCOMPARE(PieChartShader::OwnToOffset, PieChartShader::OwnFromOffset + 4);
    // Then the viewport's half size, aligned to 8 bytes, and uv units per item pixel.
    QCOMPARE(PieChartShader::ViewportHalfOffset, PieChartShader::OwnToOffset + 8);
    QCOMPARE(PieChartShader::UvPerPixelOffset, PieChartShader::ViewportHalfOffset + 8);
    QCOMPARE(PieChartShader::SortedSegmentsOffset, PieChartShader::UvPerPixelOffset + 4);
    QCOMPARE(PieChartShader::UniformBlockSize, PieChartShader::SortedSegmentsOffset + 4);
}

void tst_PieChartShader::writesTheWholeMaterial()
{
    PieChartNode node;
    setUp(node);
    PieChartShader shader;
    FakeRenderer renderer;
    QSGMaterialShader::RenderState state = renderState(&renderer, QSGMaterialShader::RenderState::DirtyAll);

    QVERIFY(shader.updateUniformData(state, node.pieMaterial(), nullptr));
    const QByteArray &buffer = renderer.uniforms;

    QCOMPARE(std::memcmp(buffer.constData(), renderer.matrix.constData(), 64), 0);
    QCOMPARE(read<float>(buffer, 64), 0.75f);
    QCOMPARE(read<float>(buffer, 72), 2.0f);
    QCOMPARE(read<float>(buffer, 76), 1.0f);
    QCOMPARE(read<float>(buffer, 80), 0.8f);
    QCOMPARE(read<float>(buffer, 84), 1.0f);
    // Straight alpha: the shader premultiplies.
    QCOMPARE(read<QVector4D>(buffer, 96), QVector4D(0, 0, 1, 128 / 255.0f));
    QCOMPARE(read<qint32>(buffer, 112), 1);
    QCOMPARE(read<float>(buffer, 116), 0.0f);
    QCOMPARE(read<float>(buffer, 120), float(2 * std::numbers::pi));
    QCOMPARE(read<qint32>(buffer, 124), 3);

    const PieChartMaterial *material = node.pieMaterial();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(read<QVector2D>(buffer, 128 + 16 * i), material->segments.at(i));
        QCOMPARE(read<QVector4D>(buffer, 1728 + 16 * i), material->colors.at(i));
    }
    QCOMPARE(read<QVector4D>(buffer, 1728 + 16), QVector4D(0, 1, 0, 0.2f));
    QCOMPARE(read<QVector2D>(buffer, 128 + 16), QVector2D(float(std::numbers::pi / 2), float(3 * std::numbers::pi / 2)));
    // Nothing past the segments and colours there are.
    QVERIFY(untouched(buffer, 128 + 16 * 3, 1728));
    QVERIFY(untouched(buffer, 1728 + 16 * 3, 3328));
    // A ring of one block draws the whole turn.
    QCOMPARE(read<float>(buffer, 3328), 0.0f);
    QCOMPARE(read<float>(buffer, 3332), -1.0f);
    QCOMPARE(read<float>(buffer, 3336), float(2 * std::numbers::pi) + 1.0f);
    QVERIFY(untouched(buffer, 3340, 3344));
    QCOMPARE(read<QVector2D>(buffer, 3344), QVector2D(320, 240));
    // Two uv units across the smaller side of 100 pixels.
    QCOMPARE(read<float>(buffer, 3352), 0.02f);
    // Three sections one after another: the shader may look them up.
    QCOMPARE(read<qint32>(buffer, 3356), 1);
    QVERIFY(untouched(buffer, 3360, buffer.size()));

    // Without smooth ends the flag is written as 0; an empty ring as no segments.
    node.setSmoothEnds(false);
    node.setSections({0.0});
    node.setColors({QColor(Qt::red)});
    QVERIFY(shader.updateUniformData(state, node.pieMaterial(), nullptr));
    QCOMPARE(read<qint32>(buffer, 112), 0);
    QCOMPARE(read<qint32>(buffer, 124), 0);
    QCOMPARE(read<QVector4D>(buffer, 1728), QVector4D(1, 0, 0, 1));
}

void tst_PieChartShader::onlyWhatIsDirty_data()
{
    QTest::addColumn<int>("dirty");
    QTest::addColumn<bool>("sameMaterial");
    QTest::addColumn<bool>("matrixWritten");
    QTest::addColumn<bool>("opacityWritten");
    QTest::addColumn<bool>("materialWritten");

    using RS = QSGMaterialShader::RenderState;
    QTest::newRow("nothing, same material") << 0 << true << false << false << false;
    QTest::newRow("opacity, same material") << int(RS::DirtyOpacity) << true << false << true << false;
    QTest::newRow("matrix, same material") << int(RS::DirtyMatrix) << true << true << false << false;
    QTest::newRow("both, same material") << int(RS::DirtyMatrix | RS::DirtyOpacity) << true << true << true << false;
    // The dirty flags speak only of matrix and opacity. A change of material has to be seen from
    // the old and new material, even with no flag set.
    QTest::newRow("nothing, other material") << 0 << false << false << false << true;
    QTest::newRow("opacity, other material") << int(RS::DirtyOpacity) << false << false << true << true;
}

void tst_PieChartShader::onlyWhatIsDirty()
{
    QFETCH(int, dirty);
    QFETCH(bool, sameMaterial);
    QFETCH(bool, matrixWritten);
    QFETCH(bool, opacityWritten);
    QFETCH(bool, materialWritten);

    PieChartNode node;
    setUp(node);
    PieChartMaterial other;
    PieChartShader shader;
    FakeRenderer renderer;
    QSGMaterialShader::RenderState state =
        renderState(&renderer, QSGMaterialShader::RenderState::DirtyStates(dirty));

    const bool written = shader.updateUniformData(state, node.pieMaterial(), sameMaterial ? node.pieMaterial() : &other);
    QCOMPARE(written, matrixWritten || opacityWritten || materialWritten);
    const QByteArray &buffer = renderer.uniforms;
    QCOMPARE(!untouched(buffer, 0, 64), matrixWritten);
    QCOMPARE(!untouched(buffer, 64, 68), opacityWritten);
    QCOMPARE(!untouched(buffer, 72, PieChartShader::ViewportHalfOffset), materialWritten);
    // The viewport goes with the matrix.
    QCOMPARE(!untouched(buffer, PieChartShader::ViewportHalfOffset, PieChartShader::UvPerPixelOffset),
             matrixWritten || materialWritten);
    QCOMPARE(!untouched(buffer, PieChartShader::UvPerPixelOffset, PieChartShader::UniformBlockSize), materialWritten);
    if (opacityWritten)
        QCOMPARE(read<float>(buffer, 64), 0.75f);
    if (materialWritten)
        QCOMPARE(read<qint32>(buffer, 124), 3);
}

void tst_PieChartShader::neverWritesPastTheBlock()
{
    // Even a material filled past the block's room writes only the first hundred.
    PieChartMaterial material;
    for (int i = 0; i < 150; ++i) {
        material.segments.append(QVector2D(float(i), float(i + 1)));
        material.colors.append(QVector4D(float(i), 0, 0, 1));
    }
    PieChartShader shader;
    FakeRenderer renderer;
    QSGMaterialShader::RenderState state = renderState(&renderer, QSGMaterialShader::RenderState::DirtyAll);
    QVERIFY(shader.updateUniformData(state, &material, nullptr));

    const QByteArray &buffer = renderer.uniforms;
    // The count is cut to 100 as well; a segment with index 100 would already lie at 1728, on the
    // first colour.
    QCOMPARE(read<qint32>(buffer, 124), 100);
    QCOMPARE(read<QVector2D>(buffer, 128 + 16 * 99), QVector2D(99, 100));
    QCOMPARE(read<QVector4D>(buffer, 1728 + 16 * 99), QVector4D(99, 0, 0, 1));
    // A colour with index 100 would start at 1728 + 1600 = 3328, the first slack byte.
    QVERIFY(untouched(buffer, PieChartShader::UniformBlockSize, buffer.size()));
}

QTEST_MAIN(tst_PieChartShader)
#include "tst_piechartshader.moc"
