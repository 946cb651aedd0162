/*
 * Compares SDF results computed by the GPU with values worked out on the CPU. Each data row
 * becomes a Probe, which probe() hands to the one shared item before it grabs a frame and picks a
 * single pixel. distances() expects a number encoded as a colour, while render() expects a blend
 * of two colours. The fixture and the item are made once in initTestCase() and reused by every
 * row, so each row has to set a complete probe.
 */
#include "renderfixture.h"
#include "sdfprobe.h"

#include <QtTest/QtTest>

#include <cmath>
#include <memory>
#include <numbers>

// The shared SDF functions as the GPU evaluates them: a probe item calls one function per
// frame and the test reads the outcome back from the pixels.
class tst_SdfFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void distances_data();
    void distances();
    void render_data();
    void render();

private:
    QColor probe(const SdfProbe::Probe &probe);

    std::unique_ptr<RenderFixture> m_fixture;
    // The item belongs to its parent item; this pointer only watches it and turns null if it is
    // destroyed.
    QPointer<SdfProbe> m_probe;
};

// Lets the enums be used as data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(SdfProbe::Function)
Q_DECLARE_METATYPE(SdfProbe::Result)

namespace {
constexpr double Pi = std::numbers::pi;
// 2π as the shaders' single-precision constant.
constexpr double TwoPiFloat = 6.283185482025146484375;

// Two 8-bit levels: one for rounding, one for the GPU's own.
constexpr int EightBitTolerance = 2;

// The colour sdfprobe.frag writes for value v: v at three scales, each clipped to 0..1.
QColor encoded(double v)
{
    // Blue is the finest channel but clips beyond ±0.25, green clips beyond ±1 and red beyond ±4.
    // For v = -0.25 they are 0.375 for green, 0.46875 for red and 0 for blue; for v = 3.5 only
    // red, at 0.9375, still tells the value.
    const auto channel = [v](double scale) { return std::clamp(0.5 + v * scale, 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(1.0 / 8.0)), float(channel(0.5)), float(channel(2.0)));
}

// Coverage inside the edge ramp [-g, g]: one minus the Hermite step that GLSL's smoothstep is.
double rampCoverage(double sdf, double g)
{
    // g must not be zero. For sdf = -0.25 and g = 0.5, t is 0.25, the step is 0.0625 * 2.5 =
    // 0.15625 and the coverage 0.84375.
    const double t = std::clamp((sdf + g) / (2 * g), 0.0, 1.0);
    return 1.0 - t * t * (3 - 2 * t);
}

QVector2D polar(double radians, double radius)
{
    // The angle convention of sdf_torus_segment: 0 along +y, growing towards +x.
    return QVector2D(float(radius * std::sin(radians)), float(radius * std::cos(radians)));
}

// Blends all four channels linearly, like GLSL's mix(): an amount of 0 gives from, 1 gives to.
QColor mixed(const QColor &from, const QColor &to, double amount)
{
    const auto lerp = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}
}

void tst_SdfFunctions::initTestCase()
{
    m_fixture = std::make_unique<RenderFixture>(QSize(32, 32));
    QVERIFY2(m_fixture->load("import QtQuick\nItem {}"), qPrintable(m_fixture->error()));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
    m_probe = new SdfProbe(m_fixture->rootItem());
    // The item starts at the root item's origin and is as large as the fixture, so its probed
    // pixel (16, 16) has the same coordinates in the grabbed image.
    m_probe->setSize(QSizeF(32, 32));
}

QColor tst_SdfFunctions::probe(const SdfProbe::Probe &probe)
{
    // The probe has to be set before the grab, since it reaches the shader only when the next
    // frame is prepared.
    m_probe->setProbe(probe);
    const QImage image = m_fixture->grab();
    const QPoint pixel = m_probe->probedPixel();
    return pixelAt(image, pixel.x(), pixel.y());
}

