#include "renderfixture.h"

#include <QtTest/QtTest>

#include <cmath>
#include <numbers>

// Pie and donut rings drawn by the real renderer, sampled at known angles and radii.
class tst_PieChartRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segmentColoursAtAngles();
};

namespace {
// Point at the given angle (0 = twelve o'clock, clockwise) and radius around a centre.
QPointF polar(QPointF centre, double degrees, double radius)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}
}

void tst_PieChartRender::segmentColoursAtAngles()
{
    RenderFixture fixture(QSize(300, 200));
    QVERIFY2(fixture.load(R"(
        import QtQuick
        import org.orvik.plotvane
        PieChart {
            thickness: 40
            valueSources: [ ArraySource { array: [1, 2, 1] } ]
            colorSource: ArraySource { array: ["red", "lime", "blue"] }
        })"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);

    const QImage image = fixture.grab();
    const QPointF centre(150, 100);
    const double radius = 100 - 20; // the middle of the 40 px ring whose outer diameter is 200
    PLOTVANE_COMPARE_COLOR(pixelAt(image, polar(centre, 45, radius).x(), polar(centre, 45, radius).y()), QColor("red"), 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, polar(centre, 180, radius).x(), polar(centre, 180, radius).y()), QColor("lime"), 8);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, polar(centre, 315, radius).x(), polar(centre, 315, radius).y()), QColor("blue"), 8);
    // The hole stays the window's colour.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, centre.x(), centre.y()), QColor("black"), 8);
}

QTEST_MAIN(tst_PieChartRender)
#include "tst_piechartrender.moc"
