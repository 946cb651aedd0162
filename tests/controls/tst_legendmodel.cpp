/*
 * Checks how LegendModel turns a chart's name, short-name, colour and value sources into rows, and
 * which signals it sends when they change. The model works through the event loop: a setter or a
 * source change queues a rebuild, seen as modelReset, or a refresh, seen as dataChanged for the
 * rows and roles that differ. Most tests therefore fill a chart, attach it, let the queue run,
 * create signal spies, make one change, let the queue run again and count the signals. A spy
 * created before the first run would also count the initial rebuild.
 */
#include "arraysource.h"
#include "colorgradientsource.h"
#include "legendmodel.h"
#include "testchart.h"

#include <QtCore/QStringListModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

namespace {

// A source that claims as many values as an int can count.
class HugeSource : public ChartDataSource
{
public:
    int itemCount() const override { return std::numeric_limits<int>::max(); }
    // The value is the index itself, so nothing is stored and a test can tell from a row's value
    // which item it was read from.
    QVariant item(int index) const override { return index; }
    QVariant minimum() const override { return 0; }
    QVariant maximum() const override { return itemCount() - 1; }
};

// Gives a braced list a type, since bare braces can't be an operand of <<. Each element becomes a
// QVariant, so numbers, strings and colours can be mixed in one list.
QVariantList list(std::initializer_list<QVariant> values)
{
    return QVariantList(values);
}

// A chart with three value sources and a name, short-name and colour source.
struct Fixture
{
    // Members are destroyed in reverse order, so the sources go before the chart they were
    // inserted into. A test that declares its model after the fixture has the model destroyed
    // before either.
    TestChart chart;
    ArraySource first, second, third;
    ArraySource names, shortNames;
    ColorGradientSource colors;

    explicit Fixture(Chart::IndexingMode mode)
    {
        // The sources hold 2, 1 and 3 values so that each indexing mode gives a different row
        // count: 3 rows for one per source, 2 for the values of the first source, 6 for all
        // values.
        first.setArray(list({1, 2}));
        second.setArray(list({3}));
        third.setArray(list({4, 5, 6}));
        names.setArray(list({"A", "B", "C"}));
        shortNames.setArray(list({"a", "b", "c"}));
        colors.setBaseColor(QColor::fromHsvF(0.3f, 0.7f, 0.9f));
        colors.setItemCount(3);
        chart.setIndexingMode(mode);
        chart.insertValueSource(0, &first);
        chart.insertValueSource(1, &second);
        chart.insertValueSource(2, &third);
        chart.setNameSource(&names);
        chart.setShortNameSource(&shortNames);
        chart.setColorSource(&colors);
    }
};

QVariant role(const LegendModel &model, int row, int role)
{
    return model.data(model.index(row), role);
}

// Runs the queued rebuilds and refreshes, including a rebuild that a refresh queues.
void settle()
{
    // Counts turns of the event loop and doesn't wait for time to pass, so work started by a
    // longer timer would not be seen here.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class tst_LegendModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roles();
    void toggleHidesTheSeriesOfARow_data();
    void toggleHidesTheSeriesOfARow();
    void rowsFollowIndexingMode_data();
    void rowsFollowIndexingMode();
    void noNamingSourceGivesNoRows();
    void burstOfSettersGivesOneReset();
    void sourceIndexIsOnlyStored();
    void valueChangeReportsOnlyValueRole();
    void countChangeResets();
    void refreshesAreCoalesced();
    void countChangingEveryTurnRebuildsOncePerTurn();
    void invalidQueries();
    void clearingChartKeepsRows();
    void colorsConvertAlikeInRebuildAndRefresh_data();
    void colorsConvertAlikeInRebuildAndRefresh();
    void gradientColorsSurviveRefresh();
    void namesThatAreNotStrings();
    void hugeCountsAreBounded_data();
    void hugeCountsAreBounded();
    void destroyedChartWithWorkQueued_data();
    void destroyedChartWithWorkQueued();
    void destroyedSourcesWithRefreshQueued();
};

void tst_LegendModel::roles()
{
    LegendModel model;
    // The numbers are written out so that reordering the enum fails here. 256 is Qt::UserRole, the
    // first role number Qt leaves to applications.
    const QHash<int, QByteArray> expected{
        {256, "name"}, {257, "shortName"}, {258, "color"}, {259, "value"}, {260, "hidden"}};
    QCOMPARE(model.roleNames(), expected);
    QCOMPARE(int(LegendModel::NameRole), 256);
    QCOMPARE(int(LegendModel::ValueRole), 259);
    QCOMPARE(int(LegendModel::HiddenRole), 260);
    QCOMPARE(model.sourceIndex(), -2);
    QCOMPARE(model.chart(), nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void tst_LegendModel::toggleHidesTheSeriesOfARow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("hiddenAfterToggle");

    QTest::newRow("each source") << int(Chart::IndexEachSource) << QList<int>{1};
    // A row of these modes is one value: there is no series to hide.
    QTest::newRow("source values") << int(Chart::IndexSourceValues) << QList<int>{};
    QTest::newRow("all values") << int(Chart::IndexAllValues) << QList<int>{};
}

// Toggling is checked in both directions: from the model, where the chart's hidden list must
// change, and from the chart, where the rows' hidden role must follow.
void tst_LegendModel::toggleHidesTheSeriesOfARow()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, hiddenAfterToggle);

