/*
 * Judges by counting pixels whether a chart picture shows its data, without knowing where the
 * marks should lie. judge() runs two tests on the last picture alone, the amount of coloured
 * pixels and their spread over the columns, then compares it with the other pictures for staleness
 * and change. Failures are collected instead of returned at the first, so one reason can name
 * several. Nothing is kept between calls. Scan lines are read as QRgb, so the images must be in a
 * 32-bit format.
 */
#include "picturecheck.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int minimumChroma = 64;        // max − min channel of a series colour, anti-aliased edges included
constexpr int channelTolerance = 16;     // what still counts as the same pixel
constexpr double middleStart = 0.15;     // columns checked for coverage: the middle 70 %,
constexpr double middleEnd = 0.85;       // clear of every contender's axis margins
constexpr double staleShare = 0.001;     // at most this share may still change after the frame
constexpr double changedShare = 0.0005;  // at least this share must change with new data

// What the data must at least cover, per chart kind.
qint64 minimumDataPixels(const ChartShape &shape)
{
    // Widened before multiplying, so the product is computed in 64 bits.
    const qint64 area = qint64(shape.window.width()) * shape.window.height();
    switch (shape.kind) {
    case ChartKind::Lines:
    case ChartKind::Scatter:
    // A line or point series needs pixels in proportion to the width, not the area: 4 series in a
    // window 1000 wide must show 1200.
    case ChartKind::Control: return qint64(0.3 * shape.window.width() * shape.series);
    case ChartKind::Bars: return area / 50;
    case ChartKind::Pie: return area / 20;
    }
    return 1;
}

double minimumCoverage(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Lines:
    case ChartKind::Scatter:
    case ChartKind::Control: return 0.9;
    case ChartKind::Bars: return 0.3; // bars of collapsed categories cover a sliver only
    // No coverage is below 0.0, so this switches the column test off for pies.
    case ChartKind::Pie: return 0.0;
    }
    return 0.0;
}
}

bool PictureCheck::isDataPixel(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    // Grey has equal channels and scores 0; (200, 80, 80) scores 120 and counts as data.
    return std::max({r, g, b}) - std::min({r, g, b}) >= minimumChroma;
}

qint64 PictureCheck::dataPixelCount(const QImage &image)
{
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        count += std::count_if(line, line + image.width(), &PictureCheck::isDataPixel);
    }
    return count;
}

double PictureCheck::columnCoverage(const QImage &image)
{
    // A picture 1000 wide is checked from column 150 up to and including 849.
    const int first = int(image.width() * middleStart);
    const int last = int(image.width() * middleEnd);
    std::vector<bool> covered(size_t(std::max(last - first, 0)), false);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = first; x < last; ++x) {
            if (isDataPixel(line[x]))
                covered[size_t(x - first)] = true;
        }
    }
    // A picture a pixel or so wide has no middle columns; this avoids dividing by zero.
    if (covered.empty())
        return 0.0;
    return double(std::count(covered.begin(), covered.end(), true)) / double(covered.size());
}

qint64 PictureCheck::differingPixels(const QImage &a, const QImage &b)
{
    // Pictures of different size count as differing everywhere, and the loop below may then index
    // both with the size of a.
    if (a.size() != b.size())
        return qint64(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    qint64 count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // One channel beyond the tolerance is enough; a difference of exactly 16 still counts
            // as the same.
            if (std::abs(qRed(la[x]) - qRed(lb[x])) > channelTolerance
                || std::abs(qGreen(la[x]) - qGreen(lb[x])) > channelTolerance
                || std::abs(qBlue(la[x]) - qBlue(lb[x])) > channelTolerance)
                ++count;
        }
    }
    return count;
}

PictureVerdict PictureCheck::judge(const ChartShape &shape, const QImage &last, const QImage &settled,
                                   const QImage &next, const QImage &previous)
{
    PictureVerdict verdict;
    if (last.isNull()) {
        verdict.reason = QStringLiteral("no picture");
        return verdict;
    }
    const qint64 area = qint64(last.width()) * last.height();
    verdict.dataPixels = dataPixelCount(last);
    verdict.coverage = columnCoverage(last);

    QStringList failures;
    if (verdict.dataPixels < minimumDataPixels(shape))
        failures.append(QStringLiteral("too few data pixels (%1)").arg(verdict.dataPixels));
    if (verdict.coverage < minimumCoverage(shape.kind))
        failures.append(QStringLiteral("data in only %1 % of the columns").arg(qRound(verdict.coverage * 100)));
    // In a picture of 1000 × 600 up to 600 pixels may still change.
    if (differingPixels(last, settled) > qint64(area * staleShare))
        failures.append(QStringLiteral("stale: the picture still changed after the frame"));
    // Here 1000 × 600 asks for 300 changed pixels; the floor of 20 takes over for pictures under
    // 40,000 pixels, where the share alone would ask for next to nothing.
    if (differingPixels(last, next) < std::max<qint64>(qint64(area * changedShare), 20))
        failures.append(QStringLiteral("did not follow new values"));
    // Without a previous picture there is nothing to compare, and the test is skipped.
    if (!previous.isNull() && differingPixels(last, previous) < std::max<qint64>(qint64(area * changedShare), 20))
        failures.append(QStringLiteral("same picture as the scenario before"));

    verdict.passed = failures.isEmpty();
    verdict.reason = failures.join(QStringLiteral("; "));
    return verdict;
}
