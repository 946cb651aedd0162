/*
 * Loads small QML scenes holding one AxisLabels item and checks where its labels stand, what they
 * show, when they are rebuilt and how it copes with vanishing objects and extreme numbers. Most
 * tests fill the scene template through load(), wait until the labels exist, then change a source,
 * a setting or a size and read the result back from the child items. Labels are created
 * asynchronously and placed in queued passes or with a frame, so each check needs a wait, a retry
 * or a grabbed frame first, except where an immediate effect is the point. The scene belongs to
 * one test run, and the pointers into it are dropped before the next.
 */
#include "arraysource.h"
#include "axislabels.h"
#include "axislabelsattached.h"
#include "renderfixture.h"
#include "valueaxissource.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Plotvane;

namespace {
// %1: the values, %2: the delegate, %3: the source binding, %4: more AxisLabels properties.
constexpr char SceneTemplate[] = R"(
import QtQuick
import org.orvik.plotvane
import org.orvik.plotvane.controls
Item {
    ArraySource { id: values; objectName: "values"; array: %1 }
    ArraySource { id: letters; objectName: "letters"; array: ["a", "b", "c"] }
    AxisLabels {
        objectName: "labels"
        source: %3
        delegate: %2
        %4
    }
})";

// 20 by 10, the label size of the examples that the layouts are checked against.
constexpr char BoxDelegate[] = R"(Rectangle {
    width: 20; height: 10; color: "white"
    property int labelIndex: AxisLabels.index
    property string labelText: AxisLabels.label
})";

// Unlike the fixed box, the size here comes from the text, so widths differ from label to label
// and an empty string gives a very narrow one.
constexpr char TextDelegate[] = R"(Text {
    color: "white"; text: AxisLabels.label
    property int labelIndex: AxisLabels.index
    property string labelText: AxisLabels.label
})";

// Five labels leave four equal gaps, so on a 400 wide row the ticks are at 0, 100, 200, 300 and
// 400. In the default placement the values set the texts but not the positions.
const QByteArray FiveValues = "[10, 20, 30, 40, 50]";

// labelValue is a var, so the value keeps the type it was given; a string property would hide
// whether a number or its text arrived.
constexpr char ValueDelegate[] = R"(Rectangle {
    width: 20; height: 10; color: "white"
    property string labelText: AxisLabels.label
    property var labelValue: AxisLabels.value
})";

// The shown labels, in index order.
QList<QQuickItem *> shownLabels(const AxisLabels *labels);

// Counts the queued calls delivered to one object: each layout pass of AxisLabels is one, and
// nothing else in these scenes posts any to it.
class QueuedCallCounter : public QObject
{
public:
    // Counting starts at construction, so passes that are still due must have run before one of
    // these is made.
    explicit QueuedCallCounter(QObject *watched)
        : m_watched(watched)
    {
        // A filter sees an event before the watched object handles it, so calls are counted
        // without touching AxisLabels itself.
        watched->installEventFilter(this);
    }
    // The guarded pointer is null when the watched object was destroyed first, and then there is
    // no filter left to remove.
    ~QueuedCallCounter() override
    {
        if (m_watched)
            m_watched->removeEventFilter(this);
    }
    // Read directly by the test and never reset: one counter serves one burst.
    int count = 0;

protected:
    // Queued signals and queued invocations reach an object as MetaCall events. Timer, polish and
    // other events have types of their own and are left out of the count.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        // False passes the event on to the object. True would swallow the layout pass being
        // counted, and the labels would never move.
        return false;
    }

private:
    // Guarded, as a plain pointer would dangle in the destructor if the object went first.
    QPointer<QObject> m_watched;
};

// Passing false means that no attached object is created by asking. The result is null for an item
// that has none, so callers must check it unless the item is known to be a label.
AxisLabelsAttached *attachedOf(QQuickItem *item)
{
    return qobject_cast<AxisLabelsAttached *>(qmlAttachedPropertiesObject<AxisLabels>(item, false));
}

// The label items under the axis, in index order.
QList<QQuickItem *> labelItems(const AxisLabels *labels)
{
    QList<QQuickItem *> items;
    // A copy of the list, taken before filtering, so the loop does not depend on the axis keeping
    // its children unchanged.
    const QList<QQuickItem *> children = labels->childItems();
    for (QQuickItem *child : children) {
        // A child counts as a label only with an attached object and an index of 0 or more; other
        // children are left out rather than failing the lookup.
        if (AxisLabelsAttached *attached = attachedOf(child); attached && attached->index() >= 0)
            items.append(child);
    }
    // Child order follows insertion and stacking, and asynchronous creation need not finish in
    // index order, so the list is sorted. The comparison may use attachedOf() unchecked because
    // the loop above kept only items that have an attached object.
    std::sort(items.begin(), items.end(),
              [](QQuickItem *a, QQuickItem *b) { return attachedOf(a)->index() < attachedOf(b)->index(); });
    return items;
}

// Filters the sorted list, so index order survives. Spare and thinned-out labels stay in
// labelItems() but drop out here.
QList<QQuickItem *> shownLabels(const AxisLabels *labels)
{
    QList<QQuickItem *> items = labelItems(labels);
    // isVisible() is the effective state: it is also false when a parent is hidden, so a hidden
    // axis would give an empty list.
    items.removeIf([](QQuickItem *item) { return !item->isVisible(); });
    return items;
}

// Top left corners relative to the axis item, hidden labels included. Moving the axis within its
// scene therefore leaves the result as it was.
QList<QPointF> positionsOf(const AxisLabels *labels)
{
    QList<QPointF> positions;
    for (QQuickItem *item : labelItems(labels))
        positions.append(item->position());
    return positions;
}

// Pairs the lists by position: {0, 90} with {10, 10} gives (0, 10) and (90, 10). The length of xs
// decides, so ys must be at least as long.
QList<QPointF> points(const QList<qreal> &xs, const QList<qreal> &ys)
{
    QList<QPointF> result;
    for (qsizetype i = 0; i < xs.size(); ++i)
        result.append(QPointF(xs.at(i), ys.at(i)));
    return result;
}

// The parentheses matter: they select the constructor that makes count copies, while braces would
// ask for a list made of the two arguments.
QList<qreal> repeated(qreal value, int count)
{
    return QList<qreal>(count, value);
}

