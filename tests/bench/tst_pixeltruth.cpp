#include "dataset.h"
#include "pixeltruth.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>

// The bench's pixel truth: pictures painted here from the data set's own polylines pass;
// pictures with a gap, a stray pixel, a shifted line or the wrong colour fail.
class tst_PixelTruth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void judge_data();
    void judge();
};

namespace {
enum class Fault { None, Gap, Stray, Shifted, OtherColour, Thicker };

// The data set's lines as a contender that draws them exactly would, with the fault.
// size and area in logical pixels, the picture at scale device pixels per logical one.
QImage painted(const DataSet &data, const QRectF &area, QSize size, Fault fault, double scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QList<QColor> palette = benchPalette();
    const double shift = fault == Fault::Shifted ? 3.0 : 0.0;
    for (int s = 0; s < data.seriesCount(); ++s) {
        const std::span<const double> values = data.series(s);
        QPolygonF points;
        for (size_t k = 0; k < values.size(); ++k) {
            points.append(QPointF(area.left() + double(k) / double(values.size() - 1) * area.width(),
                                  area.bottom() - values[k] * area.height() + shift));
        }
        const QColor colour = fault == Fault::OtherColour && s == 1 ? palette.at(2) : palette.at(s % palette.size());
        painter.setPen(QPen(colour, fault == Fault::Thicker ? 7.0 : 1.0));
        painter.drawPolyline(points);
    }
    const QColor first = palette.at(0);
    if (fault == Fault::Gap) {
        // White over every row of a few columns in the middle.
        painter.fillRect(QRectF(size.width() / 2.0, 0, 4, size.height()), Qt::white);
    } else if (fault == Fault::Stray) {
        painter.end();
        // Far from every line: the top left corner is above all bands.
        image.setPixel(5, 1, first.rgb());
    }
    return image;
}
}

Q_DECLARE_METATYPE(Fault)

void tst_PixelTruth::judge_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<bool>("missed");
    QTest::addColumn<bool>("stray");
    QTest::addColumn<double>("scale");      // of the picture
    QTest::addColumn<double>("judgedScale"); // the judge is told

    QTest::newRow("drawn where the data says") << Fault::None << true << false << false << 1.0 << 1.0;
    QTest::newRow("a gap") << Fault::Gap << false << true << false << 1.0 << 1.0;
    QTest::newRow("one stray pixel") << Fault::Stray << false << false << true << 1.0 << 1.0;
    QTest::newRow("shifted by 3 px") << Fault::Shifted << false << true << true << 1.0 << 1.0;
    QTest::newRow("a line in another series' colour") << Fault::OtherColour << false << true << true << 1.0 << 1.0;
    QTest::newRow("lines 7 px wide") << Fault::Thicker << false << false << true << 1.0 << 1.0;
    QTest::newRow("scale 2, drawn where the data says") << Fault::None << true << false << false << 2.0 << 2.0;
    QTest::newRow("scale 2, a gap") << Fault::Gap << false << true << false << 2.0 << 2.0;
    QTest::newRow("scale 2, one stray pixel") << Fault::Stray << false << false << true << 2.0 << 2.0;
    QTest::newRow("scale 2, shifted by 3 px") << Fault::Shifted << false << true << true << 2.0 << 2.0;
    QTest::newRow("scale 2, lines 7 px wide") << Fault::Thicker << false << false << true << 2.0 << 2.0;
    // A reference at the wrong scale finds the lines nowhere near it.
    QTest::newRow("scale 2, judged at scale 1") << Fault::None << false << true << true << 2.0 << 1.0;
}

void tst_PixelTruth::judge()
{
    QFETCH(Fault, fault);
    QFETCH(bool, passes);
    QFETCH(bool, missed);
    QFETCH(bool, stray);
    QFETCH(double, scale);
    QFETCH(double, judgedScale);

    // Dense, noisy lines in their bands, in a plot area with margins as a peer's would have.
    const ChartShape shape{ChartKind::Lines, 4, 2000, QSize(400, 240)};
    DataSet data(shape);
    data.setFrame(7);
    const QRectF area(30.5, 12, 350, 210);
    const QImage picture = painted(data, area, shape.window, fault, scale);

    const PixelTruthVerdict verdict = PixelTruth::judge(picture, data, area, 1.0, judgedScale);
    QVERIFY(verdict.referencePixels > 1000);
    QVERIFY2(verdict.passed == passes, qPrintable(verdict.reason));
    QCOMPARE(verdict.missedPixels > 0, missed);
    QCOMPARE(verdict.strayPixels > 0, stray);
}

QTEST_MAIN(tst_PixelTruth)
#include "tst_pixeltruth.moc"
