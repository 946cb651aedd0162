/*
 * Checks the geometry that a LegendLayout gives its children, along with the implicit and
 * preferred sizes it reports itself. Most tests build a QML scene as text, load it through a
 * RenderFixture, wait for the layout's polish pass and then compare the items returned by cells()
 * with numbers worked out by hand. The wait has to come first, because positions and sizes are
 * assigned during polish, not when a property changes. Other tests change a child after that first
 * pass and look at whether a new one gets scheduled. The last two leave this path: one creates the
 * layout in C++, the other needs only a QML engine.
 */
#include "legendlayout.h"
#include "renderfixture.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <memory>

using namespace Plotvane;

namespace {

// Three 50 × 20 children that may grow from 50 to 80 and prefer 60.
const QByteArray HintedChildren = R"(
    Repeater {
        model: 3
        Item {
            implicitWidth: 50; implicitHeight: 20
            LegendLayout.minimumWidth: 50
            LegendLayout.preferredWidth: 60
            LegendLayout.maximumWidth: 80
        }
    }
)";

// The same three 50 × 20 items with no attached hint set, so differences from the hinted results
// come from the hints alone.
const QByteArray PlainChildren = R"(
    Repeater { model: 3; Item { implicitWidth: 50; implicitHeight: 20 } }
)";

// The layout sits inside a plain root Item, so its width is the one written here and not a size
// imposed on the root. The settings may be empty, but several must be separated by semicolons
// because they share a line.
QByteArray scene(double width, const QByteArray &layoutSettings, const QByteArray &children)
{
    // Seventeen significant digits carry any double through the text unchanged, while whole
    // numbers stay short: 0 is written as "width: 0;", text that nonFiniteInputsStayBounded()
    // searches for.
    return "import QtQuick\nimport org.orvik.plotvane.controls\n"
           "Item { LegendLayout { objectName: \"layout\"; width: " + QByteArray::number(width, 'g', 17)
        + "; " + layoutSettings + "\n" + children + "} }";
}

// The children the layout arranges, in order (the Repeater itself has no size).
QList<QQuickItem *> cells(LegendLayout *layout)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : layout->childItems()) {
        // Visibility is not tested, so a hidden child keeps its index in the list. An item whose
        // implicit width is 0 is left out even if it has a width.
        if (child->implicitWidth() > 0)
            items.append(child);
    }
    return items;
}

// False for NaN as well as for both infinities.
bool isFinite(double value)
{
    return std::isfinite(value);
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name and runs the test once
// per row.
class tst_LegendLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridFollowsWidth_data();
    void gridFollowsWidth();
    void invisibleChildLeavesGap();
    void removedChildIsNoLongerWatched();
    void contradictoryHintsGiveMinimum();
    void childrenWithoutHints_data();
    void childrenWithoutHints();
    void noCountedChildren();
    void nonFiniteInputsStayBounded_data();
    void nonFiniteInputsStayBounded();
    void neverCompletedLaysNothingOut();
    void attachedTypeHasNoName();
};

// The width and spacing are inputs; the remaining columns are expected results. A cell gets an
// equal share of what the gaps leave: at width 200 with spacing 10, (200 - 2 × 10) / 3 = 60.
void tst_LegendLayout::gridFollowsWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("itemWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSizeF>("implicitSize");

    // 80 < 200 for one column, 160 < 200 for two, 150 <= 200 <= 240 for three.
    QTest::newRow("200") << 200.0 << 0.0 << 200.0 / 3 << 3 << QSizeF(200, 20);
    // One column: 80 < 100; two: 100 <= 100 <= 160.
    QTest::newRow("100") << 100.0 << 0.0 << 50.0 << 2 << QSizeF(100, 40);
    // No width: the cells at their maximum in one row, 3 × 80.
    QTest::newRow("0") << 0.0 << 0.0 << 80.0 << 3 << QSizeF(240, 20);
    // Three columns fit from 3 × 50 + 2 × 10 = 170 up to 3 × 80 + 20 = 260.
    QTest::newRow("200, spacing 10") << 200.0 << 10.0 << (200.0 - 20) / 3 << 3 << QSizeF(200, 20);
    // The implicit width is 3 × 80 + 2 × 10 = 260. The height stays 20 because a single row has no
    // vertical gap.
    QTest::newRow("0, spacing 10") << 0.0 << 10.0 << 80.0 << 3 << QSizeF(260, 20);
}