// Five 20 x 10 labels centred on their ticks along a row of the given width, kept inside it.
QList<QPointF> centredRow(qreal width, qreal y, const QList<qreal> &labelWidths)
{
    // Needs at least two labels, since the ticks are found by dividing by count - 1.
    QList<QPointF> result;
    const qsizetype count = labelWidths.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qreal w = labelWidths.at(i);
        // The tick less half the label: for width 400, index 1 of 5 and a 20 wide label, 400 * 1 /
        // 4 - 10 = 90.
        qreal x = width * qreal(i) / qreal(count - 1) - w / 2;
        // Pulls the end labels inside: on that row index 0 goes from -10 to 0 and index 4 from 390
        // to 380. No label may be wider than the row, as the upper limit would then fall below the
        // lower one.
        x = std::clamp(x, 0.0, width - w);
        result.append(QPointF(x, y));
    }
    return result;
}
}

// Qt Test runs each private slot as a test, once for every row of the matching _data slot, and
// calls cleanup() after each of these runs. Each test therefore starts without a scene and has to
// load its own.
class tst_AxisLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void registration();
    void nothingToLabel_data();
    void nothingToLabel();
    void layouts_data();
    void layouts();
    void indexAndLabelTexts_data();
    void indexAndLabelTexts();
    void sourceChangeRebuilds();
    void rebuiltLabelsAreLaidOut_data();
    void rebuiltLabelsAreLaidOut();
    void settingChangesRelayOut_data();
    void settingChangesRelayOut();
    void burstCostsOnePass_data();
    void burstCostsOnePass();
    void destroyedSource_data();
    void destroyedSource();
    void destroyedWhileIncubating();
    void singleLabel_data();
    void singleLabel();
    void nonFiniteSizes_data();
    void nonFiniteSizes();
    void axisSourceExtremes_data();
    void axisSourceExtremes();
    void labelCountIsBounded();
    void placedAtValues_data();
    void placedAtValues();
    void crowdedLabelsAreThinned_data();
    void crowdedLabelsAreThinned();
    void valueLabelsUpdateInPlace();

private:
    // Loads a scene with the given values and AxisLabels properties; fails the test on errors.
    void load(const QByteArray &values, const QByteArray &properties, const char *delegate = BoxDelegate,
              const QByteArray &source = "values");
    // Waits until the axis holds count labels, all created and laid out.
    void waitForLabels(int count);

    // Holds the scene in which the two pointers below are looked up; they are valid only as long
    // as it is.
    std::unique_ptr<RenderFixture> m_fixture;
    // Set to null by a test that deletes the item itself, so that nothing later follows a stale
    // pointer.
    AxisLabels *m_labels = nullptr;
    // Set by load() alone. Tests that build their own scene leave it null.
    ArraySource *m_values = nullptr;
};

void tst_AxisLabels::cleanup()
{
    // The plain pointers go before the fixture, so at no moment do they refer to objects of a
    // scene already torn down.
    m_labels = nullptr;
    m_values = nullptr;
    m_fixture.reset();
}

void tst_AxisLabels::load(const QByteArray &values, const QByteArray &properties, const char *delegate,
                          const QByteArray &source)
{
    // Large enough for the 400 wide rows and 300 high columns that the tests use.
    m_fixture = std::make_unique<RenderFixture>(QSize(500, 400));
    // The markers are replaced one after the other over the whole text, so an inserted piece must
    // not contain a later marker: a "%4" inside the source would be replaced as well. Empty
    // properties just leave a blank line.
    const QByteArray qml = QByteArray(SceneTemplate)
                               .replace("%1", values)
                               .replace("%2", delegate)
                               .replace("%3", source)
                               .replace("%4", properties);
    QVERIFY2(m_fixture->load(qml), qPrintable(m_fixture->error()));
    // The objectName strings in the template are what these lookups go by, so the two must be
    // changed together.
    m_labels = m_fixture->find<AxisLabels>(QStringLiteral("labels"));
    m_values = m_fixture->find<ArraySource>(QStringLiteral("values"));
    QVERIFY(m_labels);
    QVERIFY(m_values);
}

// The count is exact and includes hidden labels. When a rebuild keeps the number of labels, check
// first that the old ones are gone, or they would satisfy this wait at once.
void tst_AxisLabels::waitForLabels(int count)
{
    QTRY_COMPARE(labelItems(m_labels).size(), count);
    // The pass is queued after the last label is ready.
    QTest::qWait(20);
}

void tst_AxisLabels::registration()
{
    QQmlEngine engine;
    QQmlComponent axis(&engine);
    // The two enum values are read through QML properties, so a name that QML does not know shows
    // up as a failed load or a wrong number.
    axis.setData("import org.orvik.plotvane.controls\n"
                 "AxisLabels { property int rightLeft: AxisLabels.HorizontalRightLeft;"
                 " property int bottomTop: AxisLabels.VerticalBottomTop }",
                 QUrl());
    // create() hands ownership to the caller and returns null on failure, hence the smart pointer
    // and the error text in the check.
    std::unique_ptr<QObject> object(axis.create());
    QVERIFY2(object, qPrintable(axis.errorString()));
    QVERIFY(qobject_cast<AxisLabels *>(object.get()));
    QCOMPARE(object->property("rightLeft").toInt(), int(AxisLabels::HorizontalRightLeft));
    QCOMPARE(object->property("bottomTop").toInt(), int(AxisLabels::VerticalBottomTop));

    // The attached type is reached only through AxisLabels.
    QQmlComponent attached(&engine);
    // Creating the attached type by name has to be refused, so here an error is the passing
    // result.
    attached.setData("import org.orvik.plotvane.controls\nAxisLabelsAttached {}", QUrl());
    QVERIFY(attached.isError());

    auto *labels = qobject_cast<AxisLabels *>(object.get());
    // Other tests build on these defaults: a row of data that names no direction expects left to
    // right, centred labels kept within the item.
    QCOMPARE(labels->direction(), AxisLabels::HorizontalLeftRight);
    QCOMPARE(labels->alignment(), Qt::Alignment(Qt::AlignCenter));
    QVERIFY(labels->constrainToBounds());
    QVERIFY(!labels->source());
    QVERIFY(!labels->delegate());
}

