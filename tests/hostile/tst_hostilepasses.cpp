#include "hostilehost.h"

#include <arraysource.h>
#include <xychart.h>
#include <barchart.h>
#include <linechart.h>
#include <modelsource.h>
#include <piechart.h>

#include <QtCore/QAbstractListModel>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

// Attacks on the charts' polish pass, where the sources are read and the ranges announced:
// handlers that delete the chart from inside it, models that signal while they are read,
// handlers that never stop changing the data, source lists of many thousands.
class tst_HostilePasses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chartDeletedFromItsPass_data();
    void chartDeletedFromItsPass();
    void modelSignalsWhileRead_data();
    void modelSignalsWhileRead();
    void handlersChangeDataForever();
    void manySources_data();
    void manySources();
};

void tst_HostilePasses::chartDeletedFromItsPass_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("byAxisSource");
    QTest::newRow("line, range handler") << "LineChart" << false;
    QTest::newRow("bars, range handler") << "BarChart" << false;
    QTest::newRow("line, axis source handler") << "LineChart" << true;
    QTest::newRow("bars, axis source handler") << "BarChart" << true;
}

// Application code deletes the chart from a handler of a signal that the chart emits inside
// its polish pass: its computedRangeChanged (in C++: QML refuses to delete an object while
// one of its own handlers runs), or the dataChanged of an axis source following it.
void tst_HostilePasses::chartDeletedFromItsPass()
{
    QFETCH(QString, chart);
    QFETCH(bool, byAxisSource);
    HostileScene attacked;
    QVERIFY2(attacked.load("import QtQuick\nimport org.orvik.plotvane\nItem {\n"
                           "property bool armed: false\n"
                           "function poke() { values.array = [1, 9, 4, 7] }\n"
                           + chart.toUtf8()
                           + " { id: chart; objectName: \"chart\"; anchors.fill: parent\n"
                             "colorSource: ArraySource { array: [\"red\"] }\n"
                             "valueSources: [ ArraySource { id: values; array: [1, 2, 3] } ] }\n"
                             "ChartAxisSource { chart: chart\n"
                             "onDataChanged: if (armed) { armed = false; host.deleteNow(chart) } }\n}\n"),
             qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    const QImage before = attacked.grab();
    HOSTILE_VERIFY_DRAWN(before);

    QPointer<XYChart> target = attacked.find<XYChart>("chart");
    QVERIFY(target);
    if (byAxisSource) {
        attacked.rootItem()->setProperty("armed", true);
    } else {
        connect(target, &XYChart::computedRangeChanged, this, [target]() mutable { delete target.data(); });
    }
    QVERIFY(QMetaObject::invokeMethod(attacked.rootItem(), "poke"));
    const QImage after = attacked.grab();
    QVERIFY(target.isNull());
    // The chart went with its picture: the window shows its background only.
    PLOTVANE_VERIFY_EVERY_PIXEL(after, pixelAt(after, 1, 1), 2);
}

namespace {
// A model that refreshes lazily: every read of a value announces it as changed, as some
// proxy and SQL models do.
class LazyModel : public QAbstractListModel
{
public:
    explicit LazyModel(int rows)
        : m_rows(rows)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        ++reads;
        Q_EMIT const_cast<LazyModel *>(this)->dataChanged(index, index);
        return double(index.row() % 10);
    }

    mutable qint64 reads = 0;

private:
    int m_rows;
};
}

void tst_HostilePasses::modelSignalsWhileRead_data()
{
    QTest::addColumn<QString>("chart");
    QTest::newRow("line") << "LineChart { lineWidth: 3 ";
    QTest::newRow("bars") << "BarChart { ";
    QTest::newRow("pie") << "PieChart { thickness: 40; indexingMode: Chart.IndexEachSource ";
}

