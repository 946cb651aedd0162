#include "hostilehost.h"
#include "chartinspector_p.h"

#include "colorgradientsource.h"
#include "legendlayout.h"
#include "linechart.h"

#include <QtQuickTest/quicktest.h>
#include <QtTest/QtTest>

#include <limits>

using namespace Plotvane;

// Counts and ranges with no data behind them: what a chart or source allocates follows its
// data and its pixels, and the picture is that of the same data without the huge count.
class tst_HostileBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatedItemsDrawAsTheirData_data();
    void generatedItemsDrawAsTheirData();
    void gradientColoursOnDemand();
    void delegatesOnlyWhereThereIsData_data();
    void delegatesOnlyWhereThereIsData();
    void legendGeometryStaysFinite_data();
    void legendGeometryStaysFinite();
};

namespace {
// How many of a line's points the chart made at most.
qsizetype pointCount(const HostileScene &scene)
{
    auto *chart = scene.find<LineChart>("chart");
    return chart ? ChartInspector::points(*chart, 0).size() : -1;
}
}

void tst_HostileBounds::generatedItemsDrawAsTheirData_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("history of a huge maximum, filled from one sample") << "historyfilledbyahugemaximum" << 2;
    // A diagonal of a million segments against one of four: the anti-aliased edge of such a
    // dense line differs in coverage, never by a whole pixel's, which a missing or moved line
    // would.
    QTest::newRow("axis source of 2^31 - 1 values") << "axissourceofahugecount" << 128;
    QTest::newRow("gradient of INT_MAX colours") << "gradientofahugecount" << 2;
}

void tst_HostileBounds::generatedItemsDrawAsTheirData()
{
    QFETCH(QString, scene);
    QFETCH(int, tolerance);
    HostileScene attacked;
    QVERIFY2(attacked.loadScene(scene), qPrintable(attacked.error()));
    PLOTVANE_VERIFY_RENDERER(attacked);
    attacked.grab();
    if (attacked.rootItem()->metaObject()->indexOfMethod("poke()") >= 0)
        QMetaObject::invokeMethod(attacked.rootItem(), "poke");
    const QImage picture = attacked.grab();
    QVERIFY(pointCount(attacked) <= XYChart::MaximumItems);

    HostileScene reference;
    QVERIFY2(reference.loadScene(scene, true), qPrintable(reference.error()));
    reference.grab();
    if (reference.rootItem()->metaObject()->indexOfMethod("poke()") >= 0)
        QMetaObject::invokeMethod(reference.rootItem(), "poke");
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES_WITHIN(picture, expected, tolerance);
}

void tst_HostileBounds::gradientColoursOnDemand()
{
    ColorGradientSource source;
    source.setBaseColor(QColor::fromHsvF(0.25f, 0.5f, 0.75f));
    source.setItemCount(std::numeric_limits<int>::max());
    QCOMPARE(source.itemCount(), std::numeric_limits<int>::max());
    QCOMPARE(source.item(0).value<QColor>(), QColor::fromHsvF(0.25f, 0.5f, 0.75f));
    // The last colour is one step short of a full turn.
    const QColor last = source.item(std::numeric_limits<int>::max() - 1).value<QColor>();
    QVERIFY(last.isValid());
    QCOMPARE(last.hsvHueF(), 0.25f);
    QVERIFY(!source.item(std::numeric_limits<int>::max()).isValid());
    // The list, which cannot be made on demand, is cut.
    const QVariantList listed = source.colors();
    QVERIFY(listed.size() < source.itemCount());
    QCOMPARE(listed.first().value<QColor>(), source.item(0).value<QColor>());

    // A count below 1 keeps the earlier colours, as with a short list.
    source.setItemCount(4);
    source.setItemCount(0);
    QCOMPARE(source.itemCount(), 0);
    QCOMPARE(source.colors().size(), 4);
    QCOMPARE(source.item(2).value<QColor>().hsvHueF(), 0.75f);
}

void tst_HostileBounds::delegatesOnlyWhereThereIsData_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("delegates");
    QTest::newRow("0 to 1e6") << 0.0 << 1e6 << 4;
    QTest::newRow("-Infinity to 4") << -qInf() << 4.0 << 0;
    QTest::newRow("-1e12 to 1e12") << -1e12 << 1e12 << 0;
}