// Each row takes away one of the three things that labels need, a delegate, a source or values,
// and keeps the other two.
void tst_AxisLabels::nothingToLabel_data()
{
    QTest::addColumn<QByteArray>("delegate");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("values");

    QTest::newRow("no delegate") << QByteArray("null") << QByteArray("values") << FiveValues;
    QTest::newRow("no source") << QByteArray(BoxDelegate) << QByteArray("null") << FiveValues;
    QTest::newRow("empty source") << QByteArray(BoxDelegate) << QByteArray("values") << QByteArray("[]");
}

void tst_AxisLabels::nothingToLabel()
{
    QFETCH(QByteArray, delegate);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, values);

    load(values, "", delegate.constData(), source);
    // There is no signal to wait for when nothing should happen, so a fixed time gives stray
    // labels the chance to appear.
    QTest::qWait(50);
    // Looks at all children instead of labelItems(), so an item without a label index would be
    // noticed too.
    QVERIFY(m_labels->childItems().isEmpty());
    QCOMPARE(m_labels->implicitWidth(), 0.0);
    QCOMPARE(m_labels->implicitHeight(), 0.0);
}

void tst_AxisLabels::layouts_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::addColumn<QSizeF>("implicitSize");

    // The implicit size is the labels laid end to end along the axis and the largest one across
    // it: 5 * 20 by 10 for a row, 20 by 5 * 10 for a column.
    const QSizeF row(100, 10);
    const QSizeF column(20, 50);
    // Ticks every 100 on a 400 wide row, every 75 on a 300 high column.
    QTest::newRow("left to right") << QByteArray("width: 400; height: 30")
                                   << points({0, 90, 190, 290, 380}, repeated(10, 5)) << row;
    // Without the limits the end labels stay centred on their ticks: 0 - 10 = -10 and 400 - 10 =
    // 390. Across the row, (30 - 10) / 2 gives 10.
    QTest::newRow("left to right, unconstrained")
        << QByteArray("width: 400; height: 30; constrainToBounds: false")
        << points({-10, 90, 190, 290, 390}, repeated(10, 5)) << row;
    // Index 0 belongs to the tick at 400. Centred it would start at 390, and the limit pulls it
    // back to 380.
    QTest::newRow("right to left") << QByteArray("width: 400; height: 30; direction: AxisLabels.HorizontalRightLeft")
                                   << points({380, 290, 190, 90, 0}, repeated(10, 5)) << row;
    // Across the column, (60 - 20) / 2 gives 20. Along it, the tick at 75 less half the height
    // gives 70, and the last one is held at 300 - 10 = 290.
    QTest::newRow("top to bottom") << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalTopBottom")
                                   << points(repeated(20, 5), {0, 70, 145, 220, 290}) << column;
    // The expected list stays in index order while the positions run backwards, since index 0 is
    // at the bottom.
    QTest::newRow("bottom to top") << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalBottomTop")
                                   << points(repeated(20, 5), {290, 220, 145, 70, 0}) << column;
    // Centred on the ticks at 300 and 0, the end labels start at 295 and -5 and so reach half
    // their height out of the item.
    QTest::newRow("bottom to top, unconstrained")
        << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalBottomTop; constrainToBounds: false")
        << points(repeated(20, 5), {295, 220, 145, 70, -5}) << column;
    // With left alignment the label starts at its tick instead of being centred on it. Only the
    // last one, at 400, has to be moved, to 380.
    QTest::newRow("left top") << QByteArray("width: 400; height: 30; alignment: Qt.AlignLeft | Qt.AlignTop")
                              << points({0, 100, 200, 300, 380}, repeated(0, 5)) << row;
    // The last label starts exactly at the right edge, so it lies wholly outside the item.
    QTest::newRow("left top, unconstrained")
        << QByteArray("width: 400; height: 30; alignment: Qt.AlignLeft | Qt.AlignTop; constrainToBounds: false")
        << points({0, 100, 200, 300, 400}, repeated(0, 5)) << row;
    // Bottom alignment puts the lower edge on the tick, so the tick at 75 gives 75 - 10 = 65 and
    // the first label starts at -10. Right alignment gives 60 - 20 = 40 across.
    QTest::newRow("right bottom, column, unconstrained")
        << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalTopBottom;"
                      " alignment: Qt.AlignRight | Qt.AlignBottom; constrainToBounds: false")
        << points(repeated(40, 5), {-10, 65, 140, 215, 290}) << column;
    // The item takes its implicit size: ticks every 25 on a 100 wide row.
    QTest::newRow("implicit size") << QByteArray() << points({0, 15, 40, 65, 80}, repeated(0, 5)) << row;
    // Sizes already equal before the first pass: the labels still need placing.
    QTest::newRow("explicit size equal to implicit")
        << QByteArray("width: 100; height: 10") << points({0, 15, 40, 65, 80}, repeated(0, 5)) << row;
}

void tst_AxisLabels::layouts()
{
    QFETCH(QByteArray, properties);
    QFETCH(QList<QPointF>, expected);
    QFETCH(QSizeF, implicitSize);

    load(FiveValues, properties);
    waitForLabels(5);
    // Retried, because the labels can all exist before the pass that places them has run.
    QTRY_COMPARE(positionsOf(m_labels), expected);
    QCOMPARE(QSizeF(m_labels->implicitWidth(), m_labels->implicitHeight()), implicitSize);
}

// The texts have to match what the source itself makes of each item, whatever the type, including
// an empty string, a boolean and numbers that are not finite.
void tst_AxisLabels::indexAndLabelTexts_data()
{
    QTest::addColumn<QByteArray>("values");

    QTest::newRow("numbers") << QByteArray("[3, 1.5, -2, 1e6]");
    QTest::newRow("strings") << QByteArray(R"(["north", "", "south west"])");
    QTest::newRow("mixed") << QByteArray(R"([true, "x", 0.25])");
    QTest::newRow("non-finite and huge")
        << QByteArray("[NaN, Infinity, -Infinity, 1e308, -1.7976931348623157e308, 5e-324]");
}

