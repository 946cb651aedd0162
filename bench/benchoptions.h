#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QCoreApplication;

// How much to measure: the full run, or the smoke pass (a few frames of tiny scenes).
struct BenchOptions
{
    bool smoke = false;
    int frames = 100;     // timed frames per contender and scenario
    int rounds = 10;      // the frames are split into rounds, contenders alternating
    int warmupFrames = 5; // untimed frames after building each chart
    QString outputDir = QStringLiteral("bench-results");
    QStringList only;     // scenario groups to run; empty: all
    QStringList contenders; // contender keys to run; empty: all this build has
    // Set in the child process that measures the lines at scale factor 2: where its result goes.
    QString scaleFactorChild;

    // Sizes of the scenes.
    QSize window{1200, 600};
    int lineSeries = 8;
    int linePoints = 10000;
    int barSeries = 4;
    int barPoints = 500;
    int pieRings = 4;
    int pieSegments = 50;
    int controlSeries = 4;
    int controlPoints = 300;
    QList<int> scalingPoints{1000, 10000, 100000, 1000000};
    QList<int> scatterPoints{100000, 1000000};

    // Parses the command line; prints help or an error and exits where needed.
    static BenchOptions parse(const QCoreApplication &app);
    bool wants(const QString &scenario) const;
    bool wantsContender(const QString &key) const;
};
