/*
 * Runs the shader baker's command line tool on each listed pack, turns the text it prints into a
 * PackDump and compares that with a table of expectations. The table feeds both ends: the _data
 * functions make test rows from it, and the tests then find the row's pack, block member or stage
 * variable in the dump by name. Dumps are cached per pack for the life of the process, so the
 * baker runs once per pack however many rows ask for it. A test checks the dump's error text
 * before it reads the rest.
 */
#include "piechartshader.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

// The baked chart shader packs, read back through the shader baker's dump mode: their
// variants, their uniform block against the offsets the C++ shaders write, and their stage
// interfaces. A pack joins by adding one entry to packExpectations().
class tst_ShaderPacks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void uniformMembers_data();
    void uniformMembers();
    void stageInterface_data();
    void stageInterface();
};

namespace {
// The expected offset and stride are literals, while the cpp fields come from the C++ shader's
// constants. Pack and constants are thus compared with a third, independent value.
struct UniformMember
{
    QString name;
    QString type;
    int offset;    // the layout the shaders are written for
    int cppOffset; // what the C++ shader writes at
    // 0 means the member is not an array; uniformMembers() then requires empty dimensions and
    // ignores both strides.
    int arrayCount = 0;
    int arrayStride = 0;
    int cppArrayStride = 0;
};

// Found in the dump by name, then compared by type and location. The location is what ties a
// vertex output to the fragment input that reads it.
struct StageVariable
{
    QString name;
    QString type;
    int location;
};

// The file name goes without the .qsb suffix, which dumpPack() appends. The stage is spelled as
// the dump prints it.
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

// Both stages declare the same block, so the vertex and fragment entries share this one table.
QList<UniformMember> pieChartBlock()
{
    using S = PieChartShader;
    // The offsets follow std140 alignment. opacity ends at 68, and a vec2 needs a multiple of 8,
    // so aspect is at 72; outerRadius ends at 88, and a vec4 needs a multiple of 16, so
    // backgroundColor is at 96. The arrays take 100 * 16 = 1600 bytes each: segments runs from 128
    // to 1728 and colors from there to 3328, the block size.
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

// The list is built on the first call and lives until the program ends, so references and pointers
// into it stay valid.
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

// Returns null for an unknown name. The tests use the result unchecked because their rows are made
// from the same table.
const PackExpectation *expectationFor(const QString &file)
{
    // The loop variable has to be a reference: its address is returned, and a copy would be gone
    // by then.
    for (const PackExpectation &pack : packExpectations()) {
        if (pack.file == file)
            return &pack;
    }
    return nullptr;
}

// What the baker's dump mode prints about a pack.
struct PackDump
{
    // Empty when the dump is usable.
    QString error;
    QString stage;
    QStringList variants; // "GLSL 100 es [Standard]", ...
    QJsonObject reflection;
};

// The first balanced {...} after the marker; reflection names never contain braces.
QByteArray jsonObjectAfter(const QByteArray &text, const QByteArray &marker)
{
    // A missing marker gives -1, which makes the outer search start at the last byte, so no
    // balanced object is found and the result is empty.
    const qsizetype begin = text.indexOf('{', text.indexOf(marker));
    int depth = 0;
    for (qsizetype i = begin; begin >= 0 && i < text.size(); ++i) {
        if (text.at(i) == '{')
            ++depth;
        else if (text.at(i) == '}' && --depth == 0)
            return text.mid(begin, i - begin + 1);
    }
    // No brace, or braces that never balance. The empty text then fails to parse as JSON, and
    // dumpPack() reports that.
    return {};
}

// Problems are returned in the error field: the QtTest check macros return without a value, so
// they do not fit a function that returns one.
PackDump dumpPack(const QString &file)
{
    PackDump dump;
    QProcess qsb;
    qsb.start(QStringLiteral(PLOTVANE_QSB),
              {QStringLiteral("-d"), QDir(QStringLiteral(PLOTVANE_SHADER_PACK_DIR)).filePath(file + ".qsb")});
    // The wait comes first because exit status and exit code mean something only once the process
    // has ended. It also fails when the tool could not be started or takes longer than 30 seconds;
    // errorString() covers those cases, and the standard error output covers a tool that ran and
    // failed.
    if (!qsb.waitForFinished(30000) || qsb.exitStatus() != QProcess::NormalExit || qsb.exitCode() != 0) {
        dump.error = QStringLiteral("qsb -d failed for %1: %2 %3")
                         .arg(file, qsb.errorString(), QString::fromLocal8Bit(qsb.readAllStandardError()));
        return dump;
    }
    const QByteArray output = qsb.readAllStandardOutput();

    static const QRegularExpression stageLine(QStringLiteral("^Stage: (\\w+)$"), QRegularExpression::MultilineOption);
    // From an indented line such as "Shader 0: GLSL 100 es [Standard]" this captures "GLSL 100 es
    // [Standard]". The multiline option lets the anchors match at every line instead of just at
    // the ends of the text.
    static const QRegularExpression variantLine(QStringLiteral("^\\s+Shader \\d+: (.+ \\[\\w+\\])$"),
                                                QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(output);
    dump.stage = stageLine.match(text).captured(1);
    // The variant list comes before the reflection; the shader bodies after it repeat the titles.
    const QString header = text.left(text.indexOf(QStringLiteral("Reflection info:")));
    for (auto it = variantLine.globalMatch(header); it.hasNext();)
        dump.variants.append(it.next().captured(1));

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(jsonObjectAfter(output, "Reflection info:"), &parseError);
    // Also reached when no object was found after the marker, since empty text is a parse error.
    if (!json.isObject())
        dump.error = QStringLiteral("no reflection in the dump of %1: %2").arg(file, parseError.errorString());
    dump.reflection = json.object();
    return dump;
}

// A failed dump is cached as well, so its error shows up in each row without another run. Use the
// reference before asking for a different file: inserting into a QHash can move its entries.
const PackDump &packDump(const QString &file)
{
    static QHash<QString, PackDump> dumps;
    auto it = dumps.find(file);
    if (it == dumps.end())
        it = dumps.insert(file, dumpPack(file));
    return *it;
}

// Gives an empty object when nothing matches. memberOf() accepts that and returns an empty object
// in turn, so the two can be chained with a single check at the end.
QJsonObject blockNamed(const PackDump &dump, const QString &name)
{
    for (const QJsonValue &block : dump.reflection.value(QLatin1String("uniformBlocks")).toArray()) {
        if (block[QLatin1String("blockName")].toString() == name)
            return block.toObject();
    }
    return {};
}

QJsonObject memberOf(const QJsonObject &block, const QString &name)
{
    for (const QJsonValue &member : block.value(QLatin1String("members")).toArray()) {
        if (member[QLatin1String("name")].toString() == name)
            return member.toObject();
    }
    return {};
}

// Crosses the six targets with the stage's flavours: 6 * 2 = 12 titles for a vertex shader, 6 * 1
// = 6 for a fragment shader. The result is sorted, so the caller has to sort its own list before
// comparing.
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

void tst_ShaderPacks::variants_data()
{
    addPackRows();
}

void tst_ShaderPacks::variants()
{
    QFETCH(QString, file);
    const PackExpectation *expected = expectationFor(file);
    const PackDump &dump = packDump(file);
    QVERIFY2(dump.error.isEmpty(), qPrintable(dump.error));

    QCOMPARE(dump.stage, expected->stage);
    // Sorts a copy, as the cached dump is shared and const.
    QStringList variants = dump.variants;
    variants.sort();
    QCOMPARE(variants.size(), expected->stage == QLatin1String("Vertex") ? 12 : 6);
    QCOMPARE(variants, expectedVariants(expected->stage));
}

void tst_ShaderPacks::uniformBlock_data()
{
    addPackRows();
}

void tst_ShaderPacks::uniformBlock()
{
    QFETCH(QString, file);
    const PackExpectation *expected = expectationFor(file);
    const PackDump &dump = packDump(file);
    QVERIFY2(dump.error.isEmpty(), qPrintable(dump.error));

    const QJsonArray blocks = dump.reflection.value(QLatin1String("uniformBlocks")).toArray();
    QCOMPARE(blocks.size(), 1);
    const QJsonObject block = blockNamed(dump, QStringLiteral("buf"));
    QVERIFY2(!block.isEmpty(), "no uniform block named buf");
    QCOMPARE(block.value(QLatin1String("structName")).toString(), QStringLiteral("ubuf"));
    // The fallback of -1 matters because 0 is the expected value: with the default fallback of 0,
    // a missing key would pass. The same goes for the set below.
    QCOMPARE(block.value(QLatin1String("binding")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("set")).toInt(-1), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), expected->blockSize);
    QCOMPARE(expected->cppBlockSize, expected->blockSize);
    // A member the table does not know would be a member the C++ side never writes.
    QCOMPARE(block.value(QLatin1String("members")).toArray().size(), expected->members.size());
}

// One row per member, named like "piechart.vert/opacity", so a wrong offset points at its member
// and the other rows still run.
void tst_ShaderPacks::uniformMembers_data()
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

void tst_ShaderPacks::uniformMembers()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, offset);
    QFETCH(int, cppOffset);
    QFETCH(int, arrayCount);
    QFETCH(int, arrayStride);
    QFETCH(int, cppArrayStride);
    const PackDump &dump = packDump(file);
    QVERIFY2(dump.error.isEmpty(), qPrintable(dump.error));

