/*
 * Holds a chart's tables against what its two baked packs report and against the geometry its node
 * builds. Qt Test runs a _data slot before the test slot of the same name: the first turns
 * m_expected into rows, the second fetches one row, gets the pack through the cache in dump() and
 * compares the reflection with it. QVERIFY2 leaves the slot when it fails, so the isValid() check
 * near the start of a test keeps the later lookups off a pack that could not be read.
 */
#include "shaderpacktest.h"

#include <QtTest/QtTest>

namespace {
// The vertex stage of a pack holds every target twice, the fragment stage once.
constexpr int VertexVariants = 12;
// Six targets in one flavour; the vertex count is the same six in two flavours. Both must change
// together with the target list in expectedVariants().
constexpr int FragmentVariants = 6;

// Any name that does not end in ".vert" counts as a fragment pack.
QString stageOf(const QString &file)
{
    return file.endsWith(QLatin1String(".vert")) ? QStringLiteral("Vertex") : QStringLiteral("Fragment");
}

// Builds the titles as the dump prints them, such as "GLSL 100 es [Batchable]", by crossing the
// targets with the stage's flavours.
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
    // List comparison depends on order, so variants() sorts the dump's titles in the same way
    // before it compares them.
    variants.sort();
    return variants;
}

// Floats in a shader input of that type.
int componentsOf(const QString &type)
{
    if (type == QLatin1String("float"))
        return 1;
    // "vec3" gives 3. Types such as "mat4" or "ivec2" fall through to 0, which makes the room
    // check in vertexAttributes() fail for them.
    if (type.startsWith(QLatin1String("vec")))
        return type.mid(3).toInt();
    return 0;
}
}

ShaderPackTest::ShaderPackTest(Expectation expectation)
    : m_expected(std::move(expectation))
{
}

// A pack that failed to load is cached as well, so its error comes back for every later test
// without another run of the baker.
const ShaderPackDump &ShaderPackTest::dump(const QString &file)
{
    if (!m_dumps.contains(file))
        m_dumps.insert(file, ShaderPackDump(file));
    return m_dumps[file];
}

// One row per stage, named after the pack file; the column has to match the QFETCH in the tests
// that use these rows.
void ShaderPackTest::addPackRows() const
{
    QTest::addColumn<QString>("file");
    for (const QString &file : {vertexPack(), fragmentPack()})
        QTest::newRow(qPrintable(file)) << file;
}

void ShaderPackTest::variants_data()
{
    addPackRows();
}

void ShaderPackTest::variants()
{
    QFETCH(QString, file);
    const ShaderPackDump &pack = dump(file);
    QVERIFY2(pack.isValid(), qPrintable(pack.error()));

    const QString stage = stageOf(file);
    const int count = stage == QLatin1String("Vertex") ? VertexVariants : FragmentVariants;
    QCOMPARE(pack.stage(), stage);
    // The total printed by the baker is checked besides the parsed list. With seven shaders of
    // which one title did not match the parser's pattern, six would be parsed and look right, but
    // the dump would say "Has 7 shaders".
    QVERIFY2(pack.text().contains(QStringLiteral("Has %1 shaders").arg(count)), qPrintable(pack.text().left(400)));
    QStringList variants = pack.variants();
    variants.sort();
    QCOMPARE(variants.size(), count);
    QCOMPARE(variants, expectedVariants(stage));
}

void ShaderPackTest::uniformBlock_data()
{
    addPackRows();
}

void ShaderPackTest::uniformBlock()
{
    QFETCH(QString, file);
    const ShaderPackDump &pack = dump(file);
    QVERIFY2(pack.isValid(), qPrintable(pack.error()));

    QCOMPARE(pack.uniformBlocks().size(), 1);
    const QJsonObject block = pack.uniformBlock(QStringLiteral("buf"));
    QVERIFY2(!block.isEmpty(), "no uniform block named buf");
    QCOMPARE(block.value(QLatin1String("structName")).toString(), QStringLiteral("ubuf"));
    // The default of -1 makes a missing key fail; plain toInt() would turn it into 0, the very
    // value expected here.
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), m_expected.blockSize);
    // This compares the two table entries, so the size used by the C++ side is tied to the size
    // the baker reported.
    QCOMPARE(m_expected.writtenBlockSize, m_expected.blockSize);
    // A member the table does not know would be a member the C++ side never writes.
    QCOMPARE(block.value(QLatin1String("members")).toArray().size(), m_expected.members.size());
}