void tst_LegendLayout::gridFollowsWidth()
{
    QFETCH(double, width);
    QFETCH(double, spacing);
    QFETCH(double, itemWidth);
    QFETCH(int, columns);
    QFETCH(QSizeF, implicitSize);

    RenderFixture fixture;
    const QByteArray spacings = "horizontalSpacing: " + QByteArray::number(spacing)
        + "; verticalSpacing: " + QByteArray::number(spacing);
    QVERIFY2(fixture.load(scene(width, spacings, HintedChildren)), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(layout);
    QVERIFY(QQuickTest::qWaitForPolish(layout));

    const QList<QQuickItem *> children = cells(layout);
    QCOMPARE(children.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Cells fill row by row: with two columns, child 2 lands in column 0 of row 1, at x 0 and
        // y 20.
        const int column = i % columns;
        const int row = i / columns;
        // QCOMPARE compares doubles with a relative tolerance, so thirds such as 200 / 3 need not
        // match to the last bit.
        QCOMPARE(children.at(i)->x(), (itemWidth + spacing) * column);
        QCOMPARE(children.at(i)->y(), (20 + spacing) * row);
        QCOMPARE(children.at(i)->width(), itemWidth);
        QCOMPARE(children.at(i)->height(), 20.0);
    }
    QCOMPARE(QSizeF(layout->implicitWidth(), layout->implicitHeight()), implicitSize);
    // One child's hint, not the sum of 180, and the same whatever the width or spacing.
    QCOMPARE(layout->preferredWidth(), 60.0);
}

void tst_LegendLayout::invisibleChildLeavesGap()
{
    RenderFixture fixture;
    QVERIFY2(fixture.load(scene(200, "", HintedChildren)), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    const QList<QQuickItem *> children = cells(layout);

    children.at(1)->setVisible(false);
    // Checked before waiting, to show that hiding the child is itself what requests the new pass.
    QVERIFY(QQuickTest::qIsPolishScheduled(layout));
    QVERIFY(QQuickTest::qWaitForPolish(layout));

    // Two cells: 160 < 200 with two columns and one row left, so both take their maximum.
    QCOMPARE(children.at(0)->x(), 0.0);
    QCOMPARE(children.at(2)->x(), 80.0);
    QCOMPARE(children.at(2)->width(), 80.0);
    // The hidden child is skipped, not moved: it still has the place and width from the first
    // pass, when three cells shared 200.
    QCOMPARE(children.at(1)->x(), 200.0 / 3);
    QCOMPARE(children.at(1)->width(), 200.0 / 3);
    QCOMPARE(layout->implicitWidth(), 160.0);

    children.at(1)->setVisible(true);
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    // With three cells again, each is 200 / 3 wide, so the third starts at 2 × 200 / 3.
    QCOMPARE(children.at(2)->x(), 400.0 / 3);
}

void tst_LegendLayout::removedChildIsNoLongerWatched()
{
    RenderFixture fixture;
    QVERIFY2(fixture.load(scene(200, "", HintedChildren)), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    QQuickItem *child = cells(layout).at(0);

    // Changing the visual parent takes the child out of the layout; the two cells left grow to
    // their maximum, 2 × 80 = 160.
    child->setParentItem(fixture.rootItem());
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    QCOMPARE(layout->implicitWidth(), 160.0);

    // The implicit width, the visibility and a hint are all inputs that matter for a child of the
    // layout. The attached object belongs to the child, so it can still be changed after the move.
    child->setImplicitWidth(70);
    child->setVisible(false);
    qmlAttachedPropertiesObject<LegendLayout>(child)->setProperty("minimumWidth", 10);
    // This means something only because the pass caused by the removal has already finished; a
    // request still pending would look like a reaction to these changes.
    QVERIFY(!QQuickTest::qIsPolishScheduled(layout));

    child->setParentItem(layout);
    // Coming back schedules a pass even though the child is still hidden.
    QVERIFY(QQuickTest::qIsPolishScheduled(layout));
}

// The minimum of 90 exceeds the maximum of 60, and the minimum wins although 200 leaves room for
// either.
void tst_LegendLayout::contradictoryHintsGiveMinimum()
{
    RenderFixture fixture;
    const QByteArray child = R"(
        Item {
            implicitWidth: 50; implicitHeight: 20
            LegendLayout.minimumWidth: 90
            LegendLayout.maximumWidth: 60
        }
    )";
    QVERIFY2(fixture.load(scene(200, "", child)), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    QCOMPARE(cells(layout).at(0)->width(), 90.0);
}

// Without a maximum a child may take any width: it is not squeezed to 0, and the layout's
// preferred width is 0 rather than the lowest double.
void tst_LegendLayout::childrenWithoutHints_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("itemWidth");
    QTest::addColumn<int>("columns");

    // One column whose cells may grow to the whole width.
    QTest::newRow("200") << 200.0 << 200.0 << 1;
    // No width of its own: one row of cells at their implicit width.
    QTest::newRow("0") << 0.0 << 50.0 << 3;
}

void tst_LegendLayout::childrenWithoutHints()
{
    QFETCH(double, width);
    QFETCH(double, itemWidth);
    QFETCH(int, columns);

    RenderFixture fixture;
    QVERIFY2(fixture.load(scene(width, "", PlainChildren)), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    const QList<QQuickItem *> children = cells(layout);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(children.at(i)->width(), itemWidth);
        // With one column the remainder is always 0, so the cells stack at x 0; with three they
        // start at 0, 50 and 100.
        QCOMPARE(children.at(i)->x(), itemWidth * (i % columns));
    }
    QCOMPARE(layout->implicitWidth(), itemWidth * columns);
    // Integer division gives the number of rows, exact for the two cases used: 3 / 1 = 3 rows, 60
    // high, and 3 / 3 = 1 row, 20 high.
    QCOMPARE(layout->implicitHeight(), 20.0 * (3 / columns));
    QCOMPARE(layout->preferredWidth(), 0.0);
}

// One child has no implicit width and the other is invisible, so neither gets a cell and both keep
// the x and width they were given. The spacing is non-zero because a wrongly counted gap would not
// show with 0.
void tst_LegendLayout::noCountedChildren()
{
    RenderFixture fixture;
    const QByteArray children = R"(
        Item { objectName: "flat"; x: 7; width: 30; implicitWidth: 0; implicitHeight: 20 }
        Item { objectName: "hidden"; x: 9; width: 30; implicitWidth: 50; implicitHeight: 20; visible: false }
    )";
    QVERIFY2(fixture.load(scene(200, "horizontalSpacing: 5; verticalSpacing: 5", children)),
             qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));
    QCOMPARE(fixture.find<QQuickItem>("flat")->x(), 7.0);
    QCOMPARE(fixture.find<QQuickItem>("flat")->width(), 30.0);
    QCOMPARE(fixture.find<QQuickItem>("hidden")->x(), 9.0);
    QCOMPARE(layout->preferredWidth(), 0.0);
    // No cells and no gaps between them: no extent, rather than minus the spacing.
    QCOMPARE(layout->implicitWidth(), 0.0);
    QCOMPARE(layout->implicitHeight(), 0.0);
}

