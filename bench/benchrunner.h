#pragma once

#include "benchoptions.h"
#include "contender.h"
#include "framestatistics.h"
#include "pickingcost.h"
#include "machineinfo.h"
#include "picturecheck.h"
#include "pixeltruth.h"

#include <QtCore/QHash>

#include <memory>
#include <vector>

class PlotvaneContender;

// One measured scene, with its floor: the same scene with 2 points per series, measured by
// each contender in the same rounds as the scene, so that drift of the machine cancels.
struct Scenario
{
    QString name;      // file-name friendly, e.g. "lines", "scaling-100k"
    QString group;     // what --only selects: lines, bars, pie, scaling
    QString title;
    ChartShape shape;
    QString floorTitle; // empty: no floor
    ChartShape floorShape;

    bool hasFloor() const { return !floorTitle.isEmpty(); }
};

struct ContenderFigure
{
    QString key;
    QString title;
    bool measured = false;
    QString unavailable; // why there is no figure
    FrameStatistics frames;
    bool floorMeasured = false;
    FrameStatistics floorFrames;
    // Per round: the median total of the scene's frames and of the floor's.
    std::vector<double> roundTotals;
    std::vector<double> roundFloors;
    PictureVerdict proof;
    bool truthChecked = false;
    PixelTruthVerdict truth; // lines only: the picture against a QPainter reference
    QString picture;     // file name of the last frame's picture, in the output folder

    // The data cost (total − floor) of each round; empty without a floor.
    std::vector<double> roundCosts() const;
    // Passed the picture checks, the pixel truth included where it was checked.
    bool proven() const { return proof.passed && (!truthChecked || truth.passed); }
};

struct ScenarioResult
{
    Scenario scenario;
    QList<ContenderFigure> figures;

    const ContenderFigure *figure(const QString &key) const;
};

struct MemoryFigure
{
    QString key;
    QString title;
    bool measured = false;
    QString unavailable;
    double heapPerPoint = 0.0;
    double residentPerPoint = 0.0;
    // The highest resident set size while building and presenting, over the same start.
    bool peakMeasured = false;
    double peakResidentPerPoint = 0.0;
    // The peak of the application's own data made the same way without a chart (the QML
    // feed's JavaScript arrays); unmeasured where that data is made before the start.
    bool applicationMeasured = false;
    double applicationPeakPerPoint = 0.0;
};

struct MemoryResult
{
    Scenario scenario;
    QList<MemoryFigure> figures;
};

struct TouchResult
{
    Scenario scenario;
    Spread pass; // milliseconds for one pass over every point
};

// Plotvane's frames whose data did not change, against an empty Qt Quick frame.
struct UnchangedResult
{
    Scenario scenario;
    FrameStatistics frames;
};

struct BenchResults
{
    BenchOptions options;
    MachineInfo machine;
    QList<QPair<QString, QString>> contenders; // key, title, in table order
    QList<ScenarioResult> scenarios;
    FrameStatistics emptyQuickFrame;
    QList<UnchangedResult> unchanged;
    QList<TouchResult> touch;
    QList<PickingResult> picking;
    QList<MemoryResult> memory;
    double seconds = 0.0;

    const ScenarioResult *scenario(const QString &name) const;
};

// Median of the values and their least and largest, as a Spread (p10 and p90 hold min and max).
Spread medianAndRange(std::vector<double> values);

// Runs every scenario for every contender, alternating them round by round, checks each
// last picture and writes the table.
class BenchRunner
{
public:
    explicit BenchRunner(const BenchOptions &options);
    ~BenchRunner();

    // 0 when every contender that should have produced figures did; 1 otherwise.
    int run();

private:
    QList<Scenario> scenarios() const;
    bool wanted(const Scenario &scenario) const;
    ScenarioResult measure(const Scenario &scenario);
    void measureEmptyFrame();
    TouchResult measureTouch(const Scenario &scenario);
    MemoryResult measureMemory(const Scenario &scenario);
    UnchangedResult measureUnchanged(const Scenario &scenario);
    void fail(const QString &message);

    BenchOptions m_options;
    std::vector<std::unique_ptr<Contender>> m_contenders;
    // A second window per contender for the floor, in the same order.
    std::vector<std::unique_ptr<Contender>> m_floorContenders;
    PlotvaneContender *m_plotvane = nullptr;
    QHash<QString, QImage> m_previousPictures;
    BenchResults m_results;
    QStringList m_failures;
};
