#include "renderfixture.h"

#include <QtTest/QtTest>

#include <cmath>
#include <numbers>

// Pie and donut rings drawn by the real renderer, sampled at known angles and radii.
class tst_PieChartRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segmentColoursAtAngles_data();
    void segmentColoursAtAngles();
    void ringDiameters_data();
    void ringDiameters();
    void concentricRings_data();
    void concentricRings();
    void unusableValues_data();
    void unusableValues();
    void partialSweep_data();
    void partialSweep();
    void smoothEnds_data();
    void smoothEnds();
    void highlight_data();
    void highlight();
    void closedRing_data();
    void closedRing();
    void compositing_data();
    void compositing();
    void moreSegmentsThanTheShaderHolds();
    void redrawsAfterDataChange();
    void zeroSizedItem_data();
    void zeroSizedItem();
};

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Samples keep this far from any edge: well clear of the anti-aliasing ramp (+-0.625 px)
// and of the half-pixel offset between a point and the centre of the pixel that holds it.
constexpr double EdgeMargin = 2.0;

// 8-bit read-back of a blended colour.
constexpr int ColorTolerance = 3;

// Point at the given angle (0 = twelve o'clock, clockwise) and radius around a centre.
QPointF polar(QPointF centre, double degrees, double radius)
{
    const double radians = degrees * DegreesToRadians;
    return centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

QColor sampleAt(const QImage &image, QPointF point)
{
    return pixelAt(image, point.x(), point.y());
}

QColor sampleAt(const QImage &image, QPointF centre, double degrees, double radius)
{
    return sampleAt(image, polar(centre, degrees, radius));
}

// A scene whose root is a pie chart filling the window, with the given properties.
QByteArray pieScene(const QString &properties)
{
    return QStringLiteral("import QtQuick\nimport org.orvik.plotvane\nPieChart {\n%1\n}\n").arg(properties).toUtf8();
}

// Saturation, lightness and alpha halved in HSL: how a non-highlighted entry looks.
QColor desaturated(const QColor &color)
{
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    color.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    return QColor::fromHslF(hue, saturation / 2, lightness / 2, alpha / 2);
}
}

void tst_PieChartRender::segmentColoursAtAngles_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QColor>("expected");

    // Values 1, 2, 1 fill 0-90, 90-270 and 270-360 degrees.
    QTest::newRow("first, just after twelve") << 10.0 << QColor("red");
    QTest::newRow("first, before three") << 80.0 << QColor("red");
    QTest::newRow("second, after three") << 100.0 << QColor("lime");
    QTest::newRow("second, at six") << 180.0 << QColor("lime");
    QTest::newRow("second, before nine") << 260.0 << QColor("lime");
    QTest::newRow("third, after nine") << 280.0 << QColor("blue");
    QTest::newRow("third, just before twelve") << 350.0 << QColor("blue");
}

void tst_PieChartRender::segmentColoursAtAngles()
{
    QFETCH(double, degrees);
    QFETCH(QColor, expected);

    RenderFixture fixture(QSize(300, 200));
    QVERIFY2(fixture.load(pieScene(R"(
        thickness: 40
        valueSources: [ ArraySource { array: [1, 2, 1] } ]
        colorSource: ArraySource { array: ["red", "lime", "blue"] })")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QPointF centre(150, 100);
    const double middle = 100 - 20; // the middle of the 40 px ring whose outer diameter is 200
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, middle), expected, ColorTolerance);
    // The hole stays the window's colour.
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre), QColor("black"), ColorTolerance);
}

void tst_PieChartRender::ringDiameters_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("rings");
    QTest::addColumn<bool>("filled");

    // 100 -> 80 and 70 -> 50 px.
    QTest::newRow("two rings, wide item") << QSizeF(200, 100) << 10.0 << 5.0 << 2 << false;
    QTest::newRow("two rings, tall item, filled") << QSizeF(100, 200) << 10.0 << 5.0 << 2 << true;
    QTest::newRow("one ring, filled") << QSizeF(160, 160) << 20.0 << 0.0 << 1 << true;
    QTest::newRow("three rings, no spacing") << QSizeF(240, 200) << 20.0 << 0.0 << 3 << false;
}

