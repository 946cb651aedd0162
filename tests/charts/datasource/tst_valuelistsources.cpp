/*
 * Checks the sources against references worked out apart from them: a plain walk over the same
 * list, QVariantList equality, std::min_element with variantCompare, or a recorder object that
 * receives the engine's own list conversion. Lists go in through the C++ setters or a JavaScript
 * assignment and are read back by item, in bulk and through the extremes, because these readings
 * must agree whichever way a list is stored. QSignalSpy and SignalRecorder count the
 * announcements, and ArraySourceProbe reads counters that tell which way a list was taken in.
 * Small helpers compare value and type together, since QVariant equality alone takes 2 and 2.0 as
 * the same.
 */
#include "arraysource.h"
#include "enginearrayreader_p.h"
#include "mapproxysource.h"
#include "singlevaluesource.h"
#include "signalrecorder.h"

#include "itemsof.h"

#include <QtCore/QRandomGenerator>
#include <QtGui/QColor>
#include <QtQml/QJSEngine>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Plotvane;

// ArraySource, SingleValueSource and MapProxySource: their contract operations and how they
// announce changes.
class tst_ValueListSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs these by name: a slot ending in _data fills the table first, then the slot
    // without the suffix runs once for each row. Renaming one of a pair without the other breaks
    // the link.
    void arrayItems_data();
    void arrayItems();
    void arrayExtremes_data();
    void arrayExtremes();
    void arrayExtremesOfManyNumbers_data();
    void arrayExtremesOfManyNumbers();
    void arraySetters();
    void arrayBulkRead_data();
    void arrayBulkRead();
    void arrayKeepsWhatItWasGiven_data();
    void arrayKeepsWhatItWasGiven();
    void arrayOfNumbersIsReadWithoutItems();
    void arrayExtremesSearchedOncePerList();
    void arrayOfTheSameLengthReusesStorage();
    void arrayEmitsWhenTheListsDiffer_data();
    void arrayEmitsWhenTheListsDiffer();
    void arrayValuesFromCpp_data();
    void arrayValuesFromCpp();
    void arrayFromJavaScript_data();
    void arrayFromJavaScript();
    void arrayFromJavaScriptEmitsWhenItDiffers_data();
    void arrayFromJavaScriptEmitsWhenItDiffers();
    void arrayFromAnotherEngineIsConverted();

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

namespace Plotvane {
// Reads how often a source searched its extremes, converted a JavaScript value into variants
// and read one straight from the engine's storage.
class ArraySourceProbe
{
public:
    // The tests expect running totals: work done by earlier calls on the same source stays in the
    // number, so inserting a call in the middle of a test can shift the counts expected after it.
    static int extremeSearches(const ArraySource &source) { return source.m_extremeSearches; }
    static int variantConversions(const ArraySource &source) { return source.m_variantConversions; }
    static int engineReads(const ArraySource &source) { return source.m_engineReads; }
};
}

namespace {
// Distinct values with the greatest first and the least in the middle, so a wrong index or a
// mixed-up extreme gives a different number.
const QVariantList threeOneTwo = {3, 1, 2};

// The same value and the same type: tells equal-comparing candidates apart. NaN is NaN.
bool identical(const QVariant &a, const QVariant &b)
{
    // Must come before the comparison at the end: QVariant equality converts between numeric
    // types, so the int 5 and the double 5.0 would pass as the same.
    if (a.metaType() != b.metaType())
        return false;
    // NaN is unequal to itself, so it would fail the plain comparison below. The second value is
    // known to be a double here, as the types matched.
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    // 0.0 and -0.0 count as identical here. Tests that care about the sign of a zero compare bits
    // or std::signbit instead.
    return a == b;
}

// Serves alone and as the predicate of std::equal, where the default comparison would fail on a
// NaN in both lists. It does not tell 0.0 from -0.0.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Empty when both lists hold the same elements with the same types, else the first difference.
QString listDiffers(const QVariantList &actual, const QVariantList &expected)
{
    // Settles the length first, so the loop can use one index for both lists.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 elements instead of %2").arg(actual.size()).arg(expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (!identical(actual.at(i), expected.at(i))) {
            // The four texts go in with a single arg() call, which replaces their markers in one
            // pass: an element whose text contains something like %3 is not expanded further.
            return QStringLiteral("element %1: %2 %3 instead of %4 %5")
                .arg(i)
                .arg(QString::fromLatin1(actual.at(i).typeName()), actual.at(i).toString(),
                     QString::fromLatin1(expected.at(i).typeName()), expected.at(i).toString());
        }
    }
    // The empty text is the success value; callers test isEmpty() and print the text otherwise.
    return {};
}

// Counts the reads of single items, to show that other reads do not fall back to them.
class CountingArraySource : public ArraySource
{
public:
    // Works because item() is virtual: a bulk or extremes read in the base class that went through
    // item() would land here and raise the count.
    QVariant item(int index) const override
    {
        ++itemCalls;
        return ArraySource::item(index);
    }
    // Mutable because item() is const and still has to count.
    mutable int itemCalls = 0;
};

// A list of ints and doubles as QML hands them over, infinities and signed zeros among them,
// and NaN unless left out (a list with NaN never equals itself).
QVariantList mixedNumbers(int count, quint32 seed, bool withNaN = true)
{
    // Seeded, so the same count, seed and flag give the same list again. The tests rely on this
    // where they build a list twice and expect the two to be equal.
    QRandomGenerator random(seed);
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        // Draws 0 to 7, and both 6 and 7 fall to the default branch, so about a quarter of the
        // elements are arbitrary fractions.
        switch (random.bounded(8)) {
        // The upper bound is exclusive: whole numbers from -1000 to 999, here as ints and in the
        // next case as doubles, so equal values of both types can meet in one list.
        case 0: list.append(int(random.bounded(-1000, 1000))); break;
        case 1: list.append(double(random.bounded(-1000, 1000))); break;
        // Neither choice draws another random number, so the lists with and without NaN agree in
        // all other places.
        case 2: list.append(withNaN ? qQNaN() : 0.25); break;
        case 3: list.append(random.bounded(2) ? qInf() : -qInf()); break;
        case 4: list.append(random.bounded(2) ? 0.0 : -0.0); break;
        case 5: list.append(0); break;
        // A double from -1000 up to but not including 1000. With the cases above, no finite
        // element leaves that range, which lets -12345.0 and 12345 serve elsewhere as values that
        // cannot occur.
        default: list.append(random.bounded(2000.0) - 1000.0); break;
        }
    }
    return list;
}

// A number type as the data-source contract reads it, for the expected numeric extremes.
bool isNumberType(const QVariant &value)
{
    // Text and bool are absent even though QVariant could convert them to a double: when an
    // extreme has such a type, readExtremes() is expected to refuse rather than convert.
    static const QList<int> types = {QMetaType::Int, QMetaType::UInt, QMetaType::LongLong,
                                     QMetaType::ULongLong, QMetaType::Double, QMetaType::Float,
                                     QMetaType::Short, QMetaType::UShort, QMetaType::Long, QMetaType::ULong};
    return types.contains(value.typeId());
}
}