void tst_AxisLabels::indexAndLabelTexts()
{
    QFETCH(QByteArray, values);

    load(values, "width: 400; height: 30", TextDelegate);
    // Taken from the source, so that a row of data may hold any number of values.
    const int count = m_values->itemCount();
    waitForLabels(count);
    const QList<QQuickItem *> items = labelItems(m_labels);
    for (int i = 0; i < count; ++i) {
        QQuickItem *label = items.at(i);
        QCOMPARE(label->property("labelIndex").toInt(), i);
        // Read through the delegate's binding here and from the attached object below, so that a
        // label whose binding was never updated does not pass.
        QCOMPARE(label->property("labelText").toString(), m_values->item(i).toString());
        QCOMPARE(attachedOf(label)->label(), m_values->item(i).toString());
        QVERIFY2(std::isfinite(label->x()) && std::isfinite(label->y()), qPrintable(QString::number(i)));
        // Constrained to a row wider than any of these texts.
        QVERIFY(label->x() >= 0 && label->x() + label->width() <= 400);
    }
}

void tst_AxisLabels::sourceChangeRebuilds()
{
    load(FiveValues, "width: 400; height: 30");
    waitForLabels(5);
    // Guarded pointers turn null when an item is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QList<QPointer<QQuickItem>> first;
    for (QQuickItem *item : labelItems(m_labels))
        first.append(item);

    QSignalSpy sourceChanged(m_labels, &AxisLabels::sourceChanged);
    auto *letters = m_fixture->find<ArraySource>(QStringLiteral("letters"));
    // No events are processed between this call and the checks after it, so labels that were
    // merely scheduled for deletion would still be there and fail them.
    m_labels->setSource(letters);
    QCOMPARE(sourceChanged.count(), 1);
    QCOMPARE(m_labels->source(), letters);
    // The old labels go at once; the new ones follow.
    for (const QPointer<QQuickItem> &item : first)
        QVERIFY(!item);
    waitForLabels(3);
    const QList<QQuickItem *> items = labelItems(m_labels);
    QStringList texts;
    for (QQuickItem *item : items)
        texts.append(item->property("labelText").toString());
    QCOMPARE(texts, QStringList({"a", "b", "c"}));
    // Three labels leave two gaps, so the ticks are at 0, 200 and 400. The first and last labels
    // are then held inside the row.
    QTRY_COMPARE(positionsOf(m_labels), points({0, 190, 380}, repeated(10, 3)));

    // A value change of the current source rebuilds every label with its new text.
    letters->setArray({"d", "e", "f", "g"});
    waitForLabels(4);
    texts.clear();
    for (QQuickItem *item : labelItems(m_labels))
        texts.append(item->property("labelText").toString());
    QCOMPARE(texts, QStringList({"d", "e", "f", "g"}));

    // Setting the same source again changes nothing.
    const QList<QQuickItem *> current = labelItems(m_labels);
    // The same items must still be there, not equal ones: a rebuild would give other pointers and
    // a further signal.
    m_labels->setSource(letters);
    QCOMPARE(sourceChanged.count(), 1);
    QCOMPARE(labelItems(m_labels), current);

    // No source: the labels go, the size they gave stays until another pass.
    m_labels->setSource(nullptr);
    QCOMPARE(sourceChanged.count(), 2);
    QTest::qWait(50);
    QVERIFY(labelItems(m_labels).isEmpty());
    // 80 is the width of the last four labels, 4 * 20.
    QCOMPARE(m_labels->implicitWidth(), 80.0);
}

// In the first two rows the item is exactly as large as its labels ask for, so a rebuild brings no
// change of geometry that could set off a layout by itself.
void tst_AxisLabels::rebuiltLabelsAreLaidOut_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QList<QPointF>>("expected");

    QTest::newRow("implicit size") << QByteArray() << points({0, 15, 40, 65, 80}, repeated(0, 5));
    QTest::newRow("explicit size equal to implicit")
        << QByteArray("width: 100; height: 10") << points({0, 15, 40, 65, 80}, repeated(0, 5));
    QTest::newRow("explicit size") << QByteArray("width: 400; height: 30")
                                   << points({0, 90, 190, 290, 380}, repeated(10, 5));
}

// New labels of the same sizes leave the implicit size as it was; they must be placed anyway.
void tst_AxisLabels::rebuiltLabelsAreLaidOut()
{
    QFETCH(QByteArray, properties);
    QFETCH(QList<QPointF>, expected);

    load(FiveValues, properties);
    waitForLabels(5);
    QTRY_COMPARE(positionsOf(m_labels), expected);
    QList<QPointer<QQuickItem>> old;
    for (QQuickItem *item : labelItems(m_labels))
        old.append(item);

    // Again five values, so the labels come out the same size and the expected positions hold
    // before and after.
    m_values->setArray({60, 70, 80, 90, 100});
    for (const QPointer<QQuickItem> &item : old)
        QVERIFY(!item);
    waitForLabels(5);
    // The text shows that the labels were built from the new values and not just replaced.
    QCOMPARE(labelItems(m_labels).first()->property("labelText").toString(), QStringLiteral("60"));
    QTRY_COMPARE(positionsOf(m_labels), expected);
}

void tst_AxisLabels::settingChangesRelayOut_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<QPointF>>("expected");

    // On an item at its implicit size, 100 x 10, where no setting changes that size.
    QTest::newRow("alignment") << QByteArray("alignment")
                               << QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop))
                               << points({0, 25, 50, 75, 80}, repeated(0, 5));
    // Index 0 moves to the tick at 100: 100 - 10 = 90, held back to 80. The other labels mirror
    // the starting positions.
    QTest::newRow("direction") << QByteArray("direction") << QVariant::fromValue(AxisLabels::HorizontalRightLeft)
                               << points({80, 65, 40, 15, 0}, repeated(0, 5));
    // Only the end labels change, to 0 - 10 and 100 - 10; the three in between never touched the
    // limits.
    QTest::newRow("constrainToBounds") << QByteArray("constrainToBounds") << QVariant(false)
                                       << points({-10, 15, 40, 65, 90}, repeated(0, 5));
}

void tst_AxisLabels::settingChangesRelayOut()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QList<QPointF>, expected);

    load(FiveValues, "");
    waitForLabels(5);
    QTRY_COMPARE(positionsOf(m_labels), points({0, 15, 40, 65, 80}, repeated(0, 5)));

    // The property is looked up by name, so that every row watches the notify signal of the
    // property it sets.
    const QMetaProperty meta = m_labels->metaObject()->property(m_labels->metaObject()->indexOfProperty(property));
    QSignalSpy changed(m_labels, meta.notifySignal());
    QVERIFY(m_labels->setProperty(property, value));
    QCOMPARE(changed.count(), 1);
    // Setting the value a second time still succeeds but must not signal a change, so the count
    // stays at 1.
    QVERIFY(m_labels->setProperty(property, value));
    QCOMPARE(changed.count(), 1);
    QTRY_COMPARE(positionsOf(m_labels), expected);
}