    // Braces are needed: with parentheses this line would declare a function f taking a parameter
    // named mode, not create a fixture.
    Fixture f{Chart::IndexingMode(mode)};
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    const int rows = model.rowCount();
    // Row 1 has to exist, otherwise the toggle below would pass as an ignored bad row in the modes
    // that expect no change.
    QVERIFY(rows >= 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.toggle(1);
    // Read before the event loop runs: the chart's list changes within the call to toggle, while
    // the rows are only checked after the queued work is done.
    QCOMPARE(f.chart.hiddenSeries(), hiddenAfterToggle);
    settle();
    for (int row = 0; row < rows; ++row)
        QCOMPARE(role(model, row, LegendModel::HiddenRole).toBool(), hiddenAfterToggle.contains(row));
    if (!hiddenAfterToggle.isEmpty()) {
        // Only the toggled row changes, and only in its hidden role.
        QCOMPARE(changed.size(), 1);
        // The arguments of dataChanged are the first index, the last index and the list of changed
        // roles.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{LegendModel::HiddenRole});
    } else {
        QCOMPARE(changed.size(), 0);
    }

    // Set from the chart's side, the rows follow too; rows past the end and bad rows do nothing.
    f.chart.setHiddenSeries({0, 1});
    model.toggle(rows);
    model.toggle(-1);
    settle();
    QCOMPARE(f.chart.hiddenSeries(), (QList<int>{0, 1}));
    QCOMPARE(role(model, 0, LegendModel::HiddenRole).toBool(), mode == Chart::IndexEachSource);
    // Series 0 was hidden from the chart's side. With one row per source the toggle shows it
    // again; in the other modes the toggle does nothing, so it stays hidden.
    model.toggle(0);
    QCOMPARE(f.chart.isSeriesHidden(0), mode != Chart::IndexEachSource);
}

void tst_LegendModel::rowsFollowIndexingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantList>("values");

    // A row shows the first value of its source: 1 from {1, 2}, 3 from {3} and 4 from {4, 5, 6}.
    QTest::newRow("each source") << int(Chart::IndexEachSource) << QStringList{"A", "B", "C"}
                                 << list({1, 3, 4});
    // Only the first source counts here: its two values give two rows, and the third name goes
    // unused.
    QTest::newRow("source values") << int(Chart::IndexSourceValues) << QStringList{"A", "B"}
                                   << list({1, 2});
    // Names run out after three rows: the rest have empty names.
    QTest::newRow("all values") << int(Chart::IndexAllValues)
                                << QStringList{"A", "B", "C", "", "", ""} << list({1, 2, 3, 4, 5, 6});
}

void tst_LegendModel::rowsFollowIndexingMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, names);
    QFETCH(QVariantList, values);

    Fixture f{Chart::IndexingMode(mode)};
    LegendModel model;
    model.setChart(&f.chart);
    QCOMPARE(model.rowCount(), 0); // nothing before the event loop turns
    settle();

    QCOMPARE(model.rowCount(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(role(model, row, LegendModel::NameRole).toString(), names.at(row));
        // The fixture's short names are its names in lower case, so one expected column serves
        // both roles; an empty name stays empty.
        QCOMPARE(role(model, row, LegendModel::ShortNameRole).toString(), names.at(row).toLower());
        QCOMPARE(role(model, row, LegendModel::ValueRole), values.at(row));
        QCOMPARE(role(model, row, LegendModel::ColorRole).value<QColor>(), f.colors.item(row).value<QColor>());
    }
}

// Three values but neither a name nor a short-name source: the rebuild still runs and sends its
// reset, yet it leaves the model empty.
void tst_LegendModel::noNamingSourceGivesNoRows()
{
    TestChart chart;
    ArraySource values;
    values.setArray(list({1, 2, 3}));
    chart.insertValueSource(0, &values);
    LegendModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setChart(&chart);
    settle();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
}

