#include "piechartmaterial_p.h"
#include "piechartnode_p.h"
#include "renderfixture.h"

#include <QtQuick/QSGGeometryNode>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

// A ring's triangles cover only its band (and, with several blocks, each block its part of it).
// The pixels must be those of the same blocks drawn over the whole item, as quads over the
// rect: whatever the band leaves out was transparent there.
class tst_PieChartBand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samePixelsAsWholeQuads_data();
    void samePixelsAsWholeQuads();

private:
    std::unique_ptr<RenderFixture> m_fixture;
};

namespace {
struct Ring
{
    double innerDiameter = 0.0;
    double outerDiameter = 0.0;
    QList<double> sections;
    double fromAngle = 0.0;
    double toAngle = 360.0;
    bool smoothEnds = false;
};
using Rings = QList<Ring>;

// Alternating opaque and translucent colours, so that blocks drawn twice or not at all show.
QList<QColor> palette(qsizetype count)
{
    const QList<QColor> base = {QColor(230, 25, 75), QColor(60, 180, 75, 160), QColor(67, 99, 216),
                                QColor(245, 130, 49, 200), QColor(145, 30, 180), QColor(20, 184, 200, 120)};
    QList<QColor> colors;
    for (qsizetype i = 0; i < count; ++i)
        colors.append(base.at(i % base.size()));
    return colors;
}

// `count` sections of uneven widths, every fifth far below a pixel.
QList<double> sections(int count)
{
    QList<double> weights;
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        weights.append(i % 5 == 2 ? 0.01 : 1.0 + i % 3);
        total += weights.last();
    }
    for (double &weight : weights)
        weight /= total;
    return weights;
}

// A quad over the whole rect in the ring's vertex layout, which the shader does not move.
QSGGeometry *wholeQuad(const QSGGeometry &layout, const QRectF &rect)
{
    // The set is read again when the renderer draws: it must outlive the geometry.
    static const QSGGeometry::AttributeSet attributes = {layout.attributeCount(), layout.sizeOfVertex(),
                                                         layout.attributes()};
    auto *geometry = new QSGGeometry(attributes, 4, 6, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    auto *vertices = static_cast<RingVertex *>(geometry->vertexData());
    const QPointF corners[] = {rect.topLeft(), rect.bottomLeft(), rect.topRight(), rect.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        vertices[i] = RingVertex{float(corners[i].x()), float(corners[i].y()), float(i / 2), float(i % 2), 0, 0, 0, 0,
                                 0, 0, 0, 0};
    }
    const quint16 order[] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(order), std::end(order), geometry->indexDataAsUShort());
    return geometry;
}

class RingsItem : public QQuickItem
{
public:
    explicit RingsItem(QQuickItem *parent)
        : QQuickItem(parent)
    {
        setFlag(ItemHasContents);
    }

    void show(const Rings &rings, bool wholeQuads)
    {
        m_rings = rings;
        m_wholeQuads = wholeQuads;
        update();
    }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override
    {
        delete old;
        auto *root = new QSGNode;
        for (const Ring &ring : std::as_const(m_rings)) {
            auto node = std::make_unique<PieChartNode>(boundingRect());
            node->setInnerRadius(ring.innerDiameter);
            node->setOuterRadius(ring.outerDiameter);
            node->setSections(ring.sections);
            node->setBackgroundColor(QColor(128, 128, 128, 200));
            node->setColors(palette(ring.sections.size()));
            node->setFromAngle(ring.fromAngle);
            node->setToAngle(ring.toAngle);
            node->setSmoothEnds(ring.smoothEnds);
            // Every block, the ring's node first, drawn over the whole item instead.
            if (m_wholeQuads) {
                const QSGGeometry &layout = *node->geometry();
                QList<QSGGeometryNode *> blocks;
                for (QSGNode *child = node->firstChild(); child; child = child->nextSibling())
                    blocks.append(static_cast<QSGGeometryNode *>(child));
                for (QSGGeometryNode *block : std::as_const(blocks))
                    block->setGeometry(wholeQuad(layout, boundingRect()));
                node->setGeometry(wholeQuad(layout, boundingRect()));
            }
            root->appendChildNode(node.release());
        }
        return root;
    }

private:
    Rings m_rings;
    bool m_wholeQuads = false;
};
}

Q_DECLARE_METATYPE(Rings)

void tst_PieChartBand::initTestCase()
{
    m_fixture = std::make_unique<RenderFixture>(QSize(280, 280));
    QVERIFY2(m_fixture->load("import QtQuick\nItem {}"), qPrintable(m_fixture->error()));
    PLOTVANE_VERIFY_RENDERER(*m_fixture);
}

