/*
 * Checks how LineChart keeps delegate items on the points of its value sources as data, highlight,
 * direction and delegate change. Most tests fill a Scene, compile a delegate with component(), set
 * it on the chart and call updatePolish() by hand, so neither a window nor an event loop takes
 * part; declaredInQml() goes through a shown view instead. After a change to a source or to the
 * highlight, another updatePolish() has to run before items are read again. ChartInspector picks
 * out the items of one source, and their centres are compared with positions worked out from the
 * chart's size and the values.
 */
#include "arraysource.h"
#include "chartinspector_p.h"
#include "linechart.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

// Point delegates made from real QML components: created, moved, recreated and deleted in
// the polish pass, and what they read through LineChart's attached properties.
class tst_LineChartDelegates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdInPolish();
    void denseLineKeepsADelegatePerPoint();
    void movedWhenCountUnchanged();
    void recreatedWhenCountChanges();
    void replacingTheDelegate();
    void removedSourceLosesItsDelegates();
    void destroyedSourceLosesItsDelegates();
    void nonItemDelegateWarns();
    void warningQuotesTheNameAsItIs();
    void attachedValues();
    void highlight();
    void highlightMovesOn();
    void centredWhenSizeFollowsValue();
    void attachedSignalsOnlyOnChange();
    // QtTest calls the slot with the _data suffix first and then runs the slot of the same name
    // once for each row it added, so the two names have to stay paired.
    void delegateShowsItsPointValue_data();
    void delegateShowsItsPointValue();
    void declaredInQml();
    void placedByTheXSource();

private:
    std::unique_ptr<QQmlComponent> component(const QByteArray &root);

    // Every component made by component() refers to this engine. Those components are locals of
    // the test functions, so they are gone before the engine is.
    QQmlEngine m_engine;
};

namespace {
// updatePolish() is protected in QQuickItem and normally called by the window before a frame.
// Making it public lets a test decide when the pass runs and look at the chart before and after
// it.
class PolishedLineChart : public LineChart
{
public:
    using LineChart::updatePolish;
};

// A chart of 400 x 200 with two sources of five values each, from 0 to 4.
struct Scene
{
    // The second source mirrors the first, so a delegate paired with the wrong source shows up at
    // every point but the middle one, where both hold 2. The insertion index, 0 or 1, is also the
    // index that setHighlight() and the colour and name sources go by. The object names turn up in
    // the expected warnings of nonItemDelegateWarns().
    Scene()
    {
        chart.setSize(QSizeF(400, 200));
        first->setObjectName(QStringLiteral("first"));
        first->setArray({0, 1, 2, 3, 4});
        second->setObjectName(QStringLiteral("second"));
        second->setArray({4, 3, 2, 1, 0});
        chart.insertValueSource(0, first.get());
        chart.insertValueSource(1, second.get());
    }

    // The centre of the point a delegate marks, from the chart's geometry.
    QPointF pointCentre(int k, double value, int count = 5, double top = 4.0) const
    {
        // The points span the full width, the first at x 0 and the last at the right edge, and y
        // grows downwards. Point 1 with value 1 gives x = 1 * 400 / 4 = 100 and y = (1 - 1 / 4) *
        // 200 = 150. This holds for values ranging from 0 to top, and count must be at least 2 or
        // the division is by zero.
        return {k * chart.width() / (count - 1), (1.0 - value / top) * chart.height()};
    }

    // Members are destroyed in reverse order, so with the sources declared first the chart goes
    // while both still exist.
    std::unique_ptr<ArraySource> first = std::make_unique<ArraySource>();
    std::unique_ptr<ArraySource> second = std::make_unique<ArraySource>();
    PolishedLineChart chart;
};

QPointF centreOf(const QQuickItem *item)
{
    // position() is relative to the parent item. The delegates are direct children of the chart,
    // so the result is in the same coordinates as pointCentre().
    return item->position() + QPointF(item->width() * 0.5, item->height() * 0.5);
}

// A QPointer turns null when its object is destroyed, so wrapping the items before a change shows
// afterwards which were deleted. The tests check this without returning to an event loop, so an
// item merely scheduled with deleteLater() would still count as alive.
QList<QPointer<QQuickItem>> guarded(const QList<QQuickItem *> &items)
{
    return {items.cbegin(), items.cend()};
}

LineChartAttached *attachedTo(QQuickItem *item)
{
    // Passing false means that no attached object is created here: the result is null for an item
    // that has none yet, rather than a fresh object the chart never filled.
    return qobject_cast<LineChartAttached *>(qmlAttachedPropertiesObject<LineChart>(item, false));
}

// Each property is bound to an attached one, so reading it from C++ tests the change signal and
// the binding as well as the value itself. The fixed size of 10 x 10 puts the centre 5 pixels from
// the item's position.
const QByteArray Dot = R"(
    Rectangle {
        width: 10; height: 10
        property var shown: LineChart.value
        property color shownColor: LineChart.color
        property string shownName: LineChart.name
        property string shownShortName: LineChart.shortName
    })";
}