void tst_PieChartRender::ringDiameters()
{
    QFETCH(QSizeF, size);
    QFETCH(double, thickness);
    QFETCH(double, spacing);
    QFETCH(int, rings);
    QFETCH(bool, filled);

    const QList<QColor> colors = {QColor("red"), QColor("lime"), QColor("blue")};
    QStringList sources;
    for (int i = 0; i < rings; ++i)
        sources.append(QStringLiteral("ArraySource { array: [1] }"));

    // The window is larger than the item, so that its colour surrounds the outer ring too.
    RenderFixture fixture(QSize(300, 300));
    QVERIFY2(fixture.load(QStringLiteral(R"(
        import QtQuick
        import org.orvik.plotvane
        Item {
            PieChart {
                width: %1; height: %2
                thickness: %3; spacing: %4; filled: %5
                indexingMode: Chart.IndexEachSource
                valueSources: [ %6 ]
                colorSource: ArraySource { array: ["red", "lime", "blue"] }
            }
        })").arg(size.width()).arg(size.height()).arg(thickness).arg(spacing)
                              .arg(filled ? "true" : "false", sources.join(QLatin1String(", ")))
                              .toUtf8()),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    // Outer and inner radius of each ring: the outermost touches the shorter side, each ring
    // is thickness wide, the next starts spacing further in; a filled innermost ring has no hole.
    QList<QPair<double, double>> radii;
    double diameter = std::min(size.width(), size.height());
    for (int i = 0; i < rings; ++i) {
        const double inner = (filled && i == rings - 1) ? 0.0 : diameter - 2 * thickness;
        radii.append({diameter / 2, inner / 2});
        diameter = inner - 2 * spacing;
    }
    const QColor window("black");
    const auto expectedAt = [&](double radius) {
        for (int i = 0; i < rings; ++i) {
            if (radius < radii.at(i).first && (radius > radii.at(i).second || radii.at(i).second == 0.0))
                return colors.at(i);
        }
        return window;
    };

    const QImage image = fixture.grab();
    const QPointF centre(size.width() / 2, size.height() / 2);
    // Diagonals keep clear of the seams at twelve o'clock, where every full ring starts.
    for (const double degrees : {45.0, 135.0, 225.0, 315.0}) {
        for (const auto &[outer, inner] : radii) {
            for (const double radius : {outer + EdgeMargin, outer - EdgeMargin, inner + EdgeMargin, inner - EdgeMargin}) {
                if (radius < 0)
                    continue;
                QVERIFY2(sameColor(sampleAt(image, centre, degrees, radius), expectedAt(radius), ColorTolerance),
                         qPrintable(QStringLiteral("at %1 degrees, radius %2: %3, expected %4")
                                        .arg(degrees).arg(radius)
                                        .arg(sampleAt(image, centre, degrees, radius).name(),
                                             expectedAt(radius).name())));
            }
        }
    }
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre), expectedAt(0.0), ColorTolerance);
}

void tst_PieChartRender::concentricRings_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QList<int>>("outerColors");
    QTest::addColumn<QList<int>>("innerColors");

    QTest::newRow("each ring from the first colour") << "IndexSourceValues" << QList<int>{0, 1} << QList<int>{0, 1};
    QTest::newRow("one colour per ring") << "IndexEachSource" << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("colours counted over all values") << "IndexAllValues" << QList<int>{0, 1} << QList<int>{2, 3};
}

