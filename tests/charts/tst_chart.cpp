/*
 * Checks a chart through its public surface: setters, the value-source list, hidden indices, and
 * what happens when a data source changes or dies. A typical case builds a fresh chart, attaches
 * spies or a recorder only once the starting state is in place, performs one step and compares the
 * signals, the recompute count and the list the chart saw while recomputing. Data-driven cases
 * take their rows from the slot of the same name ending in _data. Three member sources are shared
 * by the cases and outlive the local charts, so their contents carry over from one case to the
 * next and counts are compared as differences.
 */
#include "arraysource.h"
#include "barchart.h"
#include "chart.h"
#include "countingchart.h"
#include "piechart.h"
#include "signalrecorder.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlExpression>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

using TestChart = CountingChart<Chart>;

// The chart base: its setters and their signal order, the value-source list from C++ and from
// QML, how source changes reach onDataChanged(), and sources that are destroyed under it.
class tst_Chart : public QObject
{
    Q_OBJECT

public:
    // The first four run through the callbacks of the QML list property, the last three through
    // the chart's own methods. RemoveIndex and RemoveObject tell the two overloads of
    // removeValueSource() apart.
    enum Operation { Append, Clear, Replace, RemoveLast, Insert, RemoveIndex, RemoveObject };

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. It sets the names only,
    // which source() and names() rely on; the arrays keep what an earlier case left in them.
    void init();

    void defaults();
    void setterSignalOrder_data();
    void setterSignalOrder();
    void highlightReset();
    void componentCompleteRecomputes();
    void colorSourceForwardsNameSourcesDoNot();
    void desaturate_data();
    void desaturate();
    void withoutColorSourceWarnsOnce_data();
    void withoutColorSourceWarnsOnce();

    void valueSourceOperations_data();
    void valueSourceOperations();
    void valueSourceOperationsFromQml_data();
    void valueSourceOperationsFromQml();

    void hiddenSeriesFollowTheirSources_data();
    void hiddenSeriesFollowTheirSources();
    void hiddenSeriesFromQml();

    void destroyedValueSourceLeavesTheList();
    void sourceListedTwice();
    void sourceListedTwiceIsDestroyed();
    void colorSourceThatIsAlsoAValueSource();
    void destroyedDataSourcesReadAsNone();

private:
    // Looks a shared source up by object name. A name that matches none gives null, which is how
    // the data rows pass a null source.
    ChartDataSource *source(const QString &name);
    // The value sources as "a,b,...", by object name ("null" for a null entry).
    static QString names(const QList<ChartDataSource *> &sources);
    // One operation on the value-source list, through the QML list property or the invokables.
    static void apply(Chart &chart, Operation operation, int index, ChartDataSource *source);

    ArraySource m_a;
    ArraySource m_b;
    ArraySource m_c;
};

// Lets an Operation be stored in a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(tst_Chart::Operation)

void tst_Chart::init()
{
    m_a.setObjectName(QStringLiteral("a"));
    m_b.setObjectName(QStringLiteral("b"));
    m_c.setObjectName(QStringLiteral("c"));
}

