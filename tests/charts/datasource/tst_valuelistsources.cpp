/*
 * Checks three kinds of value source through Qt Test: what they return for an index, which values
 * they report as extremes, and when they announce a change. Tests with a table build a fresh
 * source for each row, while the others take their sources through a series of setter calls and
 * look at the result after each step. Change counts come from signal spies, and the order of
 * different signals comes from a recorder. The map proxy tests use an array source's items as
 * keys, so they also cover the link between two sources: replacing it, destroying its far end and
 * closing it into a loop.
 */
#include "arraysource.h"
#include "mapproxysource.h"
#include "singlevaluesource.h"
#include "signalrecorder.h"

#include "itemsof.h"

#include <QtGui/QColor>
#include <QtTest/QtTest>

#include <limits>
#include <memory>

using namespace Plotvane;

// ArraySource, SingleValueSource and MapProxySource: their contract operations and how they
// announce changes.
class tst_ValueListSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data: the table is filled first,
    // then the test runs once for each row.
    void arrayItems_data();
    void arrayItems();
    void arrayExtremes_data();
    void arrayExtremes();
    void arraySetters();
    void arrayBulkRead_data();
    void arrayBulkRead();

    void singleValue();
    void singleValueSetter();
    void firstIsTheBaseItemZero();

    void mapItems();
    void mapExtremesIgnoreTheSource();
    void mapSetters();
    void mapForwardsItsSource();
    void mapDestroyedSourceReadsAsNone();
    void mapRefusesACycle();
};

namespace {
// The maximum sits at index 0, the minimum at 1 and neither at 2, so a wrong index or a mixed-up
// extreme gives a different value.
const QVariantList threeOneTwo = {3, 1, 2};

// The same value and the same type: tells equal-comparing candidates apart.
bool identical(const QVariant &a, const QVariant &b)
{
    // QVariant's == converts between number types, so QVariant(5) == QVariant(5.0) holds and only
    // the type check separates the two. Two invalid variants count as identical, which the row
    // without extremes relies on.
    return a.metaType() == b.metaType() && a == b;
}
}

void tst_ValueListSources::arrayItems_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("expected");

    // The ends of the int range expose careless index arithmetic: neither -lowest nor highest + 1
    // fits in an int.
    constexpr int lowest = std::numeric_limits<int>::lowest();
    constexpr int highest = std::numeric_limits<int>::max();

    QTest::newRow("first") << threeOneTwo << false << 0 << QVariant(3);
    QTest::newRow("last") << threeOneTwo << false << 2 << QVariant(2);
    // Without wrapping, an index outside 0 to 2 reads as an invalid QVariant, not as the nearest
    // item.
    QTest::newRow("past the end") << threeOneTwo << false << 3 << QVariant();
    QTest::newRow("negative") << threeOneTwo << false << -1 << QVariant();
    QTest::newRow("lowest int") << threeOneTwo << false << lowest << QVariant();

    QTest::newRow("wrap: in range") << threeOneTwo << true << 1 << QVariant(1);
    QTest::newRow("wrap: count") << threeOneTwo << true << 3 << QVariant(3);
    QTest::newRow("wrap: count + 1") << threeOneTwo << true << 4 << QVariant(1);
    // In C++ a remainder takes the sign of the dividend: -1 % 3 is -1, and the count must be added
    // to reach index 2. For -3 the remainder is 0, and adding 3 would run past the end. -4 % 3 is
    // -1 again, hence index 2 and the value 2.
    QTest::newRow("wrap: -1 is the last") << threeOneTwo << true << -1 << QVariant(2);
    QTest::newRow("wrap: -3 is the first") << threeOneTwo << true << -3 << QVariant(3);
    QTest::newRow("wrap: -4") << threeOneTwo << true << -4 << QVariant(2);
    // lowest = -2147483648 = 3 * -715827883 + 1, highest = 3 * 715827882 + 1
    QTest::newRow("wrap: lowest int") << threeOneTwo << true << lowest << QVariant(1);
    QTest::newRow("wrap: highest int") << threeOneTwo << true << highest << QVariant(1);

    QTest::newRow("empty") << QVariantList() << false << 0 << QVariant();
    // With a count of 0 there is nothing to wrap onto, and a remainder by 0 is undefined, so
    // emptiness has to be settled before the index is reduced.
    QTest::newRow("empty, wrap") << QVariantList() << true << 0 << QVariant();
    QTest::newRow("empty, wrap, negative") << QVariantList() << true << -1 << QVariant();
}