void tst_AxisLabels::burstCostsOnePass_data()
{
    QTest::addColumn<bool>("resize");
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("grow");

    QTest::newRow("resizes") << true << false << false;
    // Positions are relative to the item, so a move alone leaves the expected list as it was; even
    // so, exactly one pass is expected.
    QTest::newRow("moves") << false << true << false;
    QTest::newRow("a label grows") << false << false << true;
    QTest::newRow("all at once") << true << true << true;
}

void tst_AxisLabels::burstCostsOnePass()
{
    QFETCH(bool, resize);
    QFETCH(bool, move);
    QFETCH(bool, grow);

    load(FiveValues, "width: 400; height: 30");
    waitForLabels(5);
    QTRY_COMPARE(positionsOf(m_labels), points({0, 90, 190, 290, 380}, repeated(10, 5)));
    // Lets any pass still queued from loading run out, as it would otherwise be added to the
    // count.
    QTest::qWait(20);

    QueuedCallCounter passes(m_labels);
    // The middle label, whose centre stays on its tick at half the width while it grows, so only
    // its own position depends on its width.
    QQuickItem *growing = labelItems(m_labels).at(2);
    constexpr int Steps = 20;
    // The loop never returns to the event loop, so a queued pass cannot run between the steps.
    // Sixty changes in the last row must still end in a single call.
    for (int step = 1; step <= Steps; ++step) {
        if (resize)
            m_labels->setWidth(400 + step);
        if (move)
            m_labels->setPosition(QPointF(step, step));
        if (grow)
            growing->setWidth(20 + step);
    }
    const qreal width = resize ? 400 + Steps : 400;
    const qreal grownWidth = grow ? 20 + Steps : 20;
    // With everything changed the row is 420 wide and the middle label 40, so it starts at 420 * 2
    // / 4 - 20 = 190. The label before it starts at 105 - 10 = 95.
    const QList<QPointF> expected = centredRow(width, 10, {20, 20, grownWidth, 20, 20});
    QTRY_COMPARE(positionsOf(m_labels), expected);
    // The positions can be right after the first pass already; the extra time lets a needless
    // second one arrive and be counted.
    QTest::qWait(50);
    QCOMPARE(passes.count, 1);
    QCOMPARE(positionsOf(m_labels), expected);
}

// The source goes either after its labels are in place or straight after it was set, before the
// event loop has had a chance to finish them.
void tst_AxisLabels::destroyedSource_data()
{
    QTest::addColumn<bool>("laidOut");

    QTest::newRow("labels laid out") << true;
    QTest::newRow("labels incubating") << false;
}

void tst_AxisLabels::destroyedSource()
{
    QFETCH(bool, laidOut);

    // The scene starts without a source, so that label creation begins at the setSource() call
    // below and not during loading.
    load(FiveValues, "width: 400; height: 30", BoxDelegate, "null");
    QSignalSpy sourceChanged(m_labels, &AxisLabels::sourceChanged);
    m_labels->setSource(m_values);
    QList<QPointer<QQuickItem>> labels;
    if (laidOut) {
        waitForLabels(5);
        for (QQuickItem *item : labelItems(m_labels))
            labels.append(item);
    }

    delete m_values;
    m_values = nullptr;
    QVERIFY(!m_labels->source());
    // One signal for setting the source and one for losing it: the destruction must be announced
    // like any other change.
    QCOMPARE(sourceChanged.count(), 2);
    for (const QPointer<QQuickItem> &item : labels)
        QVERIFY(!item);

    // Nothing arrives later, and nothing that follows touches the source.
    QTest::qWait(100);
    QVERIFY(labelItems(m_labels).isEmpty());
    // A new size and a new direction would each call for another layout, which now has neither a
    // source nor labels to work with.
    m_labels->setWidth(300);
    m_labels->setDirection(AxisLabels::VerticalTopBottom);
    QTest::qWait(20);
    QVERIFY(labelItems(m_labels).isEmpty());
}

// The item goes while its labels are still being created: nothing of it is reached afterwards.
void tst_AxisLabels::destroyedWhileIncubating()
{
    load(FiveValues, "width: 400; height: 30", BoxDelegate, "null");
    m_labels->setSource(m_values);
    // Deleted right after the source was set, with no events processed in between, so creation is
    // still under way.
    delete m_labels;
    m_labels = nullptr;
    // A change of the source that outlives the item: its signal must no longer reach the deleted
    // axis.
    m_values->setArray({1, 2, 3});
    QTest::qWait(100);
    // The axis was the only visual item under the root, so whatever is left here would be a label
    // without its owner.
    const QList<QQuickItem *> remaining = m_fixture->rootItem()->childItems();
    QVERIFY(remaining.isEmpty());
}

// A single label leaves no gaps, so spacing computed as length / (count - 1) would divide by zero.
// These rows fix the position at the start of the axis instead.
void tst_AxisLabels::singleLabel_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QPointF>("expected");

    // At the start of the axis, aligned as any other label.
    QTest::newRow("left to right") << QByteArray("width: 400; height: 30") << QPointF(0, 10);
    QTest::newRow("left to right, unconstrained")
        << QByteArray("width: 400; height: 30; constrainToBounds: false") << QPointF(-10, 10);
    // The start of this direction is the right edge: 400 - 10 = 390, held back to 380.
    QTest::newRow("right to left") << QByteArray("width: 400; height: 30; direction: AxisLabels.HorizontalRightLeft")
                                   << QPointF(380, 10);
    QTest::newRow("top to bottom") << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalTopBottom")
                                   << QPointF(20, 0);
    // The start is the bottom, so 300 - 5 = 295 and the lower half of the label hangs out of the
    // item.
    QTest::newRow("bottom to top, unconstrained")
        << QByteArray("width: 60; height: 300; direction: AxisLabels.VerticalBottomTop; constrainToBounds: false")
        << QPointF(20, 295);
    QTest::newRow("left top") << QByteArray("width: 400; height: 30; alignment: Qt.AlignLeft | Qt.AlignTop")
                              << QPointF(0, 0);
    QTest::newRow("implicit size") << QByteArray() << QPointF(0, 0);
}

