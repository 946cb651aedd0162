/*
 * Loads scenes that assign unknown integers to enumeration properties and checks the outcome
 * twice: through the properties, and through a picture that must match the reference version of
 * the same scene. Both versions go through the same sequence of grabs and calls, so that only the
 * marked lines can make the pictures differ. The chart types are read through their C++ getters
 * and the meta-object, the controls through the meta-object alone.
 */
#include "hostilehost.h"

#include "barchart.h"
#include "chartaxissource.h"
#include "historyproxysource.h"

#include <QtTest/QtTest>

using namespace Plotvane;

// Integers that name no enumeration value, as QML hands them over: every enumeration has a
// fixed underlying type (so holding such a value is defined behaviour) and takes an unknown
// value as its default.
class tst_HostileEnums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unknownValuesAreTheDefault();
    void unknownControlValuesAreTheDefault();
};

void tst_HostileEnums::unknownValuesAreTheDefault()
{
    HostileScene attacked(QSize(200, 200));
    QVERIFY2(attacked.loadScene("enumsoutofrange"), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    attacked.grab();
    // poke() runs between two grabs, so what it changes meets a scene that has already been drawn
    // once.
    QMetaObject::invokeMethod(attacked.rootItem(), "poke");
    const QImage picture = attacked.grab();

    auto *bars = attacked.find<BarChart>("bars");
    auto *history = attacked.find<HistoryProxySource>("history");
    auto *axis = attacked.find<ChartAxisSource>("axis");
    // The getters below dereference all three pointers, so a renamed object must end the test
    // here.
    QVERIFY(bars && history && axis);
    QCOMPARE(bars->orientation(), BarChart::VerticalOrientation);
    QCOMPARE(bars->indexingMode(), Chart::IndexEachSource);
    QCOMPARE(bars->direction(), XYChart::Direction::ZeroAtStart);
    QCOMPARE(history->fillMode(), HistoryProxySource::DoNotFill);
    QCOMPARE(axis->axis(), ChartAxisSource::XAxis);
    // Read back through the meta-object as QML reads them.
    QCOMPARE(bars->property("orientation").toInt(), int(BarChart::VerticalOrientation));
    QCOMPARE(history->property("fillMode").toInt(), int(HistoryProxySource::DoNotFill));
    QCOMPARE(axis->property("axis").toInt(), int(ChartAxisSource::XAxis));

    HostileScene reference(QSize(200, 200));
    QVERIFY2(reference.loadScene("enumsoutofrange", true), qPrintable(reference.error()));
    reference.grab();
    QMetaObject::invokeMethod(reference.rootItem(), "poke");
    const QImage expected = reference.grab();
    // Without this, two blank pictures would count as equal.
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

void tst_HostileEnums::unknownControlValuesAreTheDefault()
{
    HostileScene attacked(QSize(200, 200));
    QVERIFY2(attacked.loadScene("controlenumsoutofrange"), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    QObject *grid = attacked.find<QObject>("grid");
    QObject *labels = attacked.find<QObject>("labels");
    QVERIFY(grid && labels);
    // Read before the first grab: the default must hold as soon as the scene is loaded, not only
    // after a frame.
    QCOMPARE(grid->property("direction").toInt(), 0);
    QCOMPARE(labels->property("direction").toInt(), 0);
    // The labels are laid out in a queued pass.
    attacked.grab();
    const QImage picture = attacked.grab();

    HostileScene reference(QSize(200, 200));
    QVERIFY2(reference.loadScene("controlenumsoutofrange", true), qPrintable(reference.error()));
    // Two grabs here as well, so that the reference's labels have also had their queued pass.
    reference.grab();
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

QTEST_MAIN(tst_HostileEnums)
#include "tst_hostileenums.moc"
