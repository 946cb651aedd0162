#include "linechartshader.h"
#include "linesegmentnode.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

// The baked line packs, read back through the shader baker's reflection: what the C++ side
// writes must be where the shaders read it.
class tst_LineChartPack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shaderCount_data();
    void shaderCount();
    void uniformOffsets_data();
    void uniformOffsets();
    void vertexInputs_data();
    void vertexInputs();
    void vertexLayoutMatchesInputs();

private:
    QJsonObject reflection(const QString &pack);

    QHash<QString, QString> m_dumps;
};

namespace {
const QString VertexPack = QStringLiteral(PLOTVANE_LINECHART_VERT_QSB);
const QString FragmentPack = QStringLiteral(PLOTVANE_LINECHART_FRAG_QSB);

int componentsOf(const QString &type)
{
    if (type == QLatin1String("float"))
        return 1;
    if (type.startsWith(QLatin1String("vec")))
        return type.mid(3).toInt();
    return 0;
}
}

void tst_LineChartPack::initTestCase()
{
    for (const QString &pack : {VertexPack, FragmentPack}) {
        QProcess qsb;
        qsb.start(QStringLiteral(PLOTVANE_QSB), {QStringLiteral("-d"), pack});
        QVERIFY2(qsb.waitForFinished(30000), qPrintable(pack));
        QCOMPARE(qsb.exitCode(), 0);
        m_dumps.insert(pack, QString::fromUtf8(qsb.readAllStandardOutput()));
    }
}

QJsonObject tst_LineChartPack::reflection(const QString &pack)
{
    // The dump prints the reflection as one JSON object after this label.
    const QString dump = m_dumps.value(pack);
    const qsizetype start = dump.indexOf(QLatin1Char('{'), dump.indexOf(QLatin1String("Reflection info:")));
    if (start < 0)
        return {};
    int depth = 0;
    for (qsizetype i = start; i < dump.size(); ++i) {
        if (dump[i] == QLatin1Char('{'))
            ++depth;
        else if (dump[i] == QLatin1Char('}') && --depth == 0)
            return QJsonDocument::fromJson(dump.mid(start, i - start + 1).toUtf8()).object();
    }
    return {};
}

void tst_LineChartPack::shaderCount_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<int>("shaders");

    // Six targets; the vertex stage also in the batchable variant.
    QTest::newRow("vertex") << VertexPack << 12;
    QTest::newRow("fragment") << FragmentPack << 6;
}

void tst_LineChartPack::shaderCount()
{
    QFETCH(QString, pack);
    QFETCH(int, shaders);

    QVERIFY2(m_dumps.value(pack).contains(QStringLiteral("Has %1 shaders").arg(shaders)), qPrintable(pack));
}

void tst_LineChartPack::uniformOffsets_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("offset");

    const std::pair<const char *, int> members[] = {
        {"matrix", LineChartShader::MatrixOffset},
        {"opacity", LineChartShader::OpacityOffset},
        {"lineWidth", LineChartShader::LineWidthOffset},
        {"aspect", LineChartShader::AspectOffset},
        {"smoothing", LineChartShader::SmoothingOffset},
    };
    for (const auto &[name, offset] : members) {
        QTest::addRow("vertex %s", name) << VertexPack << QString::fromLatin1(name) << offset;
        QTest::addRow("fragment %s", name) << FragmentPack << QString::fromLatin1(name) << offset;
    }
}

void tst_LineChartPack::uniformOffsets()
{
    QFETCH(QString, pack);
    QFETCH(QString, member);
    QFETCH(int, offset);

    const QJsonArray blocks = reflection(pack).value(QLatin1String("uniformBlocks")).toArray();
    QCOMPARE(blocks.size(), 1);
    const QJsonObject block = blocks.first().toObject();
    QCOMPARE(block.value(QLatin1String("blockName")).toString(), QStringLiteral("buf"));
    QCOMPARE(block.value(QLatin1String("binding")).toInt(), 0);
    QCOMPARE(block.value(QLatin1String("size")).toInt(), int(LineChartShader::UniformBlockSize));
    for (const QJsonValue &value : block.value(QLatin1String("members")).toArray()) {
        if (value.toObject().value(QLatin1String("name")).toString() == member) {
            QCOMPARE(value.toObject().value(QLatin1String("offset")).toInt(), offset);
            return;
        }
    }
    QFAIL(qPrintable(member + QStringLiteral(" is not in the block")));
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

    for (const QJsonValue &value : reflection(VertexPack).value(QLatin1String("inputs")).toArray()) {
        const QJsonObject input = value.toObject();
        if (input.value(QLatin1String("name")).toString() == name) {
            QCOMPARE(input.value(QLatin1String("location")).toInt(), location);
            QCOMPARE(input.value(QLatin1String("type")).toString(), type);
            return;
        }
    }
    QFAIL(qPrintable(name + QStringLiteral(" is not an input")));
}

void tst_LineChartPack::vertexLayoutMatchesInputs()
{
    // Every attribute of the segment's 172-byte vertex feeds an input at its position with
    // room for its components; the byte offsets follow one another.
    QHash<int, int> inputs;
    for (const QJsonValue &value : reflection(VertexPack).value(QLatin1String("inputs")).toArray()) {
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
        offset += attribute.tupleSize * int(sizeof(float));
    }
    QCOMPARE(offset, set.stride);
    QVERIFY(set.attributes[0].isVertexCoordinate);
}

QTEST_GUILESS_MAIN(tst_LineChartPack)
#include "tst_linechartpack.moc"
