/*
 * Turns the command line into the settings of a run and answers which scenarios and contenders it
 * includes. Values are layered: the struct's defaults, then the smoke sizes, then explicit
 * switches, so --smoke --frames 20 keeps the tiny scenes but times 20 frames. Bad numbers end the
 * process with code 2, so a caller of parse() gets back only settings that passed the checks.
 */
#include "benchoptions.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>

BenchOptions BenchOptions::parse(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Side-by-side frame times and memory of Plotvane, Qt Charts and QCustomPlot. Run it under Xvfb."));
    parser.addHelpOption();
    const QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("A few frames of tiny scenes, to check that it runs."));
    const QCommandLineOption frames(QStringLiteral("frames"), QStringLiteral("Timed frames per contender and scenario (default 100)."), QStringLiteral("n"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds the frames are split into, contenders alternating (default 10)."), QStringLiteral("n"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("Folder for results.md and the pictures (default bench-results)."), QStringLiteral("dir"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Comma-separated scenarios: lines, lines-scale2, bars, pie, controls, scaling, scatter, floors, touch, picking, unchanged, memory, zoom."), QStringLiteral("list"));
    const QCommandLineOption contenders(QStringLiteral("contenders"), QStringLiteral("Comma-separated contenders: plotvane, plotvane-typed-array, plotvane-array-cpp, plotvane-bench-source, plotvane-animation-off, plotvane-xsource, qtcharts-raster, qtcharts-opengl, qcustomplot (for profiling one alone)."), QStringLiteral("list"));
    QCommandLineOption child(QStringLiteral("scale-factor-child"), QStringLiteral("Internal: measure the lines at scale factor 2 and write the result to this file."), QStringLiteral("file"));
    child.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({smoke, frames, rounds, output, only, contenders, child});
    // Ends the process itself on --help or an unknown option, so the code below sees a command
    // line that parsed.
    parser.process(app);

    BenchOptions options;
    if (parser.isSet(smoke)) {
        options.smoke = true;
        options.frames = 3;
        options.rounds = 3;
        options.warmupFrames = 1;
        options.window = QSize(320, 200);
        options.linePoints = 200;
        options.barPoints = 20;
        options.pieSegments = 8;
        options.controlPoints = 50;
        options.scalingPoints = {1000, 5000};
        options.scatterPoints = {2000};
    }
    // The fallback is the value already in options, which is why the smoke block has to come
    // first. Text, 0, negative and overflowing numbers all end in the error: toInt() clears ok, or
    // the value is below 1.
    const auto positive = [&parser](const QCommandLineOption &option, int fallback) {
        if (!parser.isSet(option))
            return fallback;
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < 1) {
            std::fprintf(stderr, "--%s needs a positive number\n", qPrintable(option.names().constFirst()));
            std::exit(2);
        }
        return value;
    };
    options.frames = positive(frames, options.frames);
    // No more rounds than frames, so --frames 5 alone lowers the default 10 rounds to 5. With
    // --frames 2 the rounds drop to 2 and the check below refuses them, which is why its message
    // names both options.
    options.rounds = std::min(positive(rounds, options.rounds), options.frames);
    // A median with a spread needs rounds to spread over.
    if (!options.smoke && options.rounds < 3) {
        std::fprintf(stderr, "--rounds and --frames must be at least 3: the figures are medians over rounds\n");
        std::exit(2);
    }
    if (parser.isSet(output))
        options.outputDir = parser.value(output);
    // Empty parts are dropped: "lines,,bars" gives two entries. A list with no entries left
    // selects everything, as if the option were absent.
    if (parser.isSet(only))
        options.only = parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parser.isSet(contenders))
        options.contenders = parser.value(contenders).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Empty unless the option was given; the runner takes an empty path as a normal run.
    options.scaleFactorChild = parser.value(child);
    return options;
}

// The runner asks with a scenario's group, not its name, so "scaling" selects scaling-1k and its
// larger siblings together.
bool BenchOptions::wants(const QString &scenario) const
{
    return only.isEmpty() || only.contains(scenario);
}

bool BenchOptions::wantsContender(const QString &key) const
{
    return contenders.isEmpty() || contenders.contains(key);
}
