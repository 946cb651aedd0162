#pragma once

#include "benchrunner.h"

#include <optional>

// The live lines at a device pixel ratio of 2. Qt sets the ratio per screen, so the scene runs
// in a child process of the bench under QT_SCALE_FACTOR=2; the child writes its figures to a
// file that the parent reads into its own results, so that one run still gives every row.
class ScaleFactorScenario
{
public:
    static constexpr double Factor = 2.0;

    // What --only selects, and the scenario's name in the tables and picture files.
    static QString group();
    // The scene as the child measures it: the live lines, its windows in logical pixels.
    static Scenario scenario(const BenchOptions &options);

    // Parent: runs the child with the same frames, rounds, output and contenders and returns
    // its result; the child's failures are appended to failures.
    static std::optional<ScenarioResult> run(const BenchOptions &options, QStringList *failures, QString *error);

    // Child: the result and its failures, for the parent to read.
    static bool write(const ScenarioResult &result, const QStringList &failures, const QString &path,
                      QString *error);
};