void tst_PieChartBand::samePixelsAsWholeQuads_data()
{
    QTest::addColumn<Rings>("rings");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("scale");

    const QSizeF square(240, 240);
    QTest::newRow("donut, 60 segments") << Rings{{150, 240, sections(60)}} << square << 0.0 << 1.0;
    QTest::newRow("donut, 300 segments, round ends")
        << Rings{{150, 240, sections(300), 0, 360, true}} << square << 0.0 << 1.0;
    QTest::newRow("disc, 1000 segments") << Rings{{0, 240, sections(1000)}} << square << 0.0 << 1.0;
    QTest::newRow("disc, 1000 segments, odd size") << Rings{{0, 201, sections(1000)}} << QSizeF(201, 201) << 0.0 << 1.0;
    QTest::newRow("thin ring, 100 segments") << Rings{{236, 240, sections(100)}} << square << 0.0 << 1.0;
    // Four rings with gaps between them, as the chart stacks them, the last one filled.
    QTest::newRow("four rings with gaps")
        << Rings{{204, 240, sections(50)}, {160, 196, sections(50)}, {116, 152, sections(50)}, {0, 108, sections(50)}}
        << square << 0.0 << 1.0;
    QTest::newRow("four rings with gaps, round ends, partial")
        << Rings{{204, 240, sections(50), -60, 200, true}, {160, 196, sections(50), -60, 200, true},
                 {116, 152, sections(50), -60, 200, true}, {0, 108, sections(50), -60, 200, true}}
        << square << 0.0 << 1.0;
    QTest::newRow("partial sweep, donut, round ends") << Rings{{100, 240, sections(8), -30, 60, true}} << square << 0.0 << 1.0;
    QTest::newRow("partial sweep, disc") << Rings{{0, 240, sections(5), 200, 250}} << square << 0.0 << 1.0;
    QTest::newRow("partial sweep, disc, round ends") << Rings{{0, 240, sections(5), 10, 40, true}} << square << 0.0 << 1.0;
    QTest::newRow("partial sweep, almost half") << Rings{{0, 240, sections(7), 0, 175}} << square << 0.0 << 1.0;
    QTest::newRow("partial sweep from twelve, odd size")
        << Rings{{0, 201, sections(6), 0, 90}} << QSizeF(201, 201) << 0.0 << 1.0;
    QTest::newRow("partial sweep, 240 segments") << Rings{{100, 240, sections(240), 45, 285}} << square << 0.0 << 1.0;
    QTest::newRow("backwards sweep, round ends") << Rings{{100, 240, sections(4), 120, 40, true}} << square << 0.0 << 1.0;
    QTest::newRow("empty sweep") << Rings{{100, 240, sections(3), 90, 90}} << square << 0.0 << 1.0;
    QTest::newRow("ring past the centre, partial") << Rings{{-120, 240, sections(6), 20, 100}} << square << 0.0 << 1.0;
    QTest::newRow("wide item, partial") << Rings{{60, 120, sections(9), -45, 45, true}} << QSizeF(250, 120) << 0.0 << 1.0;
    QTest::newRow("rotated, partial") << Rings{{0, 240, sections(9), 30, 100, true}} << square << 33.0 << 1.0;
    QTest::newRow("rotated, 300 segments") << Rings{{120, 240, sections(300)}} << square << 17.0 << 1.0;
    // Scaled down, an item pixel is less than a device pixel: the band reaches further.
    QTest::newRow("scaled down, partial, round ends")
        << Rings{{120, 240, sections(9), 10, 80, true}} << square << 0.0 << 0.3;
    QTest::newRow("scaled down, 300 segments") << Rings{{0, 240, sections(300)}} << square << 0.0 << 0.25;
    QTest::newRow("scaled up, partial") << Rings{{40, 240, sections(9), 100, 170}} << square << 0.0 << 2.0;
}

void tst_PieChartBand::samePixelsAsWholeQuads()
{
    QFETCH(Rings, rings);
    QFETCH(QSizeF, size);
    QFETCH(double, rotation);
    QFETCH(double, scale);

    auto item = std::make_unique<RingsItem>(m_fixture->rootItem());
    item->setPosition(QPointF(20, 20));
    item->setSize(size);
    item->setRotation(rotation);
    item->setScale(scale);

    item->show(rings, true);
    const QImage expected = m_fixture->grab();
    item->show(rings, false);
    const QImage actual = m_fixture->grab();
    QCOMPARE(actual.size(), expected.size());
    // The quads must have drawn something, or the comparison proves nothing.
    QVERIFY(pixelsDifferingFrom(expected, QColor("black"), 0).size() > 0);
    // Other triangles interpolate the same uv with other rounding: at an anti-aliased edge a
    // channel may round the other way, by one step and no more.
    const auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1
            && std::abs(qBlue(a) - qBlue(b)) <= 1 && std::abs(qAlpha(a) - qAlpha(b)) <= 1;
    };
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (!close(actual.pixel(x, y), expected.pixel(x, y)) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 instead of %5")
                            .arg(differing).arg(first.x()).arg(first.y())
                            .arg(QColor::fromRgba(actual.pixel(first)).name(QColor::HexArgb),
                                 QColor::fromRgba(expected.pixel(first)).name(QColor::HexArgb))));
}

QTEST_MAIN(tst_PieChartBand)
#include "tst_piechartband.moc"
