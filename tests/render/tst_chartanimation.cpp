#include "renderfixture.h"

#include <chart.h>
#include <chartanimationgroup.h>

#include <QtCore/QAnimationDriver>
#include <QtCore/QAtomicInt>
#include <QtCore/QDebug>
#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

using namespace Plotvane;

// Animated changes of bars, pie segments and line points on the real renderer, with the
// animation clock advanced by hand: at a known time into the move, the picture shows the
// value the easing curve gives for it, measured against the scene's geometry.
class tst_ChartAnimation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void groupSetters();
    void noDurationShowsAtOnce();
    void barStandsPartWay_data();
    void barStandsPartWay();
    void pieSweepsHalfway();
    void linePointMovesHalfway();
    void interruptionStartsFromWhatIsShown_data();
    void interruptionStartsFromWhatIsShown();
    void barsThatComeAndGo();
    void endsWhereAnUnanimatedChartIs_data();
    void endsWhereAnUnanimatedChartIs();
    void switchedOffMidwayShowsTheEnd();
    void restyleMidwayKeepsMoving();
    void oneFramePerTick_data();
    void oneFramePerTick();

private:
    bool load(const QByteArray &qml);

    std::unique_ptr<RenderFixture> m_fixture;
    std::unique_ptr<QAnimationDriver> m_clock;
    std::unique_ptr<QVariantAnimation> m_keepRunning;
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
const QColor Background(0x40, 0x40, 0x40);
const QColor First(Qt::red);
const QColor Second(Qt::blue);
constexpr int Duration = 1000;
constexpr QSize SceneSize(400, 300);
// Pixels between a sampled point and the edge it must be on either side of.
constexpr double Margin = 8.0;

// The animation clock: time moves only when the test says so.
class ManualClock : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_time; }
    void step(qint64 milliseconds)
    {
        // Animations started since the last step join the timer through queued calls, one
        // posted by the other.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        m_time += milliseconds;
        advance();
    }

private:
    qint64 m_time = 0;
};

QByteArray animated(const QByteArray &easing = "Easing.Linear")
{
    return "    animation { enabled: true; duration: " + QByteArray::number(Duration) + "; easing.type: " + easing
        + " }\n";
}

// One source of two bars on a fixed range of 0 ... 8, each bar half the item wide.
QByteArray barScene(const QByteArray &values, const QByteArray &easing = "Easing.Linear")
{
    return "import QtQuick\nimport org.orvik.plotvane\nBarChart {\n    objectName: \"chart\"\n"
           "    anchors.fill: parent\n    backgroundColor: \""
        + Background.name().toLatin1()
        + "\"\n"
          "    colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
          "    yRange { automatic: false; from: 0; to: 8 }\n"
          "    valueSources: ArraySource { objectName: \"values\"; array: "
        + values + " }\n" + animated(easing) + "}\n";
}

// Item height of the top of a bar that stands at value on the range 0 ... 8.
double barTop(double value)
{
    return SceneSize.height() * (1.0 - value / 8.0);
}

QColor colorAt(const QImage &image, double x, double y)
{
    return pixelAt(image, x, y);
}
}

bool tst_ChartAnimation::load(const QByteArray &qml)
{
    if (!m_fixture->load(qml)) {
        qWarning("%s", qPrintable(m_fixture->error()));
        return false;
    }
    // The first read moves the bars up from their base: let it end.
    m_fixture->grab();
    static_cast<ManualClock *>(m_clock.get())->step(Duration + 1);
    return true;
}

void tst_ChartAnimation::initTestCase()
{
    // Installed before the first window: the render loop, made with it, then finds a driver
    // in place and leaves every animation of the thread on this clock.
    m_clock = std::make_unique<ManualClock>();
    m_clock->install();
    // Qt's timer stops the clock when no animation runs, and takes up the time anew when one
    // starts: one that never ends keeps every step counted from the one before. (Not a pause
    // animation: with only those running, Qt's timer waits on a timer of its own.)
    m_keepRunning = std::make_unique<QVariantAnimation>();
    m_keepRunning->setStartValue(0.0);
    m_keepRunning->setEndValue(1.0);
    m_keepRunning->setDuration(1000);
    m_keepRunning->setLoopCount(-1);
    m_keepRunning->start();
    QCoreApplication::processEvents();
}