void tst_ValueListSources::arrayItems()
{
    QFETCH(QVariantList, array);
    QFETCH(bool, wrap);
    QFETCH(int, index);
    QFETCH(QVariant, expected);

    ArraySource source;
    source.setArray(array);
    source.setWrap(wrap);
    // The count stays the array's size with wrapping on too, although item() then accepts indexes
    // beyond it.
    QCOMPARE(source.itemCount(), array.size());
    QCOMPARE(source.item(index), expected);
    // Holds for the empty rows as well, where both sides are invalid.
    QCOMPARE(source.first(), source.item(0));
}

void tst_ValueListSources::arrayExtremes_data()
{
    QTest::addColumn<QVariantList>("array");
    // Positions instead of values, so that a row can say which of several equal candidates must
    // win, and with it the expected type.
    QTest::addColumn<int>("minimumIndex"); // -1: no value
    QTest::addColumn<int>("maximumIndex");

    QTest::newRow("3, 1, 2") << threeOneTwo << 1 << 0;
    QTest::newRow("2, 5, 5, 2") << QVariantList{2, 5, 5, 2} << 0 << 1;
    // Equal across types: the first of equal values wins, whatever its type.
    QTest::newRow("int first") << QVariantList{2, 5, 5.0, 2.0} << 0 << 1;
    // Mirrors the row above with the types swapped: a rule that preferred int or double would pass
    // one of the two rows and fail the other.
    QTest::newRow("double first") << QVariantList{2.0, 5.0, 5, 2} << 0 << 1;
    // The string "7" ranks equal to the int 7 and comes first, so it stays the maximum; 1 is below
    // both and becomes the minimum.
    QTest::newRow("string equal to int") << QVariantList{QStringLiteral("7"), 7, 1} << 2 << 0;
    // An unordered first candidate is never replaced.
    QTest::newRow("invalid first") << QVariantList{QVariant(), 1, 2} << 0 << 0;
    // A colour has no order relative to a number, so neither 1 nor 2 can displace it and it is
    // both extremes.
    QTest::newRow("colour first") << QVariantList{QColor(Qt::red), 1, 2} << 0 << 0;
    // An unordered later value is skipped.
    QTest::newRow("invalid later") << QVariantList{1, QVariant(), 0, 3} << 2 << 3;
    // 0.5 has to be compared with the 1.0 kept so far and not with the NaN just before it; only
    // then does it become the minimum.
    QTest::newRow("NaN later") << QVariantList{1.0, qQNaN(), 0.5} << 2 << 0;
    QTest::newRow("empty") << QVariantList() << -1 << -1;
}

void tst_ValueListSources::arrayExtremes()
{
    QFETCH(QVariantList, array);
    QFETCH(int, minimumIndex);
    QFETCH(int, maximumIndex);

    ArraySource source;
    source.setArray(array);
    // The expected extremes do not depend on wrapping, so both settings are held against the same
    // two values.
    for (const bool wrap : {false, true}) {
        source.setWrap(wrap);
        // at() must not be given -1, so a row without an extreme is turned into an invalid
        // QVariant here.
        const QVariant expectedMinimum = minimumIndex < 0 ? QVariant() : array.at(minimumIndex);
        const QVariant expectedMaximum = maximumIndex < 0 ? QVariant() : array.at(maximumIndex);
        // QCOMPARE would accept 5.0 where the int 5 is expected, hence identical(); the message
        // shows the value that was returned.
        QVERIFY2(identical(source.minimum(), expectedMinimum), qPrintable(source.minimum().toString()));
        QVERIFY2(identical(source.maximum(), expectedMaximum), qPrintable(source.maximum().toString()));
    }
}

