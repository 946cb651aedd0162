#include "piechartmaterial.h"
#include "piechartnode.h"
#include "piechartshader.h"
#include "shaderpack.h"

#include <QtTest/QtTest>

// The baked pie shader packs, read back through the shader baker: the uniform block and
// vertex inputs that PieChartShader and PieChartNode write must be the ones the shaders read.
class tst_PieChartPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void vertexInputs_data();
    void vertexInputs();
    void stagesAgree();

private:
    QHash<QString, ShaderPack> m_packs;
};

void tst_PieChartPack::initTestCase()
{
    for (const QString &name : {QStringLiteral("piechart.vert"), QStringLiteral("piechart.frag")}) {
        const ShaderPack pack =
            ShaderPack::read(QStringLiteral(PLOTVANE_QSB), QStringLiteral(PLOTVANE_SHADER_DIR "/") + name + QStringLiteral(".qsb"));
        QVERIFY2(pack.error().isEmpty(), qPrintable(pack.error()));
        m_packs.insert(name, pack);
    }
}

void tst_PieChartPack::variants_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("batchable");

    // Every target once; the vertex stage also in the batchable variant of the renderer.
    QTest::newRow("piechart.vert") << QStringLiteral("piechart.vert") << 12 << true;
    QTest::newRow("piechart.frag") << QStringLiteral("piechart.frag") << 6 << false;
}

void tst_PieChartPack::variants()
{
    QFETCH(QString, pack);
    QFETCH(int, count);
    QFETCH(bool, batchable);

    const QString dump = m_packs.value(pack).dump();
    QVERIFY2(dump.contains(QStringLiteral("Has %1 shaders").arg(count)), qPrintable(dump.left(400)));
    for (const char *target : {"SPIR-V 100", "GLSL 100 es", "GLSL 120", "GLSL 150", "HLSL 50", "MSL 12"})
        QVERIFY2(dump.contains(QLatin1String(target)), target);
    QCOMPARE(dump.contains(QLatin1String("[Batchable]")), batchable);
}

void tst_PieChartPack::uniformBlock_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("arraySize"); // 0: not an array
    // Where PieChartShader writes the member.
    QTest::addColumn<int>("writtenAt");

    struct Member
    {
        const char *name;
        int offset;
        const char *type;
        int arraySize;
        int writtenAt;
    };
    const Member members[] = {
        {"matrix", 0, "mat4", 0, PieChartShader::MatrixOffset},
        {"opacity", 64, "float", 0, PieChartShader::OpacityOffset},
        {"aspect", 72, "vec2", 0, PieChartShader::AspectOffset},
        {"innerRadius", 80, "float", 0, PieChartShader::InnerRadiusOffset},
        {"outerRadius", 84, "float", 0, PieChartShader::OuterRadiusOffset},
        {"backgroundColor", 96, "vec4", 0, PieChartShader::BackgroundColorOffset},
        {"smoothEnds", 112, "int", 0, PieChartShader::SmoothEndsOffset},
        {"fromAngle", 116, "float", 0, PieChartShader::FromAngleOffset},
        {"toAngle", 120, "float", 0, PieChartShader::ToAngleOffset},
        {"segmentCount", 124, "int", 0, PieChartShader::SegmentCountOffset},
        {"segments", 128, "vec2", 100, PieChartShader::SegmentsOffset},
        {"colors", 1728, "vec4", 100, PieChartShader::ColorsOffset},
    };
    for (const QString &pack : {QStringLiteral("piechart.vert"), QStringLiteral("piechart.frag")}) {
        for (const Member &member : members) {
            QTest::addRow("%s %s", qPrintable(pack), member.name)
                << pack << QString::fromLatin1(member.name) << member.offset << QString::fromLatin1(member.type)
                << member.arraySize << member.writtenAt;
        }
    }
}