ChartDataSource *tst_Chart::source(const QString &name)
{
    for (ArraySource *candidate : {&m_a, &m_b, &m_c}) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

void tst_Chart::apply(Chart &chart, Operation operation, int index, ChartDataSource *source)
{
    // The callbacks take the address of the list property, so it needs a named local. Append
    // ignores the index, and Clear and RemoveLast ignore both the index and the source.
    QQmlListProperty<ChartDataSource> list = chart.valueSourcesProperty();
    switch (operation) {
    case Append: list.append(&list, source); break;
    case Clear: list.clear(&list); break;
    case Replace: list.replace(&list, index, source); break;
    case RemoveLast: list.removeLast(&list); break;
    case Insert: chart.insertValueSource(index, source); break;
    case RemoveIndex: chart.removeValueSource(index); break;
    // Goes to the overload that takes an object; a null source arrives there as a null QObject
    // pointer, not as an index.
    case RemoveObject: chart.removeValueSource(static_cast<QObject *>(source)); break;
    }
}

QString tst_Chart::names(const QList<ChartDataSource *> &sources)
{
    // An empty list joins to an empty string while a stray null entry shows up as a word, so a
    // null left in the list cannot pass for an empty list.
    QStringList result;
    for (const ChartDataSource *entry : sources)
        result.append(entry ? entry->objectName() : QStringLiteral("null"));
    return result.join(QLatin1Char(','));
}

void tst_Chart::defaults()
{
    const TestChart chart;
    QCOMPARE(chart.indexingMode(), Chart::IndexEachSource);
    // Pins the number as well as the name: reordering the enum would fail here.
    QCOMPARE(int(chart.indexingMode()), 2);
    QCOMPARE(chart.highlight(), -1);
    // An invalid colour stands for "no dim colour"; the "dimColor to none" row sets the property
    // back to it.
    QVERIFY(!chart.dimColor().isValid());
    QVERIFY(chart.valueSources().isEmpty());
    QCOMPARE(chart.nameSource(), nullptr);
    QCOMPARE(chart.shortNameSource(), nullptr);
    QCOMPARE(chart.colorSource(), nullptr);
    QVERIFY(chart.flags().testFlag(QQuickItem::ItemHasContents));
    QCOMPARE(chart.dataChangedCalls(), 0);
}

void tst_Chart::setterSignalOrder_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("initial"); // invalid: keep the default
    QTest::addColumn<QVariant>("value");

    // The parameter type makes each variant hold a ChartDataSource pointer, whether it is given an
    // ArraySource or nullptr. A null source is therefore still a valid variant, unlike the empty
    // QVariant that means "keep the default".
    const auto sourceValue = [](ChartDataSource *source) { return QVariant::fromValue(source); };
    // Three transitions for each source property: none to a, a to b, and a to none.
    for (const char *property : {"nameSource", "shortNameSource", "colorSource"}) {
        QTest::addRow("%s", property) << QByteArray(property) << QVariant() << sourceValue(&m_a);
        QTest::addRow("%s to another", property) << QByteArray(property) << sourceValue(&m_a) << sourceValue(&m_b);
        QTest::addRow("%s to none", property)
            << QByteArray(property) << sourceValue(&m_a) << sourceValue(nullptr);
    }
    // The default is IndexEachSource, so this value is a real change and must be announced.
    QTest::newRow("indexingMode") << QByteArray("indexingMode") << QVariant()
                                  << QVariant::fromValue(Chart::IndexAllValues);
    QTest::newRow("highlight") << QByteArray("highlight") << QVariant() << QVariant(3);
    QTest::newRow("highlight to none") << QByteArray("highlight") << QVariant(3) << QVariant(-1);
    QTest::newRow("dimColor") << QByteArray("dimColor") << QVariant() << QVariant(QColor(0x2a, 0x2c, 0x33));
    QTest::newRow("dimColor to none") << QByteArray("dimColor") << QVariant(QColor(Qt::black)) << QVariant(QColor());
}

void tst_Chart::setterSignalOrder()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, value);

    TestChart chart;
    // Applied before the recorder is attached, so that the signals of this first assignment do not
    // end up in the comparison.
    if (initial.isValid())
        QVERIFY(chart.setProperty(property, initial));

    SignalRecorder recorder;
    // The callback writes into the same recorder as the signals, which puts the virtual call and
    // the signals into one ordered list.
    chart.setOnDataChanged([&recorder] { recorder.note("onDataChanged"); });
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    QVERIFY(recorder.watchProperty(&chart, property));

    QVERIFY(chart.setProperty(property, value));
    QCOMPARE(chart.property(property), value);
    // The chart recomputes first, then announces its data, then the property. For highlight the
    // entries are onDataChanged, dataChanged, highlightChanged, so a handler of either signal
    // finds the recompute already done.
    QCOMPARE(recorder.entries(), QByteArrayList({"onDataChanged", "dataChanged", property + "Changed"}));

    // Setting the value it already has must be silent: no recompute and no signal.
    recorder.clear();
    QVERIFY(chart.setProperty(property, value));
    QVERIFY(recorder.entries().isEmpty());
}

void tst_Chart::highlightReset()
{
    TestChart chart;
    SignalRecorder recorder;
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    QVERIFY(recorder.watch(&chart, "highlightChanged"));
    // Resetting through the meta property takes the RESET path that QML uses when undefined is
    // assigned to a property.
    const QMetaProperty highlight = chart.metaObject()->property(chart.metaObject()->indexOfProperty("highlight"));
    QVERIFY(highlight.isResettable());

    // The highlight is still -1 here, so the reset changes nothing and must announce nothing.
    highlight.reset(&chart);
    QVERIFY(recorder.entries().isEmpty());

    chart.setHighlight(2);
    recorder.clear();
    QVERIFY(highlight.reset(&chart));
    QCOMPARE(chart.highlight(), -1);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "highlightChanged"}));

    // 0 is a real index, not "none": resetting from it has to count as a change just as resetting
    // from 2 does.
    chart.setHighlight(0);
    recorder.clear();
    chart.resetHighlight();
    QCOMPARE(chart.highlight(), -1);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "highlightChanged"}));
}