void tst_SdfFunctions::distances_data()
{
    QTest::addColumn<SdfProbe::Function>("function");
    QTest::addColumn<SdfProbe::Result>("result");
    QTest::addColumn<QVector2D>("point");
    QTest::addColumn<QVector4D>("args");
    QTest::addColumn<double>("expected");

    using P = SdfProbe;
    const QVector4D square(1, 1, 0, 0);
    QTest::newRow("rectangle centre") << P::Rectangle << P::Distance << QVector2D(0, 0) << square << -1.0;
    // Inside, the nearest side decides: the larger of 0.5 - 1 and 0.25 - 1 is -0.5.
    QTest::newRow("rectangle inside") << P::Rectangle << P::Distance << QVector2D(0.5, 0.25) << square << -0.5;
    QTest::newRow("rectangle beside") << P::Rectangle << P::Distance << QVector2D(2, 0) << square << 1.0;
    QTest::newRow("rectangle corner") << P::Rectangle << P::Distance << QVector2D(2, 2) << square << std::sqrt(2.0);
    // Half-extents 2 wide, 0.5 high: swapped axes would read 1.5 - 2 instead.
    QTest::newRow("rectangle wide") << P::Rectangle << P::Distance << QVector2D(0, 1.5)
                                    << QVector4D(2, 0.5, 0, 0) << 1.0;

    QTest::newRow("round to edge") << P::Round << P::Distance << QVector2D() << QVector4D(0.3f, 0.3f, 0, 0) << 0.0;
    // The second argument is subtracted from the distance: 0.1 - 0.3 = -0.2.
    QTest::newRow("round grows") << P::Round << P::Distance << QVector2D() << QVector4D(0.1f, 0.3f, 0, 0) << -0.2;

    // The distance loses its sign before the thickness is taken off: 0.5 - 0.1 = 0.4 here, and
    // 0.05 - 0.1 = -0.05 in the next row.
    QTest::newRow("annular outside") << P::Annular << P::Distance << QVector2D() << QVector4D(-0.5f, 0.1f, 0, 0) << 0.4;
    QTest::newRow("annular band") << P::Annular << P::Distance << QVector2D() << QVector4D(0.05f, 0.1f, 0, 0) << -0.05;

    // A quarter ring from twelve to three o'clock between radii 0.5 and 1.
    const QVector4D quarter(0, float(Pi / 2), 0.5f, 1.0f);
    // Radius 0.75 is 0.25 away from both arcs, while the straight edges are farther off, at 0.75
    // sin(45 degrees) = 0.53.
    QTest::newRow("torus middle") << P::TorusSegment << P::Distance << polar(Pi / 4, 0.75) << quarter << -0.25;
    QTest::newRow("torus near outer") << P::TorusSegment << P::Distance << polar(Pi / 4, 0.9) << quarter << -0.1;
    QTest::newRow("torus in the hole") << P::TorusSegment << P::Distance << polar(Pi / 4, 0.3) << quarter << 0.2;
    QTest::newRow("torus beyond outer") << P::TorusSegment << P::Distance << QVector2D(0, 1.25) << quarter << 0.25;
    QTest::newRow("torus end edge") << P::TorusSegment << P::Distance << QVector2D(0.75, 0) << quarter << 0.0;
    QTest::newRow("torus start edge") << P::TorusSegment << P::Distance << QVector2D(0, 0.75) << quarter << 0.0;
    // Here a straight edge is nearest: the point lies 0.05 above the end edge and about 0.25 from
    // either arc.
    QTest::newRow("torus inside end edge") << P::TorusSegment << P::Distance << QVector2D(0.75, 0.05f) << quarter << -0.05;
    // Opposite the sector: the nearest point is the inner corner of the start edge, (0, 0.5).
    QTest::newRow("torus opposite") << P::TorusSegment << P::Distance << QVector2D(-0.75, 0) << quarter
                                    << std::hypot(0.75, 0.5);
    // An eighth of the ring, not symmetric under swapped axes: (0.75, 0) lies 45 degrees past
    // its end edge, at the perpendicular distance 0.75 sin(45 degrees).
    const QVector4D eighth(0, float(Pi / 4), 0.5f, 1.0f);
    QTest::newRow("torus orientation") << P::TorusSegment << P::Distance << QVector2D(0.75, 0) << eighth
                                       << 0.75 * std::sin(Pi / 4);
    // The straight edges are at 0.75 sin(22.5 degrees) = 0.287, so the arcs at 0.25 still decide.
    QTest::newRow("torus eighth middle") << P::TorusSegment << P::Distance << polar(Pi / 8, 0.75) << eighth << -0.25;

    // The clamped angles come back to the caller.
    const QVector4D tooWide(-3.0f, 3.5f, 0.5f, 1.0f);
    // The span of 3.5 + 3 = 6.5 exceeds 2π, so the start is pulled up to 3.5 - 6.283 = -2.783 and
    // the end stays.
    QTest::newRow("over 2pi moves start") << P::TorusSegment << P::Start << QVector2D() << tooWide << 3.5 - TwoPiFloat;
    QTest::newRow("over 2pi keeps end") << P::TorusSegment << P::End << QVector2D() << tooWide << 3.5;
    QTest::newRow("over 2pi is a full ring") << P::TorusSegment << P::Distance << QVector2D(0, -0.75) << tooWide << -0.25;
    QTest::newRow("within 2pi keeps start") << P::TorusSegment << P::Start << QVector2D() << quarter << 0.0;
    QTest::newRow("within 2pi keeps end") << P::TorusSegment << P::End << QVector2D() << quarter << Pi / 2;
    const QVector4D reversed(1.0f, 0.5f, 0.5f, 1.0f);
    // A start of 1.0 beyond the end of 0.5 comes back as the end.
    QTest::newRow("start past end") << P::TorusSegment << P::Start << QVector2D() << reversed << 0.5;
}

