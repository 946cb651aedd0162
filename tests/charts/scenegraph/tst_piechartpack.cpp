#include "piechartnode.h"
#include "piechartshader.h"
#include "shaderpackdump.h"

#include <QtTest/QtTest>

// The baked pie shader packs, read back through the shader baker's dump: their variants,
// their uniform block against the table and the offsets PieChartShader writes, and their
// stage interfaces against each other and the vertices PieChartNode provides.
class tst_PieChartPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void uniformMembers_data();
    void uniformMembers();
    void stageInterface_data();
    void stageInterface();
    void vertexAttributes_data();
    void vertexAttributes();

private:
    QHash<QString, ShaderPackDump> m_dumps;
};

namespace {
struct UniformMember
{
    QString name;
    QString type;
    int offset;    // the layout the shaders are written for
    int cppOffset; // what the C++ shader writes at
    int arrayCount = 0;
    int arrayStride = 0;
    int cppArrayStride = 0;
};

struct StageVariable
{
    QString name;
    QString type;
    int location;
};

struct PackExpectation
{
    QString file;
    QString stage;
    int blockSize;
    int cppBlockSize;
    QList<UniformMember> members;
    QList<StageVariable> inputs;
    QList<StageVariable> outputs;
};

QList<UniformMember> pieChartBlock()
{
    using S = PieChartShader;
    return {
        {"matrix", "mat4", 0, S::MatrixOffset},
        {"opacity", "float", 64, S::OpacityOffset},
        {"aspect", "vec2", 72, S::AspectOffset},
        {"innerRadius", "float", 80, S::InnerRadiusOffset},
        {"outerRadius", "float", 84, S::OuterRadiusOffset},
        {"backgroundColor", "vec4", 96, S::BackgroundColorOffset},
        {"smoothEnds", "int", 112, S::SmoothEndsOffset},
        {"fromAngle", "float", 116, S::FromAngleOffset},
        {"toAngle", "float", 120, S::ToAngleOffset},
        {"segmentCount", "int", 124, S::SegmentCountOffset},
        {"segments", "vec2", 128, S::SegmentsOffset, 100, 16, S::ArrayStride},
        {"colors", "vec4", 1728, S::ColorsOffset, 100, 16, S::ArrayStride},
    };
}

const QList<PackExpectation> &packExpectations()
{
    static const QList<PackExpectation> packs = {
        {"piechart.vert", "Vertex", 3328, PieChartShader::UniformBlockSize, pieChartBlock(),
         {{"in_vertex", "vec4", 0}, {"in_uv", "vec2", 1}},
         {{"uv", "vec2", 0}}},
        {"piechart.frag", "Fragment", 3328, PieChartShader::UniformBlockSize, pieChartBlock(),
         {{"uv", "vec2", 0}},
         {{"out_color", "vec4", 0}}},
    };
    return packs;
}

const PackExpectation *expectationFor(const QString &file)
{
    for (const PackExpectation &pack : packExpectations()) {
        if (pack.file == file)
            return &pack;
    }
    return nullptr;
}

QStringList expectedVariants(const QString &stage)
{
    // Only vertex shaders get the batchable rewrite that the scene graph's batching needs.
    const QStringList flavours = stage == QLatin1String("Vertex")
                                     ? QStringList{QStringLiteral("Standard"), QStringLiteral("Batchable")}
                                     : QStringList{QStringLiteral("Standard")};
    QStringList variants;
    for (const char *target : {"SPIR-V 100", "GLSL 100 es", "GLSL 120", "GLSL 150", "HLSL 50", "MSL 12"}) {
        for (const QString &flavour : flavours)
            variants.append(QStringLiteral("%1 [%2]").arg(QLatin1String(target), flavour));
    }
    variants.sort();
    return variants;
}

void addPackRows()
{
    QTest::addColumn<QString>("file");
    for (const PackExpectation &pack : packExpectations())
        QTest::newRow(qPrintable(pack.file)) << pack.file;
}
}

void tst_PieChartPack::initTestCase()
{
    for (const PackExpectation &pack : packExpectations())
        m_dumps.insert(pack.file, ShaderPackDump(pack.file));
}

void tst_PieChartPack::variants_data()
{
    addPackRows();
}

void tst_PieChartPack::variants()
{
    QFETCH(QString, file);
    const PackExpectation *expected = expectationFor(file);
    const ShaderPackDump dump = m_dumps.value(file);
    QVERIFY2(dump.isValid(), qPrintable(dump.error()));

    QCOMPARE(dump.stage(), expected->stage);
    QStringList variants = dump.variants();
    variants.sort();
    QCOMPARE(variants.size(), expected->stage == QLatin1String("Vertex") ? 12 : 6);
    QCOMPARE(variants, expectedVariants(expected->stage));
}

void tst_PieChartPack::uniformBlock_data()
{
    addPackRows();
}

void tst_PieChartPack::uniformBlock()
{
    QFETCH(QString, file);
    const PackExpectation *expected = expectationFor(file);
    const ShaderPackDump dump = m_dumps.value(file);
    QVERIFY2(dump.isValid(), qPrintable(dump.error()));

    const QJsonArray blocks = dump.uniformBlocks();
    QCOMPARE(blocks.size(), 1);
    const QJsonObject block = dump.uniformBlock(QStringLiteral("buf"));
    QVERIFY2(!block.isEmpty(), "no uniform block named buf");
    QCOMPARE(block.value(QLatin1String("structName")).toString(), QStringLiteral("ubuf"));
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), expected->blockSize);
    QCOMPARE(expected->cppBlockSize, expected->blockSize);
    // A member the table does not know would be a member the C++ side never writes.
    QCOMPARE(block.value(QLatin1String("members")).toArray().size(), expected->members.size());
}

