/*
 * Builds small QML documents from text, runs their script functions and checks what a script gets
 * from a data source: its count, values, bounds and change signals, and the route an array takes
 * into it. A test passes the body of an item to create(), then calls functions on the returned
 * root or reads its properties. The documents share one engine, but each root belongs to the test
 * that asked for it. Values alone can't show how an array was read, so the last test also compares
 * counters kept inside the source, reached through ArraySourceProbe.
 */
#include "arraysource.h"
#include "enginearrayreader_p.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <memory>

// Any data source read from QML as a chart reads it: its count, each value and its bounds.
class tst_DataSourceQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readable_data();
    void readable();
    void countFollowsTheSource();
    void numbersFromQml();
    void arraysOfNumbersFromQml_data();
    void arraysOfNumbersFromQml();

private:
    std::unique_ptr<QObject> create(const QByteArray &body);
    // The roots from create() sit in local pointers of the tests, so they are gone before this
    // member is; bindings and script calls need the engine alive.
    QQmlEngine m_engine;
};

namespace Plotvane {
// Reads how often a source converted a JavaScript value into a list of variants.
class ArraySourceProbe
{
public:
    static int variantConversions(const ArraySource &source) { return source.m_variantConversions; }
    static int engineReads(const ArraySource &source) { return source.m_engineReads; }
};
}

// The body goes inside an Item, so it can hold properties, functions and child objects. The caller
// owns the root. If the text doesn't compile, the result is null and the errors are printed, so
// callers check it before use.
std::unique_ptr<QObject> tst_DataSourceQml::create(const QByteArray &body)
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport org.orvik.plotvane\nItem {\n" + body + "}\n", QUrl());
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        qWarning().noquote() << component.errorString();
    return root;
}

void tst_DataSourceQml::readable_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected"); // count|values|minimum|maximum as QML prints them

    // Values keep the source's order while the bounds are searched: 3, 1, 2 has minimum 1 and
    // maximum 3.
    QTest::newRow("array") << QByteArray("ArraySource { array: [3, 1, 2] }") << "3|3,1,2|1|3";
    QTest::newRow("strings") << QByteArray("ArraySource { array: [\"b\", \"a\"] }") << "2|b,a|a|b";
    QTest::newRow("single value") << QByteArray("SingleValueSource { value: 4.5 }") << "1|4.5|4.5|4.5";
    // A history source has a property called item: the values stay readable beside it.
    QTest::newRow("history") << QByteArray("HistoryProxySource { source: SingleValueSource { id: v; value: 7 }\n"
                                           "maximumHistory: 3\n"
                                           "Component.onCompleted: { v.value = 8; v.value = 5 } }")
                             << "2|5,8|5|8";
    // With no values to join and no bounds, three empty fields follow the count.
    QTest::newRow("empty") << QByteArray("ArraySource { }") << "0|||";
}

void tst_DataSourceQml::readable()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);
    const std::unique_ptr<QObject> root = create(
        "property DataSource source: " + source + "\n"
        "function describe() { let values = []\n"
        "  for (let i = 0; i < source.count; ++i) values.push(source.valueAt(i))\n"
        "  return [source.count, values.join(','), source.minimumValue() ?? '', source.maximumValue() ?? ''].join('|') }\n");
    QVERIFY(root);
    QVariant described;
    // An untyped QML function takes and returns variants, so the return argument has to be a
    // QVariant.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "describe", Q_RETURN_ARG(QVariant, described)));
    QCOMPARE(described.toString(), expected);
}

// A binding to the count follows the source's changes.
void tst_DataSourceQml::countFollowsTheSource()
{
    const std::unique_ptr<QObject> root = create("property var values: ArraySource { array: [1, 2] }\n"
                                                 "property int shown: values.count\n"
                                                 "function grow() { values.array = [1, 2, 3, 4] }\n");
    QVERIFY(root);
    QCOMPARE(root->property("shown").toInt(), 2);
    QVERIFY(QMetaObject::invokeMethod(root.get(), "grow"));
    // No event loop runs in between: the binding is evaluated again while the array is being
    // assigned.
    QCOMPARE(root->property("shown").toInt(), 4);
}