void tst_ChartAnimation::cleanupTestCase()
{
    m_keepRunning.reset();
    m_clock->uninstall();
    m_clock.reset();
}

void tst_ChartAnimation::init()
{
    m_fixture = std::make_unique<RenderFixture>(SceneSize);
}

void tst_ChartAnimation::cleanup()
{
    m_fixture.reset();
}

// The group's defaults, and setters that store, clamp and signal once per change.
void tst_ChartAnimation::groupSetters()
{
    ChartAnimationGroup group;
    QCOMPARE(group.isEnabled(), false);
    QCOMPARE(group.duration(), ChartAnimationGroup::DefaultDuration);
    QCOMPARE(group.easing().type(), QEasingCurve::OutCubic);
    QCOMPARE(group.isRunning(), false);
    QCOMPARE(group.animates(), false);

    QSignalSpy enabled(&group, &ChartAnimationGroup::enabledChanged);
    QSignalSpy duration(&group, &ChartAnimationGroup::durationChanged);
    QSignalSpy easing(&group, &ChartAnimationGroup::easingChanged);
    group.setEnabled(true);
    group.setEnabled(true);
    QCOMPARE(enabled.count(), 1);
    QVERIFY(group.animates());
    group.setDuration(-5);
    QCOMPARE(group.duration(), 0);
    QVERIFY(!group.animates());
    group.setDuration(-1);
    QCOMPARE(duration.count(), 1);
    group.setEasing(QEasingCurve(QEasingCurve::InOutBack));
    group.setEasing(QEasingCurve(QEasingCurve::InOutBack));
    QCOMPARE(easing.count(), 1);
    QCOMPARE(group.easing().type(), QEasingCurve::InOutBack);
}

// On with a duration of 0, a change shows in its own frame, as with animation off.
void tst_ChartAnimation::noDurationShowsAtOnce()
{
    QByteArray qml = barScene("[2, 2]");
    qml.replace("duration: " + QByteArray::number(Duration), "duration: 0");
    QVERIFY(load(qml));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *chart = qobject_cast<Chart *>(m_fixture->rootItem());
    QVERIFY(chart->animation()->isEnabled());
    QCOMPARE(chart->animation()->duration(), 0);
    m_fixture->find<QObject>(QStringLiteral("values"))->setProperty("array", QVariantList {6, 6});
    const QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) - Margin), Background, 8);
    QVERIFY(!chart->animation()->isRunning());
}

void tst_ChartAnimation::barStandsPartWay_data()
{
    QTest::addColumn<QByteArray>("easing");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("elapsed");
    QTest::newRow("linear, halfway") << QByteArray("Easing.Linear") << int(QEasingCurve::Linear) << Duration / 2;
    QTest::newRow("linear, a quarter") << QByteArray("Easing.Linear") << int(QEasingCurve::Linear) << Duration / 4;
    QTest::newRow("in-out quad, a quarter") << QByteArray("Easing.InOutQuad") << int(QEasingCurve::InOutQuad) << Duration / 4;
    QTest::newRow("out cubic, halfway") << QByteArray("Easing.OutCubic") << int(QEasingCurve::OutCubic) << Duration / 2;
}

void tst_ChartAnimation::barStandsPartWay()
{
    QFETCH(QByteArray, easing);
    QFETCH(int, type);
    QFETCH(int, elapsed);
    QVERIFY(load(barScene("[2, 2]", easing)));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());

    QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(2) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(2) - Margin), Background, 8);

    auto *values = m_fixture->find<QObject>(QStringLiteral("values"));
    QVERIFY(values);
    values->setProperty("array", QVariantList {6, 6});
    // Before the clock moves, the bar stands where it stood.
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(2) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(2) - Margin), Background, 8);

    clock->step(elapsed);
    image = m_fixture->grab();
    const double progress = QEasingCurve(QEasingCurve::Type(type)).valueForProgress(double(elapsed) / Duration);
    const double top = barTop(2.0 + 4.0 * progress);
    for (const double x : {100.0, 300.0}) {
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, top + Margin), First, 8);
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, top - Margin), Background, 8);
    }

    // At the end it stands at the new value, and stays there.
    clock->step(Duration);
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) - Margin), Background, 8);
    auto *chart = qobject_cast<Chart *>(m_fixture->rootItem());
    QVERIFY(chart);
    QVERIFY(!chart->animation()->isRunning());
}