void tst_ValueListSources::arrayItems_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("index");
    QTest::addColumn<QVariant>("expected");

    // The two ends of int: an index calculation that negates the lowest or adds the count to the
    // highest would overflow.
    constexpr int lowest = std::numeric_limits<int>::lowest();
    constexpr int highest = std::numeric_limits<int>::max();

    // Without wrapping only the indices 0 to 2 lead to an element; anything outside gives an
    // invalid QVariant, not a neighbouring value.
    QTest::newRow("first") << threeOneTwo << false << 0 << QVariant(3);
    QTest::newRow("last") << threeOneTwo << false << 2 << QVariant(2);
    QTest::newRow("past the end") << threeOneTwo << false << 3 << QVariant();
    QTest::newRow("negative") << threeOneTwo << false << -1 << QVariant();
    QTest::newRow("lowest int") << threeOneTwo << false << lowest << QVariant();

    // When wrapping, the index is taken modulo the count with a result that is never negative. For
    // -4 and three elements: -4 % 3 is -1 in C++, plus 3 is 2, so the last element, 2, is
    // expected.
    QTest::newRow("wrap: in range") << threeOneTwo << true << 1 << QVariant(1);
    QTest::newRow("wrap: count") << threeOneTwo << true << 3 << QVariant(3);
    QTest::newRow("wrap: count + 1") << threeOneTwo << true << 4 << QVariant(1);
    QTest::newRow("wrap: -1 is the last") << threeOneTwo << true << -1 << QVariant(2);
    QTest::newRow("wrap: -3 is the first") << threeOneTwo << true << -3 << QVariant(3);
    QTest::newRow("wrap: -4") << threeOneTwo << true << -4 << QVariant(2);
    // lowest = -2147483648 = 3 * -715827883 + 1, highest = 3 * 715827882 + 1
    QTest::newRow("wrap: lowest int") << threeOneTwo << true << lowest << QVariant(1);
    QTest::newRow("wrap: highest int") << threeOneTwo << true << highest << QVariant(1);

    // An empty list has no element to wrap to, and a modulo by its count would divide by zero, so
    // the answer stays invalid in both modes.
    QTest::newRow("empty") << QVariantList() << false << 0 << QVariant();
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
    // Wrapping makes more indices readable but must not change the count.
    QCOMPARE(source.itemCount(), array.size());
    QCOMPARE(source.item(index), expected);
    // Holds for the empty rows too, where both sides are invalid.
    QCOMPARE(source.first(), source.item(0));
}

void tst_ValueListSources::arrayExtremes_data()
{
    QTest::addColumn<QVariantList>("array");
    // Indices instead of values, so the expected element keeps its type. For 2, 5, 5.0, 2.0 the
    // maximum is index 1, the int 5; getting the equal 5.0 of index 2 is a failure.
    QTest::addColumn<int>("minimumIndex"); // -1: no value
    QTest::addColumn<int>("maximumIndex");

    QTest::newRow("3, 1, 2") << threeOneTwo << 1 << 0;
    QTest::newRow("2, 5, 5, 2") << QVariantList{2, 5, 5, 2} << 0 << 1;
    // Equal across types: the first of equal values wins, whatever its type.
    QTest::newRow("int first") << QVariantList{2, 5, 5.0, 2.0} << 0 << 1;
    QTest::newRow("double first") << QVariantList{2.0, 5.0, 5, 2} << 0 << 1;
    // The int 7 is not beyond the text "7", so the text at index 0 stays the maximum, while the 1
    // at index 2 is the least.
    QTest::newRow("string equal to int") << QVariantList{QStringLiteral("7"), 7, 1} << 2 << 0;
    // An unordered first candidate is never replaced.
    QTest::newRow("invalid first") << QVariantList{QVariant(), 1, 2} << 0 << 0;
    QTest::newRow("colour first") << QVariantList{QColor(Qt::red), 1, 2} << 0 << 0;
    // An unordered later value is skipped.
    QTest::newRow("invalid later") << QVariantList{1, QVariant(), 0, 3} << 2 << 3;
    // Comparisons with NaN are false both ways, so the walk passes it over: 0.5 becomes the
    // minimum and 1.0 stays the maximum.
    QTest::newRow("NaN later") << QVariantList{1.0, qQNaN(), 0.5} << 2 << 0;
    QTest::newRow("NaN first") << QVariantList{qQNaN(), 1.0, 0.5} << 0 << 0;
    QTest::newRow("empty") << QVariantList() << -1 << -1;
}

void tst_ValueListSources::arrayExtremes()
{
    QFETCH(QVariantList, array);
    QFETCH(int, minimumIndex);
    QFETCH(int, maximumIndex);

    ArraySource source;
    source.setArray(array);
    // The same source is asked in both modes: switching the wrapping leaves the elements, and
    // therefore the extremes, as they were.
    for (const bool wrap : {false, true}) {
        source.setWrap(wrap);
        // The -1 of the empty row is caught before at(), which requires an index inside the list.
        const QVariant expectedMinimum = minimumIndex < 0 ? QVariant() : array.at(minimumIndex);
        const QVariant expectedMaximum = maximumIndex < 0 ? QVariant() : array.at(maximumIndex);
        // Compared with identical() because a plain comparison would accept an equal value of
        // another type, which is what several rows are there to tell apart.
        QVERIFY2(identical(source.minimum(), expectedMinimum), qPrintable(source.minimum().toString()));
        QVERIFY2(identical(source.maximum(), expectedMaximum), qPrintable(source.maximum().toString()));
    }
}

void tst_ValueListSources::arrayExtremesOfManyNumbers_data()
{
    QTest::addColumn<std::vector<double>>("values");

    // A fixed seed repeats the rows from run to run. The distributions are not specified bit for
    // bit by the standard, so another standard library may produce other rows; the expected
    // extremes are computed from the values and do not depend on that.
    std::minstd_rand random(23);
    std::uniform_int_distribution<int> level(-3, 3);
    std::uniform_int_distribution<int> odd(0, 30);
    // Even and odd lengths, so that numbers taken two at a time sometimes leave one over at the
    // end: 3, 17 and 4097 do.
    for (const size_t count : {size_t(2), size_t(3), size_t(17), size_t(1000), size_t(4097)}) {
        // Few levels, so the least and greatest come again in both lanes; 0 and -0 among them.
        std::vector<double> ties(count);
        // Made almost entirely of zeros, so the infinities and the signs of the zeros decide the
        // extremes.
        std::vector<double> awkward(count);
        for (size_t i = 0; i < count; ++i) {
            const int l = level(random);
            // Reads as (l == 0 and i odd): a zero at an odd position is negative and one at an
            // even position positive.
            ties[i] = l == 0 && i % 2 ? -0.0 : double(l);
            // Draws 0 to 30, so 4 outcomes in 31 are special and the other 27, about 87 percent,
            // are plain zeros.
            switch (odd(random)) {
            case 0: awkward[i] = qQNaN(); break;
            case 1: awkward[i] = qInf(); break;
            case 2: awkward[i] = -qInf(); break;
            case 3: awkward[i] = -0.0; break;
            default: awkward[i] = 0.0; break;
            }
        }
        QTest::addRow("%zu ties", count) << ties;
        QTest::addRow("%zu zeros, NaN, infinities", count) << awkward;
        std::vector<double> zeros(count, 0.0);
        // The position is at least 1 for the lengths used, so index 0 holds 0.0. As -0.0 is not
        // less than 0.0, both extremes must remain the positive zero from the start.
        zeros[count / 2] = -0.0;
        QTest::addRow("%zu zeros, -0 in the middle", count) << zeros;
    }
    // The extremes first met far from the start, and met again later.
    std::vector<double> late(5000);
    for (size_t i = 0; i < late.size(); ++i)
        late[i] = double(i % 100);
    // The background runs from 0 to 99, so -5 and 1000 lie outside it and are the extremes
    // wherever they stand.
    late[2500] = late[4100] = -5.0;
    late[1500] = late[3500] = 1000.0;
    QTest::newRow("extremes late, twice") << late;
    // Equal extremes told apart by their sign: the first met is kept, in another chunk of
    // values than the later one.
    std::vector<double> signs(5000, 1.0);
    // With ones everywhere else, the minimum is the -0.0 at 100. The 0.0 at 3000 is equal to it
    // and must not take its place.
    signs[100] = -0.0;
    signs[3000] = 0.0;
    QTest::newRow("-0 least, 0 later") << signs;
    // The row above already has its own copy, so the vector can be turned over. Negated, it holds
    // -1.0 everywhere but 0.0 at 100 and -0.0 at 3000, and the same rule is now tested on the
    // maximum.
    for (double &value : signs)
        value = -value;
    QTest::newRow("0 greatest, -0 later") << signs;
}

