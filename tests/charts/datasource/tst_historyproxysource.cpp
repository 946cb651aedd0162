/*
 * Checks how a history samples one item of another source into a bounded series, newest first. A
 * sample is taken when the source changes, when a timer fires or when update() is called, and the
 * tests drive all three and read the series back through itemsOf(). Spies on dataChanged check
 * which operations announce themselves as well as what they leave behind. A source is declared
 * before its history and so outlives it, except where a test destroys the source early on purpose.
 * Tests that depend on a timer poll for its effect, and letTimersRun() serves where the expected
 * effect is that nothing happens.
 */
#include "arraysource.h"
#include "historyproxysource.h"
#include "modelsource.h"
#include "singlevaluesource.h"

#include "itemsof.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtGui/QStandardItemModel>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace Plotvane;

namespace {
// Feeds each value to the source; with no interval every change is one sample.
void feed(SingleValueSource &value, const QVariantList &values)
{
    for (const QVariant &v : values)
        value.setValue(v);
}

// The operations that must throw away the samples taken so far; the table of resets() carries them
// as int.
enum HistoryReset { ChangeItem, ChangeFillMode, ChangeSource, Clear };

// Waits until a second history sampling on a 1 ms timer has taken the given number of samples:
// proof that timers had their chance to fire, without a fixed sleep.
void letTimersRun(int samples)
{
    SingleValueSource value;
    HistoryProxySource witness;
    witness.setSource(&value);
    // The maximum equals the number waited for, so the count climbs to it and stays there. Polling
    // can't miss it, however many more times the timer fires.
    witness.setMaximumHistory(samples);
    witness.setInterval(1);
    QTRY_COMPARE_WITH_TIMEOUT(witness.itemCount(), samples, 10000);
}

// Both ends are included, and a negative step counts down. The step must not be 0, or the loop
// wouldn't advance. A start already past the end gives an empty list, as numbers(5, 6, -1) does,
// and keepsNewestSamples() relies on that.
QVariantList numbers(int from, int to, int step)
{
    QVariantList values;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step)
        values.append(v);
    return values;
}
}

class tst_HistoryProxySource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void samplesEachChange();
    void keepsNewestSamples_data();
    void keepsNewestSamples();
    void fillModes_data();
    void fillModes();
    void loweringMaximumDropsOldestQuietly();
    void raisingMaximumKeepsHistory();
    void resets_data();
    void resets();
    void samplesOnTimer();
    void emptySourceAnswersFromHistory();
    void rangeFromSourceModel_data();
    void rangeFromSourceModel();
    void destroyedSourceReadsAsNone();
    void costPerSampleIsConstant();
    void fromQml();
    void sampleTimes_data();
    void sampleTimes();
};

void tst_HistoryProxySource::defaults()
{
    HistoryProxySource history;
    QCOMPARE(history.itemCount(), 0);
    // -1 means that no timer runs and changes of the source are sampled instead.
    QCOMPARE(history.interval(), -1);
    QCOMPARE(history.maximumHistory(), 10);
    QCOMPARE(history.fillMode(), HistoryProxySource::DoNotFill);
    // Without samples these are invalid variants rather than 0, so a caller can tell an empty
    // history from one holding zeros.
    QVERIFY(!history.first().isValid());
    QVERIFY(!history.minimum().isValid());
}

void tst_HistoryProxySource::samplesEachChange()
{
    SingleValueSource value;
    HistoryProxySource history;
    history.setMaximumHistory(3);
    history.setSource(&value);
    // Setting the source takes no sample.
    QCOMPARE(history.itemCount(), 0);

    QSignalSpy changed(&history, &ChartDataSource::dataChanged);
    feed(value, {1, 2, 3, 4});
    // The fourth sample replaces the oldest and leaves the count at 3, but is announced like the
    // others.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(itemsOf(history), QVariantList({4, 3, 2}));
    QCOMPARE(history.first(), QVariant(4));
    // The bounds cover the samples still held: 1 was dropped, so the minimum is 2.
    QCOMPARE(history.minimum(), QVariant(2));
    QCOMPARE(history.maximum(), QVariant(4));
}

// Across the storage's growth and wrap-around the series stays newest first.
void tst_HistoryProxySource::keepsNewestSamples_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("samples");
    QTest::newRow("fewer than the maximum") << 100 << 40;
    QTest::newRow("one past the first storage") << 16 << 17;
    QTest::newRow("wrapped several times") << 20 << 95;
    QTest::newRow("maximum one") << 1 << 5;
    QTest::newRow("maximum zero") << 0 << 5;
    // A negative maximum behaves like 0 and keeps nothing.
    QTest::newRow("negative maximum") << -3 << 5;
}