// Both stages share the block, so each member gets a row per pack: five members make ten rows,
// named like "piechart.frag/name".
void ShaderPackTest::uniformMembers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("writtenAt");
    QTest::addColumn<int>("arrayCount");
    QTest::addColumn<int>("arrayStride");
    QTest::addColumn<int>("writtenStride");
    for (const QString &file : {vertexPack(), fragmentPack()}) {
        for (const UniformMember &member : m_expected.members) {
            QTest::addRow("%s/%s", qPrintable(file), qPrintable(member.name))
                << file << member.name << member.type << member.offset << member.writtenAt << member.arrayCount
                << member.arrayStride << member.writtenStride;
        }
    }
}

void ShaderPackTest::uniformMembers()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, offset);
    QFETCH(int, writtenAt);
    QFETCH(int, arrayCount);
    QFETCH(int, arrayStride);
    QFETCH(int, writtenStride);
    const ShaderPackDump &pack = dump(file);
    QVERIFY2(pack.isValid(), qPrintable(pack.error()));

    const QJsonObject member = ShaderPackDump::memberOf(pack.uniformBlock(QStringLiteral("buf")), name);
    QVERIFY2(!member.isEmpty(), qPrintable(QStringLiteral("no member %1 in buf").arg(name)));
    QCOMPARE(member.value(QLatin1String("type")).toString(), type);
    QCOMPARE(member.value(QLatin1String("offset")).toInt(-1), offset);
    // The reflected offset has just been matched with the table, so this ties the C++ write
    // position to the baked layout.
    QCOMPARE(writtenAt, offset);

    const QJsonArray dims = member.value(QLatin1String("arrayDims")).toArray();
    // An arrayCount of 0 marks a member that is no array. Leaving here also keeps the division
    // below away from zero.
    if (arrayCount == 0) {
        QVERIFY(dims.isEmpty());
        return;
    }
    QCOMPARE(dims.size(), 1);
    // Once the count is known to be the dump's own, it can divide the total size: 64 bytes over 4
    // elements give a stride of 16, which writtenStride must equal too.
    QCOMPARE(dims.at(0).toInt(), arrayCount);
    // The dump gives the array's total size; std140 pads every element to the same stride.
    QCOMPARE(member.value(QLatin1String("size")).toInt() / arrayCount, arrayStride);
    QCOMPARE(writtenStride, arrayStride);
}

void ShaderPackTest::stageInterface_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("location");
    // The direction column keeps the full word because stageInterface() chooses the list by it;
    // the row name uses the short form.
    const auto addRows = [](const QString &file, const QString &direction, const QList<StageVariable> &variables) {
        for (const StageVariable &variable : variables) {
            QTest::addRow("%s/%s/%s", qPrintable(file), direction == QLatin1String("inputs") ? "in" : "out",
                          qPrintable(variable.name))
                << file << direction << variable.name << variable.type << variable.location;
        }
    };
    addRows(vertexPack(), QStringLiteral("inputs"), m_expected.vertexInputs);
    addRows(vertexPack(), QStringLiteral("outputs"), m_expected.vertexOutputs);
    addRows(fragmentPack(), QStringLiteral("inputs"), m_expected.fragmentInputs);
    addRows(fragmentPack(), QStringLiteral("outputs"), m_expected.fragmentOutputs);
}

// Looks up just the variables in the tables; stagesAgree() checks how many pass between the
// stages.
void ShaderPackTest::stageInterface()
{
    QFETCH(QString, file);
    QFETCH(QString, direction);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, location);
    const ShaderPackDump &pack = dump(file);
    QVERIFY2(pack.isValid(), qPrintable(pack.error()));

    const QJsonObject variable =
        ShaderPackDump::entryNamed(direction == QLatin1String("inputs") ? pack.inputs() : pack.outputs(), name);
    QVERIFY2(!variable.isEmpty(), qPrintable(QStringLiteral("no %1 named %2").arg(direction, name)));
    QCOMPARE(variable.value(QLatin1String("type")).toString(), type);
    QCOMPARE(variable.value(QLatin1String("location")).toInt(-1), location);
}

void ShaderPackTest::stagesAgree()
{
    const ShaderPackDump &vertex = dump(vertexPack());
    const ShaderPackDump &fragment = dump(fragmentPack());
    QVERIFY2(vertex.isValid(), qPrintable(vertex.error()));
    QVERIFY2(fragment.isValid(), qPrintable(fragment.error()));

    // What the vertex stage hands on is what the fragment stage reads, location by location.
    const QJsonArray outputs = vertex.outputs();
    const QJsonArray inputs = fragment.inputs();
    // The count comes from the table, so two empty lists cannot agree by accident when varyings
    // are expected.
    QCOMPARE(outputs.size(), m_expected.varyings);
    // With equal sizes, finding each output among the inputs also shows that the fragment stage
    // reads nothing extra, as long as names are unique.
    QCOMPARE(inputs.size(), outputs.size());
    for (const QJsonValue &output : outputs) {
        const QString name = output.toObject().value(QLatin1String("name")).toString();
        const QJsonObject input = ShaderPackDump::entryNamed(inputs, name);
        QVERIFY2(!input.isEmpty(), qPrintable(QStringLiteral("the fragment stage does not read %1").arg(name)));
        QCOMPARE(input.value(QLatin1String("location")), output.toObject().value(QLatin1String("location")));
        QCOMPARE(input.value(QLatin1String("type")), output.toObject().value(QLatin1String("type")));
    }
}

