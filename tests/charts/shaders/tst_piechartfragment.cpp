/*
 * Draws each ring twice in the same window, first with the reference fragment shader and then with
 * the library's, and requires the two images to be identical pixel for pixel. A data row describes
 * a Ring, RingItem turns it into a new PieChartNode on each update, and for the reference pass
 * swaps in a material that differs only in its fragment shader. Geometry, uniforms and vertex
 * stage are the same in both passes, so a differing pixel points to the fragment shader.
 */
#include "piechartmaterial_p.h"
#include "piechartnode_p.h"
#include "piechartshader_p.h"
#include "renderfixture.h"

#include <QtQuick/QSGGeometryNode>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

// The pie fragment shader evaluates only the segments near each fragment. Its pixels are
// compared with those of a reference shader that evaluates every segment everywhere (the
// straightforward form, piechartreference.frag), on rings where "near" is hard to get right.
class tst_PieChartFragment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samePixelsAsEverySegment_data();
    void samePixelsAsEverySegment();

private:
    // One window serves all rows; each row puts its own item into it and takes it out again.
    std::unique_ptr<RenderFixture> m_fixture;
};

namespace {
struct Ring
{
    // Diameters in item pixels, although the node's setters say radius: 240 on a 240 pixel item
    // reaches the edge.
    double innerDiameter = 0.0;
    double outerDiameter = 0.0;
    // Fractions of the sweep. Some rows use sums below 1, zeros or negative values on purpose.
    QList<double> sections;
    QList<QColor> colors;
    QColor background;
    double fromAngle = 0.0;
    double toAngle = 360.0;
    bool smoothEnds = false;
};

// Inherits the code that fills the uniform block, so the reference shader has to declare the same
// block layout as the library's.
class ReferencePieShader : public PieChartShader
{
public:
    ReferencePieShader()
    {
        // The base constructor has already run, so this name is the one that stays for the
        // fragment stage.
        setShaderFileName(FragmentStage, QStringLiteral(":/piereference/piechartreference.frag.qsb"));
    }
};

// Carries the values the node computed over to the reference shader. A field added to
// PieChartMaterial has to be copied here as well, or the two passes draw from different values.
class ReferencePieMaterial : public PieChartMaterial
{
public:
    explicit ReferencePieMaterial(const PieChartMaterial &from)
    {
        aspect = from.aspect;
        uvPerPixel = from.uvPerPixel;
        sortedSegments = from.sortedSegments;
        innerRadius = from.innerRadius;
        outerRadius = from.outerRadius;
        backgroundColor = from.backgroundColor;
        smoothEnds = from.smoothEnds;
        fromAngle = from.fromAngle;
        toAngle = from.toAngle;
        segments = from.segments;
        colors = from.colors;
    }
    QSGMaterialType *type() const override
    {
        // The scene graph caches shaders by material type. With the inherited type the renderer
        // could reuse the library's shader for the reference, and the test would compare that
        // shader with itself.
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override
    {
        return new ReferencePieShader;
    }
};

// One ring drawn by a PieChartNode, with the library's shader or with the reference one.
class RingItem : public QQuickItem
{
public:
    explicit RingItem(QQuickItem *parent)
        : QQuickItem(parent)
    {
        // Without this flag the scene graph does not call updatePaintNode.
        setFlag(ItemHasContents);
    }