void tst_HistoryProxySource::keepsNewestSamples()
{
    QFETCH(int, maximum);
    QFETCH(int, samples);
    SingleValueSource value;
    HistoryProxySource history;
    history.setMaximumHistory(maximum);
    history.setSource(&value);
    feed(value, numbers(1, samples, 1));

    // The middle argument is the one being limited. A maximum of 20 with 95 samples keeps 20, so
    // 95 down to 76 is expected; 100 with 40 samples keeps 40; -3 keeps 0, and the expected list
    // runs from 5 to 6 downwards, which is empty.
    const int kept = qBound(0, maximum, samples);
    QCOMPARE(itemsOf(history), numbers(samples, samples - kept + 1, -1));
    QCOMPARE(history.first(), kept > 0 ? QVariant(samples) : QVariant());
}

void tst_HistoryProxySource::fillModes_data()
{
    // The samples are listed in the order they are fed, the expected items newest first. The
    // maximum is 5 in all rows, so two samples leave three places to fill.
    QTest::addColumn<HistoryProxySource::FillMode>("mode");
    QTest::addColumn<QVariantList>("samples");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("do not fill") << HistoryProxySource::DoNotFill << QVariantList{7, 8} << QVariantList{8, 7};
    QTest::newRow("fill from start") << HistoryProxySource::FillFromStart << QVariantList{7, 8}
                                     << QVariantList{8, 7, 0, 0, 0};
    // The filling goes in front here, which moves the newest sample from index 0 to index 3.
    QTest::newRow("fill from end") << HistoryProxySource::FillFromEnd << QVariantList{7, 8}
                                   << QVariantList{0, 0, 0, 8, 7};
    // With as many samples as the maximum there is nothing to fill, and the mode makes no
    // difference.
    QTest::newRow("fill from end, full") << HistoryProxySource::FillFromEnd << QVariantList{1, 2, 3, 4, 5}
                                         << QVariantList{5, 4, 3, 2, 1};
    QTest::newRow("strings fill with empty strings")
        << HistoryProxySource::FillFromStart << QVariantList{"a", "b"} << QVariantList{"b", "a", "", "", ""};
}

void tst_HistoryProxySource::fillModes()
{
    QFETCH(HistoryProxySource::FillMode, mode);
    QFETCH(QVariantList, samples);
    QFETCH(QVariantList, expected);
    SingleValueSource value;
    HistoryProxySource history;
    history.setMaximumHistory(5);
    // The mode is set before any sample is taken, because changing it later discards the history.
    history.setFillMode(mode);
    history.setSource(&value);
    feed(value, samples);

    const QVariantList items = itemsOf(history);
    QCOMPARE(items, expected);
    // Fill values are typed like the samples, not just equal to them after conversion.
    for (const QVariant &item : items)
        QCOMPARE(item.metaType(), samples.first().metaType());
    // The bulk read agrees with item(), beyond both ends too.
    const QString bulk = bulkReadDiffers(history, -2, history.itemCount() + 4);
    QVERIFY2(bulk.isEmpty(), qPrintable(bulk));
}

void tst_HistoryProxySource::loweringMaximumDropsOldestQuietly()
{
    SingleValueSource value;
    HistoryProxySource history;
    history.setSource(&value);
    feed(value, {1, 2, 3, 4, 5});

    QSignalSpy changed(&history, &ChartDataSource::dataChanged);
    QSignalSpy maximumChanged(&history, &HistoryProxySource::maximumHistoryChanged);
    // The default maximum of 10 held all five samples; now 3, 2 and 1 have to go.
    history.setMaximumHistory(2);
    QCOMPARE(maximumChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(itemsOf(history), QVariantList({5, 4}));

    // After shrinking, the history must go on dropping the oldest: 6 comes in and 4 goes out.
    feed(value, {6});
    QCOMPARE(itemsOf(history), QVariantList({6, 5}));

    // Under a fill mode the length is the maximum, and it shrinks without dataChanged too.
    history.setFillMode(HistoryProxySource::FillFromStart);
    // Changing the fill mode has just emptied the history, so the lengths of 10 and then 2 come
    // from filling alone.
    history.setMaximumHistory(10);
    QCOMPARE(history.itemCount(), 10);
    // The change of mode was announced, and that must not be counted against the lowering that
    // follows.
    changed.clear();
    history.setMaximumHistory(2);
    QCOMPARE(history.itemCount(), 2);
    QCOMPARE(changed.count(), 0);
}

void tst_HistoryProxySource::raisingMaximumKeepsHistory()
{
    SingleValueSource value;
    HistoryProxySource history;
    history.setMaximumHistory(3);
    history.setSource(&value);
    feed(value, numbers(1, 5, 1));
    // Raising the maximum brings nothing back: 1 and 2 were dropped under the limit of 3. What
    // remains is 3 to 30, which is 28 samples and still below 40.
    history.setMaximumHistory(40);
    feed(value, numbers(6, 30, 1));
    QCOMPARE(itemsOf(history), numbers(30, 3, -1));
}

void tst_HistoryProxySource::resets_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("item") << int(ChangeItem) << QVariantList{};
    // The series is all fill values of the source's type.
    QTest::newRow("fill mode") << int(ChangeFillMode) << QVariantList{0, 0, 0};
    QTest::newRow("source") << int(ChangeSource) << QVariantList{};
    QTest::newRow("clear") << int(Clear) << QVariantList{};
}