void tst_PieChartRender::concentricRings()
{
    QFETCH(QString, mode);
    QFETCH(QList<int>, outerColors);
    QFETCH(QList<int>, innerColors);

    // Values 1, 1 outside and 2, 2 inside: the larger total, 4, fills the sweep, so the outer
    // ring covers 0-90 and 90-180 degrees and the inner one 0-180 and 180-360.
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 30; spacing: 10
        indexingMode: Chart.%1
        valueSources: [ ArraySource { array: [1, 1] }, ArraySource { array: [2, 2] } ]
        colorSource: ArraySource { array: ["red", "lime", "blue", "yellow"] })").arg(mode))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QList<QColor> palette = {QColor("red"), QColor("lime"), QColor("blue"), QColor("yellow")};
    const QPointF centre(100, 100);
    // The outer ring spans radii 100-70, the inner one 60-30.
    const double outerMiddle = 85, innerMiddle = 45, gap = 65;
    const QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 45, outerMiddle), palette.at(outerColors.at(0)), ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 135, outerMiddle), palette.at(outerColors.at(1)), ColorTolerance);
    for (const double degrees : {190.0, 270.0, 350.0})
        PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, outerMiddle), QColor("black"), ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 90, innerMiddle), palette.at(innerColors.at(0)), ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 270, innerMiddle), palette.at(innerColors.at(1)), ColorTolerance);
    for (const double degrees : {45.0, 135.0, 225.0, 315.0})
        PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, gap), QColor("black"), ColorTolerance);
}

void tst_PieChartRender::unusableValues_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("NaN") << "NaN";
    QTest::newRow("infinity") << "Infinity";
    QTest::newRow("negative infinity") << "-Infinity";
    QTest::newRow("text") << "\"many\"";
    QTest::newRow("object") << "({})";
}

void tst_PieChartRender::unusableValues()
{
    QFETCH(QString, value);

    // The middle value counts as 0: the ring is drawn as for 1, 0, 1.
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 40
        backgroundColor: "gray"
        valueSources: [ ArraySource { array: [1, %1, 1] } ]
        colorSource: ArraySource { array: ["red", "lime", "blue"] })").arg(value))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QPointF centre(100, 100);
    for (const double degrees : {10.0, 90.0, 170.0})
        PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, 80), QColor("red"), ColorTolerance);
    for (const double degrees : {190.0, 270.0, 350.0})
        PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, 80), QColor("blue"), ColorTolerance);
}

void tst_PieChartRender::partialSweep_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QColor>("expected");

    // From nine o'clock over twelve to three: the range 0-4 gives values 1, 1 a quarter of the
    // sweep each, the background takes the rest, the lower half stays empty.
    QTest::newRow("first segment") << -60.0 << QColor("red");
    QTest::newRow("second segment") << -20.0 << QColor("lime");
    QTest::newRow("background after the segments") << 30.0 << QColor("gray");
    QTest::newRow("background before the sweep's end") << 80.0 << QColor("gray");
    QTest::newRow("past the sweep") << 100.0 << QColor("black");
    QTest::newRow("bottom") << 180.0 << QColor("black");
    QTest::newRow("before the sweep") << 260.0 << QColor("black");
}

void tst_PieChartRender::partialSweep()
{
    QFETCH(double, degrees);
    QFETCH(QColor, expected);

    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(R"(
        thickness: 40
        fromAngle: -90; toAngle: 90
        backgroundColor: "gray"
        range { automatic: false; from: 0; to: 4 }
        valueSources: [ ArraySource { array: [1, 1] } ]
        colorSource: ArraySource { array: ["red", "lime"] })")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(sampleAt(image, QPointF(100, 100), degrees, 80), expected, ColorTolerance);
}

void tst_PieChartRender::smoothEnds_data()
{
    QTest::addColumn<bool>("smoothEnds");
    QTest::addColumn<bool>("background");

    QTest::newRow("square segment ends") << false << false;
    QTest::newRow("round segment ends") << true << false;
    QTest::newRow("square background ends") << false << true;
    QTest::newRow("round background ends") << true << true;
}