void tst_ChartAnimation::pieSweepsHalfway()
{
    QVERIFY(load("import QtQuick\nimport org.orvik.plotvane\nPieChart {\n    anchors.fill: parent\n"
                 "    thickness: 40\n    backgroundColor: \"" + Background.name().toLatin1() + "\"\n"
                 "    colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
                 "    range { automatic: false; from: 0; to: 4 }\n"
                 "    valueSources: ArraySource { objectName: \"values\"; array: [1, 3] }\n" + animated() + "}\n"));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());

    // The ring's middle, at an angle clockwise from twelve o'clock.
    const double size = std::min(SceneSize.width(), SceneSize.height());
    const double radius = size / 2.0 - 20.0;
    const auto onRing = [&](double degrees) {
        const double theta = degrees * std::numbers::pi / 180.0;
        return QPointF(SceneSize.width() / 2.0 + radius * std::sin(theta), SceneSize.height() / 2.0 - radius * std::cos(theta));
    };
    const auto colorAtAngle = [&](const QImage &image, double degrees) {
        const QPointF point = onRing(degrees);
        return colorAt(image, point.x(), point.y());
    };

    // 1 of 4 and 3 of 4: the first segment ends at 90 degrees.
    QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 80), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 100), Second, 8);

    m_fixture->find<QObject>(QStringLiteral("values"))->setProperty("array", QVariantList {3, 1});
    // The frame that reads the new values starts the move.
    m_fixture->grab();
    clock->step(Duration / 2);
    // Halfway from a quarter to three quarters: the first segment ends at 180 degrees, and
    // the second still fills the rest of the sweep.
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 170), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 190), Second, 8);
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 350), Second, 8);

    clock->step(Duration);
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 260), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAtAngle(image, 280), Second, 8);
}

void tst_ChartAnimation::linePointMovesHalfway()
{
    QVERIFY(load("import QtQuick\nimport org.orvik.plotvane\nLineChart {\n    anchors.fill: parent\n"
                 "    lineWidth: 6\n"
                 "    colorSource: ArraySource { array: [\"red\"] }\n"
                 "    yRange { automatic: false; from: 0; to: 8 }\n"
                 "    valueSources: ArraySource { objectName: \"values\"; array: [2, 2, 2] }\n" + animated() + "}\n"));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());

    QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, barTop(2)), First, 8);

    // Only the middle point moves: from 2 to 6, halfway at 4, the line from the left point up
    // to it and down to the right one.
    m_fixture->find<QObject>(QStringLiteral("values"))->setProperty("array", QVariantList {2, 6, 2});
    m_fixture->grab();
    clock->step(Duration / 2);
    image = m_fixture->grab();
    const double middle = barTop(4);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, middle + 2), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, middle - Margin), Window, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, middle + Margin + 4), Window, 8);
    // Halfway along the left span the line is halfway between the two points' heights.
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, (barTop(2) + middle) / 2.0), First, 8);

    clock->step(Duration);
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, barTop(6) + 2), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 200, middle), Window, 8);
}

void tst_ChartAnimation::interruptionStartsFromWhatIsShown_data()
{
    QTest::addColumn<int>("firstStep");
    QTest::newRow("a quarter in") << Duration / 4;
    QTest::newRow("halfway") << Duration / 2;
    QTest::newRow("at the start") << 0;
}

