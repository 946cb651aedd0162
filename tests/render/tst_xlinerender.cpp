#include "chartinspector_p.h"
#include "linechart.h"
#include "renderfixture.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace Plotvane;

// Lines placed by an x source, drawn by the real renderer and compared pixel by pixel with
// QPainter's polyline through the same (x, y) data, placed here from the data alone: uneven,
// turning, dense and bad x values, logarithmic axes. Run at scale factors 1 and 2.
class tst_XLineRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesPainter_data();
    void matchesPainter();
    void turningLineIsFilledPerStretch();
};

namespace {
const QColor Window(Qt::black); // the fixture's window colour
const QColor Line(Qt::red);
const QSize ChartSize(400, 300);

// What a value list reads as in QML: numbers, NaN, Infinity and text.
QByteArray jsValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return '"' + value.toString().toUtf8() + '"';
    const double number = value.toDouble();
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    return QByteArray::number(number, 'g', 17);
}

QByteArray array(const QVariantList &values)
{
    QByteArrayList parts;
    for (const QVariant &value : values)
        parts.append(jsValue(value));
    return "ArraySource { array: [" + parts.join(", ") + "] }";
}

QVariantList numbers(const QList<double> &values)
{
    return QVariantList(values.cbegin(), values.cend());
}

struct Axis
{
    // Fixed bounds (from, to); empty: automatic over the data's finite values.
    QList<double> fixed;
    bool logarithmic = false;
};

// The test's own reading of the documented rules: an x that is not a finite number (or not
// above 0 on a logarithmic axis) has no place, text reads as the number it spells or 0; the
// automatic x range runs from the smallest placed x to the largest.
struct Placement
{
    QVariantList xs;
    QList<double> ys;
    Axis x;
    Axis y;

    static double read(const QVariant &value)
    {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? number : 0.0;
    }
    bool placed(double value, const Axis &axis) const
    {
        return std::isfinite(value) && (!axis.logarithmic || value > 0.0);
    }
    std::pair<double, double> xBounds() const
    {
        if (x.fixed.size() == 2)
            return {x.fixed.at(0), x.fixed.at(1)};
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const QVariant &value : xs) {
            const double number = read(value);
            if (placed(number, x)) {
                low = std::min(low, number);
                high = std::max(high, number);
            }
        }
        return {low, high};
    }
    static double fraction(double value, double low, double high, bool logarithmic)
    {
        return logarithmic ? std::log(value / low) / std::log(high / low) : (value - low) / (high - low);
    }
    // The polyline in item pixels, in data order.
    QPolygonF polyline(QSizeF size) const
    {
        const auto [low, high] = xBounds();
        QPolygonF polygon;
        for (qsizetype i = 0; i < std::min(xs.size(), ys.size()); ++i) {
            const double xValue = read(xs.at(i));
            const double yValue = ys.at(i);
            if (!placed(xValue, x) || !placed(yValue, y))
                continue;
            const double px = fraction(xValue, low, high, x.logarithmic) * size.width();
            const double py = (1.0 - fraction(yValue, y.fixed.at(0), y.fixed.at(1), y.logarithmic)) * size.height();
            polygon.append(QPointF(px, py));
        }
        return polygon;
    }
};

QByteArray rangeProperties(const Axis &axis)
{
    QByteArray text;
    if (axis.fixed.size() == 2)
        text += "automatic: false; from: " + QByteArray::number(axis.fixed.at(0), 'g', 17)
            + "; to: " + QByteArray::number(axis.fixed.at(1), 'g', 17) + "; ";
    if (axis.logarithmic)
        text += "scale: Range.Logarithmic; ";
    return text;
}

// Distance from p to the nearest span of the polyline; spans far beside p in x are skipped
// where the polyline runs left to right.
double distanceTo(const QPolygonF &line, QPointF p, bool increasing)
{
    double nearest = std::numeric_limits<double>::max();
    qsizetype from = 0;
    if (increasing) {
        const auto it = std::lower_bound(line.cbegin(), line.cend(), p.x() - 6.0,
                                         [](const QPointF &a, double x) { return a.x() < x; });
        from = std::max<qsizetype>(0, (it - line.cbegin()) - 1);
    }
    for (qsizetype k = from; k + 1 < line.size(); ++k) {
        const QPointF a = line.at(k);
        if (increasing && a.x() > p.x() + 6.0)
            break;
        const QPointF e = line.at(k + 1) - a;
        const double length2 = QPointF::dotProduct(e, e);
        const double t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(p - a, e) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + e * t);
        nearest = std::min(nearest, std::hypot(d.x(), d.y()));
    }
    return nearest;
}

QList<double> linear(qsizetype count, double from, double to)
{
    QList<double> values;
    for (qsizetype k = 0; k < count; ++k)
        values.append(from + (to - from) * double(k) / double(count - 1));
    return values;
}
}