// The three setters share one queued rebuild, which reads the chart as it stands when the queue
// runs, hence the three rows of the last chart set. The chartChanged signals are not merged: two
// different charts give two.
void tst_LegendModel::burstOfSettersGivesOneReset()
{
    Fixture f(Chart::IndexEachSource);
    TestChart other;
    LegendModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy chartChanged(&model, &LegendModel::chartChanged);
    model.setChart(&other);
    model.setSourceIndex(4);
    model.setChart(&f.chart);
    settle();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(chartChanged.count(), 2);
    QCOMPARE(model.rowCount(), 3);
}

// Setting the same index twice signals once. The new index still causes one rebuild, but it
// selects nothing: all three sources keep their rows, and row 1 still shows 3 from the second
// source.
void tst_LegendModel::sourceIndexIsOnlyStored()
{
    Fixture f(Chart::IndexEachSource);
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QSignalSpy changed(&model, &LegendModel::sourceIndexChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setSourceIndex(1);
    model.setSourceIndex(1);
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.sourceIndex(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(role(model, 1, LegendModel::NameRole).toString(), QStringLiteral("B"));
    QCOMPARE(role(model, 1, LegendModel::ValueRole), QVariant(3));
}

// Going from {1, 2} to {1, 7} keeps the count, so a refresh is enough. It must report row 1 alone,
// as both first and last index, because row 0 has the same value as before.
void tst_LegendModel::valueChangeReportsOnlyValueRole()
{
    Fixture f(Chart::IndexSourceValues);
    LegendModel model;
    model.setChart(&f.chart);
    settle();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    f.first.setArray(list({1, 7}));
    settle();

    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(1));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(1));
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{LegendModel::ValueRole});
    QCOMPARE(role(model, 1, LegendModel::ValueRole), QVariant(7));
}

// Going from two values to three can't be reported with dataChanged, which only covers existing
// rows. The model must reset instead, and the new third row picks up the third name.
void tst_LegendModel::countChangeResets()
{
    Fixture f(Chart::IndexSourceValues);
    LegendModel model;
    model.setChart(&f.chart);
    settle();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    f.first.setArray(list({1, 2, 9}));
    settle();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(role(model, 2, LegendModel::NameRole).toString(), QStringLiteral("C"));
    QCOMPARE(role(model, 2, LegendModel::ValueRole), QVariant(9));
}

// The loop makes 200 source changes in one turn. Row 0 ends with a new name and a new value, 109
// for both, while row 1 keeps the name "B" and changes only its value, so two signals with
// different role lists are expected.
void tst_LegendModel::refreshesAreCoalesced()
{
    Fixture f(Chart::IndexSourceValues);
    LegendModel model;
    model.setChart(&f.chart);
    settle();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (int value = 10; value < 110; ++value) {
        f.first.setArray(list({value, value}));
        f.names.setArray(list({QString::number(value), "B", "C"}));
    }
    settle();
    QCOMPARE(changed.count(), 2); // one per changed row, however many changes came first
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
             (QList<int>{LegendModel::NameRole, LegendModel::ValueRole}));
    QCOMPARE(changed.at(1).at(2).value<QList<int>>(), QList<int>{LegendModel::ValueRole});
    QCOMPARE(role(model, 0, LegendModel::NameRole).toString(), QStringLiteral("109"));
}

void tst_LegendModel::countChangingEveryTurnRebuildsOncePerTurn()
{
    Fixture f(Chart::IndexSourceValues);
    LegendModel model;
    model.setChart(&f.chart);
    settle();

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    constexpr int Turns = 20;
    for (int turn = 0; turn < Turns; ++turn) {
        // Many count changes within one turn, as a fast source would make within one frame.
        for (int burst = 1; burst <= 50; ++burst) {
            QVariantList values;
            // Odd turns grow from 1 value to 50 and even turns shrink from 50 to 1. Each turn thus
            // ends on a count other than the one the rows had, 2 to 1, then 1 to 50, and so on, so
            // each needs exactly one rebuild. The last turn, 19, is odd and leaves 50 rows.
            for (int i = 0; i < (turn % 2 ? burst : 51 - burst); ++i)
                values.append(i);
            f.first.setArray(values);
        }
        settle();
    }
    QCOMPARE(reset.count(), Turns);
    QCOMPARE(model.rowCount(), 50);
}

