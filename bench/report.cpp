/*
 * Turns the finished results of a bench run into one Markdown text, tables and legend included.
 * Report::markdown() writes the legend, then appends one table after another, each built by a
 * function that takes the results by const reference and returns its text. Under the tables sit
 * small helpers: some look a contender's figure up by key and return nothing when it is missing or
 * was not measured, others turn such a value into a cell. Missing data therefore travels as an
 * empty optional down to the cell, where it becomes a placeholder, so that a row keeps its number
 * of columns.
 */
#include "report.h"

#include "animationoffcontender.h"
#include "benchrunner.h"

#include <QtCore/QLocale>

#include <optional>

namespace {
// Also a marker that code compares with: ratioTable() tests a finished cell against this text to
// learn whether ratio() gave a number.
const QString notAvailable = QStringLiteral("n/a");
const QString noPhase = QStringLiteral("—");

QString number(double value)
{
    // A data cost is a difference and can be negative; by its magnitude -12.34 gets one decimal
    // like 12.34, where the signed value would fall through to three.
    const double magnitude = std::abs(value);
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    return QString::number(value, 'f', decimals);
}

// Median with the p10 and p90 in brackets, joined by a dash; rangeCell() joins its two bounds by
// an ellipsis instead, since there they come from whole rounds and not from frames.
QString spread(const Spread &s)
{
    if (!s.valid())
        return noPhase;
    return QStringLiteral("%1 (%2–%3)").arg(number(s.median), number(s.p10), number(s.p90));
}

QString proofCell(const ContenderFigure &figure)
{
    if (!figure.measured)
        return noPhase;
    if (figure.proof.passed)
        return QStringLiteral("✓ [picture](%1)").arg(figure.picture);
    // Both texts go in with one arg() call: a percent sign and digit inside the reason is then not
    // taken for the place of the picture.
    return QStringLiteral("✗ %1 [picture](%2)").arg(figure.proof.reason, figure.picture);
}

// Median over the rounds of the total minus the contender's own floor in the same round.
std::optional<Spread> dataCost(const ScenarioResult &scenario, const QString &key)
{
    const ContenderFigure *figure = scenario.figure(key);
    // A cost needs both halves, the scene's frames and the floor's, and at least one round that
    // has them; otherwise there is nothing to take a median of.
    if (!figure || !figure->measured || !figure->floorMeasured || figure->roundCosts().empty())
        return std::nullopt;
    // The Spread is over rounds here, a handful of values: the legend in markdown() presents its
    // p10 and p90 as the least and the largest round.
    return medianAndRange(figure->roundCosts());
}

// Median over the floor's frames, all rounds together. dataCost() subtracts round by round
// instead, so the total column minus this one need not equal the data cost column.
std::optional<double> floorTotal(const ScenarioResult &scenario, const QString &key)
{
    const ContenderFigure *figure = scenario.figure(key);
    if (!figure || !figure->floorMeasured || figure->floorFrames.frames() == 0)
        return std::nullopt;
    return figure->floorFrames.total().median;
}

// A contender without a figure counts as not proven. That adds no mark to its ratios, as ratio()
// has already returned n/a for the missing value.
bool proofPassed(const ScenarioResult &scenario, const QString &key)
{
    const ContenderFigure *figure = scenario.figure(key);
    return figure && figure->proven();
}

// Median and range over the rounds of Plotvane's data cost over the other's in the same round.
std::optional<Spread> roundRatio(const ScenarioResult &scenario, const QString &plotvane, const QString &other)
{
    const ContenderFigure *a = scenario.figure(plotvane);
    const ContenderFigure *b = scenario.figure(other);
    if (!a || !b || !a->floorMeasured || !b->floorMeasured)
        return std::nullopt;
    // Costs at the same index belong to the same round, which is what makes the division below
    // meaningful; neither list may be sorted or filtered before it.
    const std::vector<double> costA = a->roundCosts();
    const std::vector<double> costB = b->roundCosts();
    std::vector<double> ratios;
    // Stops at the shorter list, so a round that only one of the two has is left out.
    for (size_t r = 0; r < std::min(costA.size(), costB.size()); ++r) {
        // A floor as high as the total gives a cost of zero or less, and dividing by that gives
        // infinity or a flipped sign. Costs of 2, 3, 4 over 4, 0, 8 keep rounds one and three,
        // both 0.5.
        if (costB[r] > 0.0)
            ratios.push_back(costA[r] / costB[r]);
    }
    if (ratios.empty())
        return std::nullopt;
    return medianAndRange(ratios);
}

// For values over rounds. An absent value reads n/a, not the dash that spread() gives for a phase
// without figures.
QString rangeCell(const std::optional<Spread> &s)
{
    if (!s)
        return notAvailable;
    return QStringLiteral("%1 (%2 … %3)").arg(number(s->median), number(s->p10), number(s->p90));
}

QString truthCell(const ContenderFigure &figure)
{
    // The column exists as soon as one contender of the scene was checked, so the others need a
    // cell too.
    if (!figure.truthChecked)
        return noPhase;
    const PixelTruthVerdict &t = figure.truth;
    return QStringLiteral("%1 %2 of %3 missed, %4 stray")
        .arg(t.passed ? QStringLiteral("✓") : QStringLiteral("✗"))
        .arg(t.missedPixels)
        .arg(t.referencePixels)
        .arg(t.strayPixels);
}

// The floor column's cell: a bare median without its range.
QString optionalNumber(std::optional<double> value)
{
    return value ? number(*value) : notAvailable;
}

// Plotvane's figure over the other's; ✗ when a picture behind either failed its check.
QString ratio(std::optional<double> plotvane, std::optional<double> other, bool proven)
{
    // Only the divisor must be positive. A negative cost of Plotvane's still passes and prints as
    // a negative ratio.
    if (!plotvane || !other || *other <= 0.0)
        return notAvailable;
    // 1.5 over 6 gives "0.250", and "0.250 ✗" when unproven: the mark qualifies the number but
    // does not hide it.
    return number(*plotvane / *other) + (proven ? QString() : QStringLiteral(" ✗"));
}

// One table per scene, one row per contender. Which optional columns exist is decided once, before
// the header, and each row must test the same two flags in the same order or its cells shift under
// the wrong heading.
QString scenarioTable(const ScenarioResult &scenario)
{
    QString out = QStringLiteral("### %1\n\n").arg(scenario.scenario.title);
    const bool withFloor = scenario.scenario.hasFloor();
    const bool withTruth = std::any_of(scenario.figures.begin(), scenario.figures.end(),
                                       [](const ContenderFigure &f) { return f.truthChecked; });
    QString head = QStringLiteral("| contender | update | GUI after | sync | render | frames | total | CPU |");
    if (withFloor)
        head += QStringLiteral(" floor | data cost |");
    head += QStringLiteral(" proof |");
    if (withTruth)
        head += QStringLiteral(" pixel truth |");
    // A row of n cells has n + 1 bars. Counted from the finished header, this gives 9 columns
    // without options, 11 with the floor pair and 12 with the pixel truth as well, so a new
    // heading needs no change here.
    const int columns = int(head.count(QLatin1Char('|'))) - 1;
    out += head + QLatin1Char('\n') + QStringLiteral("|---").repeated(columns) + QStringLiteral("|\n");
    for (const ContenderFigure &figure : scenario.figures) {
        if (!figure.measured) {
            QStringList cells{figure.title, QStringLiteral("n/a: ") + figure.unavailable};
            // Fills the row up to the header's width: with 9 columns, title and reason are
            // followed by 7 empty cells.
            while (cells.size() < columns)
                cells.append(QString());
            out += QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
            continue;
        }
        const FrameStatistics &f = figure.frames;
        // The pattern ends in an open bar and a space, so the next cell is appended without a bar
        // of its own. The frames cell shows the median alone.
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | ")
                   .arg(figure.title, spread(f.update()), spread(f.gui()), spread(f.sync()), spread(f.render()),
                        number(f.framesPerUpdate().median), spread(f.total()), spread(f.cpu()));
        if (withFloor) {
            out += QStringLiteral("%1 | %2 | ")
                       .arg(optionalNumber(floorTotal(scenario, figure.key)), rangeCell(dataCost(scenario, figure.key)));
        }
        out += proofCell(figure) + QStringLiteral(" |");
        if (withTruth)
            out += QLatin1Char(' ') + truthCell(figure) + QStringLiteral(" |");
        out += QLatin1Char('\n');
    }
    return out + QLatin1Char('\n');
}

// Gathers the scenes of the "scaling" group, which markdown() keeps out of the per-scene tables,
// into one table with a row per scene and contender.
QString scalingTable(const BenchResults &results)
{
    QString out = QStringLiteral("### Scaling: one line, every value changed, then a frame\n\n"
                                 "Cost per point = data cost ÷ points.\n\n"
                                 "| points | contender | GUI after | sync | render | total | CPU | data cost | ns per point | proof |\n"
                                 "|---|---|---|---|---|---|---|---|---|---|\n");
    for (const ScenarioResult &scenario : results.scenarios) {
        if (scenario.scenario.group != QLatin1String("scaling"))
            continue;
        // Points of all series together, the divisor of the cost per point.
        const qint64 points = scenario.scenario.shape.totalPoints();
        for (const ContenderFigure &figure : scenario.figures) {
            // The English locale is named so that a million reads 1,000,000 on a machine with any
            // language setting.
            const QString pointsCell = QLocale(QLocale::English).toString(points);
            if (!figure.measured) {
                // Three filled cells and seven empty ones make the header's ten; a column added
                // above needs one more here.
                out += QStringLiteral("| %1 | %2 | n/a: %3 | | | | | | | |\n").arg(pointsCell, figure.title, figure.unavailable);
                continue;
            }
            const std::optional<Spread> cost = dataCost(scenario, figure.key);
            const FrameStatistics &f = figure.frames;
            // Milliseconds times 1.0e6 are nanoseconds: a cost of 2 ms over 1,000,000 points gives
            // 2.00 ns per point. The second arg() call fills the lowest places still open, %9 and
            // %10, so the order of the two calls matters.
            out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |\n")
                       .arg(pointsCell, figure.title, spread(f.gui()), spread(f.sync()), spread(f.render()),
                            spread(f.total()), spread(f.cpu()), rangeCell(cost))
                       .arg(cost ? number(cost->median * 1.0e6 / double(points)) : notAvailable, proofCell(figure));
        }
    }
    return out + QLatin1Char('\n');
}

QString floorsTable(const BenchResults &results)
{
    QString out = QStringLiteral("### Floors: each contender's own cost of presenting a chart\n\n"
                                 "Total per frame of the same scene with 2 points per series, measured in the "
                                 "scene's own rounds, each round right after the scene's frames.\n\n| scene |");
    // Header and rule grow together in the loop, one column per contender, because the number of
    // contenders is known only from the results.
    QString rule = QStringLiteral("|---|");
    for (const auto &[key, title] : results.contenders) {
        out += QLatin1Char(' ') + title + QStringLiteral(" |");
        rule += QStringLiteral("---|");
    }
    out += QLatin1Char('\n') + rule + QLatin1Char('\n');
    for (const ScenarioResult &scenario : results.scenarios) {
        if (!scenario.scenario.hasFloor())
            continue;
        out += QStringLiteral("| %1 |").arg(scenario.scenario.floorTitle);
        // Walks the run's list of contenders, not the scene's figures: each row then follows the
        // header's order, and a contender that the scene lacks gets n/a instead of shifting the
        // cells after it.
        for (const auto &[key, title] : results.contenders) {
            const ContenderFigure *figure = scenario.figure(key);
            out += QLatin1Char(' ')
                + (figure && figure->floorMeasured ? spread(figure->floorFrames.total()) : notAvailable)
                + QStringLiteral(" |");
        }
        out += QLatin1Char('\n');
    }
    // Measured apart from the scenes, so the sentence is left out when there are no such frames.
    if (results.emptyQuickFrame.frames() > 0) {
        out += QStringLiteral("\nAn empty Qt Quick frame of the same window size: %1 ms (sync %2, render %3).\n")
                   .arg(spread(results.emptyQuickFrame.total()), spread(results.emptyQuickFrame.sync()),
                        spread(results.emptyQuickFrame.render()));
    }
    if (!results.touch.isEmpty()) {
        out += QStringLiteral("\nTouching each point once in plain C++ (read its value, write its vertex):\n\n"
                              "| points | one pass, ms | ns per point |\n|---|---|---|\n");
        for (const TouchResult &touch : results.touch) {
            const qint64 points = touch.scenario.shape.totalPoints();
            // The same conversion as in scalingTable(), from the median pass: 0.5 ms over
            // 1,000,000 points gives 0.500 ns.
            out += QStringLiteral("| %1 (%2) | %3 | %4 |\n")
                       .arg(QLocale(QLocale::English).toString(points), touch.scenario.name, spread(touch.pass),
                            number(touch.pass.median * 1.0e6 / double(points)));
        }
    }
    return out + QLatin1Char('\n');
}

// All columns are bytes per point, already divided when they arrive here; the only arithmetic left
// is the last column's subtraction.
QString memoryTable(const BenchResults &results)
{
    QString out = QStringLiteral("### Memory: bytes per point held after building the chart\n\n"
                                 "Growth over the contender's empty window after one frame, divided by the points: "
                                 "process heap in use (mallinfo2) and resident set size; peak: the highest "
                                 "resident set size while the chart was built and presented, over the same start "
                                 "(the application's own data included: the JavaScript arrays of the QML feed, "
                                 "the bench's doubles of the others). application's data: the peak of the same "
                                 "JavaScript arrays made the same way without a chart, in the same run (– where the "
                                 "data is made before the start, as the bench's doubles); peak less it: what the "
                                 "chart holds on top of the application's data.\n\n"
                                 "| chart | contender | heap B/point | RSS B/point | peak RSS B/point "
                                 "| application's data, peak RSS B/point | peak RSS less the application's data B/point |\n"
                                 "|---|---|---|---|---|---|---|\n");
    for (const MemoryResult &memory : results.memory) {
        for (const MemoryFigure &figure : memory.figures) {
            if (!figure.measured) {
                out += QStringLiteral("| %1 | %2 | n/a: %3 | | | | |\n").arg(memory.scenario.title, figure.title, figure.unavailable);
                continue;
            }
            // The dash says that the data was made before the start and so has no peak of its own,
            // unlike n/a, which stands for a figure that could not be had.
            const QString application = figure.applicationMeasured ? number(figure.applicationPeakPerPoint) : QStringLiteral("–");
            // A peak of 90 bytes with 30 for the application's data leaves 60 for the chart.
            // Without an application figure nothing is subtracted and the column repeats the peak.
            // The value means nothing unless the peak was measured, hence the test again where it
            // is printed.
            const double chartShare = figure.peakResidentPerPoint - (figure.applicationMeasured ? figure.applicationPeakPerPoint : 0.0);
            out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                       .arg(memory.scenario.title, figure.title, number(figure.heapPerPoint),
                            number(figure.residentPerPoint),
                            figure.peakMeasured ? number(figure.peakResidentPerPoint) : notAvailable, application,
                            figure.peakMeasured ? number(chartShare) : notAvailable);
        }
    }
    return out + QLatin1Char('\n');
}

QString unchangedTable(const BenchResults &results)
{
    // Allocations are counted, so median and bounds are rounded to whole numbers instead of going
    // through spread() with its decimals.
    const auto counts = [](const Spread &s) {
        return s.valid() ? QStringLiteral("%1 (%2–%3)").arg(qRound64(s.median)).arg(qRound64(s.p10)).arg(qRound64(s.p90))
                         : notAvailable;
    };
    QString out = QStringLiteral("### Frames whose data did not change\n\n"
                                 "Plotvane's chart is asked to repaint (update()) and nothing else changes. Heap "
                                 "allocations of the whole process per frame, every thread, the bench's own waiting "
                                 "included; the empty Qt Quick frame shows what Qt and the bench allocate by "
                                 "themselves. sync: allocations while the scene graph synchronises "
                                 "(updatePaintNode).\n\n"
                                 "| scene | total, ms | allocations per frame | of which in sync |\n|---|---|---|---|\n");
    for (const UnchangedResult &unchanged : results.unchanged) {
        const FrameStatistics &f = unchanged.frames;
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                   .arg(unchanged.scenario.title, spread(f.total()), counts(f.allocations()), counts(f.syncAllocations()));
    }
    // The baseline row comes last whether or not any scene was listed; the allocations of the rows
    // above are to be read against it.
    const FrameStatistics &empty = results.emptyQuickFrame;
    out += QStringLiteral("| empty Qt Quick frame | %1 | %2 | %3 |\n")
               .arg(spread(empty.total()), counts(empty.allocations()), counts(empty.syncAllocations()));
    return out + QLatin1Char('\n');
}

// Columns are the contenders whose key does not start with "plotvane"; rows are the figures,
// repeated for each contender whose key does. Scenes come first and the heap figures of the memory
// results follow in the same table.
QString ratioTable(const BenchResults &results)
{
    // Every Plotvane row against every peer.
    const auto isPlotvane = [](const QString &key) { return key.startsWith(QLatin1String("plotvane")); };
    QString out = QStringLiteral("### Plotvane ÷ each contender\n\n"
                                 "Below 1: Plotvane needs less. ✗: a picture behind the figure failed its check.\n\n| figure |");
    QString rule = QStringLiteral("|---|");
    QList<QPair<QString, QString>> plotvanes;
    QList<QPair<QString, QString>> others;
    // The header's columns and the list of others are filled in the same pass, so the loops over
    // that list below put each cell under its own heading.
    for (const auto &entry : results.contenders) {
        if (isPlotvane(entry.first)) {
            plotvanes.append(entry);
            continue;
        }
        others.append(entry);
        out += QStringLiteral(" ÷ %1 |").arg(entry.second);
        rule += QStringLiteral("---|");
    }
    out += QLatin1Char('\n') + rule + QLatin1Char('\n');

    // The whole frame, floor included, unlike the data cost. The figure must have been measured,
    // but its floor need not have been.
    const auto total = [](const ScenarioResult &scenario, const QString &key) -> std::optional<double> {
        const ContenderFigure *figure = scenario.figure(key);
        if (!figure || !figure->measured)
            return std::nullopt;
        return figure->frames.total().median;
    };
    // CPU time of the whole process per update, every frame it caused included.
    const auto cpu = [](const ScenarioResult &scenario, const QString &key) -> std::optional<double> {
        const ContenderFigure *figure = scenario.figure(key);
        if (!figure || !figure->measured || !figure->frames.cpu().valid())
            return std::nullopt;
        return figure->frames.cpu().median;
    };
    for (const ScenarioResult &scenario : results.scenarios) {
        // Without a floor there is no data cost to compare; the scene's total and CPU rows are
        // skipped along with it.
        if (!scenario.scenario.hasFloor())
            continue;
        for (const auto &[plotvane, plotvaneTitle] : plotvanes) {
            QString costRow = QStringLiteral("| %1, %2: data cost |").arg(scenario.scenario.name, plotvaneTitle);
            QString totalRow = QStringLiteral("| %1, %2: total |").arg(scenario.scenario.name, plotvaneTitle);
            QString cpuRow = QStringLiteral("| %1, %2: CPU per update |").arg(scenario.scenario.name, plotvaneTitle);
            for (const auto &[key, title] : others) {
                // Both pictures must have passed: one failed check marks the cells of this pair in
                // all three rows.
                const bool proven = proofPassed(scenario, plotvane) && proofPassed(scenario, key);
                const std::optional<Spread> a = dataCost(scenario, plotvane);
                const std::optional<Spread> b = dataCost(scenario, key);
                const std::optional<Spread> perRound = roundRatio(scenario, plotvane, key);
                // Median cost over median cost, not the median of the rounds' ratios. Costs of 1,
                // 2, 9 against 9, 1, 2 have medians 2 and 2 and give 1.00, while the rounds'
                // ratios are 0.111, 2 and 4.5.
                QString cell = ratio(a ? std::optional<double>(a->median) : std::nullopt,
                                     b ? std::optional<double>(b->median) : std::nullopt, proven);
                // Rounds of -1, -0.5 and 2 for the other have a negative median, so the cell is
                // n/a although one round still gives a ratio; a range beside n/a would be
                // misleading.
                if (perRound && cell != notAvailable)
                    cell += QStringLiteral(" (rounds %1 … %2)").arg(number(perRound->p10), number(perRound->p90));
                costRow += QLatin1Char(' ') + cell + QStringLiteral(" |");
                totalRow += QLatin1Char(' ') + ratio(total(scenario, plotvane), total(scenario, key), proven) + QStringLiteral(" |");
                cpuRow += QLatin1Char(' ') + ratio(cpu(scenario, plotvane), cpu(scenario, key), proven) + QStringLiteral(" |");
            }
            out += costRow + QLatin1Char('\n') + totalRow + QLatin1Char('\n');
            // The control is judged by its CPU per update.
            if (scenario.scenario.group == QLatin1String("controls"))
                out += cpuRow + QLatin1Char('\n');
        }
    }
    for (const MemoryResult &memory : results.memory) {
        // Absent both for a contender that the memory results do not list and for one that was not
        // measured; ratio() makes n/a of either.
        const auto heap = [&memory](const QString &key) -> std::optional<double> {
            for (const MemoryFigure &figure : memory.figures) {
                if (figure.key == key && figure.measured)
                    return figure.heapPerPoint;
            }
            return std::nullopt;
        };
        for (const auto &[plotvane, plotvaneTitle] : plotvanes) {
            QString row = QStringLiteral("| %1, %2: heap per point |").arg(memory.scenario.name, plotvaneTitle);
            // Passed as proven because no picture check is consulted for a heap figure, so these
            // rows carry no ✗.
            for (const auto &[key, title] : others)
                row += QLatin1Char(' ') + ratio(heap(plotvane), heap(key), true) + QStringLiteral(" |");
            out += row + QLatin1Char('\n');
        }
    }
    return out + QLatin1Char('\n');
}
}