// The extremes a list of numbers keeps are those of a walk that takes a value only when it is
// strictly beyond the one kept (a NaN first stays, a NaN later is passed over): the value, and
// which of equal ones, bit for bit.
void tst_ValueListSources::arrayExtremesOfManyNumbers()
{
    QFETCH(std::vector<double>, values);

    // Both walks start at index 0, so each row needs at least one value; an empty vector would be
    // read out of bounds further down.
    size_t low = 0;
    size_t high = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] < values[low])
            low = i;
        if (values[high] < values[i])
            high = i;
    }
    // Compares representations as integers: as doubles, 0.0 equals -0.0 and NaN differs from
    // itself, so neither could be checked exactly.
    const auto bits = [](double value) {
        quint64 b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    // Into a new list, and over a list of the same length, which is written in place.
    for (const bool over : {false, true}) {
        ArraySource source;
        // The first list has 7.0 as both extremes, so any extreme left over from it shows. No row
        // consists of sevens, so the second call is a real change and not an equal list left
        // alone.
        if (over)
            source.setValues(std::vector<double>(values.size(), 7.0));
        source.setValues(values);
        double minimum = 0.0;
        double maximum = 0.0;
        QVERIFY(source.readExtremes(&minimum, &maximum));
        QCOMPARE(bits(minimum), bits(values[low]));
        QCOMPARE(bits(maximum), bits(values[high]));
        // Also checks the sign on the way through QVariant: a -0.0 handed out as the int 0 would
        // come back as positive zero.
        QCOMPARE(bits(source.minimum().toDouble()), bits(values[low]));
        QCOMPARE(bits(source.maximum().toDouble()), bits(values[high]));
        // memcmp again for exactness: the bulk read must return the same bytes, NaN and signed
        // zeros included.
        std::vector<double> read(values.size());
        source.readValues(0, int(values.size()), read.data());
        QVERIFY(std::memcmp(read.data(), values.data(), values.size() * sizeof(double)) == 0);
    }
}

void tst_ValueListSources::arraySetters()
{
    ArraySource source;
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);

    source.setArray(threeOneTwo);
    QCOMPARE(changed.size(), 1);
    // A separate list object with equal elements: the comparison goes by value, so there is
    // nothing to announce.
    source.setArray(QVariantList{3, 1, 2});
    QCOMPARE(changed.size(), 1);
    source.setArray(QVariantList{3, 4, 2});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(source.item(1), QVariant(4));

    // False is what a new source starts with, so setting it is no change.
    source.setWrap(false);
    QCOMPARE(changed.size(), 2);
    source.setWrap(true);
    QCOMPARE(changed.size(), 3);
    source.setWrap(true);
    QCOMPARE(changed.size(), 3);

    // Both properties announce themselves through dataChanged.
    const QMetaObject *meta = source.metaObject();
    // Looked up by name through the meta-object, the way a QML binding finds the signal to listen
    // to.
    for (const char *name : {"array", "wrap"})
        QCOMPARE(meta->property(meta->indexOfProperty(name)).notifySignal().name(), QByteArray("dataChanged"));
}

void tst_ValueListSources::arrayBulkRead_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");

    // Seven elements covering the ways a value can turn into a number: a double, text that is a
    // number, text that is not, an invalid value, NaN, infinity and an int.
    const QVariantList mixed = {1.5, QStringLiteral("2.5"), QStringLiteral("word"), QVariant(), qQNaN(), qInf(), 7};
    QTest::newRow("within") << mixed << false << 0 << 6;
    // Reads the indices -3 to 8, three before the list and two after its last element, 6.
    QTest::newRow("beyond both ends") << mixed << false << -3 << 12;
    // Reads the indices -8 to 11. The first wraps to 6 and the last to 4, so the read starts on
    // the last element and crosses the end of the list several times.
    QTest::newRow("wrapping, backwards too") << mixed << true << -8 << 20;
    QTest::newRow("empty, wrapping") << QVariantList() << true << -2 << 4;
    // The last index read is exactly the largest int, so first + count does not fit an int. The
    // three indices leave remainders 6, 0 and 1 with seven elements, so the read also wraps in the
    // middle.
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
    const QString bulk = bulkReadDiffers(source, first, count);
    QVERIFY2(bulk.isEmpty(), qPrintable(bulk));
}

void tst_ValueListSources::arrayKeepsWhatItWasGiven_data()
{
    QTest::addColumn<QVariantList>("array");
    QTest::addColumn<bool>("numbers"); // kept as doubles

    constexpr int lowest = std::numeric_limits<int>::lowest();
    constexpr int highest = std::numeric_limits<int>::max();
    QTest::newRow("ints") << threeOneTwo << true;
    QTest::newRow("doubles") << QVariantList{0.5, -2.5, 7.25} << true;
    QTest::newRow("ints and doubles") << QVariantList{1, 2.5, 3, -0.5, 3.0} << true;
    // As doubles these are 2, 5, 5, 2, so the values cannot tell which elements came in as ints.
    // The source has to remember that separately to give the types back.
    QTest::newRow("equal across types") << QVariantList{2, 5, 5.0, 2.0} << true;
    QTest::newRow("NaN first") << QVariantList{qQNaN(), 1.0, 2} << true;
    QTest::newRow("NaN later") << QVariantList{1, qQNaN(), 0.5, 2} << true;
    QTest::newRow("infinities") << QVariantList{1, qInf(), -qInf(), 2} << true;
    // An int zero, a positive and a negative double zero compare equal, yet the int has to be told
    // from the doubles when the items are read.
    QTest::newRow("signed zeros") << QVariantList{0.0, -0.0, 0, -1, -0.0} << true;
    // A double holds any 32-bit int exactly, so even the ends of the range survive being kept as
    // doubles.
    QTest::newRow("extreme ints") << QVariantList{lowest, highest, 1e300, -1e300} << true;
    QTest::newRow("one") << QVariantList{4} << true;
    QTest::newRow("mixed, many") << mixedNumbers(2000, 19) << true;
    // Kept as given: what is not an int or a double.
    QTest::newRow("text among numbers") << QVariantList{1, QStringLiteral("2"), 0.5} << false;
    QTest::newRow("invalid among numbers") << QVariantList{1.5, QVariant(), 0.5} << false;
    QTest::newRow("text") << QVariantList{QStringLiteral("b"), QStringLiteral("a")} << false;
    // The type decides, not the value: 1.5f would fit a double exactly, but the element would then
    // read back with another type.
    QTest::newRow("float") << QVariantList{1.5f, 2.0} << false;
    QTest::newRow("long long") << QVariantList{qlonglong(1) << 60, 1} << false;
    QTest::newRow("bool") << QVariantList{true, 0} << false;
    QTest::newRow("colours") << QVariantList{QColor(Qt::red), QColor(Qt::blue)} << false;
}

// Whatever the storage, every read gives what the list held, the extremes of the contract's
// ordering included.
void tst_ValueListSources::arrayKeepsWhatItWasGiven()
{
    QFETCH(QVariantList, array);
    QFETCH(bool, numbers);

    ArraySource source;
    source.setArray(array);
    // values() is empty when the list is kept as given, which makes its size the sign of which
    // storage was chosen.
    QCOMPARE(source.values().size(), numbers ? size_t(array.size()) : size_t(0));
    QCOMPARE(source.itemCount(), array.size());
    const QString readBack = listDiffers(source.array(), array);
    QVERIFY2(readBack.isEmpty(), qPrintable(readBack));

    // Rows need at least one element: with a count of zero the modulo below would divide by zero,
    // and the searches for the expected extremes would dereference the end of the list.
    const int count = int(array.size());
    for (const bool wrap : {false, true}) {
        source.setWrap(wrap);
        // Goes past the list on both sides; for three elements the indices are -4 to 6, so
        // wrapping is crossed in both directions.
        for (int i = -count - 1; i <= 2 * count; ++i) {
            const bool inside = i >= 0 && i < count;
            // The double modulo brings negative indices into range: with a count of 3, -4 gives
            // -1, then 2, then 2. Without wrapping, anything outside expects an invalid value.
            const QVariant expected = inside ? array.at(i) : wrap ? array.at(((i % count) + count) % count) : QVariant();
            QVERIFY2(identical(source.item(i), expected), qPrintable(QStringLiteral("item %1").arg(i)));
        }
        // One index wider than the loop above at both ends: for three elements it reads 13 values,
        // from -5 to 7.
        const QString bulk = bulkReadDiffers(source, -count - 2, 3 * count + 4);
        QVERIFY2(bulk.isEmpty(), qPrintable(bulk));
    }

    const auto first = array.cbegin();
    const auto last = array.cend();
    // min_element and max_element both return the first of equal elements and move on only for a
    // strictly better one, the same rule the source follows for ties and for an unordered first
    // element.
    const QVariant expectedMinimum = *std::min_element(first, last, &ChartDataSource::variantCompare);
    const QVariant expectedMaximum = *std::max_element(first, last, &ChartDataSource::variantCompare);
    QVERIFY2(identical(source.minimum(), expectedMinimum), qPrintable(source.minimum().toString()));
    QVERIFY2(identical(source.maximum(), expectedMaximum), qPrintable(source.maximum().toString()));

    double low = -12345.0;
    double high = -12345.0;
    // Depends on the extremes found, not on the storage. The list 1.5, invalid, 0.5 is kept as
    // given, yet its extremes are 0.5 and 1.5 and can be read as numbers; a list of texts cannot.
    const bool readable = isNumberType(expectedMinimum) && isNumberType(expectedMaximum);
    QCOMPARE(source.readExtremes(&low, &high), readable);
    if (readable) {
        // A NaN in first place is both extremes, so the comparison has to accept NaN for NaN.
        QVERIFY(sameNumber(low, expectedMinimum.toDouble()));
        QVERIFY(sameNumber(high, expectedMaximum.toDouble()));
    }
}