void tst_Chart::componentCompleteRecomputes()
{
    TestChart chart;
    // QQuickItem declares classBegin() and componentComplete() protected. Through the interface
    // pointer they can be called from here, in the order the QML engine uses.
    QQmlParserStatus *status = &chart;
    status->classBegin();
    chart.insertValueSource(0, &m_a);
    const int calls = chart.dataChangedCalls();
    QCOMPARE(calls, 1); // assignments during construction are not held back

    SignalRecorder recorder;
    chart.setOnDataChanged([&recorder] { recorder.note("onDataChanged"); });
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    // Completion recomputes once more although nothing changed since the insertion, and announces
    // it with dataChanged.
    status->componentComplete();
    QCOMPARE(recorder.entries(), QByteArrayList({"onDataChanged", "dataChanged"}));
    QCOMPARE(names(chart.seenSources().last()), QStringLiteral("a"));
}

void tst_Chart::colorSourceForwardsNameSourcesDoNot()
{
    TestChart chart;
    chart.setNameSource(&m_a);
    chart.setShortNameSource(&m_b);
    chart.setColorSource(&m_c);
    // Read after the setters, because each of them recomputes too. Below, calls is raised together
    // with each expected recompute, so that it stays the baseline for the next check.
    int calls = chart.dataChangedCalls();

    // Changes of the names and short names must leave the recompute count alone; only the colour
    // source is forwarded.
    m_a.setArray({QStringLiteral("name")});
    m_b.setArray({QStringLiteral("short")});
    QCOMPARE(chart.dataChangedCalls(), calls);

    m_c.setArray({QStringLiteral("red")});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // The old colour source is let go when another one is set.
    ArraySource other;
    // other is declared after chart and so is destroyed before it, while still set as its colour
    // source.
    chart.setColorSource(&other);
    // Setting the source recomputed, so the baseline is taken again before the old source changes.
    calls = chart.dataChangedCalls();
    m_c.setArray({QStringLiteral("blue")});
    QCOMPARE(chart.dataChangedCalls(), calls);
    other.setArray({QStringLiteral("blue")});
    QCOMPARE(chart.dataChangedCalls(), ++calls);
}

void tst_Chart::desaturate_data()
{
    // The rows expect the hue to be kept and saturation, lightness and alpha to be halved: 0.8,
    // 0.6 and 0.5 become 0.4, 0.3 and 0.25.
    QTest::addColumn<QColor>("color");
    QTest::addColumn<float>("hue");
    QTest::addColumn<float>("saturation");
    QTest::addColumn<float>("lightness");
    QTest::addColumn<float>("alpha");

    // Red has hue 0, saturation 1, lightness 0.5 and alpha 1, which gives 0, 0.5, 0.25 and 0.5.
    QTest::newRow("opaque red") << QColor(Qt::red) << 0.0f << 0.5f << 0.25f << 0.5f;
    QTest::newRow("translucent blue-ish")
        << QColor::fromHslF(0.6f, 0.8f, 0.6f, 0.5f) << 0.6f << 0.4f << 0.3f << 0.25f;
    // Achromatic colours keep their "no hue" (-1).
    QTest::newRow("grey") << QColor(128, 128, 128) << -1.0f << 0.0f << float(128 / 255.0 / 2) << 0.5f;
}

void tst_Chart::desaturate()
{
    QFETCH(QColor, color);
    QFETCH(float, hue);
    QFETCH(float, saturation);
    QFETCH(float, lightness);
    QFETCH(float, alpha);

    const QColor result = Chart::desaturate(color);
    // The result must be stored as RGB whatever the input was. The translucent row starts from an
    // HSL colour, so it also covers that conversion.
    QCOMPARE(result.spec(), QColor::Rgb);
    constexpr float tolerance = 0.005f; // colour channels are stored as 16-bit integers
    QVERIFY2(qAbs(result.hslHueF() - hue) < tolerance, qPrintable(QString::number(result.hslHueF())));
    QVERIFY2(qAbs(result.hslSaturationF() - saturation) < tolerance,
             qPrintable(QString::number(result.hslSaturationF())));
    QVERIFY2(qAbs(result.lightnessF() - lightness) < tolerance, qPrintable(QString::number(result.lightnessF())));
    QVERIFY2(qAbs(result.alphaF() - alpha) < tolerance, qPrintable(QString::number(result.alphaF())));
}

void tst_Chart::withoutColorSourceWarnsOnce_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("colored");

    for (const char *type : {"BarChart", "PieChart"}) {
        QTest::addRow("%s", type) << QByteArray(type) << false;
        QTest::addRow("%s with colours", type) << QByteArray(type) << true;
    }
}