void tst_AxisLabels::singleLabel()
{
    QFETCH(QByteArray, properties);
    QFETCH(QPointF, expected);

    load("[7]", properties);
    waitForLabels(1);
    QTRY_COMPARE(positionsOf(m_labels), QList<QPointF>({expected}));
    QCOMPARE(labelItems(m_labels).first()->property("labelText").toString(), QStringLiteral("7"));
}

void tst_AxisLabels::nonFiniteSizes_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QByteArray>("delegate");

    const QByteArray box = BoxDelegate;
    // Only one of the five labels is infinite, so the others show whether it spoils their
    // positions too.
    QTest::newRow("infinite label width")
        << QByteArray("width: 400; height: 30")
        << QByteArray("Rectangle { width: AxisLabels.index === 1 ? Infinity : 20; height: 10 }");
    // Each width is still a valid double, but five of them add up to 5e308, beyond the largest
    // double of about 1.8e308.
    QTest::newRow("huge label widths")
        << QByteArray("width: 400; height: 30") << QByteArray("Rectangle { width: 1e308; height: 1e308 }");
    // NaN makes every ordered comparison false, so a limit written as two comparisons would let it
    // through.
    QTest::newRow("NaN label height")
        << QByteArray("width: 400; height: 30") << QByteArray("Rectangle { width: 20; height: NaN }");
    // Infinity times 0 is NaN, so the very first tick goes wrong if the length is used as it is.
    QTest::newRow("infinite item width") << QByteArray("width: Infinity; height: 30") << box;
    QTest::newRow("infinite item width, right to left")
        << QByteArray("width: Infinity; height: 30; direction: AxisLabels.HorizontalRightLeft") << box;
    // Finite, yet 1e308 times index 4 overflows if the product is formed before the division by
    // the number of gaps.
    QTest::newRow("huge item height, column")
        << QByteArray("width: 60; height: 1e308; direction: AxisLabels.VerticalBottomTop") << box;
}

// No particular positions are expected for such sizes; the rule is only that every position and
// the implicit size stay finite.
void tst_AxisLabels::nonFiniteSizes()
{
    QFETCH(QByteArray, properties);
    QFETCH(QByteArray, delegate);

    load(FiveValues, properties, delegate.constData());
    waitForLabels(5);
    QTest::qWait(20);
    for (QQuickItem *label : labelItems(m_labels)) {
        QVERIFY2(std::isfinite(label->x()) && std::isfinite(label->y()),
                 qPrintable(QStringLiteral("label at %1, %2").arg(label->x()).arg(label->y())));
    }
    QVERIFY(std::isfinite(m_labels->implicitWidth()));
    QVERIFY(std::isfinite(m_labels->implicitHeight()));
}

void tst_AxisLabels::axisSourceExtremes_data()
{
    QTest::addColumn<QByteArray>("values");

    // The distance overflows a float: the axis source reports infinities and NaN.
    QTest::newRow("overflowing range") << QByteArray("[-3e38, 3e38]");
    // Two finite values near the limits of a float, mixed with values that are not numbers or not
    // finite.
    QTest::newRow("non-finite and huge values") << QByteArray("[-3e38, 3.4e38, NaN, Infinity, -Infinity]");
}

// The labels of a chart axis over extreme data show what the source says, at finite positions.
void tst_AxisLabels::axisSourceExtremes()
{
    QFETCH(QByteArray, values);

    // Builds its own scene, because the template has neither a chart nor an axis source.
    m_fixture = std::make_unique<RenderFixture>(QSize(500, 400));
    const QByteArray qml = QByteArray(R"(
        import QtQuick
        import org.orvik.plotvane
        import org.orvik.plotvane.controls
        Item {
            LineChart {
                id: chart
                width: 200; height: 100
                valueSources: ArraySource { array: %1 }
            }
            ChartAxisSource { id: axis; objectName: "axis"; chart: chart; axis: ChartAxisSource.YAxis; itemCount: 5 }
            AxisLabels {
                objectName: "labels"
                width: 60; height: 300
                direction: AxisLabels.VerticalBottomTop
                source: axis
                delegate: Text { color: "white"; text: AxisLabels.label }
            }
        })").replace("%1", values);
    QVERIFY2(m_fixture->load(qml), qPrintable(m_fixture->error()));
    m_labels = m_fixture->find<AxisLabels>(QStringLiteral("labels"));
    // Looked up as the base type, since item() is all that the comparison needs.
    auto *axis = m_fixture->find<ChartDataSource>(QStringLiteral("axis"));
    QVERIFY(m_labels && axis);
    waitForLabels(5);
    const QList<QQuickItem *> items = labelItems(m_labels);
    for (int i = 0; i < 5; ++i) {
        // The expected text is whatever the source returns, be it a number, an infinity or NaN.
        // The label has to repeat it, while its position must stay finite.
        QCOMPARE(attachedOf(items.at(i))->label(), axis->item(i).toString());
        QVERIFY(std::isfinite(items.at(i)->x()) && std::isfinite(items.at(i)->y()));
    }
}

// A source may report any count; an axis never creates more labels than it can show.
void tst_AxisLabels::labelCountIsBounded()
{
    m_fixture = std::make_unique<RenderFixture>(QSize(500, 400));
    QVERIFY2(m_fixture->load(R"(
        import QtQuick
        import org.orvik.plotvane
        import org.orvik.plotvane.controls
        Item {
            ChartAxisSource { id: axis; objectName: "axis"; itemCount: 2147483647 }
            AxisLabels {
                objectName: "labels"
                width: 400; height: 30
                source: axis
                delegate: Item { width: 1; height: 1 }
            }
        })"),
             qPrintable(m_fixture->error()));
    m_labels = m_fixture->find<AxisLabels>(QStringLiteral("labels"));
    QVERIFY(m_labels);
    // 10000 is the upper limit on labels. Creating that many takes time, so the wait may last up
    // to 120 seconds instead of the default few.
    QTRY_COMPARE_WITH_TIMEOUT(labelItems(m_labels).size(), 10000, 120000);

    // A negative count builds nothing.
    m_fixture->find<QObject>(QStringLiteral("axis"))->setProperty("itemCount", -3);
    QTest::qWait(50);
    QVERIFY(labelItems(m_labels).isEmpty());
}