void tst_ValueListSources::arraySetters()
{
    ArraySource source;
    // The spy is not cleared in this test, so the sizes below are running totals: a repeated
    // number means that the call before it stayed silent.
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);

    source.setArray(threeOneTwo);
    QCOMPARE(changed.size(), 1);
    // A separate list with equal contents is no change: the comparison is by value.
    source.setArray(QVariantList{3, 1, 2});
    QCOMPARE(changed.size(), 1);
    source.setArray(QVariantList{3, 4, 2});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(source.item(1), QVariant(4));

    // Wrapping is off in a new source, so switching it off again must not signal.
    source.setWrap(false);
    QCOMPARE(changed.size(), 2);
    source.setWrap(true);
    QCOMPARE(changed.size(), 3);
    source.setWrap(true);
    QCOMPARE(changed.size(), 3);

    // Both properties announce themselves through dataChanged.
    const QMetaObject *meta = source.metaObject();
    for (const char *name : {"array", "wrap"})
        QCOMPARE(meta->property(meta->indexOfProperty(name)).notifySignal().name(), QByteArray("dataChanged"));
}

void tst_ValueListSources::arrayBulkRead_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");

    // Covers a number, a numeric string, a plain word, an invalid value, NaN, infinity and an int,
    // at indexes 0 to 6.
    const QVariantList mixed = {1.5, QStringLiteral("2.5"), QStringLiteral("word"), QVariant(), qQNaN(), qInf(), 7};
    QTest::newRow("within") << mixed << false << 0 << 6;
    // Covers indexes -3 to 8: three before the start and two after the last item at 6.
    QTest::newRow("beyond both ends") << mixed << false << -3 << 12;
    // Covers indexes -8 to 11, so both ends of the seven items are crossed. With wrapping, -8
    // lands on index 6 and 11 on index 4.
    QTest::newRow("wrapping, backwards too") << mixed << true << -8 << 20;
    QTest::newRow("empty, wrapping") << QVariantList() << true << -2 << 4;
    // The last index read is exactly the largest int, so first + count is one more than an int can
    // hold; a loop bound computed that way would overflow.
    QTest::newRow("up to the largest index") << mixed << true << std::numeric_limits<int>::max() - 2 << 3;
}

void tst_ValueListSources::arrayBulkRead()
{
    QFETCH(QVariantList, array);
    QFETCH(bool, wrap);
    QFETCH(int, first);
    QFETCH(int, count);

    ArraySource source;
    source.setArray(array);
    source.setWrap(wrap);
    // An empty text means that no difference was found; otherwise the text itself becomes the
    // failure message.
    const QString bulk = bulkReadDiffers(source, first, count);
    QVERIFY2(bulk.isEmpty(), qPrintable(bulk));
}

void tst_ValueListSources::singleValue()
{
    SingleValueSource source;
    // One item is counted even before a value is set; that item then reads as invalid.
    QCOMPARE(source.itemCount(), 1);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.item(7).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
    QVERIFY(!source.first().isValid());

    source.setValue(4.5);
    QCOMPARE(source.itemCount(), 1);
    // The index plays no part: negative and huge ones give the value too, although itemCount()
    // stays 1.
    for (const int index : {0, 7, -3, std::numeric_limits<int>::max()})
        QCOMPARE(source.item(index), QVariant(4.5));
    QCOMPARE(source.minimum(), QVariant(4.5));
    QCOMPARE(source.maximum(), QVariant(4.5));
    QCOMPARE(source.first(), QVariant(4.5));
}

void tst_ValueListSources::singleValueSetter()
{
    SingleValueSource source;
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);

    // A new source already holds an invalid value, so setting one is no change. Further down,
    // after "two", the same call is a change and must signal.
    source.setValue(QVariant());
    QCOMPARE(changed.size(), 0);
    source.setValue(2);
    QCOMPARE(changed.size(), 1);
    source.setValue(2);
    QCOMPARE(changed.size(), 1);
    source.setValue(QStringLiteral("two"));
    QCOMPARE(changed.size(), 2);
    source.setValue(QVariant());
    QCOMPARE(changed.size(), 3);

    const QMetaObject *meta = source.metaObject();
    QCOMPARE(meta->property(meta->indexOfProperty("value")).notifySignal().name(), QByteArray("dataChanged"));
}

namespace {
// Refines item() only: first() must follow it, as the base first() reads item(0).
template<typename Source>
class MarkedSource : public Source
{
public:
    // The index goes into the text, so "marked 0" proves both that this override was called and
    // that it was asked for item 0.
    QVariant item(int index) const override { return QStringLiteral("marked %1").arg(index); }
};
}