// A bar or pie chart draws nothing without colours: it says so once, naming the property, and
// never while it has colours.
void tst_Chart::withoutColorSourceWarnsOnce()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, colored);

    // The chart is declared before colors, so the local colour source is destroyed while the chart
    // still refers to it.
    std::unique_ptr<Chart> chart;
    if (type == "BarChart")
        chart = std::make_unique<BarChart>();
    else
        chart = std::make_unique<PieChart>();
    // The chart has no window here. ensurePolished() runs the polish step directly, so no frame
    // has to be waited for.
    chart->setSize(QSizeF(200, 200));
    ArraySource colors;
    colors.setArray({QColor(Qt::red), QColor(Qt::blue)});
    // ignoreMessage() accepts one matching warning and fails the test if it never comes. Any
    // further one falls through to failOnWarning() below, and with colours set the first one
    // already does. Together they mean exactly once without colours and never with them.
    if (colored)
        chart->setColorSource(&colors);
    else
        QTest::ignoreMessage(QtWarningMsg, type + ": no colorSource set, nothing is drawn");
    QTest::failOnWarning(QRegularExpression(QStringLiteral("colorSource")));

    // No values yet: nothing to warn about.
    chart->ensurePolished();
    m_a.setArray({1, 2});
    // With a value source but no colours, the one accepted warning is due by the next polish; the
    // later passes must not repeat it.
    chart->insertValueSource(0, &m_a);
    chart->ensurePolished();
    // Later passes, new values and another value source say nothing more.
    m_a.setArray({3, 4, 5});
    chart->ensurePolished();
    m_b.setArray({1});
    chart->insertValueSource(1, &m_b);
    chart->ensurePolished();
}

void tst_Chart::valueSourceOperations_data()
{
    // dataChanges is the expected number of both dataChanged signals and onDataChanged() calls;
    // listChanges counts valueSourcesChanged. Operations that ignore the index have 0 in that
    // column.
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("argument"); // a source by name; empty: null
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("dataChanges");
    QTest::addColumn<int>("listChanges");

    const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("append") << ab << Append << 0 << "c" << "a,b,c" << 1 << 1;
    // A null source is refused without a trace: no entry, no recompute, no signal. Replacing with
    // null and inserting null behave the same way.
    QTest::newRow("append null") << ab << Append << 0 << "" << "a,b" << 0 << 0;
    QTest::newRow("append again") << ab << Append << 0 << "a" << "a,b,a" << 1 << 1;
    // Clearing and replacing announce the new list like every other change of it, so that a
    // legend following the chart drops the old entries.
    QTest::newRow("clear") << ab << Clear << 0 << "" << "" << 1 << 1;
    QTest::newRow("replace") << ab << Replace << 1 << "c" << "a,c" << 1 << 1;
    QTest::newRow("replace null") << ab << Replace << 1 << "" << "a,b" << 0 << 0;
    // Replacing an entry by itself is not treated as a special case: the list stays the same but
    // is announced once.
    QTest::newRow("replace with itself") << ab << Replace << 0 << "a" << "a,b" << 1 << 1;
    QTest::newRow("remove last") << ab << RemoveLast << 0 << "" << "a" << 1 << 1;
    QTest::newRow("remove last of none") << QStringList() << RemoveLast << 0 << "" << "" << 0 << 0;
    QTest::newRow("insert first") << ab << Insert << 0 << "c" << "c,a,b" << 1 << 1;
    QTest::newRow("insert at the count") << ab << Insert << 2 << "c" << "a,b,c" << 1 << 1;
    // An index beyond the count is cut back to the end, so 5 in a list of two appends. A negative
    // one is refused instead.
    QTest::newRow("insert past the end appends") << ab << Insert << 5 << "c" << "a,b,c" << 1 << 1;
    QTest::newRow("insert at -1") << ab << Insert << -1 << "c" << "a,b" << 0 << 0;
    QTest::newRow("insert null") << ab << Insert << 1 << "" << "a,b" << 0 << 0;
    QTest::newRow("remove index 0") << ab << RemoveIndex << 0 << "" << "b" << 1 << 1;
    QTest::newRow("remove index 5") << ab << RemoveIndex << 5 << "" << "a,b" << 0 << 0;
    // Index 2 equals the count: valid for inserting, where it means the end, but out of range for
    // removing.
    QTest::newRow("remove index 2") << ab << RemoveIndex << 2 << "" << "a,b" << 0 << 0;
    QTest::newRow("remove index -1") << ab << RemoveIndex << -1 << "" << "a,b" << 0 << 0;
    QTest::newRow("remove object") << ab << RemoveObject << 0 << "b" << "a" << 1 << 1;
    // Removing by object announces a change even if nothing was found, unlike removing by an index
    // out of range. A valueSourcesChanged signal is therefore no proof that the list differs.
    QTest::newRow("remove unknown object") << ab << RemoveObject << 0 << "c" << "a,b" << 1 << 1;
    QTest::newRow("remove null object") << ab << RemoveObject << 0 << "" << "a,b" << 1 << 1;
    // Only the first match goes: a,b,a becomes b,a.
    QTest::newRow("remove the first of two entries")
        << QStringList{"a", "b", "a"} << RemoveObject << 0 << "a" << "b,a" << 1 << 1;
}