// Compiles a delegate from its root object alone, since the imports are put in front. The caller
// owns the component and has to keep it for as long as the chart is to create delegates from it.
std::unique_ptr<QQmlComponent> tst_LineChartDelegates::component(const QByteArray &root)
{
    auto result = std::make_unique<QQmlComponent>(&m_engine);
    // The text comes from setData(); the URL only names it in messages and serves as the base for
    // relative paths, so no such file has to exist.
    result->setData("import QtQuick\nimport org.orvik.plotvane\n" + root, QUrl(QStringLiteral("file:///delegate.qml")));
    // A compile error is only logged, and the component is returned all the same. The log then
    // explains why the checks of the calling test fail.
    if (result->isError())
        qWarning() << result->errorString();
    return result;
}

void tst_LineChartDelegates::createdInPolish()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    // Setting the delegate creates nothing by itself; items appear only in the polish pass below.
    QVERIFY(scene.chart.childItems().isEmpty());

    scene.chart.updatePolish();
    // Two sources of five values each give ten delegates, and the chart has no other child items.
    QCOMPARE(scene.chart.childItems().size(), 10);
    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    QCOMPARE(items.size(), 5);
    // A 10 x 10 delegate on the point (100, 0.25) of a chart 200 high.
    QCOMPARE(items[1]->position(), QPointF(95, 145));
    for (int k = 0; k < 5; ++k) {
        // Both parents matter: the parent item places the delegate in the chart's coordinates,
        // while the QObject parent deletes it along with the chart.
        QCOMPARE(items[k]->parentItem(), &scene.chart);
        QCOMPARE(items[k]->parent(), &scene.chart);
        QCOMPARE(centreOf(items[k]), scene.pointCentre(k, k));
        QCOMPARE(centreOf(ChartInspector::pointDelegateItems(scene.chart, scene.second.get())[k]), scene.pointCentre(k, 4 - k));
    }
}

void tst_LineChartDelegates::denseLineKeepsADelegatePerPoint()
{
    // 41 points across a chart 4 pixels wide: the line is reduced to its columns, the
    // delegates still sit on every point of the source.
    QVariantList values;
    // The values run 0, 2, 4, 1, 3 and repeat, so they cover 0 to 4 and neighbouring points always
    // differ in height.
    for (int k = 0; k < 41; ++k)
        values.append((k * 7) % 5);
    ArraySource source;
    source.setArray(values);
    PolishedLineChart chart;
    chart.setSize(QSizeF(4, 200));
    chart.insertValueSource(0, &source);
    const auto dot = component(Dot);
    chart.setPointDelegate(dot.get());
    chart.updatePolish();

    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(chart, &source);
    QCOMPARE(items.size(), 41);
    for (int k = 0; k < 41; ++k) {
        const double value = source.item(k).toDouble();
        const QPointF centre = centreOf(items[k]);
        // Neighbouring points are only 4 / 40 = 0.1 pixels apart, which has no exact binary form,
        // and half the delegate's size is subtracted and added again. Absolute tolerances absorb
        // that rounding, also close to zero.
        QVERIFY(std::abs(centre.x() - k * 4.0 / 40.0) < 1e-4 && std::abs(centre.y() - (1.0 - value / 4.0) * 200.0) < 1e-3);
        QCOMPARE(attachedTo(items[k])->value(), source.item(k));
    }
    // The line may keep four points for each of the 4 pixels of width, 16 at most. With 41 points
    // in the source, this proves that the line really was reduced while the delegates were not.
    QVERIFY(ChartInspector::points(chart, 0).size() <= 4 * 4);
}

