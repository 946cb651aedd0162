/*
 * Deletes data sources, charts, legend models and a QML engine at the moment the library is
 * working with them, then checks that what survives is consistent. The chart and legend tests
 * share one course: load a scene, let a handler or delegate delete an object, take a picture, and
 * compare it with that of a second scene which receives the same data without the deletion.
 * QPointers or a fresh lookup show that the victim really went, since equal pictures alone would
 * not prove it. The builder test has no scene: it destroys the engine first and then inspects the
 * builder and the parent item.
 */
#include "hostilehost.h"
#include "chartinspector_p.h"

#include "barchart.h"
#include "itembuilder.h"
#include "legendmodel.h"
#include "linechart.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlIncubationController>
#include <QtTest/QtTest>

#include <atomic>
#include <memory>

using namespace Plotvane;

// Objects deleted synchronously while the library is still using them, and a builder that
// outlives its engine. The suite runs with freed memory overwritten (see CMakeLists.txt), so
// a stale read crashes even inside Qt; scripts/run-valgrind-lifetime runs it under valgrind.
class tst_HostileLifetime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barSourceDeletedByRangeHandler();
    void lineSourceDeletedByItsDelegate();
    void itemBuilderOutlivesItsEngine_data();
    void itemBuilderOutlivesItsEngine();
    void legendChartDeletedByReset();
    void legendDeletedByItsOwnSignal_data();
    void legendDeletedByItsOwnSignal();
};

