#include "chart.h"
#include "renderfixture.h"

#include <QtGui/QAccessible>
#include <QtTest/QtTest>

#include <algorithm>
#include <functional>

using namespace Plotvane;

// The ready-made controls read with the keyboard and by accessibility tools, with real key
// events on the real renderer: Tab reaches the legend and the chart, the arrow keys walk the
// legend's entries and the chart's points, bars and segments, and what a screen reader sees
// (QAccessible's tree: the chart's name and summary, the legend's list items with their check
// state, the element the keyboard reached) follows.
class tst_ChartKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void arrowKeysWalkTheChart_data();
    void arrowKeysWalkTheChart();
    void arrowKeysWalkTheLegend();
    void accessibleTree_data();
    void accessibleTree();
};

namespace {
using Values = QList<QList<double>>;
// Keys pressed one after another, and the (series, index) reached after each.
using Steps = QList<std::pair<Qt::Key, QPoint>>;

QByteArray arrays(const Values &values)
{
    QByteArrayList sources;
    for (const QList<double> &list : values) {
        QByteArrayList parts;
        for (double value : list)
            parts.append(QByteArray::number(value, 'g', 17));
        sources.append("ArraySource { array: [" + parts.join(", ") + "] }");
    }
    return "[" + sources.join(", ") + "]";
}

QByteArray controlScene(const QByteArray &type, const QByteArray &properties, const Values &values)
{
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           + type + " {\n    width: 480; height: 360\n    " + properties + "\n    valueSources: " + arrays(values)
           + "\n}\n";
}

// A chart of one's own with a ChartHover over it, reached as a control's are.
QByteArray handBuiltScene(const QByteArray &type, const QByteArray &properties, const Values &values)
{
    return "import QtQuick\nimport org.orvik.plotvane\nimport org.orvik.plotvane.controls\n"
           "Item {\n    width: 480; height: 360\n    property alias hover: hover\n    property alias chart: chart\n    "
           + type + " {\n        id: chart\n        anchors.fill: parent\n        " + properties
           + "\n        colorSource: ArraySource { array: [\"#d04040\", \"#40a040\", \"#4040d0\", \"#a0a040\", \"#40a0a0\"] }\n"
           "        valueSources: " + arrays(values) + "\n    }\n    ChartHover { id: hover; chart: chart }\n}\n";
}

QObject *hoverOf(const RenderFixture &fixture)
{
    return fixture.rootItem()->property("hover").value<QObject *>();
}

// Presses Tab until the item has the focus (or itself holds the focused item); a bounded
// number of times.
bool tabTo(RenderFixture &fixture, const std::function<bool()> &reached)
{
    // Keys go to the focused item of the active window only.
    if (!fixture.view()->isActive()) {
        fixture.view()->requestActivate();
        if (!QTest::qWaitForWindowActive(fixture.view()))
            return false;
    }
    for (int i = 0; i < 20 && !reached(); ++i) {
        QTest::keyClick(fixture.view(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return reached();
}

QList<QAccessibleInterface *> accessibleWithRole(QAccessibleInterface *root, QAccessible::Role role)
{
    QList<QAccessibleInterface *> found;
    if (!root)
        return found;
    if (root->role() == role)
        found.append(root);
    for (int i = 0; i < root->childCount(); ++i)
        found.append(accessibleWithRole(root->child(i), role));
    return found;
}

QString number(double value)
{
    return QLocale().toString(value, 'g', 6);
}
}

void tst_ChartKeyboard::initTestCase()
{
    // Qt Quick answers QAccessible's queries without an assistive technology running. Without
    // an accessibility bus (D-Bus is off in the tests) the platform never reports itself
    // active, so no events (focus, name changes) go out, whatever QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    // or an installed update handler say; setActive() tells the activation observers as a
    // screen reader that starts would, and Qt Quick Controls then set their roles.
    QAccessible::setActive(true);
}

void tst_ChartKeyboard::arrowKeysWalkTheChart_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Steps>("steps");

    const Values two = {{3, 7, 1.5, 9}, {10, 2, 8, 5}};
    const QByteArray names = "names: [\"Alpha\", \"Beta\"]";
    QTest::newRow("lines") << QByteArray("LineChartControl") << names << two
                           << Steps{{Qt::Key_Right, {0, 0}}, {Qt::Key_Right, {0, 1}}, {Qt::Key_Right, {0, 2}},
                                    {Qt::Key_Down, {1, 2}}, {Qt::Key_Left, {1, 1}}, {Qt::Key_Up, {0, 1}},
                                    {Qt::Key_End, {0, 3}}, {Qt::Key_Right, {0, 3}}, {Qt::Key_Home, {0, 0}}};
    QList<double> dense;
    for (int i = 0; i < 3000; ++i)
        dense.append(5.0 + (i * 37 % 101) / 25.0);
    QTest::newRow("dense line") << QByteArray("LineChartControl") << QByteArray("names: [\"Dense\"]") << Values{dense}
                                << Steps{{Qt::Key_Left, {0, 0}}, {Qt::Key_Right, {0, 1}}, {Qt::Key_Right, {0, 2}},
                                         {Qt::Key_End, {0, 2999}}, {Qt::Key_Left, {0, 2998}}};
    const Steps grouped{{Qt::Key_Right, {0, 0}}, {Qt::Key_Right, {0, 1}}, {Qt::Key_Down, {1, 1}},
                        {Qt::Key_Right, {1, 2}}, {Qt::Key_Up, {0, 2}}, {Qt::Key_Home, {0, 0}}};
    QTest::newRow("grouped bars") << QByteArray("BarChartControl")
                                  << names + "; categories: [\"Jan\", \"Feb\", \"Mar\", \"Apr\"]" << two << grouped;
    QTest::newRow("stacked bars") << QByteArray("BarChartControl") << names + "; stacked: true" << two << grouped;
    QTest::newRow("horizontal bars")
        << QByteArray("BarChartControl") << names + "; horizontal: true" << two
        << Steps{{Qt::Key_Down, {0, 0}}, {Qt::Key_Down, {0, 1}}, {Qt::Key_Right, {1, 1}}, {Qt::Key_Up, {1, 0}},
                 {Qt::Key_Left, {0, 0}}};
    QTest::newRow("rings") << QByteArray("PieChartControl")
                           << QByteArray("chart.thickness: 30; names: [\"A\", \"B\", \"C\"]")
                           << Values{{2, 2}, {1, 1, 2}}
                           << Steps{{Qt::Key_Right, {0, 0}}, {Qt::Key_Right, {0, 1}}, {Qt::Key_Down, {1, 1}},
                                    {Qt::Key_Right, {1, 2}}, {Qt::Key_Left, {1, 1}}, {Qt::Key_Up, {0, 1}}};
    // A chart of one's own: the hover piece brings the keys along.
    QTest::newRow("hand-built bars") << QByteArray("BarChart") << QByteArray("yRange.automatic: true") << two << grouped;
    QTest::newRow("hand-built rings") << QByteArray("PieChart") << QByteArray("thickness: 30; indexingMode: Chart.IndexAllValues")
                                      << Values{{2, 2}, {1, 1, 2}}
                                      << Steps{{Qt::Key_Right, {0, 0}}, {Qt::Key_Down, {1, 0}}, {Qt::Key_End, {1, 2}}};
    // A segment of 0 is not drawn: the keys pass over it.
    QTest::newRow("ring with a zero") << QByteArray("PieChartControl") << QByteArray("names: [\"A\", \"B\", \"C\"]")
                                      << Values{{2, 0, 3}}
                                      << Steps{{Qt::Key_Right, {0, 0}}, {Qt::Key_Right, {0, 2}}, {Qt::Key_Left, {0, 0}}};
}

void tst_ChartKeyboard::arrowKeysWalkTheChart()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, properties);
    QFETCH(Values, values);
    QFETCH(Steps, steps);