void tst_HistoryProxySource::resets()
{
    QFETCH(int, change);
    QFETCH(QVariantList, expected);
    SingleValueSource value;
    SingleValueSource other;
    HistoryProxySource history;
    history.setMaximumHistory(3);
    history.setSource(&value);
    feed(value, {1, 2});

    // The spy starts after the two samples, so the single signal expected below is the reset's
    // own.
    QSignalSpy changed(&history, &ChartDataSource::dataChanged);
    switch (change) {
    case ChangeItem: history.setItem(1); break;
    case ChangeFillMode: history.setFillMode(HistoryProxySource::FillFromEnd); break;
    case ChangeSource: history.setSource(&other); break;
    case Clear: history.clear(); break;
    }
    QCOMPARE(changed.count(), 1);
    // This looks at samples, not at filling, so it is invalid even where the series reads 0, 0, 0.
    QVERIFY(!history.first().isValid());
    QCOMPARE(itemsOf(history), expected);
}

void tst_HistoryProxySource::samplesOnTimer()
{
    SingleValueSource value;
    // Set before the source is attached, so this change leaves no sample and the 5s below come
    // from the timer.
    value.setValue(5);
    HistoryProxySource history;
    history.setMaximumHistory(4);
    history.setSource(&value);

    QSignalSpy intervalChanged(&history, &HistoryProxySource::intervalChanged);
    history.setInterval(1);
    QCOMPARE(history.interval(), 1);
    QCOMPARE(intervalChanged.count(), 1);

    // The timer samples whatever the source does, and the history stays bounded.
    QSignalSpy changed(&history, &ChartDataSource::dataChanged);
    // Eight signals are twice the maximum of 4, so the history has overflowed by the time its
    // length is checked.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 8, 10000);
    QCOMPARE(itemsOf(history), QVariantList({5, 5, 5, 5}));

    // While the timer runs, a change of the source is not a sample by itself.
    const int samples = changed.count();
    // No events are processed between these lines, so the timer can't fire here; a higher count
    // could come only from the change itself.
    value.setValue(6);
    QCOMPARE(changed.count(), samples);
    QTRY_COMPARE_WITH_TIMEOUT(history.first(), QVariant(6), 10000);

    // Back to sampling on each change.
    history.setInterval(0);
    QCOMPARE(history.interval(), -1);
    QCOMPARE(intervalChanged.count(), 2);
    changed.clear();
    value.setValue(7);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(history.first(), QVariant(7));
    // Gives a timer that was still running the chance to add samples, which would push the count
    // above 1.
    letTimersRun(5);
    QCOMPARE(changed.count(), 1);

    // Below 1 without a timer still announces itself, and still reads -1.
    history.setInterval(-5);
    QCOMPARE(intervalChanged.count(), 3);
    QCOMPARE(history.interval(), -1);
}

void tst_HistoryProxySource::emptySourceAnswersFromHistory()
{
    ArraySource array;
    HistoryProxySource history;
    history.setSource(&array);
    // Each assignment is a change and therefore a sample, which makes the history 7, 5.
    array.setArray({5});
    array.setArray({7});
    // Keep the emptying from being sampled itself.
    history.setInterval(3600 * 1000);
    array.setArray({});

    QCOMPARE(history.itemCount(), 2);
    // Items are refused while the source is empty, though the count still says 2. The first sample
    // and the bounds come from the history and stay available.
    QVERIFY(!history.item(0).isValid());
    QCOMPARE(history.first(), QVariant(7));
    QCOMPARE(history.minimum(), QVariant(5));
    QCOMPARE(history.maximum(), QVariant(7));
}

