/*
 * Checks a data source that turns one base colour into a list of colours whose hues are spread
 * evenly round the circle. The tests set the base colour and the count, read the result through
 * item() and colors(), and count signals to pin down when colours are generated anew and when the
 * old ones stay. Spies are attached after the set-up calls, so they count just the step under
 * test. The last test loads the type through a QML engine to show that bindings follow the list.
 */
#include "colorgradientsource.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

namespace {
// QColor keeps HSV components in 16 bits, hues in hundredths of a degree.
constexpr float Tolerance = 1e-3f;

// The bound is absolute and the circle is not closed here: hues 0.0 and 0.9999 differ by almost 1
// and do not match, so expected hues must be given in the range the source returns.
bool near(float actual, float expected)
{
    return std::abs(actual - expected) <= Tolerance;
}

QColor colorAt(const ColorGradientSource &source, int index)
{
    return source.item(index).value<QColor>();
}
}

class tst_ColorGradientSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void stepsHueEvenly();
    void achromaticBaseGivesValidColors_data();
    void achromaticBaseGivesValidColors();
    void countBelowOneKeepsColors_data();
    void countBelowOneKeepsColors();
    void invalidBaseKeepsColors();
    void unchangedValuesDoNothing();
    void coloursAreReadyBeforeChangeSignal();
    void colorsFollowInQml();
};

void tst_ColorGradientSource::defaults()
{
    ColorGradientSource source;
    QCOMPARE(source.baseColor(), QColor(Qt::blue));
    QCOMPARE(source.itemCount(), 0);
    QVERIFY(source.colors().isEmpty());
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
}

void tst_ColorGradientSource::stepsHueEvenly()
{
    ColorGradientSource source;
    source.setBaseColor(QColor::fromHsvF(0.9f, 0.8f, 0.7f, 1.0f));
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    source.setItemCount(4);
    QCOMPARE(changed.count(), 1);

    // The step is 1/4: 0.9 + 0.25 = 1.15 wraps to 0.15, then 0.4 and 0.65 follow.
    const float expectedHues[] = {0.9f, 0.15f, 0.4f, 0.65f};
    QCOMPARE(source.colors().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QColor color = colorAt(source, i);
        QVERIFY2(near(color.hsvHueF(), expectedHues[i]), qPrintable(QString::number(color.hsvHueF())));
        QVERIFY(near(color.saturationF(), 0.8f));
        QVERIFY(near(color.valueF(), 0.7f));
        QCOMPARE(color.alphaF(), 1.0f);
        QCOMPARE(source.colors().at(i).value<QColor>(), color);
    }
    QVERIFY(!source.item(-1).isValid());
    QVERIFY(!source.item(4).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
}

void tst_ColorGradientSource::achromaticBaseGivesValidColors_data()
{
    QTest::addColumn<QColor>("base");
    QTest::newRow("grey") << QColor(128, 128, 128);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("translucent grey") << QColor(200, 200, 200, 64);
}

// Hue -1 would step into negative hues; they wrap into the circle with the same spacing.
void tst_ColorGradientSource::achromaticBaseGivesValidColors()
{
    QFETCH(QColor, base);
    QCOMPARE(base.hsvHueF(), -1.0f);
    // Has to come before the setters, because it catches just the warnings issued after it; QColor
    // warns when given HSV components out of range.
    QTest::failOnWarning(QRegularExpression(".*"));
    ColorGradientSource source;
    source.setBaseColor(base);
    source.setItemCount(4);

    // Steps of 0.25 from -1 give -1, -0.75, -0.5 and -0.25; adding a full turn gives these hues.
    const float expectedHues[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 4; ++i) {
        const QColor color = colorAt(source, i);
        QVERIFY(color.isValid());
        QVERIFY2(near(color.hsvHueF(), expectedHues[i]), qPrintable(QString::number(color.hsvHueF())));
        QVERIFY(near(color.valueF(), base.valueF()));
        QVERIFY(near(color.alphaF(), base.alphaF()));
        // Without saturation every hue is the base colour itself.
        QCOMPARE(color.rgba(), base.rgba());
    }
}

void tst_ColorGradientSource::countBelowOneKeepsColors_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -2;
}

void tst_ColorGradientSource::countBelowOneKeepsColors()
{
    QFETCH(int, count);
    ColorGradientSource source;
    source.setItemCount(5);
    const QVariantList colors = source.colors();

    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    QSignalSpy countChanged(&source, &ColorGradientSource::itemCountChanged);
    source.setItemCount(count);
    QCOMPARE(countChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
    // The count is stored as given, not clamped: it reads -2 while the list still has five
    // colours.
    QCOMPARE(source.itemCount(), count);
    QCOMPARE(source.colors(), colors);
    // item() still reaches the last old colour at index 4, although itemCount() is now below that.
    QCOMPARE(source.item(4), colors.at(4));
}

void tst_ColorGradientSource::invalidBaseKeepsColors()
{
    ColorGradientSource source;
    source.setItemCount(3);
    const QVariantList colors = source.colors();

    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    QSignalSpy baseChanged(&source, &ColorGradientSource::baseColorChanged);
    source.setBaseColor(QColor());
    QCOMPARE(baseChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(source.colors(), colors);

    // A valid base colour generates again.
    source.setBaseColor(Qt::red);
    QCOMPARE(changed.count(), 1);
    // QColor equality also compares the colour model, hence toRgb(). Index 0 has no hue offset, so
    // it is the base colour.
    QCOMPARE(colorAt(source, 0).toRgb(), QColor(Qt::red));
}

void tst_ColorGradientSource::unchangedValuesDoNothing()
{
    ColorGradientSource source;
    source.setItemCount(3);
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    QSignalSpy baseChanged(&source, &ColorGradientSource::baseColorChanged);
    QSignalSpy countChanged(&source, &ColorGradientSource::itemCountChanged);
    source.setItemCount(3);
    // Blue is the default base colour, see defaults().
    source.setBaseColor(Qt::blue);
    // Counts cannot be negative, so a zero sum means that none of the three signals fired.
    QCOMPARE(changed.count() + baseChanged.count() + countChanged.count(), 0);
}

void tst_ColorGradientSource::coloursAreReadyBeforeChangeSignal()
{
    ColorGradientSource source;
    QStringList log;
    connect(&source, &ChartDataSource::dataChanged, this, [&] { log.append("data"); });
    // The size is read inside the handler: "count 2" proves the list was already rebuilt when the
    // signal arrived.
    connect(&source, &ColorGradientSource::itemCountChanged, this,
            [&] { log.append(QString("count %1").arg(source.colors().size())); });
    source.setItemCount(2);
    QCOMPARE(log, QStringList({"data", "count 2"}));
}

void tst_ColorGradientSource::colorsFollowInQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import org.orvik.plotvane
        ColorGradientSource {
            property int shown: colors.length
            baseColor: "red"
            itemCount: 2
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("shown").toInt(), 2);
    // Writing through the property system runs the binding on colors at once, so the next line
    // needs no event loop.
    object->setProperty("itemCount", 6);
    QCOMPARE(object->property("shown").toInt(), 6);
}

QTEST_MAIN(tst_ColorGradientSource)
#include "tst_colorgradientsource.moc"