// A change that arrives while the bars move: they go on from where they stand to the newest
// values, over a whole duration again.
void tst_ChartAnimation::interruptionStartsFromWhatIsShown()
{
    QFETCH(int, firstStep);
    QVERIFY(load(barScene("[2, 2]")));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    auto *values = m_fixture->find<QObject>(QStringLiteral("values"));

    values->setProperty("array", QVariantList {6, 6});
    m_fixture->grab();
    clock->step(firstStep);
    m_fixture->grab();
    const double standing = 2.0 + 4.0 * double(firstStep) / Duration;

    values->setProperty("array", QVariantList {0, 0});
    QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(standing) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(standing) - Margin), Background, 8);

    clock->step(Duration / 2);
    image = m_fixture->grab();
    const double halfway = standing / 2.0;
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(halfway) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(halfway) - Margin), Background, 8);

    clock->step(Duration / 2);
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(0) - Margin), Background, 8);
}

// Bars of items that stay move on from where they stood; new ones grow from their base;
// bars of items that went are gone at once.
void tst_ChartAnimation::barsThatComeAndGo()
{
    QVERIFY(load(barScene("[2, 2]")));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    auto *values = m_fixture->find<QObject>(QStringLiteral("values"));

    // Four bars, a quarter of the width each.
    values->setProperty("array", QVariantList {4, 4, 6, 6});
    m_fixture->grab();
    clock->step(Duration / 2);
    QImage image = m_fixture->grab();
    for (const auto &[x, value] : {std::pair(50.0, 3.0), std::pair(150.0, 3.0), std::pair(250.0, 3.0), std::pair(350.0, 3.0)}) {
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, barTop(value) + Margin), First, 8);
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, barTop(value) - Margin), Background, 8);
    }
    clock->step(Duration);
    m_fixture->grab();

    // Back to one bar: it moves from 4 to 0 over the whole width, the others have gone.
    values->setProperty("array", QVariantList {0});
    m_fixture->grab();
    clock->step(Duration / 2);
    image = m_fixture->grab();
    for (const double x : {100.0, 300.0}) {
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, barTop(2) + Margin), First, 8);
        PLOTVANE_COMPARE_COLOR(colorAt(image, x, barTop(2) - Margin), Background, 8);
    }
}

void tst_ChartAnimation::endsWhereAnUnanimatedChartIs_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QVariantList>("before");
    QTest::addColumn<QVariantList>("after");
    // Whether the second change moves: a line denser than the pixels shows it at once.
    QTest::addColumn<bool>("moves");
    const QByteArray bars = "backgroundColor: \"#404040\"";
    const QByteArray rings = "thickness: 30; spacing: 6";
    const QByteArray lines = "lineWidth: 3; fillOpacity: 0.4";
    const QVariantList few {1, 4, 2};
    const QVariantList more {3, 1, 5, 2, 4, 4, 1};
    QVariantList many;
    for (int i = 0; i < 3000; ++i)
        many.append(std::sin(i * 0.01) * 4.0 + 5.0);
    QTest::newRow("bars, more") << QByteArray("BarChart") << bars << few << more << true;
    QTest::newRow("bars, fewer") << QByteArray("BarChart") << bars << more << few << true;
    QTest::newRow("bars, denser than the pixels") << QByteArray("BarChart") << bars << few << many << true;
    QTest::newRow("bars, stacked") << QByteArray("BarChart") << (bars + "; stacked: true") << few << more << true;
    QTest::newRow("pie, more") << QByteArray("PieChart") << rings << few << more << true;
    QTest::newRow("pie, fewer") << QByteArray("PieChart") << rings << more << few << true;
    QTest::newRow("lines, more") << QByteArray("LineChart") << lines << few << more << true;
    QTest::newRow("lines, fewer, smoothed") << QByteArray("LineChart") << (lines + "; interpolate: true") << more << few << true;
    QTest::newRow("lines, denser than the pixels") << QByteArray("LineChart") << lines << many << more << false;
    QTest::newRow("lines, stacked") << QByteArray("LineChart") << (lines + "; stacked: true") << few << more << true;
}