void tst_Chart::hiddenSeriesFollowTheirSources_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expectedSources");
    QTest::addColumn<QList<int>>("expectedHidden");

    // From the sources a, b with b and the index after it (2, waiting for a source) hidden.
    QTest::newRow("append") << Append << 0 << "c" << "a,b,c" << QList<int>{1, 2};
    // Inserting at 0 moves b from 1 to 2, so its hidden index moves with it. The waiting 2 lies
    // past the sources and does not move; both now name the same place and collapse into one
    // entry.
    QTest::newRow("insert before") << Insert << 0 << "c" << "c,a,b" << QList<int>{2};
    QTest::newRow("insert after") << Insert << 1 << "c" << "a,c,b" << QList<int>{2};
    // b moves from 1 to 0 and stays hidden, while the waiting 2 keeps its number: {1, 2} becomes
    // {0, 2}.
    QTest::newRow("remove before") << RemoveIndex << 0 << "" << "b" << QList<int>{0, 2};
    // The index of the removed source is dropped. The waiting 2 does not slide down to 1, or a
    // source added later at index 2 would be shown.
    QTest::newRow("remove hidden") << RemoveIndex << 1 << "" << "a" << QList<int>{2};
    QTest::newRow("remove hidden object") << RemoveObject << 0 << "b" << "a" << QList<int>{2};
    QTest::newRow("remove last") << RemoveLast << 0 << "" << "a" << QList<int>{2};
    QTest::newRow("remove past the end") << RemoveIndex << 5 << "" << "a,b" << QList<int>{1, 2};
    // Assigned anew from QML the list is cleared and filled again: the indices stay.
    QTest::newRow("clear") << Clear << 0 << "" << "" << QList<int>{1, 2};
    // Replacing keeps the index hidden for the newcomer: c at place 1 is hidden as b was.
    QTest::newRow("replace") << Replace << 1 << "c" << "a,c" << QList<int>{1, 2};
}

void tst_Chart::hiddenSeriesFollowTheirSources()
{
    QFETCH(Operation, operation);
    QFETCH(int, index);
    QFETCH(QString, argument);
    QFETCH(QString, expectedSources);
    QFETCH(QList<int>, expectedHidden);

    TestChart chart;
    chart.insertValueSource(0, &m_a);
    chart.insertValueSource(1, &m_b);
    // Unordered, repeated and negative indices are tidied.
    chart.setHiddenSeries({2, -1, 1, 2});
    // From {2, -1, 1, 2} the negative index is dropped, the second 2 is merged and the rest is
    // sorted.
    QCOMPARE(chart.hiddenSeries(), (QList<int>{1, 2}));

    // Attached after the indices are set, so that it counts only what the operation itself causes.
    QSignalSpy hiddenChanged(&chart, &Chart::hiddenSeriesChanged);
    apply(chart, operation, index, source(argument));

    QCOMPARE(names(chart.valueSources()), expectedSources);
    QCOMPARE(chart.hiddenSeries(), expectedHidden);
    // One signal if the indices end up different, none if they are still {1, 2}, as after an
    // append, a clear or a replace.
    QCOMPARE(hiddenChanged.size(), expectedHidden == QList<int>({1, 2}) ? 0 : 1);
    // Goes past the number of sources on purpose: an index without a source can be hidden as well.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(chart.isSeriesHidden(i), expectedHidden.contains(i));
}

void tst_Chart::hiddenSeriesFromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // hiddenSeries names index 2 while the binding supplies only two sources, so it waits for a
    // third one.
    component.setData("import QtQuick\nimport org.orvik.plotvane\n"
                      "BarChart {\n"
                      "    property bool grown: false\n"
                      "    property ArraySource first: ArraySource { array: [1] }\n"
                      "    property ArraySource second: ArraySource { array: [2] }\n"
                      "    property ArraySource third: ArraySource { array: [3] }\n"
                      "    hiddenSeries: [2]\n"
                      "    valueSources: grown ? [first, second, third] : [first, second]\n"
                      "}\n",
                      QUrl(QStringLiteral("file:///hiddenseries.qml")));
    // Declared after the engine and the component, so the created object is destroyed before them.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *chart = qobject_cast<Chart *>(object.get());
    QVERIFY(chart);
    QCOMPARE(chart->hiddenSeries(), QList<int>{2});

    // The binding assigns a longer list: the waiting index now hides its source.
    QVERIFY(object->setProperty("grown", true));
    // The binding's assignment clears the list and fills it again; the hidden index has to survive
    // the moment when the list is empty.
    QCOMPARE(chart->valueSources().size(), 3);
    QCOMPARE(chart->property("hiddenSeries").value<QList<int>>(), QList<int>{2});

    QSignalSpy hiddenChanged(chart, &Chart::hiddenSeriesChanged);
    // Starting from {2}: hiding 0 gives {0, 2}, showing 2 gives {0}, and hiding 0 again changes
    // nothing. That leaves one hidden index and two signals.
    QQmlExpression toggle(qmlContext(chart), chart,
                          "setSeriesHidden(0, true); setSeriesHidden(2, false); setSeriesHidden(0, true);"
                          "[isSeriesHidden(0), isSeriesHidden(2), hiddenSeries.length]");
    QCOMPARE(toggle.evaluate().toList(), (QVariantList{true, false, 1}));
    QCOMPARE(hiddenChanged.size(), 2);
    // Assigning the whole list replaces {0} by {1}, which is the third signal.
    QVERIFY(object->setProperty("hiddenSeries", QVariant::fromValue(QList<int>{1})));
    QCOMPARE(chart->hiddenSeries(), QList<int>{1});
    QCOMPARE(hiddenChanged.size(), 3);
}