    // Only stores the ring and schedules an update; nothing is drawn until the next frame, so grab
    // an image before calling it again.
    void show(const Ring &ring, bool reference)
    {
        m_ring = ring;
        m_reference = reference;
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        // A fresh node every time: the node writes into the material it made, which the
        // reference replaces.
        delete old;
        // All setters run before the material is replaced: they write into the node's own
        // material, and the reference copies its values only once.
        auto *node = new PieChartNode(boundingRect());
        node->setInnerRadius(m_ring.innerDiameter);
        node->setOuterRadius(m_ring.outerDiameter);
        node->setSections(m_ring.sections);
        node->setBackgroundColor(m_ring.background);
        node->setColors(m_ring.colors);
        node->setFromAngle(m_ring.fromAngle);
        node->setToAngle(m_ring.toAngle);
        node->setSmoothEnds(m_ring.smoothEnds);
        if (m_reference)
            node->setMaterial(new ReferencePieMaterial(*static_cast<PieChartMaterial *>(node->material())));
        return node;
    }

private:
    Ring m_ring;
    bool m_reference = false;
};

// Alternating opaque and translucent colours, so that the order of overlapping segments shows.
QList<QColor> palette(qsizetype count)
{
    // The colours repeat after six, so segment 7 takes entry 1, the green with alpha 160. Opaque
    // and translucent entries alternate across the wrap as well.
    const QList<QColor> base = {QColor(230, 25, 75), QColor(60, 180, 75, 160), QColor(67, 99, 216),
                                QColor(245, 130, 49, 200), QColor(145, 30, 180), QColor(20, 184, 200, 120)};
    QList<QColor> colors;
    for (qsizetype i = 0; i < count; ++i)
        colors.append(base.at(i % base.size()));
    return colors;
}

// Fractions of the sweep from relative weights.
QList<double> normalised(const QList<double> &weights)
{
    // The weights must not add up to zero. {1, 2, 3, 4} has the total 10 and becomes 0.1, 0.2,
    // 0.3, 0.4.
    double total = 0.0;
    for (double w : weights)
        total += w;
    QList<double> sections;
    for (double w : weights)
        sections.append(w / total);
    return sections;
}

// 100 segments: mostly a few degrees wide, every seventh far below a pixel.
QList<double> mixedSections()
{
    // The weights add up to about 172, so on a full turn the ordinary segments are about 2, 4 or 6
    // degrees wide. The 14 tiny ones get about 0.004 degrees, near a hundredth of a pixel at a
    // radius of 120.
    QList<double> weights;
    for (int i = 0; i < 100; ++i)
        weights.append(i % 7 == 3 ? 0.002 : 1.0 + i % 3);
    return normalised(weights);
}

// One wide segment and 99 that together are narrower than a few pixels.
QList<double> clusteredSections()
{
    // The 99 small weights make 4.95 of 1004.95, about 1.8 degrees of a full turn. At a radius of
    // 120 that is under 4 pixels, so more than twenty segments share one pixel at the rim.
    QList<double> weights{1000.0};
    for (int i = 0; i < 99; ++i)
        weights.append(0.05);
    return normalised(weights);
}

// Takes one colour per section, and by default a full turn over an opaque grey background.
Ring ring(double inner, double outer, const QList<double> &sections, bool smoothEnds = false,
          double from = 0.0, double to = 360.0, const QColor &background = QColor(128, 128, 128, 255))
{
    return {inner, outer, sections, palette(sections.size()), background, from, to, smoothEnds};
}
}

// Lets QTest carry a Ring in a data column; the macro has to stand outside the namespace, after
// the complete type.
Q_DECLARE_METATYPE(Ring)

void tst_PieChartFragment::initTestCase()
{
    // Leaves a 10 pixel margin around a 240 pixel item placed at (10, 10).
    m_fixture = std::make_unique<RenderFixture>(QSize(260, 260));
    QVERIFY2(m_fixture->load("import QtQuick\nItem {}"), qPrintable(m_fixture->error()));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
}

void tst_PieChartFragment::samePixelsAsEverySegment_data()
{
    QTest::addColumn<Ring>("ring");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("scale");

    const QSizeF square(240, 240);
    QTest::newRow("donut, 100 mixed segments") << ring(150, 240, mixedSections()) << square << 0.0 << 1.0;
    QTest::newRow("donut, 100 mixed segments, round ends") << ring(150, 240, mixedSections(), true) << square << 0.0 << 1.0;
    QTest::newRow("disc, 100 mixed segments") << ring(0, 240, mixedSections()) << square << 0.0 << 1.0;
    // Round caps of half the radius reach the centre and far over their neighbours.
    QTest::newRow("disc, round ends") << ring(0, 240, mixedSections(), true) << square << 0.0 << 1.0;
    QTest::newRow("tiny segments beside a wide one") << ring(120, 240, clusteredSections()) << square << 0.0 << 1.0;
    QTest::newRow("tiny segments, round ends") << ring(120, 240, clusteredSections(), true) << square << 0.0 << 1.0;
    QTest::newRow("tiny segments, disc") << ring(0, 240, clusteredSections()) << square << 0.0 << 1.0;
    // Only 2 pixels thick: half of 240 - 236.
    QTest::newRow("thin ring") << ring(236, 240, mixedSections()) << square << 0.0 << 1.0;
    QTest::newRow("partial sweep, round ends")
        << ring(100, 240, normalised({3, 1, 0.01, 2, 5, 0.01, 0.01, 1}), true, -120, 150) << square << 0.0 << 1.0;
    // The last weight is cut off after normalising, so the segments cover 0.5 of the 50 degree
    // sweep and the rest belongs to none.
    QTest::newRow("partial sweep, half filled")
        << ring(100, 240, normalised({1, 1, 2, 4}).mid(0, 3), false, 200, 250) << square << 0.0 << 1.0;
    // Zero-width segments at the seam of a full one still draw their hairline.
    QTest::newRow("full segment and empty ones") << ring(100, 240, {1.0, 0.0, 0.0}) << square << 0.0 << 1.0;
    QTest::newRow("full segment, round ends") << ring(100, 240, {1.0}, true) << square << 0.0 << 1.0;
    QTest::newRow("backwards sweep") << ring(100, 240, normalised({1, 2, 3, 4}), false, 360, 0) << square << 0.0 << 1.0;
    // Zero-width segments at twelve o'clock, with a pixel column through the centre.
    QTest::newRow("backwards sweep, odd size") << ring(61, 201, normalised({1, 2, 3, 4}), false, 360, 0)
                                               << QSizeF(201, 201) << 0.0 << 1.0;
    QTest::newRow("backwards sweep, round ends")
        << ring(100, 240, normalised({1, 2, 3, 4}), true, 300, -30) << square << 0.0 << 1.0;
    // The sweep is 720 degrees, so a fragment can lie in segments of both turns, and the
    // translucent colours show the order in which they are blended.
    QTest::newRow("two turns") << ring(100, 240, normalised({1, 2, 3, 1, 2, 3, 1}), false, -45, 675) << square << 0.0 << 1.0;
    QTest::newRow("two turns, round ends")
        << ring(100, 240, normalised({1, 2, 3, 1, 2, 3, 1}), true, -45, 675) << square << 0.0 << 1.0;
    // The last segment alone takes 5/27 of 1800 degrees, about 333, nearly a whole turn.
    QTest::newRow("five turns") << ring(100, 240, normalised({1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5}), false, 10, 1810)
                                << square << 0.0 << 1.0;
    // Sections of both signs: boundaries that go back and forth.
    QTest::newRow("boundaries going back") << ring(100, 240, {0.3, -0.1, 0.4, 0.05, -0.2, 0.5}) << square << 0.0 << 1.0;
    // Added up, the fractions run 0.3, 0.2, 0.6, 0.65, 0.45, 0.95, so some segments lie over
    // earlier ones.
    QTest::newRow("boundaries going back, round ends")
        << ring(100, 240, {0.3, -0.1, 0.4, 0.05, -0.2, 0.5}, true) << square << 0.0 << 1.0;
    // An inner diameter below zero: a ring thicker than its radius.
    QTest::newRow("ring past the centre") << ring(-120, 240, mixedSections()) << square << 0.0 << 1.0;
    // The ring is (240 + 120) / 2 = 180 pixels thick on a radius of 120, and the round ends grow
    // with it.
    QTest::newRow("ring past the centre, round ends") << ring(-120, 240, mixedSections(), true) << square << 0.0 << 1.0;
    QTest::newRow("odd size") << ring(61, 201, mixedSections(), false, -90, 270) << QSizeF(201, 201) << 0.0 << 1.0;
    // The only item that is not square, so the only row where the aspect differs from 1 on one
    // axis.
    QTest::newRow("wide item") << ring(60, 120, mixedSections(), true) << QSizeF(250, 120) << 0.0 << 1.0;
    QTest::newRow("rotated") << ring(120, 240, mixedSections()) << square << 33.0 << 1.0;
    QTest::newRow("rotated, round ends") << ring(0, 240, clusteredSections(), true) << square << 17.0 << 1.0;
    // uvPerPixel counts item pixels; at this scale one window pixel covers 2.5 of them.
    QTest::newRow("scaled down") << ring(120, 240, mixedSections(), true) << square << 0.0 << 0.4;
    // The item becomes 480 pixels wide around its centre, so the window shows only its middle.
    QTest::newRow("scaled up") << ring(40, 240, clusteredSections()) << square << 0.0 << 2.0;
}

void tst_PieChartFragment::samePixelsAsEverySegment()
{
    QFETCH(Ring, ring);
    QFETCH(QSizeF, size);
    QFETCH(double, rotation);
    QFETCH(double, scale);

    // Deleted on every way out of the function, a failed check included, so the next row starts
    // with an empty scene.
    auto item = std::make_unique<RingItem>(m_fixture->rootItem());
    item->setPosition(QPointF(10, 10));
    item->setSize(size);
    item->setRotation(rotation);
    item->setScale(scale);

    item->show(ring, true);
    // This grab has to come before the second show, which replaces the state the reference is
    // drawn from.
    const QImage expected = m_fixture->grab();
    item->show(ring, false);
    const QImage actual = m_fixture->grab();
    QCOMPARE(actual.size(), expected.size());

    // The reference must have drawn something, or the comparison proves nothing.
    QVERIFY(pixelsDifferingFrom(expected, QColor("black"), 0).size() > 0);
    // No tolerance: one differing pixel fails the row. The counter goes up only for unequal
    // pixels, and its old value 0 marks the first of them, in order from the top row down.
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 instead of %5")
                            .arg(differing).arg(first.x()).arg(first.y())
                            .arg(QColor::fromRgba(actual.pixel(first)).name(QColor::HexArgb),
                                 QColor::fromRgba(expected.pixel(first)).name(QColor::HexArgb))));
}

// The fixture needs a window, hence the full main with a GUI application.
QTEST_MAIN(tst_PieChartFragment)
#include "tst_piechartfragment.moc"