void tst_ValueListSources::arrayOfNumbersIsReadWithoutItems()
{
    const QVariantList array = mixedNumbers(5000, 7);
    CountingArraySource source;
    source.setArray(array);

    // Always wraps; the caller below decides whether an index outside the list may use it. The
    // 64-bit type leaves room for the sums.
    const auto expectedAt = [&array](qint64 index) {
        const qint64 count = array.size();
        return array.at(qsizetype(((index % count) + count) % count)).toDouble();
    };
    for (const bool wrap : {false, true}) {
        source.setWrap(wrap);
        // Filled with a number that neither the list nor the padding contains, so a slot the bulk
        // read leaves out is noticed, even where 0.0 is expected.
        std::vector<double> values(size_t(3 * array.size()), -12345.0);
        // Three times the list, beginning one length before it: the indices -5000 to 9999, so
        // whole copies of the list must appear on both sides when wrapping.
        const int first = -int(array.size());
        source.readValues(first, int(values.size()), values.data());
        for (size_t k = 0; k < values.size(); ++k) {
            const qint64 index = first + qint64(k);
            const bool inside = index >= 0 && index < array.size();
            // A bulk read has no invalid value to give, so an index outside the list without
            // wrapping reads as 0.0.
            const double expected = inside || wrap ? expectedAt(index) : 0.0;
            QVERIFY2(sameNumber(values[k], expected), qPrintable(QStringLiteral("index %1").arg(index)));
        }
    }
    double low = 0.0;
    double high = 0.0;
    QVERIFY(source.readExtremes(&low, &high));
    QVERIFY(source.minimum().isValid());
    QVERIFY(source.maximum().isValid());
    // Covers both bulk reads and the extremes together: one fallback to item() in any of them
    // would leave a count above zero.
    QCOMPARE(source.itemCalls, 0);
    // Kept as numbers: the bulk read copies them, no QVariant is converted.
    QCOMPARE(source.values().size(), size_t(array.size()));
}

void tst_ValueListSources::arrayExtremesSearchedOncePerList()
{
    ArraySource source;
    const auto searches = [&source] { return ArraySourceProbe::extremeSearches(source); };
    // Fifteen requests through three different methods. The results are dropped, as only the
    // search counter matters.
    const auto askAll = [&source] {
        double low = 0.0;
        double high = 0.0;
        for (int i = 0; i < 5; ++i) {
            source.minimum();
            source.maximum();
            source.readExtremes(&low, &high);
        }
    };

    // Numbers: searched as the list is set, never when asked.
    source.setArray(mixedNumbers(1000, 3, false));
    QCOMPARE(searches(), 1);
    askAll();
    QCOMPARE(searches(), 1);
    // Needs a list without NaN, which is why the list above was made without it: a NaN would make
    // the list unequal to its own copy, and the source would take it as new and search again.
    source.setArray(source.array()); // equal: nothing happens
    // Wrapping announces a change of data, but the elements are the same and the extremes found
    // earlier stay valid.
    source.setWrap(true);
    askAll();
    QCOMPARE(searches(), 1);
    source.setArray(mixedNumbers(1000, 4));
    QCOMPARE(searches(), 2);
    const std::vector<double> doubles(300, 2.5);
    // The C++ route counts like the others: one search while the doubles are taken in and none
    // when asked afterwards.
    source.setValues(doubles);
    askAll();
    QCOMPARE(searches(), 3);

    // Anything else: searched when first asked, then kept.
    source.setArray({QStringLiteral("b"), QStringLiteral("a"), 1});
    // Setting a list that holds text does not search yet, and neither does reading a single item
    // below.
    QCOMPARE(searches(), 3);
    QCOMPARE(source.item(1), QVariant(QStringLiteral("a")));
    QCOMPARE(searches(), 3);
    askAll();
    // The fifteen requests share one search, so minimum(), maximum() and readExtremes() use the
    // same kept result.
    QCOMPARE(searches(), 4);
    QCOMPARE(source.minimum(), QVariant(QStringLiteral("a")));
    // A new list drops the kept result. One unordered colour still costs a single search: that it
    // gives no numeric extremes is remembered as well.
    source.setArray({QColor(Qt::red)});
    askAll();
    QCOMPARE(searches(), 5);
}

void tst_ValueListSources::arrayOfTheSameLengthReusesStorage()
{
    ArraySource source;
    source.setArray(mixedNumbers(1000, 1));
    // Kept only to compare addresses; it is not read through, as a later assignment may replace
    // the storage.
    const double *storage = source.values().data();
    // Without this, a source that kept no doubles at all could pass the comparisons below with
    // null on both sides.
    QVERIFY(storage);

    source.setArray(mixedNumbers(1000, 2));
    QCOMPARE(source.values().data(), storage);
    std::vector<double> doubles(1000);
    // Thirds are mostly not exact, so this list differs from the one before and is really written.
    for (size_t i = 0; i < doubles.size(); ++i)
        doubles[i] = double(i) / 3.0;
    source.setValues(doubles);
    QCOMPARE(source.values().data(), storage);
    QVariantList ints;
    // Runs from 0 down to -999, all ints, so writing in place must also replace what is remembered
    // about the types of the former doubles.
    for (int i = 0; i < 1000; ++i)
        ints.append(-i);
    source.setArray(ints);
    QCOMPARE(source.values().data(), storage);
    QCOMPARE(source.item(999), QVariant(-999));
    QCOMPARE(source.minimum(), QVariant(-999));
    QCOMPARE(source.maximum(), QVariant(0));

    // From JavaScript, a plain array and a typed array alike.
    QJSEngine engine;
    // The source lives on the stack. An object without a parent that is handed to newQObject()
    // would otherwise belong to the engine, whose garbage collector could delete it.
    QJSEngine::setObjectOwnership(&source, QJSEngine::CppOwnership);
    const QJSValue target = engine.newQObject(&source);
    for (const char *expression : {"Array.from({length: 1000}, (x, i) => i / 4)",
                                   "new Float64Array(Array.from({length: 1000}, (x, i) => -i / 8))"}) {
        // The array expression stands inside the function body, so it is evaluated at the call and
        // assigned to the property directly, as a QML script would do.
        const QJSValue assign = engine.evaluate(QStringLiteral("(function(target) { target.array = %1; })").arg(QLatin1String(expression)));
        QVERIFY(!assign.call({target}).isError());
        QCOMPARE(source.values().data(), storage);
        QCOMPARE(source.values().size(), size_t(1000));
    }
    // Whether the reader exists depends on the build. Without it the values and the reused storage
    // must be the same and only the counter stays at zero.
    QCOMPARE(ArraySourceProbe::engineReads(source), EngineArrayReader::isAvailable() ? 2 : 0);
    // -999 / 8 is -124.875, exact in binary, so it can be compared without tolerance.
    QCOMPARE(source.item(999), QVariant(-999.0 / 8));
    QCOMPARE(source.minimum(), QVariant(-999.0 / 8));
    // The first element is -0 / 8, a negative zero, which compares equal to the int 0 expected
    // here.
    QCOMPARE(source.maximum(), QVariant(0));

    // Another length takes what it needs.
    source.setArray(mixedNumbers(10, 5));
    // Only the size is checked: whether a shorter list keeps the old block is left open.
    QCOMPARE(source.values().size(), size_t(10));
}