// The index is used on the node's attribute array later, so the table must follow the node's
// order.
void ShaderPackTest::vertexAttributes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("components");
    QTest::addColumn<int>("byteOffset");
    for (int i = 0; i < m_expected.vertexAttributes.size(); ++i) {
        const VertexAttribute &attribute = m_expected.vertexAttributes.at(i);
        QTest::newRow(qPrintable(attribute.input)) << i << attribute.input << attribute.components
                                                   << attribute.byteOffset;
    }
}

void ShaderPackTest::vertexAttributes()
{
    QFETCH(int, index);
    QFETCH(QString, input);
    QFETCH(int, components);
    QFETCH(int, byteOffset);
    const ShaderPackDump &pack = dump(vertexPack());
    QVERIFY2(pack.isValid(), qPrintable(pack.error()));

    // The quad the chart's node draws; every attribute is made of GL_FLOAT components.
    const std::unique_ptr<QSGGeometryNode> node = m_expected.createNode();
    // The geometry is borrowed from the node, which must stay alive until the end of the test.
    const QSGGeometry *geometry = node->geometry();
    QVERIFY(geometry);
    QCOMPARE(geometry->vertexCount(), 4);
    // Equal counts also keep attributes()[index] below within range.
    QCOMPARE(geometry->attributeCount(), int(m_expected.vertexAttributes.size()));
    QCOMPARE(geometry->sizeOfVertex(), m_expected.vertexSize);
    // QSGGeometry stores no byte offsets, so they are summed up from the tuple sizes. For tuples
    // of 2 and 2 floats, index 1 gets offset 8 and size ends at 16.
    int offset = 0;
    int size = 0;
    for (int i = 0; i < geometry->attributeCount(); ++i) {
        if (i == index)
            offset = size;
        size += geometry->attributes()[i].tupleSize * int(sizeof(float));
    }
    // The byte offsets follow one another and fill the vertex.
    QCOMPARE(size, geometry->sizeOfVertex());
    QCOMPARE(offset, byteOffset);

    // It feeds the input of that name at its location, with room for its components.
    const QSGGeometry::Attribute &attribute = geometry->attributes()[index];
    const QJsonObject entry = ShaderPackDump::entryNamed(pack.inputs(), input);
    QVERIFY2(!entry.isEmpty(), qPrintable(QStringLiteral("no input named %1").arg(input)));
    QCOMPARE(attribute.position, entry.value(QLatin1String("location")).toInt(-1));
    QCOMPARE(attribute.tupleSize, components);
    // An attribute may be narrower than its input, so 2 floats can feed a vec4, but 3 floats do
    // not fit a vec2.
    QVERIFY(components <= componentsOf(entry.value(QLatin1String("type")).toString()));
    QCOMPARE(attribute.type, int(QSGGeometry::FloatType));
    // The scene graph's batching finds the vertex positions by this flag, so the first attribute
    // alone must carry it.
    QCOMPARE(bool(attribute.isVertexCoordinate), index == 0);
}

void ShaderPackTest::verifyGlslEsVariant()
{
    QFETCH(QString, pack);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    const ShaderPackDump &packDump = dump(pack);
    QVERIFY2(packDump.isValid(), qPrintable(packDump.error()));

    const QString source = packDump.variantSource(QStringLiteral("GLSL 100 es [Standard]"));
    // An unknown variant yields an empty source and stops here; otherwise the checks for absent
    // texts would pass on nothing.
    QVERIFY2(source.contains(QLatin1String("#version 100")), qPrintable(source.left(200)));
    const QStringList sourceLines = source.split(QLatin1Char('\n'));
    // Lines must match whole, indentation included, while the absent texts are searched for
    // anywhere in the source.
    for (const QString &line : std::as_const(lines))
        QVERIFY2(sourceLines.contains(line), qPrintable(line));
    for (const QString &text : std::as_const(absent))
        QVERIFY2(!source.contains(text), qPrintable(text));
}