void tst_PieChartRender::smoothEnds()
{
    QFETCH(bool, smoothEnds);
    QFETCH(bool, background);

    // A quarter sweep from twelve to three o'clock on a 40 px ring. With a background the
    // segment fills only its first half and the background ends the sweep.
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 40
        fromAngle: 0; toAngle: 90
        smoothEnds: %1
        backgroundColor: %2
        range { automatic: false; from: 0; to: %3 }
        valueSources: [ ArraySource { array: [1] } ]
        colorSource: ArraySource { array: ["red"] })")
                                       .arg(smoothEnds ? "true" : "false", background ? "\"gray\"" : "\"transparent\"",
                                            background ? "2" : "1"))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QPointF centre(100, 100);
    const double outer = 100, inner = 60;
    const double middle = (outer + inner) / 2, halfWidth = (outer - inner) / 2;
    const double fromAngle = 0, toAngle = 90;
    const QColor window("black"), startColor("red"), endColor(background ? "gray" : "red");

    // A round end keeps its cap inside the sweep: the ring is shrunk by its half width, in
    // uv units (one per 100 px here) taken as radians, at both ends and then grown back as
    // a band of that half width around the shrunk middle line.
    const double insetDegrees = halfWidth / 100 / DegreesToRadians;
    const auto nearCap = [&](QPointF point) {
        const QPointF startCap = polar(centre, fromAngle + insetDegrees, middle);
        const QPointF endCap = polar(centre, toAngle - insetDegrees, middle);
        return std::min(QLineF(point, startCap).length(), QLineF(point, endCap).length());
    };

    // Outer corners of square ends, just inside them, and points on the caps' middle line.
    const QPointF startCorner = polar(centre, fromAngle + EdgeMargin / outer / DegreesToRadians, outer - EdgeMargin);
    const QPointF endCorner = polar(centre, toAngle - EdgeMargin / outer / DegreesToRadians, outer - EdgeMargin);
    QVERIFY2(nearCap(startCorner) > halfWidth + EdgeMargin, "the start corner sample lies on a round cap");
    QVERIFY2(nearCap(endCorner) > halfWidth + EdgeMargin, "the end corner sample lies on a round cap");
    const QPointF startCapMiddle = polar(centre, fromAngle + insetDegrees / 2, middle);
    const QPointF endCapMiddle = polar(centre, toAngle - insetDegrees / 2, middle);

    const QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(sampleAt(image, startCorner), smoothEnds ? window : startColor, ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, endCorner), smoothEnds ? window : endColor, ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, startCapMiddle), startColor, ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, endCapMiddle), endColor, ColorTolerance);
    // Neither kind of end reaches far past the sweep.
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, fromAngle - 10, middle), window, ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, toAngle + 10, middle), window, ColorTolerance);
}

void tst_PieChartRender::highlight_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("dimmed");

    QTest::newRow("1: first dimmed") << 1 << 45.0 << QColor("red") << true;
    QTest::newRow("1: second kept") << 1 << 180.0 << QColor("lime") << false;
    QTest::newRow("1: third dimmed") << 1 << 315.0 << QColor("blue") << true;
    QTest::newRow("0: first kept") << 0 << 45.0 << QColor("red") << false;
    QTest::newRow("0: second dimmed") << 0 << 180.0 << QColor("lime") << true;
    QTest::newRow("-1: first plain") << -1 << 45.0 << QColor("red") << false;
    QTest::newRow("-1: third plain") << -1 << 315.0 << QColor("blue") << false;
}

void tst_PieChartRender::highlight()
{
    QFETCH(int, highlight);
    QFETCH(double, degrees);
    QFETCH(QColor, color);
    QFETCH(bool, dimmed);

    // A light window shows whether the halved alpha of dimmed colours is blended correctly.
    const QColor window("white");
    RenderFixture fixture(QSize(200, 200));
    fixture.view()->setColor(window);
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 40
        highlight: %1
        valueSources: [ ArraySource { array: [1, 2, 1] } ]
        colorSource: ArraySource { array: ["red", "lime", "blue"] })").arg(highlight))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QColor expected = compositeOver(dimmed ? desaturated(color) : color, window);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, QPointF(100, 100), degrees, 80), expected, ColorTolerance);
}