void tst_PieChartPack::uniformMembers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("cppOffset");
    QTest::addColumn<int>("arrayCount");
    QTest::addColumn<int>("arrayStride");
    QTest::addColumn<int>("cppArrayStride");
    for (const PackExpectation &pack : packExpectations()) {
        for (const UniformMember &member : pack.members) {
            QTest::addRow("%s/%s", qPrintable(pack.file), qPrintable(member.name))
                << pack.file << member.name << member.type << member.offset << member.cppOffset
                << member.arrayCount << member.arrayStride << member.cppArrayStride;
        }
    }
}

void tst_PieChartPack::uniformMembers()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, offset);
    QFETCH(int, cppOffset);
    QFETCH(int, arrayCount);
    QFETCH(int, arrayStride);
    QFETCH(int, cppArrayStride);
    const ShaderPackDump dump = m_dumps.value(file);
    QVERIFY2(dump.isValid(), qPrintable(dump.error()));

    const QJsonObject member = ShaderPackDump::memberOf(dump.uniformBlock(QStringLiteral("buf")), name);
    QVERIFY2(!member.isEmpty(), qPrintable(QStringLiteral("no member %1 in buf").arg(name)));
    QCOMPARE(member.value(QLatin1String("type")).toString(), type);
    QCOMPARE(member.value(QLatin1String("offset")).toInt(-1), offset);
    QCOMPARE(cppOffset, offset);

    const QJsonArray dims = member.value(QLatin1String("arrayDims")).toArray();
    if (arrayCount == 0) {
        QVERIFY(dims.isEmpty());
        return;
    }
    QCOMPARE(dims.size(), 1);
    QCOMPARE(dims.at(0).toInt(), arrayCount);
    // The dump gives the array's total size; std140 pads every element to the same stride.
    QCOMPARE(member.value(QLatin1String("size")).toInt() / arrayCount, arrayStride);
    QCOMPARE(cppArrayStride, arrayStride);
}

void tst_PieChartPack::stageInterface_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("location");
    for (const PackExpectation &pack : packExpectations()) {
        for (const StageVariable &input : pack.inputs) {
            QTest::addRow("%s/in/%s", qPrintable(pack.file), qPrintable(input.name))
                << pack.file << QStringLiteral("inputs") << input.name << input.type << input.location;
        }
        for (const StageVariable &output : pack.outputs) {
            QTest::addRow("%s/out/%s", qPrintable(pack.file), qPrintable(output.name))
                << pack.file << QStringLiteral("outputs") << output.name << output.type << output.location;
        }
    }
}

void tst_PieChartPack::stageInterface()
{
    QFETCH(QString, file);
    QFETCH(QString, direction);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, location);
    const ShaderPackDump dump = m_dumps.value(file);
    QVERIFY2(dump.isValid(), qPrintable(dump.error()));

    const QJsonObject variable = ShaderPackDump::entryNamed(
        direction == QLatin1String("inputs") ? dump.inputs() : dump.outputs(), name);
    QVERIFY2(!variable.isEmpty(), qPrintable(QStringLiteral("no %1 named %2").arg(direction, name)));
    QCOMPARE(variable.value(QLatin1String("type")).toString(), type);
    QCOMPARE(variable.value(QLatin1String("location")).toInt(-1), location);
}

void tst_PieChartPack::vertexAttributes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("location");
    // Floats per vertex that the node's geometry holds for it.
    QTest::addColumn<int>("components");

    QTest::newRow("in_vertex") << QStringLiteral("in_vertex") << 0 << 2;
    QTest::newRow("in_uv") << QStringLiteral("in_uv") << 1 << 2;
}

void tst_PieChartPack::vertexAttributes()
{
    QFETCH(QString, input);
    QFETCH(int, location);
    QFETCH(int, components);
    const ShaderPackDump dump = m_dumps.value(QStringLiteral("piechart.vert"));
    QVERIFY2(dump.isValid(), qPrintable(dump.error()));
    QCOMPARE(ShaderPackDump::entryNamed(dump.inputs(), input).value(QLatin1String("location")).toInt(-1), location);

    // The quad the node draws: 16-byte vertices, position then texture coordinate.
    const PieChartNode node(QRectF(0, 0, 200, 100));
    const QSGGeometry *geometry = node.geometry();
    QVERIFY(geometry);
    QCOMPARE(geometry->vertexCount(), 4);
    QCOMPARE(geometry->sizeOfVertex(), 16);
    QCOMPARE(geometry->attributeCount(), 2);
    const QSGGeometry::Attribute &attribute = geometry->attributes()[location];
    QCOMPARE(attribute.position, location);
    QCOMPARE(attribute.tupleSize, components);
    QCOMPARE(attribute.type, int(QSGGeometry::FloatType));
    QCOMPARE(bool(attribute.isVertexCoordinate), location == 0);
}

QTEST_GUILESS_MAIN(tst_PieChartPack)
#include "tst_piechartpack.moc"
