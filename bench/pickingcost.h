#pragma once

#include "framestatistics.h"

#include <QtCore/QSize>
#include <QtCore/QString>

class QuickHost;

// What reading a line chart back costs beside drawing it: pointAt() and pointsAt() on one
// line of many points, in the chart the frames were measured with. In milliseconds. No peer
// answers the same question: Qt Charts has no picking, and QCustomPlot's selectTest() gives
// no distance at all for about half of the positions over a dense line, however tolerant.
struct PickingResult
{
    qint64 points = 0;
    Spread frame;
    Spread pointAt;
    Spread pointsAt;
};

class PickingCost
{
public:
    // Empty (points 0) when the scene does not load; error says why.
    static PickingResult measure(QuickHost &host, QSize window, int points, int frames, int queries, QString *error);
    // The report's table of results.
    static QString table(const QList<PickingResult> &results);
};