void tst_LineChartDelegates::movedWhenCountUnchanged()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    const QList<QQuickItem *> before = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());

    // The new values still run from 0 to 4, so the scale stays the same and pointCentre() can keep
    // its default top.
    scene.first->setArray({4, 2, 3, 1, 0});
    scene.chart.updatePolish();
    const QList<QQuickItem *> after = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    // The lists hold pointers, so equality means the very same items in the same order, not just
    // equal ones.
    QCOMPARE(after, before);
    const double values[] = {4, 2, 3, 1, 0};
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(centreOf(after[k]), scene.pointCentre(k, values[k]));
        // The item was not recreated, so the new value can only have arrived through the binding
        // to the attached property.
        QCOMPARE(after[k]->property("shown").toDouble(), values[k]);
    }
}

void tst_LineChartDelegates::recreatedWhenCountChanges()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    const QList<QPointer<QQuickItem>> before = guarded(ChartInspector::pointDelegateItems(scene.chart, scene.first.get()));

    // A sixth value narrows the step from 100 to 400 / 5 = 80 pixels. The new last point is at x =
    // 5 * 80 = 400 and, with value 2, at y = 100.
    scene.first->setArray({0, 1, 2, 3, 4, 2});
    scene.chart.updatePolish();
    for (const QPointer<QQuickItem> &item : before)
        QVERIFY(item.isNull());
    const QList<QQuickItem *> after = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    QCOMPARE(after.size(), 6);
    QCOMPARE(centreOf(after[5]), scene.pointCentre(5, 2, 6));
    // The second source has no item 5: its line reaches that point, but no delegate marks it.
    QCOMPARE(ChartInspector::pointDelegateItems(scene.chart, scene.second.get()).size(), 5);
    // Six delegates for the first source and five for the second.
    QCOMPARE(scene.chart.childItems().size(), 11);
}

void tst_LineChartDelegates::replacingTheDelegate()
{
    Scene scene;
    const auto dot = component(Dot);
    const auto square = component("Item { width: 20; height: 20 }");
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    const QList<QPointer<QQuickItem>> dots = guarded(scene.chart.childItems());

    QSignalSpy changed(&scene.chart, &LineChart::pointDelegateChanged);
    // Setting the component that is already in place must neither emit the signal nor touch the
    // existing items.
    scene.chart.setPointDelegate(dot.get());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(guarded(scene.chart.childItems()), dots);

    scene.chart.setPointDelegate(square.get());
    QCOMPARE(changed.count(), 1);
    // The old items are gone as soon as the delegate is replaced, before any polish pass; the new
    // ones wait for the next pass.
    for (const QPointer<QQuickItem> &item : dots)
        QVERIFY(item.isNull());
    scene.chart.updatePolish();
    QCOMPARE(scene.chart.childItems().size(), 10);
    QCOMPARE(scene.chart.childItems().first()->width(), 20.0);

    const QList<QPointer<QQuickItem>> squares = guarded(scene.chart.childItems());
    // Null is a valid delegate: it clears the items at once, and the pass that follows creates
    // none.
    scene.chart.setPointDelegate(nullptr);
    for (const QPointer<QQuickItem> &item : squares)
        QVERIFY(item.isNull());
    scene.chart.updatePolish();
    QVERIFY(scene.chart.childItems().isEmpty());
}

void tst_LineChartDelegates::removedSourceLosesItsDelegates()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    const QList<QPointer<QQuickItem>> removed = guarded(ChartInspector::pointDelegateItems(scene.chart, scene.first.get()));
    const QList<QQuickItem *> kept = ChartInspector::pointDelegateItems(scene.chart, scene.second.get());

    scene.chart.removeValueSource(scene.first.get());
    scene.chart.updatePolish();
    for (const QPointer<QQuickItem> &item : removed)
        QVERIFY(item.isNull());
    // The second source moves from index 1 to index 0 here, yet it keeps the same items, so
    // delegates belong to the source and not to its position in the chart.
    QCOMPARE(ChartInspector::pointDelegateItems(scene.chart, scene.second.get()), kept);
    QCOMPARE(scene.chart.childItems().size(), 5);
}