void tst_ValueListSources::firstIsTheBaseItemZero()
{
    MarkedSource<ArraySource> array;
    // Real contents make a shortcut visible: a first() that read the stored data directly would
    // return 3 here, or 4.5 for the single value below.
    array.setArray(threeOneTwo);
    MarkedSource<SingleValueSource> single;
    single.setValue(4.5);
    // Has neither map nor source, so its item count is 0; first() must still go through item(0)
    // and not stop at the count.
    MarkedSource<MapProxySource> map;
    for (const ChartDataSource *source : {static_cast<ChartDataSource *>(&array),
                                          static_cast<ChartDataSource *>(&single),
                                          static_cast<ChartDataSource *>(&map)}) {
        QCOMPARE(source->first(), QVariant(QStringLiteral("marked 0")));
    }
}

void tst_ValueListSources::mapItems()
{
    ArraySource keys;
    keys.setArray({QStringLiteral("b"), QStringLiteral("c"), QString(), QStringLiteral("B"), 1});

    MapProxySource proxy;
    // Without a source there are no keys to look up, so the proxy is empty.
    QCOMPARE(proxy.itemCount(), 0);
    QVERIFY(!proxy.item(0).isValid());

    proxy.setMap({{QStringLiteral("a"), QColor(Qt::red)},
                  {QStringLiteral("b"), QColor(Qt::blue)},
                  {QStringLiteral("1"), QStringLiteral("one")}});
    proxy.setSource(&keys);
    // The count comes from the five keys of the source and not from the three map entries; keys
    // without an entry still take up a place.
    QCOMPARE(proxy.itemCount(), 5);
    QCOMPARE(proxy.item(0).value<QColor>(), QColor(Qt::blue));
    QVERIFY(!proxy.item(1).isValid()); // absent key
    QVERIFY(!proxy.item(2).isValid()); // empty key
    QVERIFY(!proxy.item(3).isValid()); // keys are case-sensitive
    QCOMPARE(proxy.item(4), QVariant(QStringLiteral("one"))); // a number is looked up as text
    QVERIFY(!proxy.item(5).isValid()); // past the source's end
    QCOMPARE(proxy.first(), proxy.item(0));
}

void tst_ValueListSources::mapExtremesIgnoreTheSource()
{
    // Key order is a, b, c, d: the first of the equal maxima is a's int 5.
    const QVariantMap map = {{QStringLiteral("c"), 5.0},
                             {QStringLiteral("a"), 5},
                             {QStringLiteral("b"), 1},
                             {QStringLiteral("d"), 1.0}};

    MapProxySource proxy;
    QVERIFY(!proxy.minimum().isValid());
    QVERIFY(!proxy.maximum().isValid());

    proxy.setMap(map);
    ArraySource keys;
    keys.setArray({QStringLiteral("d")});
    // The source holds only the key d. If it limited the search, both extremes would be d's 1.0 in
    // the second round.
    for (ChartDataSource *source : {static_cast<ChartDataSource *>(nullptr), static_cast<ChartDataSource *>(&keys)}) {
        proxy.setSource(source);
        // b's int 1 comes before d's equal 1.0 in key order. The map sorts its keys, so listing c
        // first above makes no difference.
        QVERIFY(identical(proxy.minimum(), QVariant(1)));
        QVERIFY(identical(proxy.maximum(), QVariant(5)));
    }

    // Colours are unordered: the value of the first key stays.
    proxy.setMap({{QStringLiteral("a"), QColor(Qt::red)}, {QStringLiteral("b"), QColor(Qt::blue)}});
    QCOMPARE(proxy.minimum().value<QColor>(), QColor(Qt::red));
    QCOMPARE(proxy.maximum().value<QColor>(), QColor(Qt::red));
}