void tst_LegendLayout::nonFiniteInputsStayBounded_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("hints");

    // A typed variable, because a bare string literal streamed into a row is stored as a QString
    // and would not match the QByteArray column.
    const QByteArray plain = "";
    QTest::newRow("NaN spacing") << 200.0 << QByteArray("horizontalSpacing: NaN; verticalSpacing: NaN") << plain;
    QTest::newRow("infinite spacing") << 0.0 << QByteArray("horizontalSpacing: Infinity") << plain;
    QTest::newRow("infinite minimum") << 200.0 << QByteArray() << QByteArray("LegendLayout.minimumWidth: Infinity");
    QTest::newRow("infinite maximum") << 0.0 << QByteArray() << QByteArray("LegendLayout.maximumWidth: Infinity");
    QTest::newRow("NaN hints") << 0.0 << QByteArray()
                               << QByteArray("LegendLayout.minimumWidth: NaN; LegendLayout.preferredWidth: NaN; "
                                             "LegendLayout.maximumWidth: NaN");
    QTest::newRow("infinite preferred") << 200.0 << QByteArray()
                                        << QByteArray("LegendLayout.preferredWidth: Infinity");
    // The largest finite double: the hint itself is finite, but a row of three such cells would
    // overflow to infinity.
    QTest::newRow("huge maximum, no width")
        << 0.0 << QByteArray() << QByteArray("LegendLayout.maximumWidth: 1.7976931348623157e308");
    QTest::newRow("infinite width") << qInf() << QByteArray() << plain;
}