void tst_PieChartRender::closedRing_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("smoothEnds");
    QTest::addColumn<double>("fromAngle");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("all-zero source shows the background") << "0, 0, 0" << false << false << 0.0 << QColor("gray");
    QTest::newRow("one value fills the ring") << "5" << false << false << 0.0 << QColor("red");
    QTest::newRow("filled background") << "0" << true << false << 0.0 << QColor("gray");
    QTest::newRow("filled disc") << "5" << true << false << 0.0 << QColor("red");
    // A closed background has no ends to round.
    QTest::newRow("background with smooth ends") << "0" << false << true << 0.0 << QColor("gray");
    // The seam on the horizontal line through the centre instead.
    QTest::newRow("ring from nine o'clock") << "5" << false << false << -90.0 << QColor("red");
    QTest::newRow("disc from nine o'clock") << "5" << true << false << -90.0 << QColor("red");
    QTest::newRow("background from nine o'clock") << "0" << false << true << -90.0 << QColor("gray");
}

void tst_PieChartRender::closedRing()
{
    QFETCH(QString, values);
    QFETCH(bool, filled);
    QFETCH(bool, smoothEnds);
    QFETCH(double, fromAngle);
    QFETCH(QColor, expected);

    // An odd size puts the centres of a pixel column and a pixel row exactly on the lines
    // through the disc's centre where a full sweep from twelve or nine o'clock starts and
    // ends, and the middle pixel on the centre itself.
    RenderFixture fixture(QSize(201, 201));
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 40
        filled: %1
        smoothEnds: %2
        fromAngle: %3; toAngle: %4
        backgroundColor: "gray"
        valueSources: [ ArraySource { array: [%5] } ]
        colorSource: ArraySource { array: ["red", "lime", "blue"] })")
                                       .arg(filled ? "true" : "false", smoothEnds ? "true" : "false")
                                       .arg(fromAngle).arg(fromAngle + 360).arg(values))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QPointF centre(100.5, 100.5);
    const double outer = 100.5, inner = filled ? 0.0 : outer - 40;
    for (double radius = outer - EdgeMargin; radius >= std::max(inner + EdgeMargin, 1.0); radius -= 1.0) {
        for (double degrees = 0; degrees < 360; degrees += 30) {
            QVERIFY2(sameColor(sampleAt(image, centre, degrees, radius), expected, ColorTolerance),
                     qPrintable(QStringLiteral("at %1 degrees, radius %2: %3").arg(degrees).arg(radius)
                                    .arg(sampleAt(image, centre, degrees, radius).name())));
        }
    }
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre), filled ? expected : QColor("black"), ColorTolerance);
}

void tst_PieChartRender::compositing_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QColor>("window");

    // Unpremultiplied output would read the half-transparent white as full white.
    QTest::newRow("half-transparent white over black") << QColor(255, 255, 255, 128) << 1.0 << QColor("black");
    QTest::newRow("half-transparent red over white") << QColor(255, 0, 0, 128) << 1.0 << QColor("white");
    QTest::newRow("opaque red at half opacity over black") << QColor("red") << 0.5 << QColor("black");
    QTest::newRow("opaque lime at half opacity over white") << QColor("lime") << 0.5 << QColor("white");
    QTest::newRow("half-transparent blue at half opacity over white") << QColor(0, 0, 255, 128) << 0.5 << QColor("white");
}