void tst_HistoryProxySource::rangeFromSourceModel_data()
{
    QTest::addColumn<QVariant>("declaredMinimum");
    QTest::addColumn<QVariant>("declaredMaximum");
    QTest::addColumn<QVariant>("expectedMinimum");
    QTest::addColumn<QVariant>("expectedMaximum");
    QTest::newRow("declared range") << QVariant(0) << QVariant(100) << QVariant(0) << QVariant(100);
    // A declared range with equal ends has no extent, so the samples 30 and 40 set the bounds
    // instead.
    QTest::newRow("equal bounds are scanned") << QVariant(50) << QVariant(50) << QVariant(30.0) << QVariant(40.0);
    QTest::newRow("no declared range") << QVariant() << QVariant() << QVariant(30.0) << QVariant(40.0);
}

void tst_HistoryProxySource::rangeFromSourceModel()
{
    QFETCH(QVariant, declaredMinimum);
    QFETCH(QVariant, declaredMaximum);
    QFETCH(QVariant, expectedMinimum);
    QFETCH(QVariant, expectedMaximum);

    QStandardItemModel model;
    // Gives the role a name, by which the model source is told what to read.
    model.setItemRoleNames({{Qt::UserRole, "load"}});
    auto *row = new QStandardItem;
    row->setData(10.0, Qt::UserRole);
    // The model takes ownership of the row; the pointer stays valid for the changes made below.
    model.appendRow(row);
    // The range is declared through properties on the model itself. Setting an undeclared property
    // to an invalid variant adds none, so the last row leaves the model without a range.
    model.setProperty("minimum", declaredMinimum);
    model.setProperty("maximum", declaredMaximum);

    ModelSource load;
    load.setModel(&model);
    load.setRoleName("load");
    HistoryProxySource history;
    // Without samples there is no range, declared or not.
    history.setSource(&load);
    QVERIFY(!history.minimum().isValid());

    // The 10 was there before the source was attached and is never sampled. These two changes are
    // the history, so a scan gives 30 to 40, while a declared 0 to 100 takes precedence over it.
    row->setData(30.0, Qt::UserRole);
    row->setData(40.0, Qt::UserRole);
    QCOMPARE(history.itemCount(), 2);
    QCOMPARE(history.minimum(), expectedMinimum);
    QCOMPARE(history.maximum(), expectedMaximum);
}

void tst_HistoryProxySource::destroyedSourceReadsAsNone()
{
    auto value = std::make_unique<SingleValueSource>();
    HistoryProxySource history;
    history.setMaximumHistory(5);
    history.setFillMode(HistoryProxySource::FillFromStart);
    history.setSource(value.get());
    feed(*value, {1, 2});

    // The history must notice the deletion by itself, since nobody resets its source.
    value.reset();
    QCOMPARE(history.source(), nullptr);
    // Neither the two samples nor the filling is handed out as an item once the source is gone.
    QVERIFY(!history.item(0).isValid());
    QVERIFY(!history.minimum().isValid());
    // Samples taken before are still the history's own.
    QCOMPARE(history.first(), QVariant(2));

    QSignalSpy changed(&history, &ChartDataSource::dataChanged);
    // With no source to read, neither a direct call nor the timer started below may add a sample
    // or announce one.
    history.update();
    QCOMPARE(changed.count(), 0);
    history.setInterval(1);
    letTimersRun(5);
    QCOMPARE(changed.count(), 0);
}

// A copy of the whole history per sample would take seconds here (10,000 entries moved for each
// of 200,000 samples); a constant cost per sample takes milliseconds, also under sanitizers.
void tst_HistoryProxySource::costPerSampleIsConstant()
{
    constexpr int maximum = 10000;
    // Twenty times the maximum, so nearly all the samples go into a full history, where each one
    // replaces the oldest.
    constexpr int samples = 200000;
    SingleValueSource value;
    value.setValue(1.5);
    HistoryProxySource history;
    history.setMaximumHistory(maximum);
    history.setSource(&value);

    QElapsedTimer clock;
    clock.start();
    // update() samples the value as it stands, so the source needn't change and its own cost stays
    // out of the measurement.
    for (int i = 0; i < samples; ++i)
        history.update();
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(history.itemCount(), maximum);
    // The limit allows 15 microseconds per sample on average.
    QVERIFY2(elapsed < 3000, qPrintable(QString("%1 samples took %2 ms").arg(samples).arg(elapsed)));
}

