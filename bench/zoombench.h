#pragma once

#include "benchoptions.h"
#include "framestatistics.h"

#include <QtCore/QString>

// The "zoom" scene: one line of a million points, zoomed in and out around the middle and
// panned step by step, beside a data frame of the same line (every value changed). Plotvane
// zooms through a ChartViewport; QCustomPlot gets QCPAxis::setRange() and replot().
class ZoomBench
{
public:
    struct Row
    {
        QString title;
        FrameStatistics data; // every value changed
        FrameStatistics zoom; // zoom in or out by ZoomStep around the middle
        FrameStatistics pan;  // a pan by a tenth of the width, zoomed in twice
        QString unavailable;
    };

    explicit ZoomBench(const BenchOptions &options);

    // Measures every contender this build has; the Markdown section of the report.
    QString run();

private:
    Row measurePlotvane();
    Row measureQCustomPlot();

    BenchOptions m_options;
    int m_points = 1000000;
};