// The pass reads the model, which signals, which would start the pass again from inside it
// without end: such changes wait for the next turn of the event loop, so every frame ends.
void tst_HostilePasses::modelSignalsWhileRead()
{
    QFETCH(QString, chart);
    LazyModel model(1000);
    HostileScene scene;
    QVERIFY2(scene.load("import QtQuick\nimport org.orvik.plotvane\nItem {\n" + chart.toUtf8()
                        + "\nobjectName: \"chart\"; anchors.fill: parent\n"
                          "colorSource: ArraySource { array: [\"red\"] }\n"
                          "valueSources: ModelSource { objectName: \"source\"; roleName: \"display\" }\n}\n}\n"),
             qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *source = scene.find<ModelSource>("source");
    QVERIFY(source);
    source->setModel(&model);

    QElapsedTimer timer;
    timer.start();
    const QImage picture = scene.grab();
    QVERIFY2(timer.elapsed() < 20000, "the frame did not end in time");
    HOSTILE_VERIFY_DRAWN(picture);
    QVERIFY(model.reads > 0);

    // The event loop keeps turning: a timer of the application still fires.
    bool fired = false;
    QTimer::singleShot(10, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    scene.view()->close();
}

// Each change runs the handler, whose change runs it again: the chart forwards a bounded
// number of changes, without the script engine's stack limit.
void tst_HostilePasses::handlersChangeDataForever()
{
    QTest::failOnWarning(QRegularExpression("."));
    HostileScene attacked;
    QVERIFY2(attacked.loadScene("handlerchangesdataforever"), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    attacked.grab();
    QVERIFY(QMetaObject::invokeMethod(attacked.rootItem(), "poke"));
    const QImage picture = attacked.grab();

    // Where the values came to rest, within the charts' bound of a few passes.
    auto *bars = attacked.find<Chart>("bars");
    auto *lines = attacked.find<Chart>("lines");
    QVERIFY(bars && lines);
    const QVariant barValue = bars->valueSources().first()->item(0);
    const QVariant lineValue = lines->valueSources().first()->item(1);
    QVERIFY2(barValue.toDouble() > 2 && barValue.toDouble() < 40, qPrintable(barValue.toString()));
    QVERIFY2(lineValue.toDouble() > 2 && lineValue.toDouble() < 40, qPrintable(lineValue.toString()));

    HostileScene reference;
    QVERIFY2(reference.loadScene("handlerchangesdataforever", true), qPrintable(reference.error()));
    reference.find<Chart>("bars")->valueSources().first()->setProperty("value", barValue);
    reference.find<Chart>("lines")->valueSources().first()->setProperty("array", QVariantList {1, lineValue, 1});
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

namespace {
// A value source that counts how often it is read.
class CountedSource : public ArraySource
{
public:
    using ArraySource::ArraySource;
    QVariant item(int index) const override
    {
        ++reads;
        return ArraySource::item(index);
    }
    void readValues(int first, int count, double *values) const override
    {
        ++reads;
        ArraySource::readValues(first, count, values);
    }
    mutable int reads = 0;
};
}

void tst_HostilePasses::manySources_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("indexing");
    QTest::newRow("bars") << "BarChart" << "IndexEachSource";
    QTest::newRow("line") << "LineChart" << "IndexEachSource";
    QTest::newRow("pie") << "PieChart" << "IndexSourceValues";
    // A legend row per value of every source.
    QTest::newRow("bars, all values") << "BarChart" << "IndexAllValues";
}

// Building a list of many sources costs reads in proportion to it, not to its square: the
// chart and a legend model on it read each source a bounded number of times, whatever the
// length of the list.
void tst_HostilePasses::manySources()
{
    QFETCH(QString, chart);
    HostileScene scene;
    QFETCH(QString, indexing);
    QVERIFY2(scene.load("import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\nItem {\n"
                        + chart.toUtf8()
                        + " { id: chart; objectName: \"chart\"; anchors.fill: parent\n"
                          "indexingMode: Chart." + indexing.toUtf8() + "\n"
                          "colorSource: ArraySource { array: [\"red\", \"blue\"] } }\n"
                          "LegendModel { objectName: \"legend\"; chart: chart }\n}\n"),
             qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *target = scene.find<Chart>("chart");
    QVERIFY(target);

    constexpr int Count = 2000;
    std::vector<std::unique_ptr<CountedSource>> sources;
    for (int i = 0; i < Count; ++i) {
        sources.push_back(std::make_unique<CountedSource>());
        sources.back()->setArray({1, 2, 3});
        target->insertValueSource(i, sources.back().get());
    }
    scene.grab();
    auto *legend = scene.find<QAbstractItemModel>("legend");
    QVERIFY(legend);
    QTRY_VERIFY(legend->rowCount() > 0);
    QCOMPARE(target->valueSources().size(), Count);
    int most = 0;
    for (const auto &source : sources)
        most = std::max(most, source->reads);
    QVERIFY2(most > 0 && most <= 8, qPrintable(QString::number(most)));
    // Sources go first, each leaving the list: the chart must not read the rest again per removal.
    for (auto &source : sources)
        source->reads = 0;
    sources.resize(Count / 2);
    scene.grab();
    for (const auto &source : sources)
        QVERIFY2(source->reads <= 8, qPrintable(QString::number(source->reads)));
}

QTEST_MAIN(tst_HostilePasses)
#include "tst_hostilepasses.moc"