void tst_LineChartDelegates::destroyedSourceLosesItsDelegates()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    const QList<QPointer<QQuickItem>> orphans = guarded(ChartInspector::pointDelegateItems(scene.chart, scene.first.get()));

    // The source is destroyed while it is still in the chart, without removeValueSource(), so the
    // chart has to notice by itself.
    scene.first.reset();
    // A new source may take the address of the old one; it gets delegates of its own.
    auto successor = std::make_unique<ArraySource>();
    successor->setArray({1, 1, 1, 1, 1});
    scene.chart.insertValueSource(0, successor.get());
    scene.chart.updatePolish();
    for (const QPointer<QQuickItem> &item : orphans)
        QVERIFY(item.isNull());
    // The five new items plus the five of the second source make ten, so none of the destroyed
    // source's items are left over.
    QCOMPARE(ChartInspector::pointDelegateItems(scene.chart, successor.get()).size(), 5);
    QCOMPARE(scene.chart.childItems().size(), 10);
}

void tst_LineChartDelegates::nonItemDelegateWarns()
{
    Scene scene;
    const auto object = component("QtObject {}");
    scene.chart.setPointDelegate(object.get());
    for (const char *source : {"first", "second"}) {
        for (int k = 0; k < 5; ++k) {
            const QByteArray message = "Delegate creation for point " + QByteArray::number(k) + " of value source \""
                + source + "\" failed, make sure pointDelegate is a QQuickItem";
            // The messages have to be announced before the pass that emits them. Each one must
            // then arrive with exactly this text, or QtTest fails the test, so this also checks
            // that there is one warning for each of the ten points.
            QTest::ignoreMessage(QtWarningMsg, message.constData());
        }
    }
    scene.chart.updatePolish();

    // Empty items stand in, so the count still matches the points.
    const QList<QQuickItem *> items = scene.chart.childItems();
    QCOMPARE(items.size(), 10);
    for (const QQuickItem *item : items)
        QCOMPARE(item->metaObject(), &QQuickItem::staticMetaObject);
}

void tst_LineChartDelegates::warningQuotesTheNameAsItIs()
{
    ArraySource source;
    source.setObjectName(QStringLiteral("say \"hi\" \\ bye"));
    source.setArray({1, 2});
    PolishedLineChart chart;
    chart.setSize(QSizeF(100, 100));
    chart.insertValueSource(0, &source);
    const auto object = component("QtObject {}");
    chart.setPointDelegate(object.get());
    for (int k = 0; k < 2; ++k) {
        const QByteArray message = "Delegate creation for point " + QByteArray::number(k)
            + " of value source \"say \"hi\" \\ bye\" failed, make sure pointDelegate is a QQuickItem";
        QTest::ignoreMessage(QtWarningMsg, message.constData());
    }
    chart.updatePolish();
    QCOMPARE(chart.childItems().size(), 2);
}

void tst_LineChartDelegates::attachedValues()
{
    Scene scene;
    ArraySource colors;
    // One colour is given as a name and the other as a QColor; both have to reach the delegate as
    // the same kind of colour.
    colors.setArray({QStringLiteral("red"), QColor(Qt::green)});
    ArraySource names;
    names.setArray({QStringLiteral("First"), QStringLiteral("Second")});
    ArraySource shortNames;
    shortNames.setArray({QStringLiteral("1st"), QStringLiteral("2nd")});
    scene.chart.setColorSource(&colors);
    scene.chart.setNameSource(&names);
    scene.chart.setShortNameSource(&shortNames);
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();

    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(scene.chart, scene.second.get());
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(items[k]->property("shown").toInt(), 4 - k);
        // Colours and names are looked up by the index of the value source, not by point, so all
        // five delegates of the second source show entry 1.
        QCOMPARE(items[k]->property("shownColor").value<QColor>(), QColor(Qt::green));
        QCOMPARE(items[k]->property("shownName").toString(), QStringLiteral("Second"));
        QCOMPARE(items[k]->property("shownShortName").toString(), QStringLiteral("2nd"));
    }
    QCOMPARE(ChartInspector::pointDelegateItems(scene.chart, scene.first.get())[0]->property("shownColor").value<QColor>(),
             QColor(Qt::red));
}