void tst_Chart::valueSourceOperations()
{
    QFETCH(QStringList, initial);
    QFETCH(Operation, operation);
    QFETCH(int, index);
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QFETCH(int, dataChanges);
    QFETCH(int, listChanges);

    TestChart chart;
    // Inserting at the current count appends, so the list ends up in the order of the row.
    for (const QString &name : initial)
        chart.insertValueSource(int(chart.valueSources().size()), source(name));
    QCOMPARE(names(chart.valueSources()), initial.join(QLatin1Char(',')));

    QSignalSpy dataChanged(&chart, &Chart::dataChanged);
    QSignalSpy listChanged(&chart, &Chart::valueSourcesChanged);
    const int callsBefore = chart.dataChangedCalls();
    ChartDataSource *sourceArgument = source(argument);
    // Taken before the operation on purpose: the count read through it afterwards must be that of
    // the changed list, not of a copy made here.
    QQmlListProperty<ChartDataSource> list = chart.valueSourcesProperty();

    apply(chart, operation, index, sourceArgument);

    QCOMPARE(names(chart.valueSources()), expected);
    QCOMPARE(list.count(&list), chart.valueSources().size());
    QCOMPARE(dataChanged.size(), dataChanges);
    QCOMPARE(listChanged.size(), listChanges);
    QCOMPARE(chart.dataChangedCalls() - callsBefore, dataChanges);
    // What the chart saw during its last recompute must already be the new list, so the list has
    // to be updated before onDataChanged() runs. Rows without a recompute have nothing to compare.
    if (dataChanges > 0)
        QCOMPARE(names(chart.seenSources().last()), expected);

    // Exactly the listed sources are forwarded, each change once.
    for (ArraySource *candidate : {&m_a, &m_b, &m_c}) {
        const int before = chart.dataChangedCalls();
        // One more than the present first value makes the new array differ from the old one,
        // whatever an earlier row left there.
        candidate->setArray({candidate->item(0).toInt() + 1});
        // The count is 1 even for a source that is listed twice, as a is after the "append again"
        // row.
        QCOMPARE(chart.dataChangedCalls() - before, chart.valueSources().contains(candidate) ? 1 : 0);
    }
}

void tst_Chart::valueSourceOperationsFromQml_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("dataChanges");
    QTest::addColumn<int>("listChanges");

    QTest::newRow("push") << "[a]" << "valueSources.push(b)" << "a,b" << 1 << 1;
    QTest::newRow("push null") << "[a]" << "valueSources.push(null)" << "a" << 0 << 0;
    QTest::newRow("assign empty") << "[a, b]" << "valueSources = []" << "" << 1 << 1;
    // Setting the length to 0 empties the list in one step, announced once and not once for each
    // entry.
    QTest::newRow("length 0") << "[a, b]" << "valueSources.length = 0" << "" << 1 << 1;
    // Assigning a list is a clear and one append per element.
    QTest::newRow("assign a list") << "[a]" << "valueSources = [b, c]" << "b,c" << 3 << 3;
    QTest::newRow("replace") << "[a, b]" << "valueSources[0] = c" << "c,b" << 1 << 1;
    QTest::newRow("replace null") << "[a, b]" << "valueSources[0] = null" << "a,b" << 0 << 0;
    // The other entry of a stays in the list, so a must still be forwarded after the replacement.
    QTest::newRow("replace one of two entries") << "[a, a]" << "valueSources[1] = b" << "a,b" << 1 << 1;
    QTest::newRow("shorten by one") << "[a, b]" << "valueSources.length = 1" << "a" << 1 << 1;
    QTest::newRow("insertValueSource") << "[a, b]" << "insertValueSource(1, c)" << "a,c,b" << 1 << 1;
    QTest::newRow("insertValueSource past the end") << "[a]" << "insertValueSource(3, c)" << "a,c" << 1 << 1;
    QTest::newRow("insertValueSource -1") << "[a]" << "insertValueSource(-1, c)" << "a" << 0 << 0;
    QTest::newRow("removeValueSource(index)") << "[a, b]" << "removeValueSource(1)" << "a" << 1 << 1;
    QTest::newRow("removeValueSource(5)") << "[a, b]" << "removeValueSource(5)" << "a,b" << 0 << 0;
    // As from C++, an object that is not listed leaves the list alone but is announced; the index
    // out of range above is silent.
    QTest::newRow("removeValueSource(unknown)") << "[a, b]" << "removeValueSource(c)" << "a,b" << 1 << 1;
    QTest::newRow("removeValueSource(object)") << "[a, b, a]" << "removeValueSource(a)" << "b,a" << 1 << 1;
}