// Numbers handed over as list<real>: kept as doubles, read back, written back element by
// element, and what is not a list of numbers reads as the numbers a chart draws.
void tst_DataSourceQml::numbersFromQml()
{
    const std::unique_ptr<QObject> root = create(
        "property ArraySource source: ArraySource { numbers: [1, 2.5, -3] }\n"
        "property ArraySource words: ArraySource { array: [\"4\", \"x\", 2] }\n"
        "property int changes: 0\n"
        "Connections { target: source; function onDataChanged() { changes++ } }\n"
        "function read(s) { let v = []; for (let i = 0; i < s.count; ++i) v.push(s.valueAt(i)); return v.join(',') }\n"
        "function assign(list) { source.numbers = list }\n"
        "function writeFirst(value) { source.numbers[0] = value }\n");
    QVERIFY(root);
    // An invalid argument stands for no argument, so an undefined value can't be passed to a
    // function this way.
    auto call = [&](const char *function, const QVariant &argument = {}) {
        QVariant result;
        if (argument.isValid())
            QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, result));
        return result;
    };
    auto *source = root->property("source").value<QObject *>();
    QVERIFY(source);
    auto readSource = [&]() {
        QVariant result;
        QMetaObject::invokeMethod(root.get(), "read", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant::fromValue(source)));
        return result.toString();
    };
    QCOMPARE(readSource(), QStringLiteral("1,2.5,-3"));
    QCOMPARE(source->property("numbers").value<QList<qreal>>(), (QList<qreal>{1, 2.5, -3}));
    // Numbers set through one property can be read through the other, here as variants.
    QCOMPARE(source->property("array").toList().at(1).toDouble(), 2.5);

    call("assign", QVariant::fromValue(QVariantList{4, 5}));
    QCOMPARE(readSource(), QStringLiteral("4,5"));
    // This is 1 and not 2: the numbers given when the document was created are not counted, just
    // the assignment of 4, 5.
    QCOMPARE(root->property("changes").toInt(), 1);
    // Assigning an equal list is no change and must not be announced.
    call("assign", QVariant::fromValue(QVariantList{4, 5}));
    QCOMPARE(root->property("changes").toInt(), 1);
    // Writing an element of the property writes the whole list back, so 4, 5 becomes 9, 5 and
    // counts as one more change.
    call("writeFirst", 9);
    QCOMPARE(readSource(), QStringLiteral("9,5"));
    QCOMPARE(root->property("changes").toInt(), 2);

    auto *words = root->property("words").value<QObject *>();
    QVERIFY(words);
    // Text that reads as a number is converted and other text becomes 0, so the three places stay
    // in step with the array: "4", "x", 2 gives 4, 0, 2.
    QCOMPARE(words->property("numbers").value<QList<qreal>>(), (QList<qreal>{4, 0, 2}));
}

QTEST_MAIN(tst_DataSourceQml)
void tst_DataSourceQml::arraysOfNumbersFromQml_data()
{
    QTest::addColumn<QByteArray>("array");
    QTest::addColumn<QString>("values");
    // How often the source had to build a list of variants; 0 means the array was taken as
    // numbers.
    QTest::addColumn<int>("conversions");
    QTest::addColumn<bool>("fromStorage"); // read straight from the engine, where the build can

    QTest::newRow("numbers") << QByteArray("[3, 1.5, -2]") << QStringLiteral("3,1.5,-2") << 0 << true;
    QTest::newRow("Float64Array") << QByteArray("new Float64Array([3, 1.5, -2])") << QStringLiteral("3,1.5,-2") << 0 << true;
    QTest::newRow("Int16Array") << QByteArray("new Int16Array([3, 1, -2])") << QStringLiteral("3,1,-2") << 0 << true;
    // An empty array counts as an array of numbers, so it needs no conversion either.
    QTest::newRow("empty") << QByteArray("[]") << QString() << 0 << true;
    QTest::newRow("names") << QByteArray("[\"b\", \"a\"]") << QStringLiteral("b,a") << 1 << false;
    // A single NaN takes the whole array off the numeric route, yet it must still read back as
    // NaN.
    QTest::newRow("with NaN") << QByteArray("[1, NaN]") << QStringLiteral("1,NaN") << 1 << false;
}

// A binding and an assignment from a script alike: arrays of numbers and typed arrays are read
// as numbers, without a list of variants; anything else is converted as before.
void tst_DataSourceQml::arraysOfNumbersFromQml()
{
    QFETCH(QByteArray, array);
    QFETCH(QString, values);
    QFETCH(int, conversions);
    QFETCH(bool, fromStorage);

    const std::unique_ptr<QObject> root = create(
        "property ArraySource bound: ArraySource { array: " + array + " }\n"
        "property ArraySource assigned: ArraySource { }\n"
        "function assign() { assigned.array = " + array + " }\n"
        "function read(s) { let v = []; for (let i = 0; i < s.count; ++i) v.push(s.valueAt(i)); return v.join(',') }\n");
    QVERIFY(root);
    QVERIFY(QMetaObject::invokeMethod(root.get(), "assign"));
    // One source gets the array from its binding, the other from the script's assignment. The
    // counters belong to the individual source, so both must show the same figures.
    for (const char *name : {"bound", "assigned"}) {
        auto *source = root->property(name).value<Plotvane::ArraySource *>();
        QVERIFY(source);
        QVariant read;
        QVERIFY(QMetaObject::invokeMethod(root.get(), "read", Q_RETURN_ARG(QVariant, read),
                                          Q_ARG(QVariant, QVariant::fromValue(static_cast<QObject *>(source)))));
        QCOMPARE(read.toString(), values);
        QCOMPARE(Plotvane::ArraySourceProbe::variantConversions(*source), conversions);
        // The && binds tighter than the ?:, so one read is expected if the row allows it and the
        // build supports it. Without that support the reads are 0, but the conversions checked
        // above must still be 0 for numbers.
        QCOMPARE(Plotvane::ArraySourceProbe::engineReads(*source),
                 fromStorage && Plotvane::EngineArrayReader::isAvailable() ? 1 : 0);
    }
}

#include "tst_datasourceqml.moc"