void tst_LineChartDelegates::highlight()
{
    Scene scene;
    ArraySource colors;
    colors.setArray({QStringLiteral("red"), QStringLiteral("blue")});
    scene.chart.setColorSource(&colors);
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    // Index 1 is the second source. Its delegates are raised to z 1 and keep their colour, while
    // those of the other source stay at z 0 and get the desaturated one.
    scene.chart.setHighlight(1);
    scene.chart.updatePolish();

    for (QQuickItem *item : ChartInspector::pointDelegateItems(scene.chart, scene.second.get())) {
        QCOMPARE(item->z(), 1.0);
        QCOMPARE(attachedTo(item)->color(), QColor(Qt::blue));
    }
    for (QQuickItem *item : ChartInspector::pointDelegateItems(scene.chart, scene.first.get())) {
        QCOMPARE(item->z(), 0.0);
        QCOMPARE(attachedTo(item)->color(), Chart::desaturate(Qt::red));
    }

    scene.chart.resetHighlight();
    scene.chart.updatePolish();
    for (QQuickItem *item : scene.chart.childItems())
        QCOMPARE(item->z(), 0.0);
}

void tst_LineChartDelegates::highlightMovesOn()
{
    // The delegates of a line that is no longer highlighted go back under those of the one
    // that now is.
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.setHighlight(1);
    // This first pass raises the second source's delegates to z 1. Without it, the final check for
    // 0 would also pass if z were never set back.
    scene.chart.updatePolish();
    scene.chart.setHighlight(0);
    scene.chart.updatePolish();

    for (QQuickItem *item : ChartInspector::pointDelegateItems(scene.chart, scene.first.get()))
        QCOMPARE(item->z(), 1.0);
    for (QQuickItem *item : ChartInspector::pointDelegateItems(scene.chart, scene.second.get()))
        QCOMPARE(item->z(), 0.0);
}

void tst_LineChartDelegates::centredWhenSizeFollowsValue()
{
    // A label as wide as the value it shows is centred on its point, also when a new value
    // changes its width.
    Scene scene;
    scene.first->setArray({0, 1, 2, 3, 4});
    const auto label = component("Text { text: \"value \" + LineChart.value; font.pixelSize: 12 }");
    scene.chart.setPointDelegate(label.get());
    scene.chart.updatePolish();
    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    QCOMPARE(items.size(), 5);
    for (int k = 0; k < 5; ++k) {
        QVERIFY(items[k]->width() > 0);
        QCOMPARE(centreOf(items[k]), scene.pointCentre(k, k));
    }

    const double before = items[2]->width();
    scene.first->setArray({0, 1, 2.5, 3, 4});
    scene.chart.updatePolish();
    QCOMPARE(ChartInspector::pointDelegateItems(scene.chart, scene.first.get()), items);
    // The text grows from "value 2" to "value 2.5". The position has to be worked out from the
    // width after the binding has run; with the old width, the label would be off by half the
    // growth.
    QVERIFY(items[2]->width() > before);
    QCOMPARE(centreOf(items[2]), scene.pointCentre(2, 2.5));
}

void tst_LineChartDelegates::attachedSignalsOnlyOnChange()
{
    Scene scene;
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();
    // The object belongs to the delegate of point 2. It stays valid below because the number of
    // values does not change, so the delegate is moved and not recreated.
    LineChartAttached *attached = attachedTo(ChartInspector::pointDelegateItems(scene.chart, scene.first.get())[2]);
    QVERIFY(attached);
    // The spies are set up after the first pass, so the signals that filled in the initial values
    // are not counted.
    QSignalSpy value(attached, &LineChartAttached::valueChanged);
    QSignalSpy color(attached, &LineChartAttached::colorChanged);
    QSignalSpy name(attached, &LineChartAttached::nameChanged);
    QSignalSpy shortName(attached, &LineChartAttached::shortNameChanged);

    scene.chart.updatePolish();
    QCOMPARE(value.count() + color.count() + name.count() + shortName.count(), 0);

    // Only item 2 changes, from 2 to 3, and the range stays 0 to 4, so a single valueChanged is
    // due for this delegate.
    scene.first->setArray({0, 1, 3, 3, 4});
    scene.chart.updatePolish();
    QCOMPARE(value.count(), 1);
    QCOMPARE(attached->value().toInt(), 3);
    QCOMPARE(color.count() + name.count() + shortName.count(), 0);
}

void tst_LineChartDelegates::delegateShowsItsPointValue_data()
{
    QTest::addColumn<XYChart::Direction>("direction");

    QTest::newRow("zero at start") << XYChart::Direction::ZeroAtStart;
    QTest::newRow("zero at end") << XYChart::Direction::ZeroAtEnd;
}