void tst_Chart::valueSourceOperationsFromQml()
{
    QFETCH(QString, initial);
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    QFETCH(int, dataChanges);
    QFETCH(int, listChanges);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import org.orvik.plotvane
        PieChart {
            colorSource: ArraySource { array: ["red", "lime", "blue"] }
            property ArraySource a: ArraySource { objectName: "a"; array: [1] }
            property ArraySource b: ArraySource { objectName: "b"; array: [2] }
            property ArraySource c: ArraySource { objectName: "c"; array: [3] }
        })", QUrl(QStringLiteral("file:///valuesources.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *chart = qobject_cast<PieChart *>(object.get());
    QVERIFY(chart);

    // Runs code with the chart as scope object, so that plain names such as valueSources, a, b and
    // c resolve to its properties. The value is thrown away; the result is the error text, empty
    // on success.
    const auto evaluate = [chart](const QString &code) {
        QQmlExpression expression(qmlContext(chart), chart, code);
        expression.evaluate();
        return expression.hasError() ? expression.error().toString() : QString();
    };
    QCOMPARE(evaluate(QStringLiteral("valueSources = ") + initial), QString());

    // Attached after the initial list is assigned, since that assignment emits signals of its own.
    QSignalSpy dataChanged(chart, &Chart::dataChanged);
    QSignalSpy listChanged(chart, &Chart::valueSourcesChanged);
    QCOMPARE(evaluate(operation), QString());
    QCOMPARE(names(chart->valueSources()), expected);
    QCOMPARE(dataChanged.size(), dataChanges);
    QCOMPARE(listChanged.size(), listChanges);

    for (const char *name : {"a", "b", "c"}) {
        // The sources here belong to the QML object, not to the test class, so they are found
        // through its properties. The chart is a plain PieChart without a call counter, so the
        // dataChanged spy takes that part.
        auto *candidate = chart->property(name).value<ArraySource *>();
        QVERIFY(candidate);
        dataChanged.clear();
        candidate->setArray({candidate->item(0).toInt() + 1});
        QCOMPARE(dataChanged.size(), chart->valueSources().contains(candidate) ? 1 : 0);
    }
}

void tst_Chart::destroyedValueSourceLeavesTheList()
{
    TestChart chart;
    auto doomed = std::make_unique<ArraySource>();
    doomed->setArray({1, 2});
    chart.insertValueSource(0, doomed.get());
    chart.insertValueSource(1, &m_b);

    SignalRecorder recorder;
    QVERIFY(recorder.watch(&chart, "dataChanged"));
    QVERIFY(recorder.watch(&chart, "valueSourcesChanged"));
    const int calls = chart.dataChangedCalls();
    // Destroys the source while it is listed. The chart has to drop the entry by itself, recompute
    // once without it and only then announce the data and the list.
    doomed.reset();

    QCOMPARE(names(chart.valueSources()), QStringLiteral("b"));
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "valueSourcesChanged"}));
    QCOMPARE(chart.dataChangedCalls(), calls + 1);
    QCOMPARE(names(chart.seenSources().last()), QStringLiteral("b"));
}