void tst_ValueListSources::arrayEmitsWhenTheListsDiffer_data()
{
    // The rows carry no expected answer. The test works it out from before == after, so the
    // outcome follows QVariant's own comparison.
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantList>("after");

    QTest::newRow("same ints") << QVariantList{1, 2} << QVariantList{1, 2};
    // Equal although the types differ: nothing is announced, and the source must go on returning
    // the ints 1 and 2.
    QTest::newRow("ints as doubles") << QVariantList{1, 2} << QVariantList{1.0, 2.0};
    QTest::newRow("doubles as ints") << QVariantList{1.0, 2.5} << QVariantList{1, 2.5};
    QTest::newRow("NaN") << QVariantList{qQNaN()} << QVariantList{qQNaN()};
    // All four zeros compare equal, so the second list is not taken over and the second element
    // stays an int.
    QTest::newRow("signed zeros") << QVariantList{0.0, 0} << QVariantList{-0.0, -0.0};
    QTest::newRow("one element differs") << QVariantList{1, 2, 3} << QVariantList{1, 5, 3};
    QTest::newRow("longer") << QVariantList{1, 2} << QVariantList{1, 2, 3};
    QTest::newRow("shorter") << QVariantList{1, 2} << QVariantList{1};
    QTest::newRow("emptied") << QVariantList{1} << QVariantList();
    QTest::newRow("text for a number") << QVariantList{7, 1} << QVariantList{QStringLiteral("7"), 1};
    QTest::newRow("number for text") << QVariantList{QStringLiteral("7")} << QVariantList{7};
    QTest::newRow("same text") << QVariantList{QStringLiteral("a")} << QVariantList{QStringLiteral("a")};
    QTest::newRow("float for a double") << QVariantList{1.5} << QVariantList{1.5f};
    QTest::newRow("same colours") << QVariantList{QColor(Qt::red)} << QVariantList{QColor(Qt::red)};
    QTest::newRow("many, equal") << mixedNumbers(500, 8, false) << mixedNumbers(500, 8, false);
    // The closure is called on the spot to alter one element. 12345 lies outside what
    // mixedNumbers() produces, so the last element is sure to differ, and a comparison that stops
    // early would miss it.
    QTest::newRow("many, the last differs") << mixedNumbers(500, 8, false) << [] {
        QVariantList list = mixedNumbers(500, 8, false);
        list.last() = 12345;
        return list;
    }();
}

// QVariantList equality decides, and an equal list leaves the elements with their old types.
void tst_ValueListSources::arrayEmitsWhenTheListsDiffer()
{
    QFETCH(QVariantList, before);
    QFETCH(QVariantList, after);

    ArraySource source;
    source.setArray(before);
    // Attached after the first list went in, so only the second assignment is counted.
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    source.setArray(after);
    const bool equal = before == after;
    QCOMPARE(changed.size(), equal ? 0 : 1);
    // An equal list must leave the old elements in place, types included, so the reference is the
    // first list in that case and the second one otherwise.
    const QString kept = listDiffers(source.array(), equal ? before : after);
    QVERIFY2(kept.isEmpty(), qPrintable(kept));
}

void tst_ValueListSources::arrayValuesFromCpp_data()
{
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QList<double>>("values");

    // Equal by value, so the ints stay ints although doubles were given.
    QTest::newRow("equal ints") << QVariantList{1, 2} << QList<double>{1.0, 2.0};
    QTest::newRow("differing") << QVariantList{1, 2} << QList<double>{1.0, 2.5};
    QTest::newRow("NaN") << QVariantList{qQNaN()} << QList<double>{qQNaN()};
    QTest::newRow("after text") << QVariantList{QStringLiteral("1")} << QList<double>{1.0};
    QTest::newRow("after a float") << QVariantList{0.5f} << QList<double>{0.5};
    QTest::newRow("empty") << QVariantList{1} << QList<double>{};
    // Both extremes occur twice and the list grows from nothing, so the storage has to be set up
    // and ties settled in the same step.
    QTest::newRow("into empty") << QVariantList() << QList<double>{3.0, -1.0, 3.0, -1.0};
}

// As if the doubles had been given as a QVariantList.
void tst_ValueListSources::arrayValuesFromCpp()
{
    QFETCH(QVariantList, before);
    QFETCH(QList<double>, values);

    // The same doubles as variants: the reference for whether the source should see a change and
    // for what it should hold afterwards.
    QVariantList asList;
    for (double value : values)
        asList.append(value);
    ArraySource source;
    source.setArray(before);
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    source.setValues(values);
    const bool equal = before == asList;
    QCOMPARE(changed.size(), equal ? 0 : 1);
    const QString kept = listDiffers(source.array(), equal ? before : asList);
    QVERIFY2(kept.isEmpty(), qPrintable(kept));
    // Looks at the doubles only after a change. An equal list leaves the earlier storage, which
    // need not hold doubles at all.
    if (!equal) {
        // The form of std::equal with both ends also compares the lengths; with three iterators it
        // would read past a shorter second range.
        QVERIFY(std::equal(values.begin(), values.end(), source.values().begin(), source.values().end(), sameNumber));
        // An empty list expects an invalid value, and the search must be skipped for it, since it
        // would return the end iterator and dereferencing that is undefined.
        const QVariant minimum = asList.isEmpty() ? QVariant() : *std::min_element(asList.cbegin(), asList.cend(), &ChartDataSource::variantCompare);
        const QVariant maximum = asList.isEmpty() ? QVariant() : *std::max_element(asList.cbegin(), asList.cend(), &ChartDataSource::variantCompare);
        QVERIFY(identical(source.minimum(), minimum));
        QVERIFY(identical(source.maximum(), maximum));
    }
    // A std::vector goes in the same way.
    const std::vector<double> vector{4.0, -4.0};
    source.setValues(vector);
    QCOMPARE(source.item(1), QVariant(-4.0));
}

