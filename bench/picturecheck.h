#pragma once

#include "contender.h"

// Whether a contender's last picture of a scenario really shows the data it was given.
struct PictureVerdict
{
    bool passed = false;
    QString reason;         // why it failed, empty when it passed
    qint64 dataPixels = 0;  // pixels in a series colour
    double coverage = 0.0;  // share of the middle columns that hold data pixels
};

class PictureCheck
{
public:
    // last: the picture right after the last timed frame; settled: the same after every
    // pending event and one more frame without new data; next: after one more frame with new
    // values; previous: this contender's picture of the scenario before (may be null).
    static PictureVerdict judge(const ChartShape &shape, const QImage &last, const QImage &settled,
                                const QImage &next, const QImage &previous);

    // Series colours are saturated; background, axes, grid and labels are grey.
    static bool isDataPixel(QRgb pixel);
    static qint64 dataPixelCount(const QImage &image);
    static double columnCoverage(const QImage &image);
    static qint64 differingPixels(const QImage &a, const QImage &b);
};
