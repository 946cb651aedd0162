#include "hostilehost.h"

#include "xychart.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

using namespace Plotvane;

// Scenes of sources and charts that would read or follow themselves without end. The link
// that closes the loop is refused with a warning; the rest of the scene draws what it draws
// without that link.
class tst_HostileRecursion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loopsAreRefused_data();
    void loopsAreRefused();
    void rangeHandlerMovesTheRange();
};

void tst_HostileRecursion::loopsAreRefused_data()
{
    QTest::addColumn<QString>("scene");
    QTest::newRow("history reads itself") << "historyreadsitself";
    QTest::newRow("filled history reads itself") << "filledhistoryreadsitself";
    QTest::newRow("history over a map of itself") << "historyovermapofitself";
    QTest::newRow("two histories read each other") << "historiesreadeachother";
    QTest::newRow("axis source in its own stacked bar chart") << "axissourceofitsownstackedchart";
    QTest::newRow("axis source in its own stacked line chart") << "axissourceofitsownstackedline";
}

void tst_HostileRecursion::loopsAreRefused()
{
    QFETCH(QString, scene);
    const QRegularExpression refusal("leads back to itself|leads back to the chart");
    QTest::ignoreMessage(QtWarningMsg, refusal);
    QTest::failOnWarning(QRegularExpression("."));

    HostileScene attacked;
    QVERIFY2(attacked.loadScene(scene), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    attacked.grab();
    QVERIFY(QMetaObject::invokeMethod(attacked.rootItem(), "poke"));
    const QImage picture = attacked.grab();

    HostileScene reference;
    QVERIFY2(reference.loadScene(scene, true), qPrintable(reference.error()));
    reference.grab();
    QVERIFY(QMetaObject::invokeMethod(reference.rootItem(), "poke"));
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

// Not a loop of sources but of a handler: each announcement of the range moves it again. The
// announcements stop after a few passes; the bars follow the range where it came to rest.
void tst_HostileRecursion::rangeHandlerMovesTheRange()
{
    HostileScene attacked;
    QVERIFY2(attacked.loadScene("rangehandlermovestherange"), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    attacked.grab();
    QVERIFY(QMetaObject::invokeMethod(attacked.rootItem(), "poke"));
    const QImage picture = attacked.grab();
    auto *chart = attacked.find<XYChart>("chart");
    QVERIFY(chart);
    const double to = chart->xRange()->to();
    QVERIFY(to > 3.0);
    QCOMPARE(chart->computedRange().endX, int(to));

    HostileScene reference;
    QVERIFY2(reference.loadScene("rangehandlermovestherange", true), qPrintable(reference.error()));
    reference.find<XYChart>("chart")->xRange()->setTo(to);
    QVERIFY(QMetaObject::invokeMethod(reference.rootItem(), "poke"));
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

QTEST_MAIN(tst_HostileRecursion)
#include "tst_hostilerecursion.moc"