void tst_ValueListSources::arrayFromJavaScript_data()
{
    // Evaluated once for each assignment, so every call builds a new array with the same content.
    QTest::addColumn<QString>("expression");
    // The same elements as a plain array, for the engine's list conversion to compare with.
    QTest::addColumn<QString>("asList");
    // Read as numbers, without a list of variants.
    QTest::addColumn<bool>("numbers");
    // Read straight from the engine's storage, where the build can.
    QTest::addColumn<bool>("fromStorage");

    QTest::newRow("whole numbers") << QStringLiteral("[1, 2, 3]") << QString() << true << true;
    QTest::newRow("whole and fractional") << QStringLiteral("[1, 2.5, 3, -0, 0]") << QString() << true << true;
    QTest::newRow("negative zero first") << QStringLiteral("[-0, -0, 2.5]") << QString() << true << true;
    QTest::newRow("computed") << QStringLiteral("[3 / 3, 0.1 + 0.2, Math.round(2.4), 7 | 0, 2 ** 40]") << QString() << true << true;
    // Stands just outside int at both ends: 2147483648 is one above the highest and -2147483649
    // one below the lowest, so both must stay doubles.
    QTest::newRow("huge and tiny") << QStringLiteral("[1e308, -Number.MAX_VALUE, 5e-324, -2147483649, 2147483648]")
                                   << QString() << true << true;
    // A NaN or an infinity in a plain array sends the whole array through the engine's list
    // conversion, hence false twice. The typed arrays further down may hold them and are still
    // read as numbers.
    QTest::newRow("beyond int") << QStringLiteral("[2147483648, -2147483649, NaN, Infinity, -Infinity]") << QString() << false << false;
    QTest::newRow("NaN") << QStringLiteral("[1, NaN]") << QString() << false << false;
    QTest::newRow("infinity last") << QStringLiteral("[1, 2.5, Infinity]") << QString() << false << false;
    QTest::newRow("many") << QStringLiteral("Array.from({length: 3000}, (x, i) => i % 3 ? i / 7 : i)") << QString() << true << true;
    // The text is the very last of 3000 elements, so numbers already read must be given up and the
    // whole array converted instead.
    QTest::newRow("many, a text at the end") << QStringLiteral("Array.from({length: 3000}, (x, i) => i < 2999 ? i / 7 : 'x')")
                                             << QString() << false << false;
    QTest::newRow("text") << QStringLiteral("['a', 'b']") << QString() << false << false;
    QTest::newRow("numeric text") << QStringLiteral("[1, '2', 3]") << QString() << false << false;
    QTest::newRow("mixed") << QStringLiteral("[1, 'x', true, undefined, null]") << QString() << false << false;
    QTest::newRow("dates") << QStringLiteral("[new Date(2024, 1, 1), 5]") << QString() << false << false;
    QTest::newRow("holes") << QStringLiteral("(function() { var a = []; a[3] = 1; return a; })()") << QString() << false << false;
    QTest::newRow("a hole") << QStringLiteral("[1, , 3]") << QString() << false << false;
    // Raising the length leaves two places at the end without a value, which are no numbers.
    QTest::newRow("lengthened") << QStringLiteral("(function() { var a = [1, 2]; a.length = 4; return a; })()")
                                << QString() << false << false;
    QTest::newRow("sparse") << QStringLiteral("(function() { var a = []; a[100000] = 1; return a; })()") << QString() << false << false;
    // Filled from the end, the engine keeps it sparse: copied through the engine's own code.
    QTest::newRow("filled from the end") << QStringLiteral("(function() { var a = []; for (var i = 5000; i >= 0; --i) a[i] = i % 3 ? i / 8 : -i; return a; })()")
                                         << QString() << true << false;
    QTest::newRow("filled from the end, a hole") << QStringLiteral("(function() { var a = []; for (var i = 5000; i >= 0; --i) if (i != 17) a[i] = i / 8; return a; })()")
                                                 << QString() << false << false;
    // The engine's conversion calls a getter; the storage holds the function.
    QTest::newRow("getter") << QStringLiteral("(function() { var a = [1, 2, 3];"
                                              " Object.defineProperty(a, 1, {get: function() { return 5.5; }}); return a; })()")
                            << QStringLiteral("[1, 5.5, 3]") << true << false;
    // Freezing forbids writes but leaves the elements where they are, so reading from the storage
    // still works.
    QTest::newRow("frozen") << QStringLiteral("Object.freeze([1, 2.5, -3])") << QString() << true << true;
    QTest::newRow("proxy") << QStringLiteral("new Proxy([1, 2.5], {})") << QStringLiteral("[1, 2.5]") << true << false;
    // Shifting and unshifting move where the engine's storage starts; unshifting wraps it
    // around the end of the storage.
    QTest::newRow("shifted") << QStringLiteral("(function() { var a = [9, 1, 2, 3]; a.shift(); a.push(4.5); a.push(5); return a; })()")
                             << QStringLiteral("[1, 2, 3, 4.5, 5]") << true << true;
    QTest::newRow("unshifted") << QStringLiteral("(function() { var a = [1, 2, 3]; a.unshift(0.5); a.unshift(-1); return a; })()")
                               << QStringLiteral("[-1, 0.5, 1, 2, 3]") << true << true;
    // An empty array counts as numbers: it is read from the storage and no variants are made.
    QTest::newRow("empty") << QStringLiteral("[]") << QString() << true << true;
    QTest::newRow("Float64Array") << QStringLiteral("new Float64Array([1.5, 2, -3, NaN, -0, Infinity])")
                                  << QStringLiteral("[1.5, 2, -3, NaN, -0, Infinity]") << true << true;
    // The view begins at byte 8, one double into the buffer, and is two long, so it shows 2.5 and
    // 3. A read that ignored the offset would give 1 and 2.5.
    QTest::newRow("Float64Array view") << QStringLiteral("new Float64Array(new Float64Array([1, 2.5, 3, 4]).buffer, 8, 2)")
                                       << QStringLiteral("[2.5, 3]") << true << true;
    // The elements are floats: 0.1 is rounded to the nearest one, which Math.fround repeats, and
    // 1e39 is beyond the largest float and becomes infinity.
    QTest::newRow("Float32Array") << QStringLiteral("new Float32Array([0.1, -4, 1e39])")
                                  << QStringLiteral("[Math.fround(0.1), -4, Infinity]") << true << true;
    // 200 does not fit a signed byte and wraps to 200 - 256 = -56.
    QTest::newRow("Int8Array") << QStringLiteral("new Int8Array([-128, 127, 200])") << QStringLiteral("[-128, 127, -56]") << true << true;
    // Out-of-range numbers wrap here, so -1 becomes 255, while the clamped type in the next row
    // cuts -5 to 0 and 300 to 255.
    QTest::newRow("Uint8Array") << QStringLiteral("new Uint8Array([0, 255, -1])") << QStringLiteral("[0, 255, 255]") << true << true;
    QTest::newRow("Uint8ClampedArray") << QStringLiteral("new Uint8ClampedArray([-5, 300, 7])") << QStringLiteral("[0, 255, 7]")
                                       << true << true;
    QTest::newRow("Int16Array") << QStringLiteral("new Int16Array([-32768, 32767])") << QStringLiteral("[-32768, 32767]") << true << true;
    // The offset counts bytes, not elements: 2 bytes skip one 16-bit number, which leaves 65535
    // and 3.
    QTest::newRow("Uint16Array view") << QStringLiteral("new Uint16Array(new Uint16Array([1, 65535, 3]).buffer, 2, 2)")
                                      << QStringLiteral("[65535, 3]") << true << true;
    QTest::newRow("Int32Array") << QStringLiteral("new Int32Array([1, -2, -2147483648, 2147483647])")
                                << QStringLiteral("[1, -2, -2147483648, 2147483647]") << true << true;
    // 4294967295 is beyond int and is expected as a double, while the 0 beside it is expected as
    // an int: the type is chosen per element, not per array.
    QTest::newRow("Uint32Array") << QStringLiteral("new Uint32Array([4294967295, 0])") << QStringLiteral("[4294967295, 0]") << true << true;
    QTest::newRow("empty Int32Array") << QStringLiteral("new Int32Array(0)") << QStringLiteral("[]") << true << true;
}

namespace {
// What the QML engine makes of a JavaScript value for a QVariantList property.
class ListRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList array MEMBER array)

public:
    // A MEMBER property without a setter of its own, so the list the engine converts lands here
    // unaltered and can serve as the reference.
    QVariantList array;
};
}

namespace {
// The engine's list conversion makes an int of a number it happens to keep as an integer; a
// source that reads numbers makes one of every whole number within int range.
QVariantList asReadAsNumbers(const QVariantList &list)
{
    QVariantList numbers;
    for (const QVariant &element : list) {
        const double value = element.toDouble();
        // NaN fails the comparison with its truncated self, an infinity passes it but fails the
        // range. So 3.0 becomes the int 3, while 2147483648 and -0.0 stay doubles, since an int
        // can hold neither.
        const bool whole = value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0
            && !(value == 0.0 && std::signbit(value));
        // The conversion to int runs only after the range check: for a double outside int's range
        // it would be undefined.
        numbers.append(whole ? QVariant(int(value)) : QVariant(value));
    }
    return numbers;
}
}

