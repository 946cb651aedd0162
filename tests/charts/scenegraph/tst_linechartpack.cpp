#include "linechartshader.h"
#include "linesegmentnode.h"

#include "shaderpackdump.h"

#include <QtTest/QtTest>

// The baked line packs, read back through the shader baker's dump: the uniform block and
// vertex inputs that LineChartShader and LineSegmentNode write must be the ones the shaders read.
class tst_LineChartPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void vertexInputs_data();
    void vertexInputs();
    void vertexLayoutMatchesInputs();
    void stagesAgree();
};

namespace {
const QString VertexPack = QStringLiteral("linechart.vert");
const QString FragmentPack = QStringLiteral("linechart.frag");

// Each pack is dumped once; a pack that cannot be read stops the test with the reason.
const ShaderPackDump &pack(const QString &name)
{
    static QHash<QString, ShaderPackDump> packs;
    if (!packs.contains(name)) {
        ShaderPackDump dump(name);
        if (!dump.isValid())
            qFatal("%s", qPrintable(dump.error()));
        packs.insert(name, dump);
    }
    return packs[name];
}

int componentsOf(const QString &type)
{
    if (type == QLatin1String("float"))
        return 1;
    if (type.startsWith(QLatin1String("vec")))
        return type.mid(3).toInt();
    return 0;
}
}

void tst_LineChartPack::variants_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("batchable");

    // Every target once; the vertex stage also in the batchable variant of the renderer.
    QTest::newRow("linechart.vert") << VertexPack << 12 << true;
    QTest::newRow("linechart.frag") << FragmentPack << 6 << false;
}

void tst_LineChartPack::variants()
{
    QFETCH(QString, pack);
    QFETCH(int, count);
    QFETCH(bool, batchable);

    const QString dump = ::pack(pack).text();
    QVERIFY2(dump.contains(QStringLiteral("Has %1 shaders").arg(count)), qPrintable(dump.left(400)));
    for (const char *target : {"SPIR-V 100", "GLSL 100 es", "GLSL 120", "GLSL 150", "HLSL 50", "MSL 12"})
        QVERIFY2(dump.contains(QLatin1String(target)), target);
    QCOMPARE(dump.contains(QLatin1String("[Batchable]")), batchable);
}

void tst_LineChartPack::uniformBlock_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("type");
    // Where LineChartShader writes the member.
    QTest::addColumn<int>("writtenAt");

    struct Member
    {
        const char *name;
        int offset;
        const char *type;
        int writtenAt;
    };
    const Member members[] = {
        {"matrix", 0, "mat4", LineChartShader::MatrixOffset},
        {"opacity", 64, "float", LineChartShader::OpacityOffset},
        {"lineWidth", 68, "float", LineChartShader::LineWidthOffset},
        {"aspect", 72, "float", LineChartShader::AspectOffset},
        {"smoothing", 76, "float", LineChartShader::SmoothingOffset},
    };
    for (const QString &pack : {VertexPack, FragmentPack}) {
        for (const Member &member : members) {
            QTest::addRow("%s %s", qPrintable(pack), member.name)
                << pack << QString::fromLatin1(member.name) << member.offset << QString::fromLatin1(member.type)
                << member.writtenAt;
        }
    }
}

void tst_LineChartPack::uniformBlock()
{
    QFETCH(QString, pack);
    QFETCH(QString, member);
    QFETCH(int, offset);
    QFETCH(QString, type);
    QFETCH(int, writtenAt);

    const QJsonArray blocks = ::pack(pack).uniformBlocks();
    QCOMPARE(blocks.size(), 1);
    const QJsonObject block = blocks.first().toObject();
    QCOMPARE(block.value(QLatin1String("blockName")).toString(), QStringLiteral("buf"));
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), int(LineChartShader::UniformBlockSize));

    const QJsonObject entry = ShaderPackDump::memberOf(block, member);
    QVERIFY2(!entry.isEmpty(), qPrintable(member));
    QCOMPARE(entry.value(QLatin1String("offset")).toInt(-1), offset);
    QCOMPARE(entry.value(QLatin1String("type")).toString(), type);
    QCOMPARE(writtenAt, offset);
}