// Whatever the counts did, once the animation has run its course the picture is the one of
// the same chart without animation, side by side in the same window.
void tst_ChartAnimation::endsWhereAnUnanimatedChartIs()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, properties);
    QFETCH(QVariantList, before);
    QFETCH(QVariantList, after);
    QFETCH(bool, moves);
    const auto chart = [&](const QByteArray &name, const QByteArray &x, bool animate) {
        return "    " + type + " {\n        x: " + x + "; width: 200; height: 300; " + properties + "\n"
            + "        colorSource: ArraySource { array: [\"red\", \"blue\", \"#20c020\", \"orange\", \"white\", \"cyan\", \"magenta\"] }\n"
            + "        valueSources: [ ArraySource { objectName: \"" + name + "1\" }, ArraySource { objectName: \"" + name + "2\" } ]\n"
            + (animate ? "    " + animated() : QByteArray()) + "    }\n";
    };
    QVERIFY(load("import QtQuick\nimport org.orvik.plotvane\nItem {\n    anchors.fill: parent\n"
                 + chart("animated", "0", true) + chart("still", "200", false) + "}\n"));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    const auto set = [&](const QVariantList &values) {
        QVariantList second = values;
        std::reverse(second.begin(), second.end());
        for (const char *name : {"animated", "still"}) {
            m_fixture->find<QObject>(QString::fromLatin1(name) + u'1')->setProperty("array", values);
            m_fixture->find<QObject>(QString::fromLatin1(name) + u'2')->setProperty("array", second);
        }
    };
    set(before);
    m_fixture->grab();
    clock->step(Duration / 3);
    m_fixture->grab();
    // Midway through the first move, the next values arrive.
    set(after);
    m_fixture->grab();
    clock->step(Duration / 2);
    const QImage midway = m_fixture->grab();
    clock->step(Duration);
    const QImage image = m_fixture->grab();
    const QImage animatedHalf = image.copy(0, 0, 200, 300);
    const QImage stillHalf = image.copy(200, 0, 200, 300);
    QVERIFY(!stillHalf.isNull());
    // The same points, but line segments that went through other shapes on the way may be
    // cut into quads elsewhere: their anti-aliased edges may round a unit apart.
    int differing = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x)
            differing += sameColor(animatedHalf.pixelColor(x, y), stillHalf.pixelColor(x, y), 2) ? 0 : 1;
    }
    QCOMPARE(differing, 0);
    // The still chart drew something to compare with.
    QVERIFY(!pixelsDifferingFrom(stillHalf, Window, 8).isEmpty());
    // And midway the animated one was on its way, not there yet.
    QCOMPARE(midway.copy(0, 0, 200, 300) != midway.copy(200, 0, 200, 300), moves);
}

// Switched off while the bars move, the chart shows the values it was going to at once.
void tst_ChartAnimation::switchedOffMidwayShowsTheEnd()
{
    QVERIFY(load(barScene("[2, 2]")));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    auto *chart = qobject_cast<Chart *>(m_fixture->rootItem());
    m_fixture->find<QObject>(QStringLiteral("values"))->setProperty("array", QVariantList {6, 6});
    m_fixture->grab();
    clock->step(Duration / 4);
    m_fixture->grab();
    QVERIFY(chart->animation()->isRunning());

    chart->animation()->setEnabled(false);
    QVERIFY(!chart->animation()->isRunning());
    const QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) + Margin), First, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(6) - Margin), Background, 8);
}

// A highlight that arrives while the bars move restyles them where they stand; the move goes on.
void tst_ChartAnimation::restyleMidwayKeepsMoving()
{
    QVERIFY(load(barScene("[2, 2]")));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    auto *chart = qobject_cast<Chart *>(m_fixture->rootItem());
    m_fixture->find<QObject>(QStringLiteral("values"))->setProperty("array", QVariantList {6, 6});
    m_fixture->grab();
    clock->step(Duration / 4);
    m_fixture->grab();

    // Every bar has the first source's colour index 0: highlighting 1 dims them all.
    chart->setHighlight(1);
    // The foreground is drawn in place of the quad's background, over the window.
    const QColor dimmed = compositeOver(Chart::desaturate(First), Window);
    QImage image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(3) + Margin), dimmed, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 100, barTop(3) - Margin), Background, 8);
    QVERIFY(chart->animation()->isRunning());

    clock->step(Duration / 4);
    image = m_fixture->grab();
    PLOTVANE_COMPARE_COLOR(colorAt(image, 300, barTop(4) + Margin), dimmed, 8);
    PLOTVANE_COMPARE_COLOR(colorAt(image, 300, barTop(4) - Margin), Background, 8);
}