void tst_SdfFunctions::distances()
{
    QFETCH(SdfProbe::Function, function);
    QFETCH(SdfProbe::Result, result);
    QFETCH(QVector2D, point);
    QFETCH(QVector4D, args);
    QFETCH(double, expected);
    PLOTVANE_VERIFY_RENDERER(*m_fixture);

    SdfProbe::Probe probe;
    probe.function = function;
    probe.result = result;
    probe.point = point;
    probe.args = args;
    // this-> is needed because the local variable hides the member function of the same name.
    PLOTVANE_COMPARE_COLOR(this->probe(probe), encoded(expected), EightBitTolerance);
}

void tst_SdfFunctions::render_data()
{
    QTest::addColumn<SdfProbe::Function>("function");
    QTest::addColumn<QVector4D>("args");
    QTest::addColumn<double>("coverage");

    using P = SdfProbe;
    // Explicit form, args: sdf, fwidthSdf, alpha, smoothing. The ramp spans +-smoothing * fwidthSdf.
    QTest::newRow("inside") << P::Render << QVector4D(-1, 1, 1, 0.5f) << 1.0;
    // With smoothing 0.5 and fwidthSdf 1 the ramp is ±0.5, so a distance of 1 lies wholly beyond
    // it.
    QTest::newRow("outside") << P::Render << QVector4D(1, 1, 1, 0.5f) << 0.0;
    QTest::newRow("on the edge") << P::Render << QVector4D(0, 1, 1, 0.5f) << 0.5;
    QTest::newRow("inside a wide ramp") << P::Render << QVector4D(-1.5f, 2, 1, 0.5f) << 1.0;
    QTest::newRow("outside a wide ramp") << P::Render << QVector4D(1.5f, 2, 1, 0.5f) << 0.0;
    QTest::newRow("alpha scales coverage") << P::Render << QVector4D(-1, 1, 0.25f, 0.5f) << 0.25;
    // Half coverage on the edge times an alpha of 0.5 gives 0.25.
    QTest::newRow("alpha on the edge") << P::Render << QVector4D(0, 1, 0.5f, 0.5f) << 0.25;
    QTest::newRow("inside the ramp") << P::Render << QVector4D(-0.25f, 1, 1, 0.5f) << rampCoverage(-0.25, 0.5);
    // The ramp is ±(0.5 * 2) = ±1, so t = 1.5 / 2 = 0.75 and the coverage is 0.15625.
    QTest::newRow("outside within the ramp") << P::Render << QVector4D(0.5f, 2, 1, 0.5f) << rampCoverage(0.5, 1.0);
    // The ramp is ±2 here; with a smoothing of 0.5 the same distance would sit at its outer end
    // and give 0.
    QTest::newRow("smoothing widens the ramp") << P::Render << QVector4D(0.5f, 1, 1, 2) << rampCoverage(0.5, 2.0);

    // Default form on a field of args.y per pixel: its ramp is +-0.625 pixels wide.
    QTest::newRow("default inside") << P::RenderDefault << QVector4D(-1, 1, 0, 0) << 1.0;
    QTest::newRow("default outside") << P::RenderDefault << QVector4D(1, 1, 0, 0) << 0.0;
    QTest::newRow("default on the edge") << P::RenderDefault << QVector4D(0, 1, 0, 0) << 0.5;
    QTest::newRow("default steep inside") << P::RenderDefault << QVector4D(-3, 4, 0, 0) << 1.0;
    QTest::newRow("default within the ramp") << P::RenderDefault << QVector4D(-0.3125f, 1, 0, 0)
                                             << rampCoverage(-0.3125, 0.625);
    // A slope of 4 per pixel stretches the ramp to ±2.5, so a distance of 1 is still partly
    // covered: t = 3.5 / 5 = 0.7 gives 0.216.
    QTest::newRow("default steep within the ramp") << P::RenderDefault << QVector4D(1, 4, 0, 0)
                                                   << rampCoverage(1, 0.625 * 4);
    QTest::newRow("default steep outside") << P::RenderDefault << QVector4D(3, 4, 0, 0) << 0.0;
}

void tst_SdfFunctions::render()
{
    QFETCH(SdfProbe::Function, function);
    QFETCH(QVector4D, args);
    QFETCH(double, coverage);
    PLOTVANE_VERIFY_RENDERER(*m_fixture);

    SdfProbe::Probe probe;
    probe.function = function;
    probe.args = args;
    // The two colours differ in red, green and blue, so a wrong coverage shifts all three. A
    // coverage of 0.25 gives (0.4, 0.45, 0.75).
    probe.sourceColor = QColor::fromRgbF(0.2f, 0.4f, 1.0f);
    probe.sdfColor = QColor::fromRgbF(1.0f, 0.6f, 0.0f);
    // The coverage column already includes the alpha argument, so it serves directly as the blend
    // amount.
    PLOTVANE_COMPARE_COLOR(this->probe(probe), mixed(probe.sourceColor, probe.sdfColor, coverage),
                           EightBitTolerance);
}

QTEST_MAIN(tst_SdfFunctions)
#include "tst_sdffunctions.moc"