// The source column is a piece of QML put into the binding, either an object written in place or
// the id of one in the template. from and to repeat its range for the expected positions.
void tst_AxisLabels::placedAtValues_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QStringList>("texts");

    // Centres along the axis are where the values lie within from ... to on the item's length.
    QTest::newRow("left to right") << QByteArray("ValueAxisSource { from: 0; to: 100 }")
                                   << QByteArray("width: 400; height: 30") << 0.0 << 100.0
                                   << QStringList{"0", "20", "40", "60", "80", "100"};
    // The end of the axis is 9.7, not the last value: 8 is centred at 300 * (1 - 8 / 9.7), about
    // 52.6 from the top.
    QTest::newRow("bottom to top, values short of the end")
        << QByteArray("ValueAxisSource { from: 0; to: 9.7 }")
        << QByteArray("width: 40; height: 300; direction: AxisLabels.VerticalBottomTop; alignment: Qt.AlignRight | "
                      "Qt.AlignVCenter")
        << 0.0 << 9.7 << QStringList{"0", "2", "4", "6", "8"};
    // The value -0.5 is a quarter of the way along the range, and counted from the right its
    // centre is at 400 * 0.75 = 300.
    QTest::newRow("right to left") << QByteArray("ValueAxisSource { from: -1; to: 1; steps: 4 }")
                                   << QByteArray("width: 400; height: 30; direction: AxisLabels.HorizontalRightLeft")
                                   << -1.0 << 1.0 << QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
    // Three cells of 100 each, with centres at 50, 150 and 250. The range is not used for this
    // placement, hence the zeros.
    QTest::newRow("in cells") << QByteArray("letters") << QByteArray("width: 300; height: 30; placement: AxisLabels.InCells")
                              << 0.0 << 0.0 << QStringList{"a", "b", "c"};
    // Along a logarithmic axis the powers are evenly spaced.
    QTest::newRow("logarithmic")
        << QByteArray("ValueAxisSource { scale: ValueAxisSource.Logarithmic; from: 0.5; to: 500; steps: 10 }")
        << QByteArray("width: 400; height: 30") << 0.5 << 500.0 << QStringList{"1", "10", "100"};
}

void tst_AxisLabels::placedAtValues()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, properties);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QStringList, texts);

    // The default is added only where a row sets no placement of its own, as QML refuses a
    // property that is set twice in one object.
    QByteArray all = properties;
    if (!all.contains("placement"))
        all += "; placement: AxisLabels.AtValues";
    // The values array stays empty because the labels come from the other source. The limits are
    // off, or the end labels would be pushed away from their values.
    load("[]", all + "; constrainToBounds: false", ValueDelegate, source);
    // At least as many, not exactly: the axis may hold more labels than there are values and keep
    // the rest hidden.
    QTRY_VERIFY(labelItems(m_labels).size() >= texts.size());
    // The positions and visibility of value labels are brought up to date with the frame, so one
    // has to be rendered before they are read.
    m_fixture->grab();
    QCOMPARE(shownLabels(m_labels).size(), texts.size());

    const QList<QQuickItem *> items = shownLabels(m_labels);
    const AxisLabels::Direction direction = m_labels->direction();
    const bool horizontal = direction == AxisLabels::HorizontalLeftRight || direction == AxisLabels::HorizontalRightLeft;
    const bool reversed = direction == AxisLabels::HorizontalRightLeft || direction == AxisLabels::VerticalBottomTop;
    const double length = horizontal ? m_labels->width() : m_labels->height();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QQuickItem *item = items.at(i);
        QCOMPARE(item->property("labelText").toString(), texts.at(i));
        // The middle of the cell: index 1 of 3 gives 1.5 / 3 = 0.5, which is 150 on a 300 wide
        // row.
        double fraction = (double(i) + 0.5) / double(items.size());
        if (m_labels->placement() == AxisLabels::AtValues) {
            const QVariant value = item->property("labelValue");
            // The value must arrive as a double, not as the text that the label shows.
            QCOMPARE(value.metaType(), QMetaType::fromType<double>());
            QCOMPARE(value.toDouble(), texts.at(i).toDouble());
            // Holds for a linear scale and is replaced for a logarithmic one. There the value 10
            // between 0.5 and 500 gives log2(20) / log2(1000), about 0.434, or 173.5 on 400.
            fraction = (value.toDouble() - from) / (to - from);
            if (source.contains("Logarithmic"))
                fraction = std::log2(value.toDouble() / from) / std::log2(to / from);
        }
        // The reversed directions measure from the far edge, so a fraction of 0 lies at the full
        // length.
        const double expected = reversed ? length * (1.0 - fraction) : length * fraction;
        const QRectF box(item->position(), item->size());
        const double centre = horizontal ? box.center().x() : box.center().y();
        // Compared with a small tolerance, as the centre and the expected place are reached by
        // different floating-point steps.
        QVERIFY2(std::abs(centre - expected) < 1e-6,
                 qPrintable(QStringLiteral("label %1 centred at %2, its value at %3").arg(i).arg(centre).arg(expected)));
        // Across the axis: right-aligned against the item's right edge when asked.
        if (m_labels->alignment() & Qt::AlignRight)
            QCOMPARE(box.right(), m_labels->width());
    }
}

void tst_AxisLabels::crowdedLabelsAreThinned_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<int>("steps");

    QTest::newRow("roomy") << QByteArray("width: 400; height: 30") << 10;
    // Eleven labels stand 10 apart but are 20 wide, so at most every second one can be shown.
    QTest::newRow("crowded row") << QByteArray("width: 100; height: 30") << 10;
    // The labels are 6 apart and 10 high, so the thinning has to go by height here, not by width.
    QTest::newRow("crowded column") << QByteArray("width: 30; height: 60; direction: AxisLabels.VerticalBottomTop") << 10;
    // The labels would fit without a gap, being 40 apart. With 100 between them each needs 120, so
    // every third one just fits.
    QTest::newRow("wide gap") << QByteArray("width: 400; height: 30; labelSpacing: 100") << 10;
}

