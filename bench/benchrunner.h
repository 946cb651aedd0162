#pragma once

#include "benchoptions.h"
#include "contender.h"
#include "framestatistics.h"
#include "machineinfo.h"
#include "picturecheck.h"

#include <QtCore/QHash>

#include <memory>
#include <vector>

class PlotvaneContender;

// One measured scene. Floors are scenarios too: the same scene with 2 points per series.
struct Scenario
{
    QString name;      // file-name friendly, e.g. "lines", "scaling-100k", "lines-floor"
    QString group;     // what --only selects: lines, bars, pie, scaling, floors
    QString title;
    ChartShape shape;
    QString floorName; // the floor whose total is subtracted for the data cost
};

struct ContenderFigure
{
    QString key;
    QString title;
    bool measured = false;
    QString unavailable; // why there is no figure
    FrameStatistics frames;
    PictureVerdict proof;
    QString picture;     // file name of the last frame's picture, in the output folder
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
    QList<MemoryResult> memory;
    double seconds = 0.0;

    const ScenarioResult *scenario(const QString &name) const;
};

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
    bool wanted(const Scenario &scenario, const QList<Scenario> &all) const;
    ScenarioResult measure(const Scenario &scenario);
    void measureEmptyFrame();
    TouchResult measureTouch(const Scenario &scenario);
    MemoryResult measureMemory(const Scenario &scenario);
    UnchangedResult measureUnchanged(const Scenario &scenario);
    void fail(const QString &message);

    BenchOptions m_options;
    std::vector<std::unique_ptr<Contender>> m_contenders;
    PlotvaneContender *m_plotvane = nullptr;
    QHash<QString, QImage> m_previousPictures;
    BenchResults m_results;
    QStringList m_failures;
};