// Legend first, then the tables. The legend explains in words how the helpers above get their
// numbers and must change with them.
QString Report::markdown(const BenchResults &results)
{
    const BenchOptions &o = results.options;
    QString out = QStringLiteral("## Results%1\n\n").arg(o.smoke ? QStringLiteral(" (smoke pass: tiny scenes, meaningless times)") : QString());
    out += results.machine.markdown() + QLatin1Char('\n');
    // Each arg() call fills the lowest-numbered place left, so the calls below must keep the order
    // of %1 to %6. The seconds are printed without decimals.
    out += QStringLiteral("Window %1 × %2. Each figure: median (p10–p90) in milliseconds over %3 frames per contender, "
                          "alternated in %4 rounds after %5 warm-up frames. update: handing the new values over "
                          "(GUI thread, wall time); GUI after: CPU time of the GUI thread after that until the "
                          "frame is on screen (events, timers, polish); sync: scene-graph sync, updatePaintNode "
                          "(render thread, GUI thread blocked); render: rendering and swapping (render thread), "
                          "for QCustomPlot its replot(); frames: frames swapped until nothing more was pending; "
                          "total: wall time from the first value written to the last frame swapped; CPU: CPU time "
                          "of the whole process meanwhile, every thread (Mesa's rasteriser threads too), which "
                          "other load on a shared machine disturbs less than wall time. The phases "
                          "overlap, so they need not add up. floor: the contender's total for the same scene "
                          "with 2 points per series, measured in the same rounds, each round right after the "
                          "scene's frames in a second window. data cost: per round, the median total minus the "
                          "median floor; the median over the rounds (least … largest round). Scenes of a million "
                          "points take a quarter of the frames, at least one per round. Ratios: of the "
                          "median data costs, with the least and largest ratio of one round's data costs. "
                          "Full run: %6 s.\n\n")
               .arg(o.window.width())
               .arg(o.window.height())
               .arg(o.frames)
               .arg(o.rounds)
               .arg(o.warmupFrames)
               .arg(results.seconds, 0, 'f', 0);

    for (const ScenarioResult &scenario : results.scenarios) {
        const QString &group = scenario.scenario.group;
        if (group != QLatin1String("scaling"))
            out += scenarioTable(scenario);
    }
    // Without this test a run that has no scaling scene would get a heading and an empty table.
    if (std::any_of(results.scenarios.begin(), results.scenarios.end(),
                    [](const ScenarioResult &s) { return s.scenario.group == QLatin1String("scaling"); }))
        out += scalingTable(results);
    out += floorsTable(results);
    out += PickingCost::table(results.picking);
    // The unchanged frames and the memory figures are optional in a run, and an empty list leaves
    // out the whole section; the floors and ratios are written every time.
    if (!results.unchanged.isEmpty())
        out += unchangedTable(results);
    if (!results.memory.isEmpty())
        out += memoryTable(results);
    out += ratioTable(results);
    out += AnimationOffContender::table(results);
    return out;
}