void tst_Chart::sourceListedTwice()
{
    TestChart chart;
    QQmlListProperty<ChartDataSource> list = chart.valueSourcesProperty();
    for (ChartDataSource *entry : {&m_a, &m_b, &m_a})
        list.append(&list, entry);

    // Listed twice, a change is still forwarded only once.
    int calls = chart.dataChangedCalls();
    // m_a is entries 0 and 2 of a,b,a; connecting once for each entry would make this count rise
    // by two.
    m_a.setArray({1});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // Each way of dropping one entry leaves the other one forwarding.
    chart.removeValueSource(&m_a);
    QCOMPARE(names(chart.valueSources()), QStringLiteral("b,a"));
    // Dropping an entry recomputed as well, so the baseline is taken again after each edit of the
    // list.
    calls = chart.dataChangedCalls();
    m_a.setArray({2});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // Back to a,b,a, and then the last entry is removed by index, so this time it is the first a
    // that has to keep forwarding.
    chart.insertValueSource(0, &m_a);
    chart.removeValueSource(2);
    QCOMPARE(names(chart.valueSources()), QStringLiteral("a,b"));
    calls = chart.dataChangedCalls();
    m_a.setArray({3});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // Again a,b,a; replacing entry 0 by c lets go of one a while the one at the end remains.
    list.append(&list, &m_a);
    list.replace(&list, 0, &m_c);
    QCOMPARE(names(chart.valueSources()), QStringLiteral("c,b,a"));
    calls = chart.dataChangedCalls();
    m_a.setArray({4});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // This drops the last entry of m_a, leaving c,b. Only now must its changes stop arriving.
    list.removeLast(&list);
    calls = chart.dataChangedCalls();
    m_a.setArray({5});
    QCOMPARE(chart.dataChangedCalls(), calls);
}

void tst_Chart::sourceListedTwiceIsDestroyed()
{
    TestChart chart;
    auto doomed = std::make_unique<ArraySource>();
    doomed->setArray({1, 2, 3});
    // Kept to compare addresses after the source is gone; it must not be dereferenced from then
    // on.
    ChartDataSource *const dangling = doomed.get();
    // The cast gives all three elements the same pointer type, without which the braced list has
    // no type to deduce.
    for (ChartDataSource *entry : {dangling, static_cast<ChartDataSource *>(&m_b), dangling})
        chart.insertValueSource(int(chart.valueSources().size()), entry);

    QSignalSpy listChanged(&chart, &Chart::valueSourcesChanged);
    // Used below as an index too: seenSources() is taken to hold one list for each counted call,
    // so mid(calls) is what the chart saw from the destruction onwards.
    const int calls = chart.dataChangedCalls();
    doomed.reset();

    // All entries leave at once, announced once.
    QCOMPARE(names(chart.valueSources()), QStringLiteral("b"));
    // Both entries go in one step: two separate removals would give two signals, with the dying
    // source still listed after the first.
    QCOMPARE(listChanged.size(), 1);
    QCOMPARE(chart.dataChangedCalls(), calls + 1);
    // onDataChanged() walks its sources: it must never have been given the dying one.
    const QList<QList<ChartDataSource *>> seen = chart.seenSources().mid(calls);
    for (const QList<ChartDataSource *> &sources : seen)
        QVERIFY(!sources.contains(dangling));
    QCOMPARE(names(seen.last()), QStringLiteral("b"));
}

void tst_Chart::colorSourceThatIsAlsoAValueSource()
{
    TestChart chart;
    chart.setColorSource(&m_a);
    chart.insertValueSource(0, &m_a);
    int calls = chart.dataChangedCalls();
    m_a.setArray({1});
    // One source in two roles still means one recompute for each change, not one for each role.
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    // Leaving one role keeps the changes coming for the other.
    chart.removeValueSource(&m_a);
    calls = chart.dataChangedCalls();
    m_a.setArray({2});
    QCOMPARE(chart.dataChangedCalls(), ++calls);

    chart.insertValueSource(0, &m_a);
    // The reverse case: giving up the colour role must not cut the connection that the value role
    // needs.
    chart.setColorSource(nullptr);
    calls = chart.dataChangedCalls();
    m_a.setArray({3});
    QCOMPARE(chart.dataChangedCalls(), ++calls);
}

void tst_Chart::destroyedDataSourcesReadAsNone()
{
    TestChart chart;
    auto nameSource = std::make_unique<ArraySource>();
    auto shortNames = std::make_unique<ArraySource>();
    auto colors = std::make_unique<ArraySource>();
    chart.setNameSource(nameSource.get());
    chart.setShortNameSource(shortNames.get());
    chart.setColorSource(colors.get());

    // All three are destroyed while set. The getters must then return null and not the old
    // address.
    nameSource.reset();
    shortNames.reset();
    colors.reset();
    QCOMPARE(chart.nameSource(), nullptr);
    QCOMPARE(chart.shortNameSource(), nullptr);
    QCOMPARE(chart.colorSource(), nullptr);

    // Setting new sources afterwards works as on a fresh chart.
    const int calls = chart.dataChangedCalls();
    // The baseline was read after the destructions, so it does not matter whether those
    // recomputed. Setting the source adds one call and its change another, hence calls + 2 at the
    // end.
    chart.setColorSource(&m_c);
    QCOMPARE(chart.dataChangedCalls(), calls + 1);
    m_c.setArray({QStringLiteral("red")});
    QCOMPARE(chart.dataChangedCalls(), calls + 2);
}

// Expands to the main() that creates the application object and runs the slots. The moc include
// after it is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_Chart)
#include "tst_chart.moc"