void tst_ChartAnimation::oneFramePerTick_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("animate");
    const QByteArray pie = "import QtQuick\nimport org.orvik.plotvane\nPieChart {\n    anchors.fill: parent\n"
                           "    colorSource: ArraySource { array: [\"red\", \"blue\"] }\n"
                           "    valueSources: ArraySource { objectName: \"values\"; array: [2, 6] }\n";
    const QByteArray line = "import QtQuick\nimport org.orvik.plotvane\nLineChart {\n    anchors.fill: parent\n"
                            "    colorSource: ArraySource { array: [\"red\"] }\n"
                            "    valueSources: ArraySource { objectName: \"values\"; array: [2, 6] }\n";
    // The new values have another shape: on automatic ranges, so that they move.
    QTest::newRow("bar") << barScene("[2, 2]") << true;
    QTest::newRow("pie") << pie + animated() + "}\n" << true;
    QTest::newRow("line") << line + animated() + "}\n" << true;
    QByteArray still = barScene("[2, 2]");
    still.replace("enabled: true", "enabled: false");
    QTest::newRow("bar, animation off") << still << false;
}

// A move presents one frame per tick of the clock and none after its end; with animation off
// the clock moving costs no frame at all.
void tst_ChartAnimation::oneFramePerTick()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, animate);
    QVERIFY(load(qml));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    auto *clock = static_cast<ManualClock *>(m_clock.get());
    QQuickWindow *window = m_fixture->view();
    m_fixture->grab();
    QAtomicInt swaps;
    connect(window, &QQuickWindow::frameSwapped, window, [&swaps] { swaps.fetchAndAddRelaxed(1); },
            Qt::DirectConnection);
    // Frames for what happens before, after a wait longer than a frame takes on a busy machine.
    const auto framesFor = [&](const std::function<void()> &action, bool expectFrame) {
        const int before = swaps.loadRelaxed();
        action();
        if (expectFrame)
            QTest::qWaitFor([&] { return swaps.loadRelaxed() > before; }, 20000);
        // Until no frame has come for a while.
        for (int seen = -1; seen != swaps.loadRelaxed();) {
            seen = swaps.loadRelaxed();
            QTest::qWait(300);
        }
        return swaps.loadRelaxed() - before;
    };

    auto *values = m_fixture->find<QObject>(QStringLiteral("values"));
    framesFor([&] { values->setProperty("array", QVariantList {6, 2}); }, true);
    // Five ticks to the end: a window system that exposes the window again on a busy machine
    // may add a frame to one of them, a chart that asks for two frames adds one to each.
    QList<int> framesPerTick;
    for (int tick = 0; tick < 5; ++tick)
        framesPerTick.append(framesFor([&] { clock->step(Duration / 5); }, animate));
    QList<int> sorted = framesPerTick;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY2(sorted.at(sorted.size() / 2) == (animate ? 1 : 0), qPrintable(QDebug::toString(framesPerTick)));
    // Past the end the clock moves without the chart. (A slow machine may have started the
    // move after the first step: a step more ends it there.)
    auto *chart = qobject_cast<Chart *>(m_fixture->rootItem());
    QVERIFY(chart);
    for (int extra = 0; extra < 3 && chart->animation()->isRunning(); ++extra)
        framesFor([&] { clock->step(Duration / 5); }, true);
    QVERIFY(!chart->animation()->isRunning());
    // Again over several steps, for the odd frame of a window exposed anew.
    QList<int> framesAfter;
    for (int tick = 0; tick < 3; ++tick)
        framesAfter.append(framesFor([&] { clock->step(Duration / 5); }, false));
    sorted = framesAfter;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY2(sorted.at(sorted.size() / 2) == 0, qPrintable(QDebug::toString(framesAfter)));
}

QTEST_MAIN(tst_ChartAnimation)
#include "tst_chartanimation.moc"