void tst_LineChartDelegates::delegateShowsItsPointValue()
{
    QFETCH(XYChart::Direction, direction);

    Scene scene;
    // The values are not symmetric, so showing them in the wrong order when the direction is
    // reversed would put delegates at heights that do not match. Value 1 occurs once, which lets
    // it identify source item 0 below.
    scene.first->setArray({1, 4, 2, 3, 0});
    scene.chart.setDirection(direction);
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();

    // The height of every delegate's point is the value it shows.
    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    QCOMPARE(items.size(), 5);
    for (QQuickItem *item : items) {
        const double shown = item->property("shown").toDouble();
        QCOMPARE(centreOf(item).y(), (1.0 - shown / 4.0) * scene.chart.height());
    }
    // The first value sits at the edge that the direction names.
    const QQuickItem *first = direction == XYChart::Direction::ZeroAtStart ? items.first() : items.last();
    QCOMPARE(first->property("shown").toInt(), 1);
    QCOMPARE(centreOf(first).x(), direction == XYChart::Direction::ZeroAtStart ? 0.0 : 400.0);
}

void tst_LineChartDelegates::declaredInQml()
{
    // The whole path from a scene: the chart polishes on its own before the first frame.
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("data:,")));
    QQmlComponent scene(view.engine());
    scene.setData(R"(
        import QtQuick
        import org.orvik.plotvane
        LineChart {
            width: 300; height: 100
            valueSources: ArraySource { objectName: "values"; array: [1, 3, 2] }
            pointDelegate: Text { text: LineChart.value }
        })", QUrl(QStringLiteral("file:///scene.qml")));
    // The chart is a local declared after the view, so it is destroyed before the view and its
    // engine. setParentItem() below only makes it visible there and does not pass on ownership.
    std::unique_ptr<QObject> root(scene.create());
    auto *chart = qobject_cast<LineChart *>(root.get());
    QVERIFY2(chart, qPrintable(scene.errorString()));
    chart->setParentItem(view.contentItem());
    view.resize(300, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const auto *values = chart->findChild<ChartDataSource *>(QStringLiteral("values"));
    // The window runs the polish pass from its own rendering, at a time the test does not control,
    // so the count is polled until it fits.
    QTRY_COMPARE(ChartInspector::pointDelegateItems(*chart, values).size(), 3);
    QCOMPARE(ChartInspector::pointDelegateItems(*chart, values)[1]->property("text").toString(), QStringLiteral("3"));
}

// With x values the delegates sit where the x values put their points and carry their own
// items' values; a point without a place, or beyond a fixed x range, has none.
void tst_LineChartDelegates::placedByTheXSource()
{
    Scene scene;
    ArraySource x;
    // Items 0 ... 4 at x 0, 1, NaN, 3, 8; the fixed range 0 ... 4 leaves out x 8.
    x.setArray({0.0, 1.0, qQNaN(), 3.0, 8.0});
    scene.chart.xRange()->setAutomatic(false);
    scene.chart.xRange()->setFrom(0.0);
    scene.chart.xRange()->setTo(4.0);
    scene.chart.setXSource(&x);
    const auto dot = component(Dot);
    scene.chart.setPointDelegate(dot.get());
    scene.chart.updatePolish();

    const QList<QQuickItem *> items = ChartInspector::pointDelegateItems(scene.chart, scene.first.get());
    // The items without a place are skipped and not padded, so the list is shorter than the
    // source: its entry 2 is the delegate of source item 3.
    QCOMPARE(items.size(), 3);
    const QList<std::pair<double, int>> expected {{0.0, 0}, {1.0, 1}, {3.0, 3}}; // x, item
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto [xValue, item] = expected.at(i);
        // Source item 3 has x 3 and value 3, so it belongs at x = 3 / 4 * 400 = 300 and y = (1 - 3
        // / 4) * 200 = 50.
        const QPointF centre(xValue / 4.0 * scene.chart.width(), (1.0 - item / 4.0) * scene.chart.height());
        QCOMPARE(centreOf(items[i]), centre);
        QCOMPARE(items[i]->property("shown").toInt(), item);
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the definition it refers to.
QTEST_MAIN(tst_LineChartDelegates)
#include "tst_linechartdelegates.moc"