Q_DECLARE_METATYPE(Axis)

void tst_XLineRender::matchesPainter_data()
{
    QTest::addColumn<QVariantList>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<Axis>("x");
    QTest::addColumn<Axis>("y");

    const Axis automatic;
    const Axis y04 {{0.0, 4.0}, false};
    std::minstd_rand random(20);
    const auto uniform = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };

    // Samples at irregular times: gaps of 1 to 40 units.
    QVariantList uneven;
    QList<double> unevenY;
    double t = 1000.0;
    for (int k = 0; k < 40; ++k) {
        uneven.append(t);
        unevenY.append(2.0 + 1.5 * std::sin(t * 0.01));
        t += k % 7 == 0 ? 40.0 : uniform(1.0, 12.0);
    }
    QTest::newRow("uneven") << uneven << unevenY << automatic << y04;
    QTest::newRow("uneven, x range clipping") << uneven << unevenY << Axis {{1100.0, 1250.0}, false} << y04;

    // A loop that goes back and forth across the chart.
    QVariantList loop;
    QList<double> loopY;
    for (int k = 0; k < 120; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 119.0;
        loop.append(std::sin(3.0 * a));
        loopY.append(2.0 + 1.6 * std::sin(2.0 * a + 0.5));
    }
    QTest::newRow("non-monotone loop") << loop << loopY << automatic << y04;
    QTest::newRow("non-monotone, clipped") << loop << loopY << Axis {{-0.5, 0.7}, false} << y04;

    // 20,000 increasing x, clustered and sparse by turns: the dense path by x columns.
    QVariantList dense;
    QList<double> denseY;
    double x = 0.0;
    for (int k = 0; k < 20000; ++k) {
        dense.append(x);
        denseY.append(2.0 + 1.6 * std::sin(x * 0.013) * std::cos(k * 0.002) + uniform(-0.2, 0.2));
        x += (k / 2000) % 2 ? uniform(0.0, 0.4) : uniform(0.0, 0.04);
    }
    QTest::newRow("dense x") << dense << denseY << automatic << y04;
    QTest::newRow("dense x, zoomed in") << dense << denseY << Axis {{200.0, 260.0}, false} << y04;
    // A reversed range mirrors the line: it runs right to left.
    QTest::newRow("dense x, reversed range") << dense << denseY << Axis {{260.0, 200.0}, false} << y04;

    // A decay over six decades on a logarithmic y axis, with values at and below 0 left out.
    QVariantList decayX = numbers(linear(60, 0.0, 10.0));
    QList<double> decay;
    for (int k = 0; k < 60; ++k)
        decay.append(k % 17 == 5 ? (k % 2 ? 0.0 : -3.0) : 1000.0 * std::exp(-1.3 * k * 10.0 / 59.0));
    QTest::newRow("log y") << decayX << decay << automatic << Axis {{0.001, 1000.0}, true};
    // A power law on both logarithmic axes is a straight line.
    QVariantList powerX;
    QList<double> power;
    for (int k = 0; k < 50; ++k) {
        const double xv = std::pow(10.0, -2.0 + 5.0 * k / 49.0);
        powerX.append(xv);
        power.append(3.0 * std::pow(xv, -0.6) * (1.0 + 0.3 * std::sin(k)));
    }
    powerX.append(0.0);
    power.append(1.0);
    QTest::newRow("log x and y") << powerX << power << Axis {{}, true} << Axis {{0.001, 1000.0}, true};

    // Bad x values: NaN and infinities have no place, text reads as its number or 0,
    // decreasing and repeated x are drawn in their order.
    const QVariantList bad {0.0, 1.0, qQNaN(), 3.0, qInf(), 5.0, -qInf(), QStringLiteral("7"), 6.5, 9.0,
                            QStringLiteral("ten"), 4.0, 4.0, 12.0};
    QList<double> badY;
    for (qsizetype k = 0; k < bad.size(); ++k)
        badY.append(0.5 + 3.0 * std::abs(std::sin(k * 1.1)));
    QTest::newRow("bad x") << bad << badY << automatic << y04;
    const QVariantList duplicates {0.0, 2.0, 2.0, 2.0, 5.0, 5.0, 8.0};
    QTest::newRow("repeated x") << duplicates << QList<double> {1.0, 1.0, 3.5, 0.5, 2.0, 3.0, 3.0} << automatic << y04;
}