void tst_LineChartPack::vertexInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("type");

    QTest::newRow("in_vertex") << "in_vertex" << 0 << "vec4";
    QTest::newRow("in_uv") << "in_uv" << 1 << "vec2";
    QTest::newRow("in_lineColor") << "in_lineColor" << 2 << "vec4";
    QTest::newRow("in_fillColor") << "in_fillColor" << 3 << "vec4";
    QTest::newRow("in_bounds") << "in_bounds" << 4 << "vec2";
    QTest::newRow("in_count") << "in_count" << 5 << "float";
    for (int i = 0; i < 7; ++i) {
        const QString name = QStringLiteral("in_points_%1").arg(i);
        QTest::newRow(qPrintable(name)) << name << 8 + i << "vec4";
    }
}

void tst_LineChartPack::vertexInputs()
{
    QFETCH(QString, name);
    QFETCH(int, location);
    QFETCH(QString, type);

    const QJsonObject input = ShaderPackDump::entryNamed(pack(VertexPack).inputs(), name);
    QVERIFY2(!input.isEmpty(), qPrintable(name));
    QCOMPARE(input.value(QLatin1String("location")).toInt(-1), location);
    QCOMPARE(input.value(QLatin1String("type")).toString(), type);
}

void tst_LineChartPack::vertexLayoutMatchesInputs()
{
    // Every attribute of the segment's 172-byte vertex feeds an input at its position with
    // room for its components; the byte offsets follow one another.
    QHash<int, int> inputs;
    for (const QJsonValue &value : pack(VertexPack).inputs()) {
        const QJsonObject input = value.toObject();
        inputs.insert(input.value(QLatin1String("location")).toInt(),
                      componentsOf(input.value(QLatin1String("type")).toString()));
    }

    const QSGGeometry::AttributeSet &set = LineSegmentNode::attributes();
    QCOMPARE(set.count, 13);
    QCOMPARE(set.stride, 172);
    const int offsets[] = {0, 8, 16, 32, 48, 56, 60, 76, 92, 108, 124, 140, 156};
    int offset = 0;
    for (int i = 0; i < set.count; ++i) {
        const QSGGeometry::Attribute &attribute = set.attributes[i];
        QCOMPARE(offset, offsets[i]);
        QVERIFY2(inputs.contains(attribute.position), qPrintable(QString::number(attribute.position)));
        QVERIFY(attribute.tupleSize <= inputs.value(attribute.position));
        QCOMPARE(attribute.type, int(QSGGeometry::FloatType));
        QCOMPARE(bool(attribute.isVertexCoordinate), i == 0);
        offset += attribute.tupleSize * int(sizeof(float));
    }
    QCOMPARE(offset, set.stride);
}

void tst_LineChartPack::stagesAgree()
{
    // What the vertex stage hands on is what the fragment stage reads, location by location.
    const QJsonArray outputs = pack(VertexPack).outputs();
    const QJsonArray inputs = pack(FragmentPack).inputs();
    QCOMPARE(outputs.size(), 12);
    QCOMPARE(inputs.size(), outputs.size());
    for (const QJsonValue &output : outputs) {
        const QJsonObject entry = ShaderPackDump::entryNamed(inputs, output.toObject().value(QLatin1String("name")).toString());
        QCOMPARE(entry.value(QLatin1String("location")), output.toObject().value(QLatin1String("location")));
        QCOMPARE(entry.value(QLatin1String("type")), output.toObject().value(QLatin1String("type")));
    }
    QCOMPARE(ShaderPackDump::entryNamed(outputs, QStringLiteral("uv")).value(QLatin1String("location")).toInt(-1), 0);
    const QJsonArray fragmentOutputs = pack(FragmentPack).outputs();
    QCOMPARE(ShaderPackDump::entryNamed(fragmentOutputs, QStringLiteral("out_color")).value(QLatin1String("location")).toInt(-1), 0);
}

QTEST_GUILESS_MAIN(tst_LineChartPack)
#include "tst_linechartpack.moc"