void tst_PieChartPack::uniformBlock()
{
    QFETCH(QString, pack);
    QFETCH(QString, member);
    QFETCH(int, offset);
    QFETCH(QString, type);
    QFETCH(int, arraySize);
    QFETCH(int, writtenAt);

    const QJsonObject block = m_packs.value(pack).uniformBlock();
    QCOMPARE(block.value(QLatin1String("blockName")).toString(), QStringLiteral("buf"));
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), int(PieChartShader::UniformBlockSize));
    QCOMPARE(block.value(QLatin1String("members")).toArray().size(), 12);

    const QJsonObject entry = ShaderPack::entryNamed(block.value(QLatin1String("members")).toArray(), member);
    QVERIFY2(!entry.isEmpty(), qPrintable(member));
    QCOMPARE(entry.value(QLatin1String("offset")).toInt(-1), offset);
    QCOMPARE(entry.value(QLatin1String("type")).toString(), type);
    QCOMPARE(writtenAt, offset);
    if (arraySize > 0) {
        QCOMPARE(entry.value(QLatin1String("arrayDims")).toArray(), QJsonArray({arraySize}));
        // One 16-byte element per entry, as the shader writes them.
        QCOMPARE(entry.value(QLatin1String("size")).toInt(), arraySize * PieChartShader::ArrayStride);
        QCOMPARE(arraySize, PieChartMaterial::MaximumSegments);
    } else {
        QVERIFY(!entry.contains(QLatin1String("arrayDims")));
    }
}

void tst_PieChartPack::vertexInputs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("type");
    // Floats per vertex that PieChartNode provides for it.
    QTest::addColumn<int>("components");

    QTest::newRow("in_vertex") << QStringLiteral("in_vertex") << 0 << QStringLiteral("vec4") << 2;
    QTest::newRow("in_uv") << QStringLiteral("in_uv") << 1 << QStringLiteral("vec2") << 2;
}

void tst_PieChartPack::vertexInputs()
{
    QFETCH(QString, input);
    QFETCH(int, location);
    QFETCH(QString, type);
    QFETCH(int, components);

    // Besides the shader's own inputs, the batchable variant adds the renderer's _qt_order.
    const QJsonArray inputs = m_packs.value(QStringLiteral("piechart.vert")).inputs();
    QStringList names;
    for (const QJsonValue &value : inputs)
        names.append(value.toObject().value(QLatin1String("name")).toString());
    names.sort();
    QCOMPARE(names, QStringList({"_qt_order", "in_uv", "in_vertex"}));
    const QJsonObject entry = ShaderPack::entryNamed(inputs, input);
    QVERIFY2(!entry.isEmpty(), qPrintable(input));
    QCOMPARE(entry.value(QLatin1String("location")).toInt(-1), location);
    QCOMPARE(entry.value(QLatin1String("type")).toString(), type);

    // The node's attribute at that location: 16-byte vertices of two float pairs.
    const PieChartNode node;
    const QSGGeometry *geometry = node.geometry();
    QCOMPARE(geometry->attributeCount(), 2);
    QCOMPARE(geometry->sizeOfVertex(), 16);
    const QSGGeometry::Attribute &attribute = geometry->attributes()[location];
    QCOMPARE(attribute.position, location);
    QCOMPARE(attribute.tupleSize, components);
    QCOMPARE(attribute.type, int(QSGGeometry::FloatType));
    QCOMPARE(bool(attribute.isVertexCoordinate), location == 0);
}

void tst_PieChartPack::stagesAgree()
{
    // What the vertex stage hands on is what the fragment stage reads.
    const QJsonArray outputs = m_packs.value(QStringLiteral("piechart.vert")).outputs();
    const QJsonArray inputs = m_packs.value(QStringLiteral("piechart.frag")).inputs();
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(inputs, outputs);
    const QJsonObject uv = ShaderPack::entryNamed(outputs, QStringLiteral("uv"));
    QCOMPARE(uv.value(QLatin1String("location")).toInt(-1), 0);
    QCOMPARE(uv.value(QLatin1String("type")).toString(), QStringLiteral("vec2"));
    const QJsonObject color =
        ShaderPack::entryNamed(m_packs.value(QStringLiteral("piechart.frag")).outputs(), QStringLiteral("out_color"));
    QCOMPARE(color.value(QLatin1String("location")).toInt(-1), 0);
    QCOMPARE(color.value(QLatin1String("type")).toString(), QStringLiteral("vec4"));
}

QTEST_GUILESS_MAIN(tst_PieChartPack)
#include "tst_piechartpack.moc"