// Only bounds are checked, not exact sizes: every result must be finite, and widths must not be
// negative.
void tst_LegendLayout::nonFiniteInputsStayBounded()
{
    QFETCH(double, width);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, hints);

    RenderFixture fixture;
    const QByteArray children = "Repeater { model: 3; Item { implicitWidth: 50; implicitHeight: 20; " + hints + " } }";
    // QByteArray::number() would write "inf", which QML does not know; its name for the value is
    // Infinity.
    const QByteArray widthText = std::isfinite(width) ? QByteArray::number(width) : QByteArray("Infinity");
    QByteArray qml = scene(0, settings, children);
    // Matches only the layout's own width, since the children's properties spell Width with a
    // capital.
    qml.replace("width: 0;", "width: " + widthText + ";");
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    auto *layout = fixture.find<LegendLayout>("layout");
    QVERIFY(QQuickTest::qWaitForPolish(layout));

    for (QQuickItem *child : cells(layout)) {
        QVERIFY2(isFinite(child->x()) && isFinite(child->y()), qPrintable(QString::number(child->x())));
        QVERIFY2(isFinite(child->width()) && child->width() >= 0, qPrintable(QString::number(child->width())));
    }
    QVERIFY2(isFinite(layout->implicitWidth()), qPrintable(QString::number(layout->implicitWidth())));
    QVERIFY(isFinite(layout->implicitHeight()));
    QVERIFY(isFinite(layout->preferredWidth()));
    QVERIFY(layout->preferredWidth() >= 0);
}

void tst_LegendLayout::neverCompletedLaysNothingOut()
{
    RenderFixture fixture;
    QVERIFY2(fixture.load("import QtQuick\nItem {}"), qPrintable(fixture.error()));
    // Created from code, so componentComplete never runs.
    LegendLayout layout;
    layout.setWidth(200);
    QQuickItem children[3];
    for (QQuickItem &child : children) {
        child.setImplicitWidth(50);
        child.setImplicitHeight(20);
        // Differs from the implicit width of 50, so a layout pass that touched the child would
        // show.
        child.setWidth(33);
        child.setParentItem(&layout);
    }
    layout.setParentItem(fixture.rootItem());
    // A change that would matter to a completed layout, made once it is in the window, to give it
    // a reason to arrange its children.
    layout.setHorizontalSpacing(4);
    QVERIFY(QQuickTest::qWaitForPolish(&layout));
    fixture.grab();
    for (const QQuickItem &child : children) {
        QCOMPARE(child.position(), QPointF());
        QCOMPARE(child.width(), 33.0);
    }
    QCOMPARE(layout.implicitWidth(), 0.0);
    QCOMPARE(layout.preferredWidth(), 0.0);
    // The children are stack objects, tied to the layout only as visual children, so they are
    // detached before going out of scope.
    for (QQuickItem &child : children)
        child.setParentItem(nullptr);
}

void tst_LegendLayout::attachedTypeHasNoName()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The import is valid, so the error must come from the type name, which the message check
    // below confirms.
    component.setData("import org.orvik.plotvane.controls\nLegendLayoutAttached {}", QUrl());
    QVERIFY(component.isError());
    QVERIFY2(component.errorString().contains(QLatin1String("LegendLayoutAttached is not a type")),
             qPrintable(component.errorString()));

    // Reachable only as the attached object, with its hints unset.
    QQmlComponent attached(&engine);
    attached.setData("import QtQuick\nimport org.orvik.plotvane.controls\n"
                     "Item { property real hint: LegendLayout.maximumWidth }", QUrl());
    // create() hands ownership to the caller. The item is declared after the engine and is
    // therefore destroyed before it.
    const std::unique_ptr<QObject> item(attached.create());
    QVERIFY2(item, qPrintable(attached.errorString()));
    // An unset hint reads as 0, even on an Item that is not inside a LegendLayout.
    QCOMPARE(item->property("hint").toDouble(), 0.0);
}

// The test class is declared in a source file, so its moc output has to be included below for the
// Q_OBJECT code to be compiled.
QTEST_MAIN(tst_LegendLayout)
#include "tst_legendlayout.moc"
