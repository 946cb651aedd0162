/*
 * Tests the charts module from outside, through its embedded resources and through small QML
 * documents compiled under its import. The resource tests read the qmldir and the shader files
 * without a QML engine. The type tests pass an import line and a body to create(), which hands
 * back either an object or the errors, and then check the class name, the refusal reason or the
 * property values. The type tests cover the import both with and without a version.
 */
#include "expectedqmldir.h"

#include <QtCore/QFile>
#include <QtCore/QResource>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <memory>

// Generated from the classes' QML declarations and exported by the library.
void qml_register_types_org_orvik_plotvane();

// The charts module as an application that links the library sees it: its qmldir and shader
// resources, and the types that `import org.orvik.plotvane` resolves.
class tst_PlotvaneModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qmldirFromResources();
    void shaderPacks_data();
    void shaderPacks();
    void creatableTypes_data();
    void creatableTypes();
    void refusedTypes_data();
    void refusedTypes();
    void uncreatableTypesAreStillTypes();
};

namespace {
const QString QmldirPath = QStringLiteral(":/qt/qml/org/orvik/plotvane/qmldir");

// Filled during static initialisation, before main() runs; the lines come from expectedqmldir.h.
const QStringList ExpectedQmldir = expectedQmldir();

// Both forms must resolve to the same types, so the type tests run once for each.
const QStringList ImportStatements = {QStringLiteral("import org.orvik.plotvane"),
                                      QStringLiteral("import org.orvik.plotvane 1.0")};

// The errors of a component made from a one-line QML body under the given import.
struct Created
{
    // Owned by the caller and null on failure. It outlives the component that made it but must not
    // outlive the engine, so the tests declare the engine first and it is destroyed last.
    std::unique_ptr<QObject> object;
    QList<QQmlError> errors;
};

Created create(QQmlEngine &engine, const QString &import, const QString &body)
{
    QQmlComponent component(&engine);
    component.setData((import + QLatin1Char('\n') + body).toUtf8(), QUrl(QStringLiteral("file:///module.qml")));
    Created result;
    if (component.isReady())
        result.object.reset(component.create());
    // Read after create(), so that errors raised while the object is built are included along with
    // compile errors. They are copied because the component ends with this function.
    result.errors = component.errors();
    return result;
}

// Nothing else of the library is called before the first QML import, so an optimised build
// would let the linker's --as-needed drop it; reading this address keeps it.
void (*volatile const registration)() = &qml_register_types_org_orvik_plotvane;

QString describe(const QList<QQmlError> &errors)
{
    QStringList texts;
    for (const QQmlError &error : errors)
        texts.append(error.toString());
    return texts.join(QLatin1Char('\n'));
}
}

void tst_PlotvaneModule::qmldirFromResources()
{
    QFile file(QmldirPath);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));

    // Line by line. Qt 6.4's generator ends the file with an empty line, and splitting at the
    // final newline gives one more; nothing else may follow the seven lines.
    for (qsizetype i = 0; i < ExpectedQmldir.size(); ++i) {
        // Checked before at(), which must not be given an index past the end; a file that is too
        // short then fails with its line count.
        QVERIFY2(i < lines.size(), qPrintable(QStringLiteral("only %1 lines").arg(lines.size())));
        QCOMPARE(lines.at(i), ExpectedQmldir.at(i));
    }
    for (qsizetype i = ExpectedQmldir.size(); i < lines.size(); ++i)
        QVERIFY2(lines.at(i).isEmpty(), qPrintable(QStringLiteral("extra line %1: %2").arg(i + 1).arg(lines.at(i))));

    // Stored as plain text.
    const QResource resource(QmldirPath);
    QVERIFY(resource.isValid());
    // QFile unpacks compressed resources unasked, so the text comparison above would pass either
    // way; only the resource itself tells how it is stored.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    // The registration function is exported under its generated name.
    QVERIFY(registration != nullptr);
}

