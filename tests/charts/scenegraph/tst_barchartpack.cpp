#include "barchartshader.h"
#include "barnode.h"

#include "shaderpackdump.h"

#include <QtTest/QtTest>

// The baked bar shader packs, read back through the shader baker's dump: the uniform block
// and vertex inputs that BarChartShader and BarNode write must be the ones the shaders read.
class tst_BarChartPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void vertexInputs_data();
    void vertexInputs();
    void stagesAgree();
    void glslEsVariant_data();
    void glslEsVariant();
};

namespace {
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

// The source text of one variant, e.g. "GLSL 100 es [Standard]", as the dump lists it.
QString variantSource(const QString &packName, const QString &variant)
{
    const QString header = QStringLiteral(": %1\n").arg(variant);
    for (const QString &section : pack(packName).text().split(QStringLiteral("************************************"))) {
        const qsizetype at = section.indexOf(header);
        if (at >= 0 && section.left(at).trimmed().startsWith(QLatin1String("Shader ")))
            return section.mid(section.indexOf(QLatin1String("Contents:"), at));
    }
    return QString();
}

QJsonObject uniformBlockOf(const QString &packName)
{
    const QJsonArray blocks = pack(packName).uniformBlocks();
    return blocks.size() == 1 ? blocks.first().toObject() : QJsonObject();
}
}

void tst_BarChartPack::variants_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("batchable");

    // Every target once; the vertex stage also in the batchable variant of the renderer.
    QTest::newRow("barchart.vert") << QStringLiteral("barchart.vert") << 12 << true;
    QTest::newRow("barchart.frag") << QStringLiteral("barchart.frag") << 6 << false;
}

void tst_BarChartPack::variants()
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

void tst_BarChartPack::uniformBlock_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("type");
    // Where BarChartShader writes the member.
    QTest::addColumn<int>("writtenAt");

    struct Member
    {
        const char *name;
        int offset;
        const char *type;
        int writtenAt;
    };
    const Member members[] = {
        {"matrix", 0, "mat4", BarChartShader::MatrixOffset},
        {"opacity", 64, "float", BarChartShader::OpacityOffset},
        {"aspect", 72, "vec2", BarChartShader::AspectOffset},
        {"radius", 80, "float", BarChartShader::RadiusOffset},
        {"backgroundColor", 96, "vec4", BarChartShader::BackgroundColorOffset},
    };
    for (const QString &pack : {QStringLiteral("barchart.vert"), QStringLiteral("barchart.frag")}) {
        for (const Member &member : members) {
            QTest::addRow("%s %s", qPrintable(pack), member.name)
                << pack << QString::fromLatin1(member.name) << member.offset << QString::fromLatin1(member.type)
                << member.writtenAt;
        }
    }
}

void tst_BarChartPack::uniformBlock()
{
    QFETCH(QString, pack);
    QFETCH(QString, member);
    QFETCH(int, offset);
    QFETCH(QString, type);
    QFETCH(int, writtenAt);

    const QJsonObject block = uniformBlockOf(pack);
    QCOMPARE(block.value(QLatin1String("blockName")).toString(), QStringLiteral("buf"));
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), int(BarChartShader::UniformBlockSize));

    const QJsonObject entry = ShaderPackDump::entryNamed(block.value(QLatin1String("members")).toArray(), member);
    QVERIFY2(!entry.isEmpty(), qPrintable(member));
    QCOMPARE(entry.value(QLatin1String("offset")).toInt(-1), offset);
    QCOMPARE(entry.value(QLatin1String("type")).toString(), type);
    QCOMPARE(writtenAt, offset);
}

void tst_BarChartPack::vertexInputs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("type");
    // Floats per vertex that BarNode provides for it.
    QTest::addColumn<int>("components");

    QTest::newRow("in_vertex") << QStringLiteral("in_vertex") << 0 << QStringLiteral("vec4") << 2;
    QTest::newRow("in_uv") << QStringLiteral("in_uv") << 1 << QStringLiteral("vec2") << 2;
    QTest::newRow("in_color") << QStringLiteral("in_color") << 2 << QStringLiteral("vec4") << 4;
    QTest::newRow("in_value") << QStringLiteral("in_value") << 3 << QStringLiteral("float") << 1;
}

void tst_BarChartPack::vertexInputs()
{
    QFETCH(QString, input);
    QFETCH(int, location);
    QFETCH(QString, type);
    QFETCH(int, components);

    const QJsonObject entry = ShaderPackDump::entryNamed(pack(QStringLiteral("barchart.vert")).inputs(), input);
    QVERIFY2(!entry.isEmpty(), qPrintable(input));
    QCOMPARE(entry.value(QLatin1String("location")).toInt(-1), location);
    QCOMPARE(entry.value(QLatin1String("type")).toString(), type);

    // The node's attribute at that location: 36-byte vertices of GL_FLOAT components.
    const QSGGeometry::AttributeSet &attributes = BarNode::attributes();
    QCOMPARE(attributes.count, 4);
    QCOMPARE(attributes.stride, 36);
    QVERIFY(location < attributes.count);
    const QSGGeometry::Attribute &attribute = attributes.attributes[location];
    QCOMPARE(attribute.position, location);
    QCOMPARE(attribute.tupleSize, components);
    QCOMPARE(attribute.type, int(QSGGeometry::FloatType));
    QCOMPARE(bool(attribute.isVertexCoordinate), location == 0);
}

void tst_BarChartPack::stagesAgree()
{
    // What the vertex stage hands on is what the fragment stage reads, location by location.
    const QJsonArray outputs = pack(QStringLiteral("barchart.vert")).outputs();
    const QJsonArray inputs = pack(QStringLiteral("barchart.frag")).inputs();
    QCOMPARE(outputs.size(), 3);
    QCOMPARE(inputs.size(), outputs.size());
    for (const QJsonValue &output : outputs) {
        const QJsonObject entry = ShaderPackDump::entryNamed(inputs, output.toObject().value(QLatin1String("name")).toString());
        QCOMPARE(entry.value(QLatin1String("location")), output.toObject().value(QLatin1String("location")));
        QCOMPARE(entry.value(QLatin1String("type")), output.toObject().value(QLatin1String("type")));
    }
    QCOMPARE(ShaderPackDump::entryNamed(outputs, QStringLiteral("uv")).value(QLatin1String("location")).toInt(-1), 0);
    const QJsonArray fragmentOutputs = pack(QStringLiteral("barchart.frag")).outputs();
    QCOMPARE(ShaderPackDump::entryNamed(fragmentOutputs, QStringLiteral("out_color")).value(QLatin1String("location")).toInt(-1), 0);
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
    QFETCH(QString, pack);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);

    const QString source = variantSource(pack, QStringLiteral("GLSL 100 es [Standard]"));
    QVERIFY2(source.contains(QLatin1String("#version 100")), qPrintable(source.left(200)));
    const QStringList sourceLines = source.split(QLatin1Char('\n'));
    for (const QString &line : std::as_const(lines))
        QVERIFY2(sourceLines.contains(line), qPrintable(line));
    for (const QString &text : std::as_const(absent))
        QVERIFY2(!source.contains(text), qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_BarChartPack)
#include "tst_barchartpack.moc"