// The engine's own conversion is what the source keeps (its numbers read as numbers, without
// a list of variants), and reads back the same, element writes through the property included.
void tst_ValueListSources::arrayFromJavaScript()
{
    QFETCH(QString, expression);
    QFETCH(QString, asList);
    QFETCH(bool, numbers);
    QFETCH(bool, fromStorage);

    QJSEngine engine;
    ArraySource source;
    ListRecorder recorder;
    // The casts give both addresses the one type a braced list needs. Both objects live on the
    // stack, so the engine must not take ownership of them.
    for (QObject *object : {static_cast<QObject *>(&source), static_cast<QObject *>(&recorder)})
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    const auto assignment = [&engine](const QString &value) {
        return engine.evaluate(QStringLiteral("(function(target) { target.array = %1; })").arg(value));
    };
    const QJSValue assign = assignment(expression);
    QVERIFY(!assign.isError());
    QVERIFY(!assign.call({engine.newQObject(&source)}).isError());
    // The recorder receives the plain equivalent where a row names one, since a QVariantList
    // property may not get the same elements from a getter, a proxy or a typed array.
    QVERIFY(!assignment(asList.isEmpty() ? expression : asList).call({engine.newQObject(&recorder)}).isError());
    QCOMPARE(ArraySourceProbe::variantConversions(source), numbers ? 0 : 1);
    // A row only says that the storage could be read; a build without the reader expects zero
    // reads and the same values.
    const bool readFromStorage = fromStorage && EngineArrayReader::isAvailable();
    QCOMPARE(ArraySourceProbe::engineReads(source), readFromStorage ? 1 : 0);

    // Evens out the types: the engine's list may hold 3 / 3 as a double or an int, depending on
    // how it kept the number, while a source reading numbers gives an int.
    const QVariantList expected = numbers ? asReadAsNumbers(recorder.array) : recorder.array;
    QString differs = listDiffers(source.array(), expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    if (numbers) {
        // The very doubles: a negative zero stays one.
        QCOMPARE(source.values().size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const double value = expected.at(i).toDouble();
            // The sign is compared as well because sameNumber() takes 0.0 and -0.0 as equal.
            QVERIFY2(sameNumber(source.values()[size_t(i)], value)
                         && std::signbit(source.values()[size_t(i)]) == std::signbit(value),
                     qPrintable(QStringLiteral("element %1").arg(i)));
        }
        const QVariant minimum = expected.isEmpty() ? QVariant() : *std::min_element(expected.cbegin(), expected.cend(), &ChartDataSource::variantCompare);
        const QVariant maximum = expected.isEmpty() ? QVariant() : *std::max_element(expected.cbegin(), expected.cend(), &ChartDataSource::variantCompare);
        QVERIFY(identical(source.minimum(), minimum));
        QVERIFY(identical(source.maximum(), maximum));
    }
    differs = listDiffers(itemsOf(source), expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // Compares what a script sees. In JSON the int 3 and the double 3.0 are both 3, so the
    // recorder's list needs no adjusting of types here.
    const QJSValue readBack = engine.evaluate(QStringLiteral("(function(target) { return JSON.stringify(target.array); })"));
    QCOMPARE(readBack.call({engine.newQObject(&source)}).toString(), readBack.call({engine.newQObject(&recorder)}).toString());

    // The same array again is no change, but for NaN, which never equals itself.
    QSignalSpy changes(&source, &ArraySource::dataChanged);
    QVERIFY(!assign.call({engine.newQObject(&source)}).isError());
    // Goes by the text of the expression, so a new row whose array holds a NaN has to spell NaN in
    // it. One that computes it another way would expect the wrong count.
    QCOMPARE(changes.size(), expression.contains(QLatin1String("NaN")) ? 1 : 0);
    // The storage is read again even when the numbers turn out equal: they have to be read to be
    // compared.
    QCOMPARE(ArraySourceProbe::engineReads(source), readFromStorage ? 2 : 0);

    // Reading the property gives the script a list whose element writes go back to the object.
    // Source and recorder get the same write and are only required to end up alike.
    const QJSValue writeOne = engine.evaluate(QStringLiteral("(function(target) { target.array[0] = 9.5; })"));
    writeOne.call({engine.newQObject(&source)});
    writeOne.call({engine.newQObject(&recorder)});
    differs = listDiffers(source.array(), numbers ? asReadAsNumbers(recorder.array) : recorder.array);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void tst_ValueListSources::arrayFromJavaScriptEmitsWhenItDiffers_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("emits");
    // What values() must return, so it is empty both for an emptied list and for one with text,
    // which is not kept as doubles.
    QTest::addColumn<QList<double>>("values"); // after the second assignment

    QTest::newRow("same numbers") << QStringLiteral("[1, 2.5, 3]") << QStringLiteral("[1, 2.5, 3]") << false
                                  << QList<double>{1, 2.5, 3};
    QTest::newRow("the first differs") << QStringLiteral("[1, 2.5, 3]") << QStringLiteral("[0, 2.5, 3]") << true
                                       << QList<double>{0, 2.5, 3};
    QTest::newRow("the last differs") << QStringLiteral("[1, 2.5, 3]") << QStringLiteral("[1, 2.5, 4]") << true
                                      << QList<double>{1, 2.5, 4};
    // Equal as numbers: the zero kept is the first one.
    QTest::newRow("signed zero") << QStringLiteral("[0, 1]") << QStringLiteral("[-0, 1]") << false << QList<double>{0, 1};
    // 1 and 2.5 are exact as floats, so the typed array brings the same numbers and nothing is
    // announced, although it is another kind of array.
    QTest::newRow("typed for plain") << QStringLiteral("[1, 2.5]") << QStringLiteral("new Float32Array([1, 2.5])") << false
                                     << QList<double>{1, 2.5};
    // All elements but the last agree, so a comparison made while reading finds the difference
    // only at the end.
    QTest::newRow("typed, one differs") << QStringLiteral("new Int16Array([1, 2, 3])") << QStringLiteral("new Int16Array([1, 2, 7])")
                                        << true << QList<double>{1, 2, 7};
    QTest::newRow("longer") << QStringLiteral("[1, 2]") << QStringLiteral("[1, 2, 3]") << true << QList<double>{1, 2, 3};
    QTest::newRow("emptied") << QStringLiteral("[1, 2]") << QStringLiteral("[]") << true << QList<double>{};
    QTest::newRow("numbers for names") << QStringLiteral("['a', 'b']") << QStringLiteral("[1, 2]") << true << QList<double>{1, 2};
    QTest::newRow("names after numbers") << QStringLiteral("[1, 2, Infinity]") << QStringLiteral("[5, 2, 'x']") << true
                                                << QList<double>{};
    // The infinity is left to the engine's conversion: nothing read before it may have been
    // written, or the conversion would find the list unchanged.
    QTest::newRow("an infinity after a change") << QStringLiteral("[1, Infinity]") << QStringLiteral("[0, Infinity]") << true
                                                << QList<double>{0, qInf()};
}

// A change is announced once and only when the numbers differ, whichever way they were read.
void tst_ValueListSources::arrayFromJavaScriptEmitsWhenItDiffers()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, emits);
    QFETCH(QList<double>, values);

    QJSEngine engine;
    ArraySource source;
    QJSEngine::setObjectOwnership(&source, QJSEngine::CppOwnership);
    const QJSValue target = engine.newQObject(&source);
    const auto assign = [&](const QString &value) {
        return engine.evaluate(QStringLiteral("(function(target) { target.array = %1; })").arg(value)).call({target});
    };
    QVERIFY(!assign(before).isError());
    // Attached after the first assignment, which announces a change of its own.
    QSignalSpy changes(&source, &ArraySource::dataChanged);
    QVERIFY(!assign(after).isError());
    QCOMPARE(changes.size(), emits ? 1 : 0);
    // A mismatch in length fails here and ends the test, so the loop below can use its index for
    // both lists.
    QVERIFY(std::equal(values.begin(), values.end(), source.values().begin(), source.values().end(), sameNumber));
    for (size_t i = 0; i < source.values().size(); ++i)
        QCOMPARE(std::signbit(source.values()[i]), std::signbit(values.at(qsizetype(i))));
    // Skipped for rows without numbers, where there is no element to dereference. No row holds a
    // NaN, so the plain comparison is enough.
    if (!values.isEmpty()) {
        QCOMPARE(source.minimum().toDouble(), *std::min_element(values.begin(), values.end()));
        QCOMPARE(source.maximum().toDouble(), *std::max_element(values.begin(), values.end()));
    }
}