void tst_PieChartRender::compositing()
{
    QFETCH(QColor, color);
    QFETCH(double, opacity);
    QFETCH(QColor, window);

    RenderFixture fixture(QSize(200, 200));
    fixture.view()->setColor(window);
    QVERIFY2(fixture.load(pieScene(QStringLiteral(R"(
        thickness: 40
        opacity: %1
        valueSources: [ ArraySource { array: [1] } ]
        colorSource: ArraySource { array: ["%2"] })").arg(opacity).arg(color.name(QColor::HexArgb)))),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    QColor covered = color;
    covered.setAlphaF(float(color.alphaF() * opacity));
    const QColor expected = compositeOver(covered, window);

    const QImage image = fixture.grab();
    for (const double degrees : {90.0, 180.0, 270.0})
        PLOTVANE_COMPARE_COLOR(sampleAt(image, QPointF(100, 100), degrees, 80), expected, ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, QPointF(100, 100)), window, ColorTolerance);
}

void tst_PieChartRender::moreSegmentsThanTheShaderHolds()
{
    // 150 values: 99 of 1, then 101 (the last segment one block of the shader holds), then 50
    // more of 1, total 250. Drawn: red up to 99/250 of the circle, lime from there to 200/250,
    // and the last 50 values, drawn by the next block, in blue to the end of the turn.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(R"(
        thickness: 40
        backgroundColor: "gray"
        valueSources: [ ArraySource {
            array: { const values = []; for (let i = 0; i < 150; ++i) values.push(i === 99 ? 101 : 1); return values }
        } ]
        colorSource: ArraySource {
            array: { const colors = []; for (let i = 0; i < 150; ++i) colors.push(i < 99 ? "red" : i === 99 ? "lime" : "blue"); return colors }
        })")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QPointF centre(100, 100);
    const double firstEnd = 99.0 / 250 * 360, lastEnd = 200.0 / 250 * 360;
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, firstEnd / 2, 80), QColor("red"), ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, (firstEnd + lastEnd) / 2, 80), QColor("lime"), ColorTolerance);
    // In the middle of blue segments, near the outer edge where they are widest (2.4 px):
    // where two of them meet, each covers half a pixel.
    for (const int segment : {10, 25, 45}) {
        const double degrees = (200.0 + segment + 0.5) / 250 * 360;
        PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, degrees, 100 - EdgeMargin - 1), QColor("blue"), ColorTolerance);
    }
}

void tst_PieChartRender::redrawsAfterDataChange()
{
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(pieScene(R"(
        thickness: 40
        valueSources: [ ArraySource { objectName: "values"; array: [1, 1] } ]
        colorSource: ArraySource { array: ["red", "lime"] })")), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QPointF centre(100, 100);
    PLOTVANE_COMPARE_COLOR(sampleAt(fixture.grab(), centre, 225, 80), QColor("lime"), ColorTolerance);

    // 3, 1: the first segment now reaches 270 degrees.
    auto *values = fixture.find<QObject>(QStringLiteral("values"));
    QVERIFY(values);
    values->setProperty("array", QVariantList{3, 1});
    const QImage image = fixture.grab();
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 225, 80), QColor("red"), ColorTolerance);
    PLOTVANE_COMPARE_COLOR(sampleAt(image, centre, 315, 80), QColor("lime"), ColorTolerance);
}

void tst_PieChartRender::zeroSizedItem_data()
{
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("no width") << QSizeF(0, 100);
    QTest::newRow("no height") << QSizeF(100, 0);
    QTest::newRow("no size") << QSizeF(0, 0);
}

void tst_PieChartRender::zeroSizedItem()
{
    QFETCH(QSizeF, size);

    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    RenderFixture fixture(QSize(200, 200));
    QVERIFY2(fixture.load(QStringLiteral(R"(
        import QtQuick
        import org.orvik.plotvane
        Item {
            PieChart {
                x: 50; y: 50; width: %1; height: %2
                filled: true
                backgroundColor: "gray"
                valueSources: [ ArraySource { array: [1, 2, 1] } ]
                colorSource: ArraySource { array: ["red", "lime", "blue"] }
            }
        })").arg(size.width()).arg(size.height()).toUtf8()),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    PLOTVANE_VERIFY_EVERY_PIXEL(fixture.grab(), QColor("black"), ColorTolerance);
}

QTEST_MAIN(tst_PieChartRender)
#include "tst_piechartrender.moc"
