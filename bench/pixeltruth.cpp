/*
 * Checks a line picture by drawing the same polyline itself and comparing the two pixel by pixel.
 * judge() strokes each series twice, thin and wide, and then goes over the picture: thin pixels
 * must find the series' colour close by, and coloured pixels must lie inside the wide stroke.
 * Points are in logical pixels and reach device pixels through the painter's scale; the loops and
 * the reported positions are in device pixels.
 */
#include "pixeltruth.h"

#include "dataset.h"
#include "picturecheck.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace {
constexpr double hueTolerance = 12.0;   // degrees; the palette's hues lie at least 19 apart
constexpr int coveredAlpha = 128;       // a reference pixel: covered at least half
constexpr double nearSlack = 1.5;       // px beyond half the line width

double hueDistance(double a, double b)
{
    // Hue is a circle: 350 and 10 differ by 340 one way and by 20 the other, and 20 is the answer.
    const double d = std::abs(a - b);
    return std::min(d, 360.0 - d);
}

QPolygonF polyline(std::span<const double> values, const QRectF &area)
{
    QPolygonF points;
    points.reserve(qsizetype(values.size()));
    // At least 1, so a single value does not divide by zero and lands on the left edge.
    const double last = double(std::max<size_t>(values.size(), 2) - 1);
    const double range = DataSet::maximumValue - DataSet::minimumValue;
    for (size_t k = 0; k < values.size(); ++k) {
        // Five values over a width of 400 fall at 0, 100, 200, 300 and 400 from the left. Pictures
        // count y downwards, so the minimum value sits at the bottom.
        points.append(QPointF(area.left() + double(k) / last * area.width(),
                              area.bottom() - (values[k] - DataSet::minimumValue) / range * area.height()));
    }
    return points;
}

// The polyline's coverage as alpha, stroked with the given width and round joins and caps.
QImage stroke(const QPolygonF &points, QSize size, double width, double scale)
{
    QImage image(size, QImage::Format_Alpha8);
    // A new QImage holds undefined memory, so it has to be cleared before anything is drawn over
    // it.
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is scaled along with the points: a width of 1 covers 2 device pixels at scale 2.
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points);
    return image;
}
}

bool PixelTruth::hasSeriesColor(QRgb pixel, int series)
{
    if (!PictureCheck::isDataPixel(pixel))
        return false;
    const QList<QColor> palette = benchPalette();
    // Grey has no hue, but the chroma test above has already turned grey pixels away.
    const double hue = QColor::fromRgb(pixel).hsvHueF() * 360.0;
    int nearest = -1;
    // Starting at the tolerance leaves nearest at -1 for a hue more than 12 degrees from the whole
    // palette, and -1 matches no series.
    double best = hueTolerance;
    for (int i = 0; i < palette.size(); ++i) {
        const double d = hueDistance(hue, palette.at(i).hsvHueF() * 360.0);
        if (d <= best) {
            best = d;
            nearest = i;
        }
    }
    // The palette repeats, so series that are a palette length apart share a colour and cannot be
    // told apart here.
    return nearest == series % palette.size();
}

PixelTruthVerdict PixelTruth::judge(const QImage &picture, const DataSet &data, const QRectF &plotArea,
                                    double lineWidth, double scale)
{
    PixelTruthVerdict verdict;
    if (picture.isNull() || plotArea.isEmpty()) {
        verdict.reason = QStringLiteral("no picture or no plot area");
        return verdict;
    }
    // The pixel loops read QRgb, whatever format the picture came in.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QSize size = image.size();
    // Columns at the plot's left and right border may be clipped by the contender.
    const int firstColumn = int(std::ceil(plotArea.left() * scale)) + 1;
    // For a plot from 0 to 800 at scale 1 the columns 1 to 798 are checked, leaving out 0 and 799.
    const int lastColumn = int(std::floor(plotArea.right() * scale)) - 2;
    // The line's colour is looked for within 1 logical pixel.
    const int reach = std::max(1, int(std::lround(scale)));

    for (int s = 0; s < data.seriesCount(); ++s) {
        const QPolygonF points = polyline(data.series(s), plotArea);
        const QImage reference = stroke(points, size, 1.0, scale);
        // The slack goes on both sides: a line width of 1 gives a stroke 4 wide, which reaches 2
        // px from the polyline.
        const QImage nearby = stroke(points, size, lineWidth + 2.0 * nearSlack, scale);
        for (int y = 0; y < size.height(); ++y) {
            const uchar *ref = reference.constScanLine(y);
            const uchar *near = nearby.constScanLine(y);
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // The counter only moves when the tests before it hold, and its old value of 0
                // marks the first stray. This stands before the column limits, so strays at the
                // plot's border and outside the plot count too.
                if (hasSeriesColor(line[x], s) && near[x] < coveredAlpha && verdict.strayPixels++ == 0)
                    verdict.firstStray = QPoint(x, y);
                if (ref[x] < coveredAlpha || x < firstColumn || x > lastColumn)
                    continue;
                ++verdict.referencePixels;
                bool found = false;
                // Searches a square around the pixel, 3 × 3 at scale 1 and 5 × 5 at scale 2, and
                // stops at the first match.
                for (int dy = -reach; dy <= reach && !found; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= size.height())
                        continue;
                    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(yy));
                    for (int dx = -reach; dx <= reach && !found; ++dx) {
                        const int xx = x + dx;
                        // The bounds come first, so row is not read outside the picture.
                        found = xx >= 0 && xx < size.width() && hasSeriesColor(row[xx], s);
                    }
                }
                if (!found && verdict.missedPixels++ == 0)
                    verdict.firstMissed = QPoint(x, y);
            }
        }
    }

    QStringList failures;
    // Without this a reference that left no pixels to check would miss none and could pass.
    if (verdict.referencePixels == 0)
        failures.append(QStringLiteral("no reference pixels"));
    if (verdict.missedPixels > 0) {
        failures.append(QStringLiteral("%1 of %2 reference pixels (%3 %) without line colour within 1 px, the first at (%4, %5)")
                            .arg(verdict.missedPixels)
                            .arg(verdict.referencePixels)
                            .arg(100.0 * double(verdict.missedPixels) / double(std::max<qint64>(verdict.referencePixels, 1)), 0, 'f', 2)
                            .arg(verdict.firstMissed.x())
                            .arg(verdict.firstMissed.y()));
    }
    if (verdict.strayPixels > 0)
        failures.append(QStringLiteral("%1 line-coloured pixels off the line, the first at (%2, %3)")
                            .arg(verdict.strayPixels)
                            .arg(verdict.firstStray.x())
                            .arg(verdict.firstStray.y()));
    verdict.passed = failures.isEmpty();
    verdict.reason = failures.join(QStringLiteral("; "));
    return verdict;
}