    RenderFixture fixture(QSize(480, 360));
    const bool handBuilt = !type.endsWith("Control");
    QVERIFY2(fixture.load(handBuilt ? handBuiltScene(type, properties, values) : controlScene(type, properties, values)),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    fixture.grab();
    QObject *hover = hoverOf(fixture);
    QVERIFY(hover);
    auto *hoverItem = qobject_cast<QQuickItem *>(hover);
    auto *chart = fixture.rootItem()->property("chart").value<Chart *>();
    QVERIFY(chart);
    QVERIFY(tabTo(fixture, [hoverItem] { return hoverItem->hasActiveFocus(); }));
    QCOMPARE(hover->property("active").toBool(), false);

    for (const auto &[key, reached] : std::as_const(steps)) {
        QTest::keyClick(fixture.view(), key);
        const QString which = QStringLiteral("key %1 to (%2, %3)").arg(key, 0, 16).arg(reached.x()).arg(reached.y());
        const QVariantMap entry = hover->property("focusedEntry").toMap();
        QVERIFY2(!entry.isEmpty(), qPrintable(which));
        QCOMPARE(entry.value("series").toInt(), reached.x());
        QCOMPARE(entry.value("index").toInt(), reached.y());
        QCOMPARE(entry.value("value").toDouble(), values.at(reached.x()).at(reached.y()));
        // The hover follows: its tool tip shows, the element's series (or segment) emphasised.
        QVERIFY2(hover->property("active").toBool(), qPrintable(which));
        QTRY_VERIFY(hover->property("toolTip").value<QObject *>());
        QCOMPARE(chart->highlight(), entry.value("item").toInt());
        const QString announcement = hover->property("announcement").toString();
        QVERIFY2(announcement.endsWith(entry.value("text").toString())
                     && announcement.startsWith(entry.value("name").toString()), qPrintable(announcement));
        // The tool tip and the element sit on what is drawn: picking there finds the element.
        const QPointF at = hoverItem->mapToItem(chart, hover->property("position").toPointF());
        QVERIFY2(chart->boundingRect().contains(at), qPrintable(which));
    }

    // Escape lets go; the chart keeps the focus.
    QTest::keyClick(fixture.view(), Qt::Key_Escape);
    QVERIFY(hover->property("focusedEntry").isNull() || hover->property("focusedEntry").toMap().isEmpty());
    QCOMPARE(hover->property("active").toBool(), false);
    QTRY_COMPARE(chart->highlight(), -1);
    QVERIFY(hoverItem->hasActiveFocus());
}

void tst_ChartKeyboard::arrowKeysWalkTheLegend()
{
    RenderFixture fixture(QSize(480, 360));
    QVERIFY2(fixture.load(controlScene("LineChartControl", "highlightEnabled: true; names: [\"Alpha\", \"Beta\", \"Gamma\"]",
                                       {{1, 2}, {2, 3}, {3, 4}})),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    fixture.grab();
    auto *chart = fixture.rootItem()->property("chart").value<Chart *>();
    QVERIFY(chart);
    const auto focusedName = [&fixture] {
        QQuickItem *focused = fixture.view()->activeFocusItem();
        return focused ? focused->property("name").toString() : QString();
    };
    QVERIFY(tabTo(fixture, [&] { return focusedName() == QLatin1String("Alpha"); }));
    // The focused entry's series is emphasised as under the pointer.
    QCOMPARE(chart->highlight(), 0);
    QTest::keyClick(fixture.view(), Qt::Key_Right);
    QCOMPARE(focusedName(), QStringLiteral("Beta"));
    QCOMPARE(chart->highlight(), 1);
    QTest::keyClick(fixture.view(), Qt::Key_Down);
    QCOMPARE(focusedName(), QStringLiteral("Gamma"));
    // At the end the focus stays.
    QTest::keyClick(fixture.view(), Qt::Key_Right);
    QCOMPARE(focusedName(), QStringLiteral("Gamma"));
    QTest::keyClick(fixture.view(), Qt::Key_Space);
    QCOMPARE(chart->hiddenSeries(), QList<int>{2});
    QTest::keyClick(fixture.view(), Qt::Key_Left);
    QCOMPARE(focusedName(), QStringLiteral("Beta"));
    QTest::keyClick(fixture.view(), Qt::Key_Up);
    QCOMPARE(focusedName(), QStringLiteral("Alpha"));
    QCOMPARE(chart->highlight(), 0);
}

void tst_ChartKeyboard::accessibleTree_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("summary");
    // What the element reached by the first Right announces.
    QTest::addColumn<QString>("first");

    const Values lines = {{3, 7, 1.5}, {10, 2, 8}};
    QTest::newRow("line control")
        << QByteArray("LineChartControl") << QByteArray() << lines << QStringList{"Alpha", "Beta"}
        << QStringLiteral("Line chart, 2 series: Alpha from %1 to %2, Beta from %3 to %4.")
               .arg(number(1.5), number(7), number(2), number(10))
        << QStringLiteral("Alpha, 0: 3");
    // Bars are announced with their category.
    QTest::newRow("bar control") << QByteArray("BarChartControl") << QByteArray("categories: [\"Jan\", \"Feb\"]")
                                 << Values{{4, 9}, {1, 7}} << QStringList{"Alpha", "Beta"}
                                 << QStringLiteral("Bar chart, 2 series: Alpha from %1 to %2, Beta from %3 to %4.")
                                        .arg(number(4), number(9), number(1), number(7))
                                 << QStringLiteral("Alpha, Jan: 4");
    // One ring: its segments are named, the ring counted.
    QTest::newRow("pie control") << QByteArray("PieChartControl")
                                 << QByteArray("chart.indexingMode: Chart.IndexSourceValues") << Values{{2, 3, 5}}
                                 << QStringList{"Alpha", "Beta", "Gamma"}
                                 << QStringLiteral("Pie chart, 1 series: series 1, total %1.").arg(number(10))
                                 << QStringLiteral("Alpha: 2");
}

void tst_ChartKeyboard::accessibleTree()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, extra);
    QFETCH(Values, values);
    QFETCH(QStringList, names);
    QFETCH(QString, summary);
    QFETCH(QString, first);

    RenderFixture fixture(QSize(480, 360));
    const QByteArray properties = "title: \"Results\"; names: [\"" + names.join("\", \"").toUtf8() + "\"]; " + extra;
    QVERIFY2(fixture.load(controlScene(type, properties, values)), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    fixture.grab();

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(fixture.view());
    QVERIFY(window);
    const QList<QAccessibleInterface *> charts = accessibleWithRole(window, QAccessible::Chart);
    QCOMPARE(charts.size(), 1);
    QAccessibleInterface *chart = charts.first();
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Results"));
    QCOMPARE(chart->text(QAccessible::Description), summary);
    QVERIFY(chart->state().focusable);

    // The line and bar controls' legends list their series, checked while shown.
    const QList<QAccessibleInterface *> lists = accessibleWithRole(window, QAccessible::List);
    QList<QAccessibleInterface *> entries;
    for (int i = 0; !lists.isEmpty() && i < lists.first()->childCount(); ++i)
        entries.append(lists.first()->child(i));
    if (type != "PieChartControl") {
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.first()->text(QAccessible::Name), QStringLiteral("Legend"));
        QCOMPARE(entries.size(), names.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i)->text(QAccessible::Name), names.at(i));
            QVERIFY(entries.at(i)->state().checkable);
            QVERIFY(entries.at(i)->state().checked);
        }
        // Hidden through the legend by Space, the entry is unchecked.
        QVERIFY(tabTo(fixture, [&] { return window->focusChild() == entries.at(1); }));
        QTest::keyClick(fixture.view(), Qt::Key_Space);
        QTRY_VERIFY(!entries.at(1)->state().checked);
        QVERIFY(entries.at(0)->state().checked);
        QTRY_VERIFY2(chart->text(QAccessible::Description).contains(QStringLiteral("Beta hidden")),
                     qPrintable(chart->text(QAccessible::Description)));
        QTest::keyClick(fixture.view(), Qt::Key_Space);
        QTRY_VERIFY(entries.at(1)->state().checked);
    } else {
        QVERIFY(lists.isEmpty());
    }

    // The chart takes the focus as itself, then hands it to the element the keys reach.
    QVERIFY(tabTo(fixture, [&] { return window->focusChild() == chart; }));
    QTest::keyClick(fixture.view(), Qt::Key_Right);
    QAccessibleInterface *element = window->focusChild();
    QVERIFY(element);
    QCOMPARE(element->role(), QAccessible::StaticText);
    QCOMPARE(element->text(QAccessible::Name), first);
    // The next one: the focused element keeps the focus and its name changes, which is what a
    // screen reader announces.
    QTest::keyClick(fixture.view(), Qt::Key_Right);
    QVERIFY(window->focusChild() == element);
    QVERIFY(element->text(QAccessible::Name) != first);
}

QTEST_MAIN(tst_ChartKeyboard)
#include "tst_chartkeyboard.moc"