void tst_PlotvaneModule::shaderPacks_data()
{
    QTest::addColumn<QString>("name");
    for (const char *chart : {"barchart", "linechart", "piechart"}) {
        for (const char *stage : {"vert", "frag"}) {
            // Three charts by two stages make six rows, the first being barchart.vert.qsb.
            const QString name = QStringLiteral("%1.%2.qsb").arg(QLatin1String(chart), QLatin1String(stage));
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

void tst_PlotvaneModule::shaderPacks()
{
    QFETCH(QString, name);
    // Readable as soon as the library is loaded, before any QML import.
    QFile pack(QStringLiteral(":/qt/qml/org/orvik/plotvane/shaders/") + name);
    QVERIFY2(pack.open(QIODevice::ReadOnly), qPrintable(pack.fileName()));
    // Opening succeeds for an empty file too, so the size is checked separately.
    QVERIFY(pack.size() > 0);
}

void tst_PlotvaneModule::creatableTypes_data()
{
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("className");

    // Pairs the name used in QML with the C++ class name including its namespace, as the meta
    // object reports it.
    const QList<std::pair<QString, QByteArray>> types = {
        {QStringLiteral("ArraySource"), "Plotvane::ArraySource"},
        {QStringLiteral("BarChart"), "Plotvane::BarChart"},
        {QStringLiteral("ChartAxisSource"), "Plotvane::ChartAxisSource"},
        {QStringLiteral("ColorGradientSource"), "Plotvane::ColorGradientSource"},
        {QStringLiteral("HistoryProxySource"), "Plotvane::HistoryProxySource"},
        {QStringLiteral("MapProxySource"), "Plotvane::MapProxySource"},
        {QStringLiteral("ModelSource"), "Plotvane::ModelSource"},
        {QStringLiteral("PieChart"), "Plotvane::PieChart"},
        {QStringLiteral("SingleValueSource"), "Plotvane::SingleValueSource"},
    };
    // Nine types under two imports make 18 rows, with the import in the row name to tell them
    // apart.
    for (const QString &import : ImportStatements) {
        for (const auto &[type, className] : types)
            QTest::addRow("%s, %s", qPrintable(import), qPrintable(type)) << import << type << className;
    }
}

void tst_PlotvaneModule::creatableTypes()
{
    QFETCH(QString, import);
    QFETCH(QString, type);
    QFETCH(QByteArray, className);

    QQmlEngine engine;
    const Created created = create(engine, import, type + QStringLiteral(" {}"));
    // Ends the test on failure, so the next line never dereferences a null object.
    QVERIFY2(created.object, qPrintable(describe(created.errors)));
    QCOMPARE(QByteArray(created.object->metaObject()->className()), className);
}

void tst_PlotvaneModule::refusedTypes_data()
{
    QTest::addColumn<QString>("import");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("reason");

    // The reasons are compared exactly, including case: Chart has "Base class" but XYChart has
    // "Base Class".
    const QList<std::pair<QString, QString>> types = {
        {QStringLiteral("Chart"), QStringLiteral("Base class")},
        {QStringLiteral("XYChart"), QStringLiteral("Base Class")},
        {QStringLiteral("DataSource"), QStringLiteral("Abstract Base Class")},
        {QStringLiteral("Range"), QStringLiteral("Grouped Property")},
    };
    for (const QString &import : ImportStatements) {
        for (const auto &[type, reason] : types)
            QTest::addRow("%s, %s", qPrintable(import), qPrintable(type)) << import << type << reason;
    }
}

void tst_PlotvaneModule::refusedTypes()
{
    QFETCH(QString, import);
    QFETCH(QString, type);
    QFETCH(QString, reason);

    QQmlEngine engine;
    const Created created = create(engine, import, type + QStringLiteral(" {}"));
    QVERIFY(!created.object);
    // Guards constFirst() below, which needs a list that is not empty.
    QVERIFY(!created.errors.isEmpty());
    // description() is the bare message; toString(), as used in describe(), would add the URL and
    // position and never equal the reason.
    QCOMPARE(created.errors.constFirst().description(), reason);
}

void tst_PlotvaneModule::uncreatableTypesAreStillTypes()
{
    for (const QString &import : ImportStatements) {
        QQmlEngine engine;
        // Property types, type checks and enumerations through the uncreatable types.
        const Created created = create(engine, import, QStringLiteral(R"(
            PieChart {
                id: pie
                property Chart asChart: pie
                property DataSource source: ArraySource {}
                property bool isChart: pie instanceof Chart
                property int eachSource: Chart.IndexEachSource
                property int allValues: Chart.IndexAllValues
                property int zeroAtEnd: XYChart.ZeroAtEnd
                property XYChart bars: BarChart { xRange.from: 2; yRange.automatic: false }
                range.from: 5
            })"));
        // One unresolved type or property anywhere in the document prevents creation, so the error
        // text is what shows which line failed.
        QVERIFY2(created.object, qPrintable(describe(created.errors)));
        QObject *pie = created.object.get();
        // The same pointer comes back through a property of type Chart, so a PieChart is accepted
        // as a Chart without being wrapped or copied.
        QCOMPARE(pie->property("asChart").value<QObject *>(), pie);
        QVERIFY(pie->property("source").value<QObject *>());
        QVERIFY(pie->property("isChart").toBool());
        // Pins the numbers behind the enumeration names: reordering the enumerators would fail
        // here even though the names still resolve.
        QCOMPARE(pie->property("eachSource").toInt(), 2);
        QCOMPARE(pie->property("allValues").toInt(), 3);
        QCOMPARE(pie->property("zeroAtEnd").toInt(), 1);
        // The range object cannot be created from QML but exists as part of the chart, so
        // range.from in the document writes into it and 5 is read back.
        auto *range = pie->property("range").value<QObject *>();
        QVERIFY(range);
        QCOMPARE(range->property("from").toDouble(), 5.0);
        auto *bars = pie->property("bars").value<QObject *>();
        QVERIFY(bars);
        // The 2 was set through xRange.from on a BarChart held in an XYChart property, so grouped
        // properties also work on the nested object.
        QCOMPARE(bars->property("xRange").value<QObject *>()->property("from").toDouble(), 2.0);
        QCOMPARE(bars->property("yRange").value<QObject *>()->property("automatic").toBool(), false);
    }
}

// Creates the application object that QQmlEngine needs before it can be constructed.
QTEST_MAIN(tst_PlotvaneModule)
#include "tst_plotvanemodule.moc"