// Every pixel that the reference covers has the line within a pixel, no pixel farther from
// the polyline than 2 pixels has it, and nothing is drawn outside the item's x range.
void tst_XLineRender::matchesPainter()
{
    QFETCH(QVariantList, xs);
    QFETCH(QList<double>, ys);
    QFETCH(Axis, x);
    QFETCH(Axis, y);

    RenderFixture fixture(ChartSize);
    const QByteArray qml = "import QtQuick\nimport org.orvik.plotvane\nLineChart {\n    objectName: \"chart\"\n"
                           "    xRange { " + rangeProperties(x) + "}\n    yRange { " + rangeProperties(y) + "}\n"
                           "    xSource: " + array(xs) + "\n    valueSources: " + array(numbers(ys)) + "\n"
                           "    colorSource: ArraySource { array: [\"red\"] }\n}\n";
    if (x.logarithmic || y.logarithmic)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("values at or below 0 on the logarithmic . range are left out"));
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab().convertToFormat(QImage::Format_ARGB32);
    const double ratio = image.devicePixelRatio();

    // Bounded: every stored point is finite and near the item.
    auto *chart = qobject_cast<LineChart *>(fixture.rootItem());
    QVERIFY(chart);
    for (const QVector2D &point : ChartInspector::points(*chart, 0)) {
        QVERIFY(std::isfinite(point.x()) && std::isfinite(point.y()));
        QVERIFY2(std::abs(point.x()) < 1e5f, qPrintable(QString::number(point.x())));
    }

    const Placement placement {xs, ys, x, y};
    const QPolygonF line = placement.polyline(ChartSize);
    const bool increasing = std::is_sorted(line.cbegin(), line.cend(),
                                           [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QImage reference(image.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Window);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setClipRect(QRectF(QPointF(0, 0), ChartSize));
        painter.setPen(QPen(Line, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }
    reference = reference.convertToFormat(QImage::Format_ARGB32);

    const auto covered = [](const QImage &picture, int px, int py) { return qRed(picture.pixel(px, py)) >= 112; };
    const auto traced = [](const QImage &picture, int px, int py) { return qRed(picture.pixel(px, py)) >= 48; };
    const int reach = int(std::ceil(ratio));
    int referencePixels = 0;
    QStringList missing;
    QStringList stray;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            if (covered(reference, px, py)) {
                ++referencePixels;
                bool found = false;
                for (int dy = -reach; dy <= reach && !found; ++dy) {
                    for (int dx = -reach; dx <= reach && !found; ++dx) {
                        const int nx = px + dx;
                        const int ny = py + dy;
                        found = nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && covered(image, nx, ny);
                    }
                }
                if (!found)
                    missing.append(QStringLiteral("(%1, %2)").arg(px).arg(py));
            }
            if (traced(image, px, py)) {
                const QPointF at((px + 0.5) / ratio, (py + 0.5) / ratio);
                if (distanceTo(line, at, increasing) > 2.0)
                    stray.append(QStringLiteral("(%1, %2)").arg(px).arg(py));
            }
        }
    }
    QVERIFY(referencePixels > image.width() / 8);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 reference pixels lack the line: %3")
                                               .arg(missing.size()).arg(referencePixels)
                                               .arg(missing.mid(0, 12).join(QLatin1Char(' ')))));
    QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("%1 pixels show the line too far from it: %2")
                                             .arg(stray.size()).arg(stray.mid(0, 12).join(QLatin1Char(' ')))));
}

// A line that turns back has the area below each stretch filled; where two stretches lie
// over one another the fills add up, and the window shows above the highest one.
void tst_XLineRender::turningLineIsFilledPerStretch()
{
    RenderFixture fixture(ChartSize);
    // Out to the right at height 1, back to the left at height 3.
    QVERIFY2(fixture.load("import QtQuick\nimport org.orvik.plotvane\nLineChart {\n"
                          "    yRange { automatic: false; from: 0; to: 4 }\n"
                          "    xSource: ArraySource { array: [0, 10, 0] }\n"
                          "    valueSources: ArraySource { array: [1, 1, 3] }\n"
                          "    colorSource: ArraySource { array: [\"red\"] }\n"
                          "    fillColorSource: ArraySource { array: [\"#800000ff\"] }\n}\n"),
             qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const QImage image = fixture.grab();
    const double w = ChartSize.width();
    const double h = ChartSize.height();
    // Above both stretches, where the line back (from (10, 1) to (0, 3)) is high above.
    const double xMid = 0.25 * w;
    const double backY = (1.0 - (1.0 + 2.0 * 0.75) / 4.0) * h; // the return stretch at xMid
    PLOTVANE_COMPARE_COLOR(pixelAt(image, xMid, backY - 20.0), Window, 8);
    // Below the return stretch but above the first one: one fill.
    const QColor once = compositeOver(QColor(0, 0, 255, 128), Window);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, xMid, (backY + 0.75 * h) / 2.0), once, 10);
    // Below both: two fills.
    const QColor twice = compositeOver(QColor(0, 0, 255, 128), once);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, xMid, 0.9 * h), twice, 10);
}

QTEST_MAIN(tst_XLineRender)
#include "tst_xlinerender.moc"