void tst_HostileBounds::delegatesOnlyWhereThereIsData()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, delegates);
    HostileScene scene;
    QVERIFY2(scene.loadScene("linedelegatesoverahugerange"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *chart = scene.find<LineChart>("chart");
    auto *values = scene.find<ChartDataSource>("values");
    QVERIFY(chart && values);
    chart->xRange()->setFrom(from);
    chart->xRange()->setTo(to);
    const QImage picture = scene.grab();

    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(*chart, values);
    QCOMPARE(items.size(), delegates);
    QVERIFY(ChartInspector::points(*chart, 0).size() <= XYChart::MaximumItems);
    // Four values in a million items fall into the first pixel column; the rest of the line
    // runs along the bottom, under nothing but itself.
    for (QQuickItem *item : items)
        QVERIFY2(item->x() + item->width() / 2 < 1.0, qPrintable(QString::number(item->x())));
    const int bottom = picture.height() - 1;
    for (int x : {picture.width() / 4, picture.width() / 2, picture.width() * 3 / 4})
        PLOTVANE_COMPARE_COLOR(pixelAt(picture, x, bottom), QColor(Qt::red), 16);
    PLOTVANE_COMPARE_COLOR(pixelAt(picture, picture.width() / 2, picture.height() / 2), QColor(Qt::black), 8);
}

void tst_HostileBounds::legendGeometryStaysFinite_data()
{
    QTest::addColumn<QVariantMap>("scene");
    QTest::addColumn<QVariantMap>("layoutSettings");
    constexpr double Largest = std::numeric_limits<double>::max();
    QTest::newRow("vertical spacing 1e308") << QVariantMap() << QVariantMap{{"verticalSpacing", 1e308}};
    QTest::newRow("vertical spacing -1e308") << QVariantMap() << QVariantMap{{"verticalSpacing", -1e308}};
    QTest::newRow("cells 1e308 tall") << QVariantMap{{"cellHeight", 1e308}} << QVariantMap();
    QTest::newRow("cells and spacings of the largest double")
        << QVariantMap{{"cellHeight", Largest}, {"cellWidth", Largest}}
        << QVariantMap{{"horizontalSpacing", Largest}, {"verticalSpacing", Largest}};
}

// Whatever the sizes and spacings, every position and size the layout hands out is finite,
// in single precision too: the first cell stays where it was, the others go out of view.
void tst_HostileBounds::legendGeometryStaysFinite()
{
    QFETCH(QVariantMap, scene);
    QFETCH(QVariantMap, layoutSettings);
    HostileScene fixture;
    QVERIFY2(fixture.loadScene("legendlayoutofhugesizes"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(layout);
    // Three rows of one column before the attack: the scene draws its cells.
    PLOTVANE_COMPARE_COLOR(pixelAt(fixture.grab(), 100, 30), QColor(Qt::green), 8);

    for (auto it = scene.cbegin(); it != scene.cend(); ++it)
        fixture.rootItem()->setProperty(it.key().toLatin1(), it.value());
    for (auto it = layoutSettings.cbegin(); it != layoutSettings.cend(); ++it)
        layout->setProperty(it.key().toLatin1(), it.value());
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    const QImage picture = fixture.grab();

    const auto finiteFloat = [](double value) { return std::isfinite(float(value)); };
    const QList<QQuickItem *> cells = layout->childItems();
    int counted = 0;
    for (QQuickItem *cell : cells) {
        if (cell->implicitWidth() <= 0)
            continue;
        ++counted;
        QVERIFY2(finiteFloat(cell->x()) && finiteFloat(cell->y()),
                 qPrintable(QStringLiteral("(%1, %2)").arg(cell->x()).arg(cell->y())));
        QVERIFY2(finiteFloat(cell->width()), qPrintable(QString::number(cell->width())));
    }
    QCOMPARE(counted, 3);
    QVERIFY2(finiteFloat(layout->implicitWidth()), qPrintable(QString::number(layout->implicitWidth())));
    QVERIFY2(finiteFloat(layout->implicitHeight()), qPrintable(QString::number(layout->implicitHeight())));

    // The first cell, 20 px of red across the layout's width; nothing else in view.
    const QRect firstCell(0, 0, 200, 20);
    PLOTVANE_VERIFY_EVERY_PIXEL(picture.copy(firstCell), QColor(Qt::red), 2);
    PLOTVANE_VERIFY_EVERY_PIXEL(picture.copy(QRect(0, 20, picture.width(), picture.height() - 20)),
                                QColor(0x80, 0x80, 0x80), 2);
}

QTEST_MAIN(tst_HostileBounds)
#include "tst_hostilebounds.moc"