    // A missing block and a missing member both end up here as an empty object.
    const QJsonObject member = memberOf(blockNamed(dump, QStringLiteral("buf")), name);
    QVERIFY2(!member.isEmpty(), qPrintable(QStringLiteral("no member %1 in buf").arg(name)));
    QCOMPARE(member.value(QLatin1String("type")).toString(), type);
    QCOMPARE(member.value(QLatin1String("offset")).toInt(-1), offset);
    QCOMPARE(cppOffset, offset);

    const QJsonArray dims = member.value(QLatin1String("arrayDims")).toArray();
    if (arrayCount == 0) {
        QVERIFY(dims.isEmpty());
        return;
    }
    // For segments the dump has to give the single dimension 100 and a size of 1600, and 1600 /
    // 100 = 16, although a vec2 alone takes 8 bytes.
    QCOMPARE(dims.size(), 1);
    QCOMPARE(dims.at(0).toInt(), arrayCount);
    // The dump gives the array's total size; std140 pads every element to the same stride.
    QCOMPARE(member.value(QLatin1String("size")).toInt() / arrayCount, arrayStride);
    QCOMPARE(cppArrayStride, arrayStride);
}

// The direction column holds the key of the matching array in the reflection, so stageInterface()
// handles inputs and outputs with the same code.
void tst_ShaderPacks::stageInterface_data()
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

void tst_ShaderPacks::stageInterface()
{
    QFETCH(QString, file);
    QFETCH(QString, direction);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, location);
    const PackDump &dump = packDump(file);
    QVERIFY2(dump.error.isEmpty(), qPrintable(dump.error));

    QJsonObject variable;
    for (const QJsonValue &value : dump.reflection.value(direction).toArray()) {
        if (value[QLatin1String("name")].toString() == name)
            variable = value.toObject();
    }
    QVERIFY2(!variable.isEmpty(), qPrintable(QStringLiteral("no %1 named %2").arg(direction, name)));
    QCOMPARE(variable.value(QLatin1String("type")).toString(), type);
    // Location 0 is a real expectation, so a missing key has to read as -1.
    QCOMPARE(variable.value(QLatin1String("location")).toInt(-1), location);
}

QTEST_GUILESS_MAIN(tst_ShaderPacks)
#include "tst_shaderpacks.moc"