void tst_HistoryProxySource::fromQml()
{
    // Declared first so that it is destroyed last, after the component and the object made from
    // it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import org.orvik.plotvane
        HistoryProxySource {
            property SingleValueSource load: SingleValueSource { value: 3 }
            source: load
            maximumHistory: 4
            fillMode: HistoryProxySource.FillFromEnd
            Component.onCompleted: { load.value = 5; load.value = 6 }
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *history = qobject_cast<HistoryProxySource *>(object.get());
    QVERIFY(history);
    QCOMPARE(history->fillMode(), HistoryProxySource::FillFromEnd);
    // The 3 was there from the start and is not a sample. 5 and 6 are, and with a maximum of 4 two
    // zeros fill the front.
    QCOMPARE(itemsOf(*history), QVariantList({0, 0, 6, 5}));
}

void tst_HistoryProxySource::sampleTimes_data()
{
    QTest::addColumn<HistoryProxySource::FillMode>("mode");
    // Sample 0 is the newest, so the numbers rise with age.
    QTest::addColumn<QList<int>>("sampleAt"); // per item, which sample it is (-1: filled in)
    QTest::newRow("do not fill") << HistoryProxySource::DoNotFill << QList<int> {0, 1, 2};
    QTest::newRow("fill from start") << HistoryProxySource::FillFromStart << QList<int> {0, 1, 2, -1, -1};
    QTest::newRow("fill from end") << HistoryProxySource::FillFromEnd << QList<int> {-1, -1, 0, 1, 2};
}

// Each item's time is the wall clock when it was sampled, item for item with the values;
// filled-in items have none. The times follow the history's changes.
void tst_HistoryProxySource::sampleTimes()
{
    QFETCH(HistoryProxySource::FillMode, mode);
    QFETCH(QList<int>, sampleAt);
    SingleValueSource value;
    HistoryProxySource history;
    history.setMaximumHistory(5);
    history.setFillMode(mode);
    history.setSource(&value);
    ChartDataSource *times = history.times();
    QVERIFY(times);
    // Asking again must return the same object. It is a child of the history, so callers don't
    // delete it.
    QCOMPARE(history.times(), times);
    QCOMPARE(times->parent(), &history);
    QSignalSpy changed(times, &ChartDataSource::dataChanged);

    // Three samples, each bracketed by the clock.
    QList<std::pair<double, double>> brackets;
    for (int i = 0; i < 3; ++i) {
        // Milliseconds since the epoch fit a double exactly, so comparing with the bracket loses
        // nothing.
        const double before = double(QDateTime::currentMSecsSinceEpoch());
        value.setValue(10 + i);
        // Prepending puts the newest bracket at index 0, in step with the numbering in sampleAt.
        brackets.prepend({before, double(QDateTime::currentMSecsSinceEpoch())});
        // Spaces the samples over several milliseconds; taken within the same one, they would have
        // equal times and the bounds below would prove less.
        QTest::qWait(3);
    }
    QCOMPARE(changed.size(), 3);
    QCOMPARE(times->itemCount(), history.itemCount());
    QCOMPARE(times->itemCount(), sampleAt.size());
    std::vector<double> bulk(size_t(sampleAt.size()));
    times->readValues(0, int(bulk.size()), bulk.data());
    for (int i = 0; i < sampleAt.size(); ++i) {
        const double time = times->item(i).toDouble();
        if (sampleAt[i] < 0) {
            // The item must really hold NaN: an invalid variant would convert to 0 here and fail.
            QVERIFY2(std::isnan(time) && std::isnan(bulk[size_t(i)]), qPrintable(QString::number(i)));
            continue;
        }
        // Values were fed as 10, 11, 12, so sample 0 must hold 12 and sample 2 must hold 10. That
        // ties each time to the value taken with it.
        const auto [before, after] = brackets.at(sampleAt[i]);
        QVERIFY2(time >= before && time <= after, qPrintable(QString::number(i)));
        QCOMPARE(bulk[size_t(i)], time);
        // The value of the same item is that sample's.
        QCOMPARE(history.item(i).toInt(), 12 - sampleAt[i]);
    }
    // The oldest sample has the smallest time and the newest the largest; the NaN of filled-in
    // items must not affect either bound.
    QCOMPARE(times->minimum().toDouble(), times->item(sampleAt.indexOf(2)).toDouble());
    QCOMPARE(times->maximum().toDouble(), times->item(sampleAt.indexOf(0)).toDouble());

    history.clear();
    // Three samples and the clearing make four signals.
    QCOMPARE(changed.size(), 4);
    QVERIFY(!times->minimum().isValid());
}

QTEST_MAIN(tst_HistoryProxySource)
#include "tst_historyproxysource.moc"