void tst_ValueListSources::mapSetters()
{
    ArraySource first;
    ArraySource second;
    MapProxySource proxy;
    // Keeps the signals in one list in order of arrival, which separate spies could not show.
    SignalRecorder recorder;
    QVERIFY(recorder.watch(&proxy, "sourceChanged"));
    QVERIFY(recorder.watch(&proxy, "mapChanged"));
    QVERIFY(recorder.watch(&proxy, "dataChanged"));

    // The proxy's own forwarding was connected first, so dataChanged arrives first.
    proxy.setSource(&first);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "sourceChanged"}));
    recorder.clear();
    proxy.setSource(&first);
    QVERIFY(recorder.entries().isEmpty());
    proxy.setSource(&second);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "sourceChanged"}));
    recorder.clear();
    // Dropping the source is a change like any other, but only once: the second nullptr below
    // stays silent.
    proxy.setSource(nullptr);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "sourceChanged"}));
    recorder.clear();
    proxy.setSource(nullptr);
    QVERIFY(recorder.entries().isEmpty());

    const QVariantMap map = {{QStringLiteral("a"), 1}};
    proxy.setMap(map);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "mapChanged"}));
    recorder.clear();
    // Maps are compared by content, so an equal copy is silent, while a new value under the same
    // key signals.
    proxy.setMap(QVariantMap{{QStringLiteral("a"), 1}});
    QVERIFY(recorder.entries().isEmpty());
    proxy.setMap(QVariantMap{{QStringLiteral("a"), 2}});
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "mapChanged"}));
}

void tst_ValueListSources::mapForwardsItsSource()
{
    ArraySource first;
    ArraySource second;
    MapProxySource proxy;
    proxy.setSource(&first);
    // Created after setSource(), so that call's own dataChanged is not counted.
    QSignalSpy changed(&proxy, &ChartDataSource::dataChanged);

    first.setArray({QStringLiteral("a")});
    QCOMPARE(changed.size(), 1);

    proxy.setSource(&second);
    // Removes the signal caused by the switch itself. What follows then shows that the old source
    // is disconnected and the new one connected.
    changed.clear();
    first.setArray({QStringLiteral("b")});
    QCOMPARE(changed.size(), 0);
    second.setArray({QStringLiteral("b")});
    QCOMPARE(changed.size(), 1);

    proxy.setSource(nullptr);
    changed.clear();
    second.setArray({QStringLiteral("c")});
    QCOMPARE(changed.size(), 0);
}

void tst_ValueListSources::mapDestroyedSourceReadsAsNone()
{
    auto keys = std::make_unique<ArraySource>();
    // Duplicate keys are not merged: the proxy counts both.
    keys->setArray({QStringLiteral("a"), QStringLiteral("a")});
    MapProxySource proxy;
    proxy.setMap({{QStringLiteral("a"), 1}});
    proxy.setSource(keys.get());
    QCOMPARE(proxy.itemCount(), 2);

    // Destroys the source while the proxy still refers to it. The proxy must notice by itself,
    // since setSource() is not called.
    keys.reset();
    QCOMPARE(proxy.source(), nullptr);
    QCOMPARE(proxy.itemCount(), 0);
    QVERIFY(!proxy.item(0).isValid());
    // The extremes come from the map alone, so they outlive the source.
    QCOMPARE(proxy.minimum(), QVariant(1));

    // A new source is taken up normally afterwards.
    ArraySource replacement;
    replacement.setArray({QStringLiteral("a")});
    QSignalSpy changed(&proxy, &ChartDataSource::dataChanged);
    proxy.setSource(&replacement);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(proxy.item(0), QVariant(1));
}

void tst_ValueListSources::mapRefusesACycle()
{
    ArraySource keys;
    keys.setArray({QStringLiteral("a")});
    MapProxySource first;
    MapProxySource second;
    first.setSource(&keys);
    // Builds the chain second, first, keys, in which a change to keys travels through first to
    // reach second.
    second.setSource(&first);

    QSignalSpy sourceChanged(&first, &MapProxySource::sourceChanged);
    // Passing first to itself is the direct loop. Passing second is the indirect one, found only
    // by following second's source back to first.
    for (MapProxySource *looping : {&first, &second}) {
        // Covers one message only, so it is repeated for each attempt. The text must match
        // exactly, and the test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "MapProxySource: a source that leads back to itself is ignored");
        first.setSource(looping);
        // A refused call leaves the earlier source in place instead of clearing it.
        QCOMPARE(first.source(), &keys);
    }
    QCOMPARE(sourceChanged.size(), 0);

    // Still a working chain: a change at its end reaches the outer proxy once.
    QSignalSpy changed(&second, &ChartDataSource::dataChanged);
    // A connection left behind by a refused attempt could make second signal more than once here.
    keys.setArray({QStringLiteral("b")});
    QCOMPARE(changed.size(), 1);
}

// A QCoreApplication is enough, as QColor is a plain value type that needs no GUI application.
QTEST_GUILESS_MAIN(tst_ValueListSources)
#include "tst_valuelistsources.moc"
