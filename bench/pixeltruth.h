#pragma once

#include "contender.h"

#include <QtCore/QRectF>

class DataSet;

// Whether a line picture shows the lines where the data says, against a QPainter reference
// (at the picture's scale; the pixels below are logical ones):
// every pixel that the reference polyline (anti-aliased, 1 px) covers at least half has the
// series' colour within 1 px, and no pixel of the series' colour lies farther from the
// polyline than half the line width plus 1.5 px.
struct PixelTruthVerdict
{
    bool passed = false;
    QString reason;            // why it failed, empty when it passed
    qint64 referencePixels = 0;
    qint64 missedPixels = 0;   // reference pixels without the series' colour within 1 px
    qint64 strayPixels = 0;    // series-coloured pixels too far from the polyline
    QPoint firstMissed{-1, -1};
    QPoint firstStray{-1, -1};
};

class PixelTruth
{
public:
    // plotArea: where x 0 … points − 1 and y DataSet::maximumValue … minimumValue fall in the
    // picture's pixels (item coordinates: a pixel's centre lies at half-integers), in logical
    // pixels; the picture has scale device pixels per logical one, and the reference is drawn so.
    static PixelTruthVerdict judge(const QImage &picture, const DataSet &data, const QRectF &plotArea,
                                   double lineWidth, double scale = 1.0);

    // Whether the pixel shows the series colour: saturated, and nearest to it in hue.
    static bool hasSeriesColor(QRgb pixel, int series);
};