void tst_HostileLifetime::barSourceDeletedByRangeHandler()
{
    HostileScene scene;
    QVERIFY2(scene.loadScene("barsourcedeletedbyrangehandler"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *chart = scene.find<BarChart>("chart");
    QVERIFY(chart);
    // Drawn before the handler is armed, so that the deletion strikes a chart that has already
    // read both sources, and not one still loading.
    scene.grab();

    // A change of the kept source moves the range; the handler then deletes the other one.
    QPointer<QObject> victim = scene.find<QObject>("victim");
    chart->setProperty("armed", true);
    auto *kept = scene.find<QObject>("kept");
    kept->setProperty("array", QVariantList{10, 2, 3});
    const QImage attacked = scene.grab();
    QVERIFY(victim.isNull());
    // The dead source has to leave the chart's list; a pointer left there would be read by the
    // next pass.
    QCOMPARE(chart->valueSources().size(), 1);

    HostileScene reference;
    QVERIFY2(reference.loadScene("barsourcedeletedbyrangehandler", true), qPrintable(reference.error()));
    // The data change is repeated here because it is made from C++ and so is not part of the
    // scene's text.
    reference.find<QObject>("kept")->setProperty("array", QVariantList{10, 2, 3});
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(attacked, expected);
}

// Nothing is armed or changed here: the deletion happens by the end of the first frame. The victim
// is therefore looked up by name only after the grab, when the lookup has to fail.
void tst_HostileLifetime::lineSourceDeletedByItsDelegate()
{
    HostileScene scene;
    QVERIFY2(scene.loadScene("linedelegatedeletessource"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    const QImage attacked = scene.grab();
    auto *chart = scene.find<LineChart>("chart");
    QVERIFY(chart);
    QVERIFY(!scene.find<QObject>("victim"));
    QCOMPARE(chart->valueSources().size(), 1);
    // The surviving source keeps exactly three delegate items: the deletion in the middle of
    // creating them may neither lose nor double one.
    QCOMPARE(ChartInspector::pointDelegateItems(*chart, chart->valueSources().first()).size(), 3);

    HostileScene reference;
    QVERIFY2(reference.loadScene("linedelegatedeletessource", true), qPrintable(reference.error()));
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(attacked, expected);
}

namespace {
// Never incubates: every item stays pending until the engine goes.
class HeldIncubation : public QQmlIncubationController
{
};
}

void tst_HostileLifetime::itemBuilderOutlivesItsEngine_data()
{
    QTest::addColumn<bool>("someReady");
    QTest::newRow("all pending") << false;
    QTest::newRow("some ready, some pending") << true;
}

void tst_HostileLifetime::itemBuilderOutlivesItsEngine()
{
    QFETCH(bool, someReady);
    // Locals are destroyed in reverse order, so the controller, declared first, outlives the
    // engine that refers to it, even when a failed check returns early.
    HeldIncubation controller;
    auto engine = std::make_unique<QQmlEngine>();
    engine->setIncubationController(&controller);
    // The engine is also the component's parent, so destroying the engine deletes the component.
    // The builder's component() has to be null afterwards for that reason.
    auto *component = new QQmlComponent(engine.get(), engine.get());
    component->setData("import QtQuick\nItem { width: 10; Item {} Item {} }", QUrl());
    QVERIFY2(component->isReady(), qPrintable(component->errorString()));
    QQuickItem parent;

    auto builder = std::make_unique<ItemBuilder>();
    builder->setComponent(component);
    builder->setCount(4);
    builder->build(&parent);
    QPointer<QQuickItem> ready;
    if (someReady) {
        // Incubation stops once one item is ready.
        std::atomic<bool> incubating = true;
        // The flag stops incubateWhile() from inside the signal, leaving the other items pending.
        // The loop also ends when nothing is left to incubate, so a signal that never comes fails
        // the check on the ready item instead of hanging the test.
        QObject::connect(builder.get(), &ItemBuilder::endCreate, builder.get(), [&](int, QQuickItem *item) {
            ready = item;
            incubating = false;
        });
        while (incubating && controller.incubatingObjectCount() > 0)
            controller.incubateWhile(&incubating);
        QVERIFY(ready);
        // Confirms the mixed state this row is about: of the four items asked for, at least one is
        // ready and the build is not complete.
        QVERIFY(!builder->isFinished());
    }

    // Reverses the usual order on purpose: the engine goes while the builder still has items
    // pending and, in the second row, holds a finished one.
    engine.reset();
    // The builder stays usable and holds nothing of the dead engine.
    QVERIFY(builder->component() == nullptr);
    QVERIFY(builder->items().isEmpty());
    QVERIFY(ready.isNull());
    builder.reset();
    // Runs calls still queued after the teardown, so that one reaching for a destroyed object
    // shows up inside this test.
    QCoreApplication::processEvents();
    QCOMPARE(parent.childItems().size(), 0);
}

namespace {
// Reads the rows through the model's public interface in row order, so comparing the result checks
// number, order and colours at once.
QList<QColor> legendColors(const LegendModel &legend)
{
    QList<QColor> colors;
    for (int row = 0; row < legend.rowCount(); ++row)
        colors.append(legend.data(legend.index(row), LegendModel::ColorRole).value<QColor>());
    return colors;
}

// Has to match the scene's otherColors source, since the reference legend is awaited until it
// shows exactly these three.
const QList<QColor> OtherColors = {QColor("yellow"), QColor("cyan"), QColor("magenta")};
}

void tst_HostileLifetime::legendChartDeletedByReset()
{
    // Returns nothing because QVERIFY leaves with a plain return, which ends the lambda and not
    // the test.
    const auto changeColors = [](HostileScene &scene) {
        auto *chart = scene.find<Chart>("chart");
        QVERIFY(chart);
        chart->setColorSource(scene.find<ChartDataSource>("otherColors"));
    };

    HostileScene scene;
    QVERIFY2(scene.loadScene("legendchartdeletedbyreset"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *legend = scene.find<LegendModel>("legend");
    QVERIFY(legend);
    QTRY_COMPARE(legend->rowCount(), 3);
    scene.grab();

    QPointer<Chart> chart = scene.find<Chart>("chart");
    // Armed only once the legend has its three rows, so that filling it the first time does not
    // set off the deletion.
    legend->setProperty("armed", true);
    changeColors(scene);
    QTRY_VERIFY(chart.isNull());
    // The rows are those read from the chart just before it went.
    QCOMPARE(legend->chart(), nullptr);
    QCOMPARE(legendColors(*legend), OtherColors);
    const QImage attacked = scene.grab();

    HostileScene reference;
    QVERIFY2(reference.loadScene("legendchartdeletedbyreset", true), qPrintable(reference.error()));
    auto *referenceLegend = reference.find<LegendModel>("legend");
    QTRY_COMPARE(referenceLegend->rowCount(), 3);
    changeColors(reference);
    // The legend may follow the chart through the event loop, so the new colours are awaited
    // before the picture is taken.
    QTRY_COMPARE(legendColors(*referenceLegend), OtherColors);
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(attacked, expected);
}

void tst_HostileLifetime::legendDeletedByItsOwnSignal_data()
{
    // The signal's name selects both the change that provokes it and the connection that deletes
    // the legend, so the two always belong together.
    QTest::addColumn<QString>("signal");
    QTest::newRow("reset, colour source replaced") << "modelAboutToBeReset";
    QTest::newRow("rows changed, every colour") << "dataChanged";
}

void tst_HostileLifetime::legendDeletedByItsOwnSignal()
{
    QFETCH(QString, signal);
    // Replacing the colour source makes the legend reset, while changing the array inside the
    // existing source makes it report changed rows. Both end in the same kind of data change for
    // the chart.
    const auto change = [&](HostileScene &scene) {
        auto *chart = scene.find<Chart>("chart");
        QVERIFY(chart);
        if (signal == QLatin1String("modelAboutToBeReset"))
            chart->setColorSource(scene.find<ChartDataSource>("otherColors"));
        else
            scene.find<QObject>("colors")->setProperty("array", QVariantList{"yellow", "cyan", "magenta"});
    };

    HostileScene scene;
    QVERIFY2(scene.loadScene("legenddeletedbyitsownsignal"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    QPointer<LegendModel> legend = scene.find<LegendModel>("legend");
    QVERIFY(legend);
    QTRY_COMPARE(legend->rowCount(), 3);
    scene.grab();

    // At the first emission of the signal; the model is gone after it.
    if (signal == QLatin1String("modelAboutToBeReset"))
        QObject::connect(legend.data(), &QAbstractItemModel::modelAboutToBeReset, &scene.host, &HostileHost::deleteSender);
    else
        QObject::connect(legend.data(), &QAbstractItemModel::dataChanged, &scene.host, &HostileHost::deleteSender);
    // Made after connecting, so the slot runs inside the emission: sender() is then the legend,
    // which is destroyed before the emitting code gets control back.
    change(scene);
    QTRY_VERIFY(legend.isNull());
    // Lets anything still queued for the deleted legend run before the picture is taken.
    QCoreApplication::processEvents();
    const QImage attacked = scene.grab();

    // The chart draws on as if its legend had never been there.
    HostileScene reference;
    // Loaded without the reference flag: the deletion comes from the connection made above, not
    // from lines in the scene, so the same text serves both and the legend simply stays alive
    // here.
    QVERIFY2(reference.loadScene("legenddeletedbyitsownsignal"), qPrintable(reference.error()));
    reference.grab();
    change(reference);
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(attacked, expected);
}

QTEST_MAIN(tst_HostileLifetime)
#include "tst_hostilelifetime.moc"