// Only the source's own engine is read from its storage: another engine's array, or any array
// for a source no engine knows, takes the engine's conversions and gives the same numbers.
void tst_ValueListSources::arrayFromAnotherEngineIsConverted()
{
    QJSEngine engine;
    QJSEngine other;
    ArraySource known;
    ArraySource unknown;
    QJSEngine::setObjectOwnership(&known, QJSEngine::CppOwnership);
    // The returned wrapper is not needed. The call ties the source to this engine, which is what
    // qjsEngine() reports in the next check.
    engine.newQObject(&known);
    QCOMPARE(qjsEngine(&known), &engine);
    QVERIFY(!qjsEngine(&unknown));

    // Made by the second engine, so it is foreign to the known source, and the unknown source has
    // no engine to compare with.
    const QJSValue array = other.evaluate(QStringLiteral("[1, 2.5, -3]"));
    QVERIFY(array.isArray());
    for (ArraySource *source : {&known, &unknown}) {
        // The engine's own conversion refuses the foreign value first.
        if (source == &known)
            QTest::ignoreMessage(QtWarningMsg, "QJSValue::call() failed: cannot call function with argument created in a different engine");
        // Goes through the meta-object from C++, so the array arrives as a QJSValue in a QVariant
        // without any script running.
        QVERIFY(source->setProperty("array", QVariant::fromValue(array)));
        QCOMPARE(ArraySourceProbe::engineReads(*source), 0);
        QCOMPARE(source->itemCount(), 3);
        QCOMPARE(source->item(1).toDouble(), 2.5);
        QCOMPARE(source->item(2).toDouble(), -3.0);
    }

    // The same array from the source's own engine is read from its storage.
    QVERIFY(known.setProperty("array", QVariant::fromValue(engine.evaluate(QStringLiteral("[1, 2.5, -4]")))));
    // The count starts from zero, as the foreign array above was not read from its storage.
    QCOMPARE(ArraySourceProbe::engineReads(known), EngineArrayReader::isAvailable() ? 1 : 0);
    // The array ends in -4 where the foreign one ended in -3, so this proves that the new numbers
    // were taken over.
    QCOMPARE(known.item(2).toDouble(), -4.0);
}

void tst_ValueListSources::singleValue()
{
    SingleValueSource source;
    // The count is one even before a value is set; the single item is then invalid, not missing.
    QCOMPARE(source.itemCount(), 1);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.item(7).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
    QVERIFY(!source.first().isValid());

    source.setValue(4.5);
    QCOMPARE(source.itemCount(), 1);
    // No index is out of range for this source: negative ones and the largest int give the same
    // value.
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

    // A new source already holds an invalid value, so this is no change.
    source.setValue(QVariant());
    QCOMPARE(changed.size(), 0);
    source.setValue(2);
    QCOMPARE(changed.size(), 1);
    source.setValue(2);
    QCOMPARE(changed.size(), 1);
    source.setValue(QStringLiteral("two"));
    QCOMPARE(changed.size(), 2);
    // Going back to an invalid value is announced like any other change.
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
    // The index is part of the text, so the test sees both that the override was called and which
    // item was asked for.
    QVariant item(int index) const override { return QStringLiteral("marked %1").arg(index); }
};
}

void tst_ValueListSources::firstIsTheBaseItemZero()
{
    MarkedSource<ArraySource> array;
    array.setArray(threeOneTwo);
    MarkedSource<SingleValueSource> single;
    single.setValue(4.5);
    // Left without a source or map on purpose of the check: its own item(0) would be invalid, so
    // the marked text can only come from the override.
    MarkedSource<MapProxySource> map;
    // Called through the base class. A first() that read the storage directly would return 3 or
    // 4.5 here instead of the marked text.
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
    // Without a source the proxy has no items, whatever its map holds.
    QCOMPARE(proxy.itemCount(), 0);
    QVERIFY(!proxy.item(0).isValid());

    proxy.setMap({{QStringLiteral("a"), QColor(Qt::red)},
                  {QStringLiteral("b"), QColor(Qt::blue)},
                  {QStringLiteral("1"), QStringLiteral("one")}});
    // The keys decide count and order, the map only the values: five keys give five items,
    // although the map has three entries.
    proxy.setSource(&keys);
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
    // Neither source may matter. If the extremes followed the keys, the null source would give
    // none and the key d would give 1.0 for both.
    for (ChartDataSource *source : {static_cast<ChartDataSource *>(nullptr), static_cast<ChartDataSource *>(&keys)}) {
        proxy.setSource(source);
        // The values 1 and 1.0 are equal, and b comes before d in key order, so the int is
        // expected; identical() rejects the double.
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
    // One recorder for three signals, as the order between them is checked, which separate spies
    // would not show.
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
    // Taking the source away is a change like any other and is announced in the same order.
    proxy.setSource(nullptr);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "sourceChanged"}));
    recorder.clear();
    proxy.setSource(nullptr);
    QVERIFY(recorder.entries().isEmpty());

    const QVariantMap map = {{QStringLiteral("a"), 1}};
    proxy.setMap(map);
    QCOMPARE(recorder.entries(), QByteArrayList({"dataChanged", "mapChanged"}));
    recorder.clear();
    // Another map object with equal content: it is compared by value and stays silent.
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
    // Attached after the source was set, so the first change counted is one the proxy passes on.
    QSignalSpy changed(&proxy, &ChartDataSource::dataChanged);

    first.setArray({QStringLiteral("a")});
    QCOMPARE(changed.size(), 1);

    proxy.setSource(&second);
    // Drops the announcement of the switch itself, so the counts below show only forwarded
    // changes.
    changed.clear();
    // The former source still lives and changes, but the proxy must no longer listen to it.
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
    // Held by pointer so that it can be destroyed while the proxy is still using it.
    auto keys = std::make_unique<ArraySource>();
    keys->setArray({QStringLiteral("a"), QStringLiteral("a")});
    MapProxySource proxy;
    proxy.setMap({{QStringLiteral("a"), 1}});
    proxy.setSource(keys.get());
    QCOMPARE(proxy.itemCount(), 2);

    keys.reset();
    // The proxy does not own its source, so it has to notice the destruction and read as having
    // none, with no items.
    QCOMPARE(proxy.source(), nullptr);
    QCOMPARE(proxy.itemCount(), 0);
    QVERIFY(!proxy.item(0).isValid());
    // The extremes come from the map alone and outlive the source.
    QCOMPARE(proxy.minimum(), QVariant(1));

    // A new source is taken up normally afterwards.
    ArraySource replacement;
    replacement.setArray({QStringLiteral("a")});
    QSignalSpy changed(&proxy, &ChartDataSource::dataChanged);
    proxy.setSource(&replacement);
    // Exactly one announcement: nothing left over from the destroyed source adds a second.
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
    // Builds the chain second, first, keys, so giving second to first as its source would close a
    // ring.
    second.setSource(&first);

    QSignalSpy sourceChanged(&first, &MapProxySource::sourceChanged);
    // Tries the direct loop, first on itself, and the indirect one through second. Following
    // either would make item() and the change signal run in circles.
    for (MapProxySource *looping : {&first, &second}) {
        // Set anew in each round, before the call that warns: one entry covers one message, and
        // the test fails if the message does not come.
        QTest::ignoreMessage(QtWarningMsg, "MapProxySource: a source that leads back to itself is ignored");
        first.setSource(looping);
        // The refusal leaves the earlier source in place instead of clearing it.
        QCOMPARE(first.source(), &keys);
    }
    QCOMPARE(sourceChanged.size(), 0);

    // Still a working chain: a change at its end reaches the outer proxy once.
    QSignalSpy changed(&second, &ChartDataSource::dataChanged);
    keys.setArray({QStringLiteral("b")});
    // Two refusals came before, so a connection left behind by either could show here as a further
    // announcement.
    QCOMPARE(changed.size(), 1);
}

// Runs with a QCoreApplication and no window system, which is enough: QColor is a plain value
// type. The moc output is included below because classes with Q_OBJECT are defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ValueListSources)
#include "tst_valuelistsources.moc"