// Queries outside the model's range must give an invalid QVariant: a role past the last one, a
// role it doesn't offer, an index belonging to another model, and a row one past the end.
void tst_LegendModel::invalidQueries()
{
    Fixture f(Chart::IndexEachSource);
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QStringListModel other(QStringList{"x", "y"});

    QVERIFY(!model.data(model.index(0), LegendModel::HiddenRole + 1).isValid());
    QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(other.index(0), LegendModel::NameRole).isValid());
    QVERIFY(!model.data(model.index(3), LegendModel::NameRole).isValid());
    // A flat list has no children, so the count under a valid parent is 0 even though the model
    // has three rows.
    QCOMPARE(model.rowCount(model.index(0)), 0);
    QCOMPARE(model.rowCount(), 3);
}

// Setting no chart leaves the last rows in place without a reset, and cuts the link to the
// sources: a later change of the names must not reach the rows.
void tst_LegendModel::clearingChartKeepsRows()
{
    Fixture f(Chart::IndexEachSource);
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setChart(nullptr);
    settle();
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 3);
    // No longer watched.
    f.names.setArray(list({"X", "Y", "Z"}));
    settle();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(role(model, 0, LegendModel::NameRole).toString(), QStringLiteral("A"));
}

void tst_LegendModel::colorsConvertAlikeInRebuildAndRefresh_data()
{
    QTest::addColumn<QVariantList>("colors");
    QTest::addColumn<QList<QColor>>("expected");

    // Qt reads eight hex digits as alpha, red, green, blue, so "#80112233" has alpha 128. Text
    // that names no colour must give an invalid QColor, the same as an empty QVariant in the next
    // row.
    QTest::newRow("text") << list({"red", "#80112233", "no colour"})
                          << QList<QColor>{QColor(Qt::red), QColor::fromString("#80112233"), QColor()};
    QTest::newRow("rgb values") << list({QColor(Qt::green), QColor(1, 2, 3, 4), QVariant()})
                                << QList<QColor>{QColor(Qt::green), QColor(1, 2, 3, 4), QColor()};
}

void tst_LegendModel::colorsConvertAlikeInRebuildAndRefresh()
{
    QFETCH(QVariantList, colors);
    QFETCH(QList<QColor>, expected);

    Fixture f(Chart::IndexEachSource);
    ArraySource colorSource;
    colorSource.setArray(colors);
    f.chart.setColorSource(&colorSource);
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    for (int row = 0; row < 3; ++row)
        QCOMPARE(role(model, row, LegendModel::ColorRole).value<QColor>(), expected.at(row));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Only the value of row 1 changes, from 3 to 8. If a refresh converted colours differently
    // from the rebuild before it, the untouched colours would show up here as extra signals or an
    // extra role.
    f.second.setArray(list({8}));
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{LegendModel::ValueRole});
}

void tst_LegendModel::gradientColorsSurviveRefresh()
{
    // A gradient's colours are HSV with float channels: their 8-bit text form is another
    // colour, so a refresh that converted through text would report every colour as changed.
    Fixture f(Chart::IndexEachSource);
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Only the third name differs, so a single signal for row 2 with the name role proves that all
    // three colours compared equal.
    f.names.setArray(list({"A", "B", "D"}));
    settle();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 2);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{LegendModel::NameRole});
    for (int row = 0; row < 3; ++row)
        QCOMPARE(role(model, row, LegendModel::ColorRole).value<QColor>(), f.colors.item(row).value<QColor>());
}

// Numbers are turned into text, while a value without a text form, such as null or a map, gives an
// empty name. Such a row is kept, so five values still give five rows.
void tst_LegendModel::namesThatAreNotStrings()
{
    Fixture f(Chart::IndexSourceValues);
    f.first.setArray(list({1, 2, 3, 4, 5}));
    f.names.setArray(list({12, 2.5, QVariant(), QVariant::fromValue(nullptr), QVariantMap{{"a", 1}}}));
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QCOMPARE(model.rowCount(), 5);
    const QStringList expected{"12", "2.5", "", "", ""};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(role(model, row, LegendModel::NameRole).toString(), expected.at(row));
}

void tst_LegendModel::hugeCountsAreBounded_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("source values") << int(Chart::IndexSourceValues);
    QTest::newRow("all values") << int(Chart::IndexAllValues);
}