void tst_AxisLabels::crowdedLabelsAreThinned()
{
    QFETCH(QByteArray, properties);
    QFETCH(int, steps);

    // The limits are off, since end labels pushed inwards would change the distances that the
    // thinning is checked against.
    load("[]", properties + "; placement: AxisLabels.AtValues; constrainToBounds: false", ValueDelegate,
         "ValueAxisSource { from: 0; to: 100; steps: " + QByteArray::number(steps) + " }");
    // Ten steps from 0 to 100 give eleven values, one more than the steps.
    QTRY_VERIFY(labelItems(m_labels).size() >= steps + 1);
    m_fixture->grab();

    // Labels beyond the values are spares, hidden.
    QList<QQuickItem *> all = labelItems(m_labels);
    for (qsizetype i = steps + 1; i < all.size(); ++i)
        QVERIFY(!all.at(i)->isVisible());
    // The spares are cut off, so that the index arithmetic below deals only with labels that stand
    // for a value.
    all.resize(steps + 1);
    // Enough for the rows above, which run either left to right or bottom to top.
    const bool horizontal = m_labels->direction() == AxisLabels::HorizontalLeftRight;
    // Start and end of a label along the axis, so that the rules below read the same for rows and
    // columns.
    const auto extent = [&](QQuickItem *item) {
        return horizontal ? std::pair(item->x(), item->x() + item->width())
                          : std::pair(item->y(), item->y() + item->height());
    };
    // The order of the two does not matter, which is needed for bottom to top, where the next
    // label has the smaller y. Boxes at 0 to 20 and 40 to 60 crowd once the spacing exceeds 20; at
    // exactly 20 they still fit.
    const auto crowd = [&](QQuickItem *a, QQuickItem *b) {
        const auto [a0, a1] = extent(a);
        const auto [b0, b1] = extent(b);
        return std::max(a0, b0) < std::min(a1, b1) + m_labels->labelSpacing();
    };
    const QList<QQuickItem *> shown = shownLabels(m_labels);
    QVERIFY(!shown.isEmpty());
    // Thinning counts from the first value, so that one stays shown however tight the axis is.
    QCOMPARE(shown.first(), all.first());
    for (qsizetype i = 0; i + 1 < shown.size(); ++i)
        QVERIFY2(!crowd(shown.at(i), shown.at(i + 1)), qPrintable(QStringLiteral("shown labels %1 and %2 crowd").arg(i).arg(i + 1)));
    // Every k-th is shown, and no smaller k would have done.
    const qsizetype k = shown.size() > 1 ? all.indexOf(shown.at(1)) : all.size();
    // With a single label shown, k is the number of labels, and only index 0 divides by it.
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(all.at(i)->isVisible(), i % k == 0);
    if (k > 1) {
        // Tries the next smaller step: for k = 3 the pairs 0 and 2, 2 and 4 and so on. One
        // crowding pair is enough to rule that step out.
        bool smallerCrowds = false;
        for (qsizetype i = 0; i + k - 1 < all.size(); i += k - 1)
            smallerCrowds = smallerCrowds || crowd(all.at(i), all.at(i + k - 1));
        QVERIFY(smallerCrowds);
    }
}

// A changed range moves and renames the same labels before the next frame; only more values
// than labels build new ones, and the old stay until those are there.
void tst_AxisLabels::valueLabelsUpdateInPlace()
{
    load("[]", "width: 400; height: 30; placement: AxisLabels.AtValues; constrainToBounds: false", ValueDelegate,
         "ValueAxisSource { objectName: \"axis\"; from: 0; to: 100 }");
    auto *axis = m_fixture->find<ValueAxisSource>(QStringLiteral("axis"));
    QVERIFY(axis);
    QTRY_VERIFY(labelItems(m_labels).size() >= 6);
    m_fixture->grab();
    QCOMPARE(shownLabels(m_labels).size(), 6);
    const QList<QQuickItem *> first = labelItems(m_labels);
    // The plain list serves to compare identity while the labels live; the guarded copy can still
    // be asked after they are destroyed.
    QList<QPointer<QQuickItem>> guarded(first.cbegin(), first.cend());

    // Both helpers look the labels up again at each call, so they report the state after the
    // latest frame.
    const auto centres = [&] {
        QList<double> result;
        for (QQuickItem *item : shownLabels(m_labels))
            result.append(item->x() + item->width() / 2);
        return result;
    };
    const auto texts = [&] {
        QStringList result;
        for (QQuickItem *item : shownLabels(m_labels))
            result.append(item->property("labelText").toString());
        return result;
    };

    // Fewer values than before: five of the six labels are used again and the sixth is hidden.
    // With 20 per step on a range of 80, the centres are 100 apart.
    axis->setTo(80.0);
    // Grabbed straight after the change, without waiting, so the update has to be part of
    // producing this very frame.
    m_fixture->grab();
    QCOMPARE(labelItems(m_labels), first);
    QCOMPARE(texts(), QStringList({"0", "20", "40", "60", "80"}));
    QCOMPARE(centres(), QList<double>({0, 100, 200, 300, 400}));

    // The step grows to 50, which again gives five values: the same centres with other texts, so a
    // label that only moved would be caught.
    axis->setTo(200.0);
    m_fixture->grab();
    QCOMPARE(labelItems(m_labels), first);
    QCOMPARE(texts(), QStringList({"0", "50", "100", "150", "200"}));
    QCOMPARE(centres(), QList<double>({0, 100, 200, 300, 400}));

    // Twenty-one values need more labels than there are: the old ones stay, at the new values as
    // far as they go, until the new ones come.
    axis->setSteps(20);
    m_fixture->grab();
    for (const QPointer<QQuickItem> &item : guarded)
        QVERIFY(item);
    QCOMPARE(texts().first(), QStringLiteral("0"));
    QCOMPARE(centres().first(), 0.0);
    // Creation is asynchronous, so the larger set is waited for, and the frame after it is the one
    // in which the old labels must be gone.
    QTRY_VERIFY(labelItems(m_labels).size() >= 21);
    m_fixture->grab();
    for (const QPointer<QQuickItem> &item : guarded)
        QVERIFY(!item);
    QCOMPARE(texts().first(), QStringLiteral("0"));
    // The labels stand 20 apart and are 20 wide. The value 200 has index 20, so it is shown
    // whether all of them fit or only every second one.
    QCOMPARE(texts().last(), QStringLiteral("200"));
}

// Supplies main() with an application object and runs the class. The include after it is needed
// because a Q_OBJECT class defined in a source file has its generated code compiled in there.
QTEST_MAIN(tst_AxisLabels)
#include "tst_axislabels.moc"