// A source that reports two billion values neither exhausts memory nor wraps the total
// into a negative count: the rows stop at a bound far beyond what a legend can show.
void tst_LegendModel::hugeCountsAreBounded()
{
    QFETCH(int, mode);

    TestChart chart;
    HugeSource huge;
    ArraySource names;
    // One name is enough: a naming source must be present for rows to appear at all, but it
    // doesn't limit how many there are.
    names.setArray(list({"A"}));
    chart.setIndexingMode(Chart::IndexingMode(mode));
    chart.insertValueSource(0, &huge);
    // The same source is added twice so that the sum over all sources, 2 x 2147483647 =
    // 4294967294, no longer fits an int.
    chart.insertValueSource(1, &huge);
    chart.setNameSource(&names);
    LegendModel model;
    model.setChart(&chart);
    settle();
    QCOMPARE(model.rowCount(), 100000);
    // The last of 100000 rows has index 99999, and the source returns the index as its value, so
    // the rows up to the bound are read in order.
    QCOMPARE(role(model, 99999, LegendModel::ValueRole), QVariant(99999));

    // The bounded count is what a refresh compares with: no endless rebuilds.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Nothing has really changed; the signal only makes the model compare its rows with the source
    // once more.
    Q_EMIT huge.dataChanged();
    settle();
    QCOMPARE(reset.count(), 0);
}

void tst_LegendModel::destroyedChartWithWorkQueued_data()
{
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("rebuild queued") << true;
    QTest::newRow("refresh queued") << false;
}

void tst_LegendModel::destroyedChartWithWorkQueued()
{
    QFETCH(bool, rebuild);

    // Held by pointer so that the chart and its sources can be destroyed in the middle of the test
    // while the model lives on.
    auto f = std::make_unique<Fixture>(Chart::IndexEachSource);
    LegendModel model;
    model.setChart(&f->chart);
    settle();
    QCOMPARE(model.rowCount(), 3);

    QSignalSpy chartChanged(&model, &LegendModel::chartChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A different name source calls for a rebuild, whereas new values of an unchanged count only
    // call for a refresh. Both kinds of queued work must cope with the chart being gone.
    if (rebuild)
        f->chart.setNameSource(&f->shortNames);
    else
        f->first.setArray(list({9}));
    f.reset(); // chart and sources go while the work waits in the event queue
    settle();

    // The chart reads as none, as if it had been cleared, and the rows stay.
    QCOMPARE(model.chart(), nullptr);
    QCOMPARE(chartChanged.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.rowCount(), 3);
    // A rebuild that still ran would have read the short names and shown "c" here.
    QCOMPARE(role(model, 2, LegendModel::NameRole).toString(), QStringLiteral("C"));
}

void tst_LegendModel::destroyedSourcesWithRefreshQueued()
{
    Fixture f(Chart::IndexEachSource);
    auto names = std::make_unique<ArraySource>();
    names->setArray(list({"A", "B", "C"}));
    f.chart.setNameSource(names.get());
    auto extra = std::make_unique<ArraySource>();
    extra->setArray(list({10}));
    // The fourth value source adds a fourth row, so destroying it later changes the row count.
    f.chart.insertValueSource(3, extra.get());
    LegendModel model;
    model.setChart(&f.chart);
    settle();
    QCOMPARE(model.rowCount(), 4);

    // A refresh is queued, then a name source and a value source are destroyed.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // These names are gone before the queue runs, so they must not appear in any row.
    names->setArray(list({"X", "Y", "Z"}));
    names.reset();
    extra.reset();
    settle();

    // The destroyed value source left the chart, so the count changed: one rebuild, which
    // reads no name source any more.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(role(model, row, LegendModel::NameRole).toString(), QString());
    // The short names come from the fixture's own source, which is still alive, so losing the name
    // source empties only the name role.
    QCOMPARE(role(model, 1, LegendModel::ShortNameRole).toString(), QStringLiteral("b"));

    // A name source destroyed with only a refresh queued: the refresh reads it as none.
    auto moreNames = std::make_unique<ArraySource>();
    moreNames->setArray(list({"P", "Q", "R"}));
    f.chart.setNameSource(moreNames.get());
    settle();
    QCOMPARE(role(model, 0, LegendModel::NameRole).toString(), QStringLiteral("P"));
    reset.clear();
    changed.clear();
    // Same count, new value: this queues the refresh, and the name source is destroyed before it
    // runs. Afterwards row 0 must show both effects, an empty name and the value 5.
    f.first.setArray(list({5}));
    moreNames.reset();
    settle();
    QCOMPARE(role(model, 0, LegendModel::NameRole).toString(), QString());
    QCOMPARE(role(model, 0, LegendModel::ValueRole), QVariant(5));
}

// Creates a QCoreApplication, which gives the tests their event loop without needing a display.
// QColor is a plain value type and works without a GUI application.
QTEST_GUILESS_MAIN(tst_LegendModel)
#include "tst_legendmodel.moc"
