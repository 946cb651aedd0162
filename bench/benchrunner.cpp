/*
 * Runs the benchmark: builds each scenario in the contenders, times frames in alternating rounds,
 * checks the pictures and writes all figures out as Markdown. The constructor makes two lists that
 * share their indices, a contender for the scene and one for its floor, the same chart with 2
 * points per series; scene time minus floor time is the data cost. run() then takes the
 * measurements one after another, because they reuse the same contenders and each builds and
 * clears its own charts. Problems are collected by fail() and mostly do not stop the run, but they
 * make the exit code 1.
 */
#include "benchrunner.h"

#include "dataset.h"
#include "memoryprobe.h"
#include "animationoffcontender.h"
#include "plotvanecontender.h"
#include "report.h"
#include "scalefactorscenario.h"
#include "touchcost.h"
#include "xsourcecontender.h"
#include "zoombench.h"

#ifdef PLOTVANE_BENCH_HAVE_QTCHARTS
#include "qtchartscontender.h"
#endif
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
#include "qcustomplotcontender.h"
#endif

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cstdio>

namespace {
// Shortens exact multiples only: 1000000 gives 1m, 5000 gives 5k, 1500 stays 1500. The label
// becomes part of scenario names and so of picture file names.
QString sizeLabel(int points)
{
    if (points % 1000000 == 0)
        return QString::number(points / 1000000) + QLatin1Char('m');
    if (points % 1000 == 0)
        return QString::number(points / 1000) + QLatin1Char('k');
    return QString::number(points);
}

// The fixed English locale keeps the grouping the same on every machine: 10000 gives 10,000.
QString count(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

// Goes to stderr because stdout carries the results table.
void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// First line only: QML errors can run over several.
QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}
}

// Takes a copy, since it sorts. The smallest and largest value land in p10 and p90, not
// percentiles: 4, 1, 3, 2 gives a median of (2 + 3) / 2 = 2.5 with 1 and 4 around it. No values
// give a default Spread.
Spread medianAndRange(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

// Data cost of each round: totals 5.0 and 5.2 over floors 3.0 and 3.1 give 2.0 and 2.1. Without a
// floor the second list stays empty and so does the result. Pairing by index holds because
// measure() adds to neither list for a round in which the scene presented no frame.
std::vector<double> ContenderFigure::roundCosts() const
{
    std::vector<double> costs;
    for (size_t r = 0; r < std::min(roundTotals.size(), roundFloors.size()); ++r)
        costs.push_back(roundTotals[r] - roundFloors[r]);
    return costs;
}

// Null when the contender was filtered out or is not part of this build. The pointer goes into the
// list, so it holds only until the list changes.
const ContenderFigure *ScenarioResult::figure(const QString &key) const
{
    for (const ContenderFigure &figure : figures) {
        if (figure.key == key)
            return &figure;
    }
    return nullptr;
}

// Looks up by the scenario's own name, not its group, which several scenarios can share.
const ScenarioResult *BenchResults::scenario(const QString &name) const
{
    for (const ScenarioResult &result : scenarios) {
        if (result.scenario.name == name)
            return &result;
    }
    return nullptr;
}

BenchRunner::BenchRunner(const BenchOptions &options)
    : m_options(options)
{
    m_results.options = options;
    // Every window gets its own place on the screen, so none covers another: the scenes'
    // windows first, their floors' below them.
    const QSize size = options.window;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // At least one column, even on a screen narrower than a window. With windows of 1200 × 600 on
    // a screen 3840 wide there are 3840 / 1220 = 3 columns, and slot(4) is column 1, row 1, at
    // (1220, 620).
    const int columns = std::max(1, (screen ? screen->geometry().width() : 2 * size.width()) / (size.width() + 20));
    const auto slot = [size, columns](int index) {
        return QPoint((index % columns) * (size.width() + 20), (index / columns) * (size.height() + 20));
    };
    using Feed = PlotvaneContender::Feed;
    // ArrayFromQml has to stay first: m_plotvane is taken from the front of the list by a
    // static_cast further down.
    const QList<Feed> feeds = {Feed::ArrayFromQml, Feed::TypedArrayFromQml, Feed::ArrayFromCpp, Feed::BenchSource};
    // Lines placed by an x source, beside the same lines at their indices.
    QStringList peers {QStringLiteral("plotvane-xsource")};
#ifdef PLOTVANE_BENCH_HAVE_QTCHARTS
    peers << QStringLiteral("qtcharts-raster") << QStringLiteral("qtcharts-opengl");
#endif
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
    peers << QStringLiteral("qcustomplot");
#endif
    // Plotvane's feeds, then the setValues feed with animation switched off, then the peers.
    const int plotvanes = int(feeds.size()) + 1;
    const int windows = plotvanes + int(peers.size());
    // Indices run through the feeds (0 to 3), the animation-off row (4) and the peers from 5 on. A
    // floor takes the slot of its scene plus the number of windows, so with 9 windows the floor of
    // index 2 sits in slot 11.
    const auto make = [&](int index, bool floor) -> std::unique_ptr<Contender> {
        const QPoint position = slot(floor ? windows + index : index);
        if (index < feeds.size())
            return std::make_unique<PlotvaneContender>(feeds.at(index), position, size);
        if (index < plotvanes)
            return std::make_unique<AnimationOffContender>(position, size);
        const QString &peer = peers.at(index - plotvanes);
        if (peer == QLatin1String("plotvane-xsource"))
            return std::make_unique<XSourceContender>(position, size);
#ifdef PLOTVANE_BENCH_HAVE_QTCHARTS
        if (peer.startsWith(QLatin1String("qtcharts")))
            return std::make_unique<QtChartsContender>(peer == QLatin1String("qtcharts-opengl"), position, size);
#endif
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
        if (peer == QLatin1String("qcustomplot"))
            return std::make_unique<QCustomPlotContender>(position, size);
#endif
        Q_UNUSED(peer);
        // Not reached as long as each name in peers has a branch under the same #ifdef. A name
        // without one would put a null into both lists, and the key() call below would dereference
        // it.
        return nullptr;
    };
    // Scene and floor contender are made in pairs, since measure() finds the floor by the scene's
    // index.
    for (int i = 0; i < windows; ++i) {
        m_contenders.push_back(make(i, false));
        m_floorContenders.push_back(make(i, true));
    }
    // The first, Plotvane fed through ArraySource from QML, is the one the other
    // measurements use.
    m_plotvane = static_cast<PlotvaneContender *>(m_contenders.front().get());
    // Plotvane stays: its window is the one every run checks the renderer of.
    for (size_t i = m_contenders.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to come valid after an erase. Both lists lose
        // the same index, or scenes would be paired with the floors of other contenders.
        // m_plotvane stays valid, because erasing moves the owning pointers and not the
        // contenders.
        if (m_contenders[i].get() != m_plotvane && !options.wantsContender(m_contenders[i]->key())) {
            m_contenders.erase(m_contenders.begin() + qsizetype(i));
            m_floorContenders.erase(m_floorContenders.begin() + qsizetype(i));
        }
    }
    for (const auto &contender : m_contenders)
        m_results.contenders.append({contender->key(), contender->title()});
}

BenchRunner::~BenchRunner() = default;

// Each entry holds name, group, title and shape, then title and shape of the floor. A floor keeps
// the kind, the series count and the window and drops to 2 points per series, so that what is left
// after subtracting it comes from the points.
QList<Scenario> BenchRunner::scenarios() const
{
    const BenchOptions &o = m_options;
    const QSize w = o.window;
    QList<Scenario> list;
    list.append({QStringLiteral("lines"), QStringLiteral("lines"),
                 QStringLiteral("Live lines: %1 series × %2 points").arg(o.lineSeries).arg(count(o.linePoints)),
                 {ChartKind::Lines, o.lineSeries, o.linePoints, w},
                 QStringLiteral("Floor of live lines: %1 series × 2 points").arg(o.lineSeries),
                 {ChartKind::Lines, o.lineSeries, 2, w}});
    list.append({QStringLiteral("bars"), QStringLiteral("bars"),
                 QStringLiteral("Live bars: %1 sets × %2 bars").arg(o.barSeries).arg(count(o.barPoints)),
                 {ChartKind::Bars, o.barSeries, o.barPoints, w},
                 QStringLiteral("Floor of live bars: %1 sets × 2 bars").arg(o.barSeries),
                 {ChartKind::Bars, o.barSeries, 2, w}});
    list.append({QStringLiteral("pie"), QStringLiteral("pie"),
                 QStringLiteral("Pie: %1 rings × %2 segments").arg(o.pieRings).arg(o.pieSegments),
                 {ChartKind::Pie, o.pieRings, o.pieSegments, w},
                 QStringLiteral("Floor of pie: %1 rings × 2 segments").arg(o.pieRings),
                 {ChartKind::Pie, o.pieRings, 2, w}});
    list.append({QStringLiteral("controls"), QStringLiteral("controls"),
                 QStringLiteral("Live line control with axes and legend: %1 series × %2 points, the y range moving")
                     .arg(o.controlSeries)
                     .arg(count(o.controlPoints)),
                 {ChartKind::Control, o.controlSeries, o.controlPoints, w},
                 QStringLiteral("Floor of controls: %1 series × 2 points").arg(o.controlSeries),
                 {ChartKind::Control, o.controlSeries, 2, w}});
    // The sizes share one group, so --only selects them together, while the size label keeps the
    // names distinct.
    for (int points : o.scalingPoints) {
        list.append({QStringLiteral("scaling-") + sizeLabel(points), QStringLiteral("scaling"),
                     QStringLiteral("Scaling: one line of %1 points").arg(count(points)),
                     {ChartKind::Lines, 1, points, w},
                     QStringLiteral("Floor of scaling-%1: one line of 2 points").arg(sizeLabel(points)),
                     {ChartKind::Lines, 1, 2, w}});
    }
    for (int points : o.scatterPoints) {
        list.append({QStringLiteral("scatter-") + sizeLabel(points), QStringLiteral("scatter"),
                     QStringLiteral("Scatter: %1 disc markers, every one moving every frame").arg(count(points)),
                     {ChartKind::Scatter, 1, points, w},
                     QStringLiteral("Floor of scatter-%1: 2 markers").arg(sizeLabel(points)),
                     {ChartKind::Scatter, 1, 2, w}});
    }
    return list;
}

bool BenchRunner::wanted(const Scenario &scenario) const
{
    return m_options.wants(scenario.group);
}

// Reports at once and remembers the message. It does not stop anything: callers go on or return as
// they see fit, and run() turns a non-empty list into exit code 1.
void BenchRunner::fail(const QString &message)
{
    progress(QStringLiteral("ERROR: ") + message);
    m_failures.append(message);
}

// Returns the exit code of the process: 0 only if nothing failed. The sections below run in a
// fixed order, each adding to m_results, and the report is made once at the end.
int BenchRunner::run()
{
    QElapsedTimer clock;
    clock.start();
    // Must come before the first measure(), which saves its pictures into this folder.
    QDir().mkpath(m_options.outputDir);

    // A software scene graph would draw no custom material at all: nothing here would mean anything.
    for (const auto &contender : m_contenders) {
        // The cast picks out the contenders with a Qt Quick host derived from PlotvaneContender;
        // for the others it gives null and the check is skipped.
        if (auto *plotvane = dynamic_cast<PlotvaneContender *>(contender.get()); plotvane && !plotvane->host().onOpenGL()) {
            fail(QStringLiteral("the Qt Quick windows render with %1, not OpenGL: run under xvfb-run")
                     .arg(plotvane->host().graphicsApiName()));
            return 1;
        }
    }
    m_results.machine = MachineInfo::collect(m_plotvane->host());
    progress(QStringLiteral("OpenGL: %1; render loop: %2").arg(m_results.machine.openGL, m_results.machine.renderLoop));

    // In the child process one scene is measured and written to the file the parent named; no
    // results.md is made. A wrong device pixel ratio does not stop the measurement, but it is
    // written along with the result as a failure.
    if (!m_options.scaleFactorChild.isEmpty()) {
        const double ratio = m_plotvane->host().window()->devicePixelRatio();
        if (!qFuzzyCompare(ratio, ScaleFactorScenario::Factor))
            fail(QStringLiteral("the windows have a device pixel ratio of %1, not %2").arg(ratio).arg(ScaleFactorScenario::Factor));
        const ScenarioResult result = measure(ScaleFactorScenario::scenario(m_options));
        QString error;
        if (!ScaleFactorScenario::write(result, m_failures, m_options.scaleFactorChild, &error)) {
            progress(QStringLiteral("ERROR: ") + error);
            return 1;
        }
        return m_failures.isEmpty() ? 0 : 1;
    }

    const QList<Scenario> all = scenarios();
    for (const Scenario &scenario : all) {
        if (wanted(scenario))
            m_results.scenarios.append(measure(scenario));
        // The scale-factor scene in its own process, its rows right after the lines at scale 1.
        if (scenario.group == QLatin1String("lines") && m_options.wants(ScaleFactorScenario::group())) {
            // Hangs on the position of the lines in the list, not on their being wanted: asking
            // for the scale-factor group alone skips the lines above and still starts the child
            // here.
            progress(QStringLiteral("== %1 (%2, in a child process)").arg(ScaleFactorScenario::scenario(m_options).title, ScaleFactorScenario::group()));
            QString error;
            if (const auto result = ScaleFactorScenario::run(m_options, &m_failures, &error))
                m_results.scenarios.append(*result);
            else
                fail(error);
        }
    }
    if (m_options.wants(QStringLiteral("floors")))
        measureEmptyFrame();
    // Asking for the floors brings the touch cost along. The scenario filter applies here too:
    // --only touch,lines gives a row for the lines alone.
    if (m_options.wants(QStringLiteral("touch")) || m_options.wants(QStringLiteral("floors"))) {
        for (const Scenario &scenario : all) {
            if (wanted(scenario))
                m_results.touch.append(measureTouch(scenario));
        }
    }
    if (m_options.wants(QStringLiteral("picking"))) {
        QString error;
        // Uses a million points whatever the options say, and at least 10 frames, so a smoke run
        // with 3 still gets 10.
        const PickingResult picking = PickingCost::measure(m_plotvane->host(), m_options.window, 1000000,
                                                           std::max(m_options.frames, 10), 1000, &error);
        // Zero points stand for a measurement that could not be made. It is logged but not
        // recorded as a failure, so the exit code does not change.
        if (picking.points == 0)
            progress(QStringLiteral("picking: %1").arg(error));
        else
            m_results.picking.append(picking);
    }
    if (m_options.wants(QStringLiteral("unchanged"))) {
        for (const Scenario &scenario : all) {
            // Chosen by group and not by wanted(), so --only unchanged covers all three scenes
            // without naming them.
            if (scenario.group == QLatin1String("lines") || scenario.group == QLatin1String("bars")
                || scenario.group == QLatin1String("pie"))
                m_results.unchanged.append(measureUnchanged(scenario));
        }
        // The unchanged frames are reported together with the empty frame. It is measured here
        // only if the floors have not done so already; a second pass would add its frames to the
        // same statistics.
        if (m_results.emptyQuickFrame.frames() == 0)
            measureEmptyFrame();
    }
    if (m_options.wants(QStringLiteral("memory"))) {
        const QSize w = m_options.window;
        const BenchOptions &o = m_options;
        // The empty braces stand for the floor's title and shape: measureMemory() compares before
        // and after and uses no floor.
        m_results.memory.append(measureMemory({QStringLiteral("memory-lines"), QStringLiteral("memory"),
                                               QStringLiteral("Lines: %1 × %2").arg(o.lineSeries).arg(count(o.linePoints)),
                                               {ChartKind::Lines, o.lineSeries, o.linePoints, w}, {}}));
        m_results.memory.append(measureMemory({QStringLiteral("memory-bars"), QStringLiteral("memory"),
                                               QStringLiteral("Bars: %1 × %2").arg(o.barSeries).arg(count(o.barPoints)),
                                               {ChartKind::Bars, o.barSeries, o.barPoints, w}, {}}));
        m_results.memory.append(measureMemory({QStringLiteral("memory-pie"), QStringLiteral("memory"),
                                               QStringLiteral("Pie: %1 × %2").arg(o.pieRings).arg(o.pieSegments),
                                               {ChartKind::Pie, o.pieRings, o.pieSegments, w}, {}}));
        // The largest line of the scaling scenes: what a chart keeps beyond its pixels shows here.
        const int longest = o.scalingPoints.isEmpty() ? o.linePoints : o.scalingPoints.constLast();
        m_results.memory.append(measureMemory({QStringLiteral("memory-longest-line"), QStringLiteral("memory"),
                                               QStringLiteral("One line of %1").arg(count(longest)),
                                               {ChartKind::Lines, 1, longest, w}, {}}));
    }

    // The zoom bench works from the options alone and returns its own Markdown, which goes after
    // the report.
    const QString zoom = m_options.wants(QStringLiteral("zoom")) ? ZoomBench(m_options).run() : QString();

    // Read after the zoom bench so that the duration includes it, and before markdown() receives
    // the results.
    m_results.seconds = double(clock.elapsed()) / 1000.0;
    const QString table = Report::markdown(m_results) + zoom;
    QFile file(QDir(m_options.outputDir).filePath(QStringLiteral("results.md")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    file.write(table.toUtf8());
    // The table goes to stdout as well, so the figures are still there if the file could not be
    // opened.
    std::printf("%s", table.toUtf8().constData());
    std::fflush(stdout);
    progress(QStringLiteral("written to %1 in %2 s").arg(file.fileName()).arg(m_results.seconds, 0, 'f', 0));

    // Repeated at the end, because the first report of each failure is buried in the progress
    // lines.
    for (const QString &failure : std::as_const(m_failures))
        progress(QStringLiteral("failed: ") + failure);
    return m_failures.isEmpty() ? 0 : 1;
}

// Works in three passes: build and warm up every contender, time them in alternating rounds, then
// check and save their pictures. All built charts stay alive through the rounds, since alternating
// needs them side by side; clear() comes only in the last pass. A contender that cannot show the
// scene still gets a row, marked unavailable.
ScenarioResult BenchRunner::measure(const Scenario &scenario)
{
    progress(QStringLiteral("== %1 (%2)").arg(scenario.title, scenario.name));
    ScenarioResult result{scenario, {}};
    // Both data sets are shared by all contenders, so setFrame() has to come before each frame()
    // call. Otherwise a contender would draw the frame another one left behind.
    DataSet data(scenario.shape);
    DataSet floorData(scenario.floorShape);

    struct Active
    {
        Contender *contender;
        Contender *floor; // null without a floor, or when it could not be built
        // An index and not a pointer, because result.figures still grows while the list of active
        // contenders is filled.
        int figure;
        // Counted per contender and from the same start, so that all of them step through the same
        // sequence of data.
        int nextFrame;
        int nextFloorFrame;
    };
    std::vector<Active> active;
    for (size_t c = 0; c < m_contenders.size(); ++c) {
        Contender *contender = m_contenders[c].get();
        ContenderFigure figure{contender->key(), contender->title()};
        QString reason;
        // A kind that a contender does not support is a plain n/a and not a failure, unlike a
        // peer's failed build below.
        if (!contender->supports(scenario.shape.kind, &reason)) {
            figure.unavailable = reason;
        } else if (!contender->build(scenario.shape, data, &reason)) {
            figure.unavailable = firstLine(reason);
            // A peer that cannot build its chart is a broken bench; Plotvane may lack the type.
            if (!dynamic_cast<PlotvaneContender *>(contender))
                fail(QStringLiteral("%1 could not build %2: %3").arg(figure.title, scenario.name, figure.unavailable));
        } else {
            // Warm-up frames are presented but their timings dropped, so one-time work after a
            // build stays out of the figures.
            for (int i = 1; i <= m_options.warmupFrames; ++i) {
                data.setFrame(i);
                contender->frame(data);
            }
            Contender *floor = nullptr;
            if (scenario.hasFloor()) {
                floor = m_floorContenders[c].get();
                if (floor->build(scenario.floorShape, floorData, &reason)) {
                    for (int i = 1; i <= m_options.warmupFrames; ++i) {
                        floorData.setFrame(i);
                        floor->frame(floorData);
                    }
                    figure.floorMeasured = true;
                } else {
                    // A missing floor fails the run but not the scene: with a null floor the scene
                    // is still timed, only without a data cost.
                    fail(QStringLiteral("%1 could not build the floor of %2: %3").arg(figure.title, scenario.name, firstLine(reason)));
                    floor = nullptr;
                }
            }
            // The figure is appended a few lines below, so the size of the list now is the index
            // it will get.
            active.push_back({contender, floor, int(result.figures.size()), m_options.warmupFrames + 1,
                              m_options.warmupFrames + 1});
            figure.measured = true;
        }
        if (!figure.measured)
            progress(QStringLiteral("   %1: n/a (%2)").arg(figure.title, figure.unavailable));
        result.figures.append(figure);
    }

    // Alternating round by round, so drift of the machine hits every contender alike; each
    // contender's floor right after its scene, so that the two see the same machine. Scenes of
    // a million points take a quarter of the frames (anti-aliased, Qt Charts' raster mode
    // spends seconds of CPU on each), still at least one per round.
    const int frames = scenario.shape.totalPoints() >= 1000000 ? std::max(m_options.rounds, m_options.frames / 4)
                                                               : m_options.frames;
    // Rounded up, so that the rounds together have room for all frames: 10 frames in 3 rounds give
    // (10 + 2) / 3 = 4, and the limit in the loop below ends the third round after 2.
    const int perRound = (frames + m_options.rounds - 1) / m_options.rounds;
    for (int round = 0; round < m_options.rounds; ++round) {
        for (Active &a : active) {
            ContenderFigure &figure = result.figures[a.figure];
            std::vector<double> totals;
            // Missed frames count towards the limit too, so a contender that misses some gets no
            // extra tries.
            for (int k = 0; k < perRound && figure.frames.frames() + figure.frames.missedFrames() < frames; ++k) {
                data.setFrame(a.nextFrame++);
                const FrameTiming timing = a.contender->frame(data);
                figure.frames.add(timing);
                // The figure receives every timing, missed ones included, but a round's median is
                // taken over presented frames only.
                if (timing.presented)
                    totals.push_back(timing.total);
            }
            // Skips scene and floor together. Adding to just one of the lists would shift all
            // later rounds against each other in roundCosts().
            if (totals.empty())
                continue;
            // One median per round keeps a single slow frame from deciding the round's figure.
            figure.roundTotals.push_back(medianAndRange(totals).median);
            if (!a.floor)
                continue;
            std::vector<double> floorTotals;
            // The floor gets as many frames as the scene presented in this round, so both medians
            // rest on equally many tries.
            for (size_t k = 0; k < totals.size(); ++k) {
                floorData.setFrame(a.nextFloorFrame++);
                const FrameTiming timing = a.floor->frame(floorData);
                figure.floorFrames.add(timing);
                if (timing.presented)
                    floorTotals.push_back(timing.total);
            }
            // A round whose floor missed every frame has no cost; its scene figure stays.
            figure.roundFloors.push_back(floorTotals.empty() ? figure.roundTotals.back() : medianAndRange(floorTotals).median);
        }
    }

    // Pictures are taken only after all rounds are over, so that grabbing, judging and saving them
    // cannot disturb a timing.
    for (Active &a : active) {
        ContenderFigure &figure = result.figures[a.figure];
        const QImage last = a.contender->picture();
        const QImage settled = a.contender->settledPicture();
        // The shared data has moved on with the other contenders, so it is set back to this
        // contender's last frame before the picture is judged. nextFrame already points one past
        // that frame.
        if (scenario.group == QLatin1String("lines") || scenario.group == ScaleFactorScenario::group()) {
            // The values the last picture shows, at the picture's own device pixel ratio.
            data.setFrame(a.nextFrame - 1);
            // Pixels of the picture per unit of the window: 2400 pixels over a width of 1200 give
            // 2.
            const double scale = double(last.width()) / scenario.shape.window.width();
            figure.truth = PixelTruth::judge(last, data, a.contender->plotArea(scenario.shape), 1.0, scale);
            figure.truthChecked = true;
        }
        // One more frame with new data, outside the timings, gives the check a picture to hold
        // against the last one.
        data.setFrame(a.nextFrame);
        a.contender->frame(data);
        const QImage next = a.contender->picture();
        // Also receives the picture the same contender left in the scenario before, which is a
        // null image the first time.
        figure.proof = PictureCheck::judge(scenario.shape, last, settled, next, m_previousPictures.value(figure.key));
        figure.picture = QStringLiteral("%1-%2.png").arg(scenario.name, figure.key);
        last.save(QDir(m_options.outputDir).filePath(figure.picture));
        // Has to follow the check, which would otherwise compare the picture with itself.
        m_previousPictures.insert(figure.key, last);
        a.contender->clear();
        if (a.floor)
            a.floor->clear();

        // The two spreads differ in kind: total covers single frames, while cost covers rounds,
        // with the least and greatest round in p10 and p90. Without a floor the cost is a default
        // Spread.
        const Spread total = figure.frames.total();
        const Spread cost = medianAndRange(figure.roundCosts());
        progress(QStringLiteral("   %1: total %2 ms (p10 %3, p90 %4), CPU %5 ms over %6 frames%7; data cost %8 ms (rounds %9–%10); proof %11%12")
                     .arg(figure.title)
                     .arg(total.median, 0, 'f', 2)
                     .arg(total.p10, 0, 'f', 2)
                     .arg(total.p90, 0, 'f', 2)
                     .arg(figure.frames.cpu().median, 0, 'f', 1)
                     .arg(figure.frames.frames())
                     .arg(figure.frames.missedFrames() ? QStringLiteral(", %1 missed").arg(figure.frames.missedFrames()) : QString())
                     .arg(cost.median, 0, 'f', 2)
                     .arg(cost.p10, 0, 'f', 2)
                     .arg(cost.p90, 0, 'f', 2)
                     .arg((figure.proof.passed ? QStringLiteral("passed") : QStringLiteral("FAILED: ") + figure.proof.reason)
                          + QStringLiteral(" (%1 data pixels)").arg(figure.proof.dataPixels))
                     .arg(!figure.truthChecked ? QString()
                          : figure.truth.passed ? QStringLiteral("; pixel truth passed")
                                                : QStringLiteral("; pixel truth FAILED: ") + figure.truth.reason));
        // The figures are kept, but a missed frame in the scene or its floor makes the whole run
        // fail.
        if (figure.frames.missedFrames() > 0)
            fail(QStringLiteral("%1 missed %2 frames in %3").arg(figure.title).arg(figure.frames.missedFrames()).arg(scenario.name));
        if (figure.floorFrames.missedFrames() > 0)
            fail(QStringLiteral("%1 missed %2 frames in the floor of %3").arg(figure.title).arg(figure.floorFrames.missedFrames()).arg(scenario.name));
    }
    return result;
}

// Times frames of Plotvane's own window with no chart in it, which is what Qt Quick costs by
// itself at this size. It clears that window first, so it must not run between a build and the
// frames that need the chart.
void BenchRunner::measureEmptyFrame()
{
    progress(QStringLiteral("== empty Qt Quick frame"));
    QuickHost &host = m_plotvane->host();
    m_plotvane->clear();
    host.resize(m_options.window);
    for (int i = 0; i < m_options.warmupFrames; ++i)
        host.frame();
    for (int i = 0; i < m_options.frames; ++i)
        m_results.emptyQuickFrame.add(host.frame());
    progress(QStringLiteral("   %1 ms").arg(m_results.emptyQuickFrame.total().median, 0, 'f', 2));
}

// Works on the data alone, without a contender or window. At least 10 passes are made, even in a
// smoke run.
TouchResult BenchRunner::measureTouch(const Scenario &scenario)
{
    DataSet data(scenario.shape);
    return {scenario, TouchCost::measure(data, scenario.shape.window, std::max(m_options.frames, 10))};
}

// Builds the scene once and then asks for frames without changing the data, on m_plotvane only. If
// the build fails, the result comes back without frames, and run() still adds it to the list.
UnchangedResult BenchRunner::measureUnchanged(const Scenario &scenario)
{
    progress(QStringLiteral("== unchanged data: %1").arg(scenario.title));
    UnchangedResult result{scenario, {}};
    DataSet data(scenario.shape);
    QString reason;
    if (!m_plotvane->build(scenario.shape, data, &reason)) {
        fail(QStringLiteral("Plotvane could not build %1: %2").arg(scenario.name, firstLine(reason)));
        return result;
    }
    // Lets the allocations of the first frames after a build pass before counting starts.
    for (int i = 0; i < m_options.warmupFrames; ++i)
        m_plotvane->unchangedFrame();
    for (int i = 0; i < m_options.frames; ++i)
        result.frames.add(m_plotvane->unchangedFrame());
    m_plotvane->clear();
    // These are medians: one or two allocating frames among a hundred leave a printed 0 at 0.
    progress(QStringLiteral("   %1 ms, %2 allocations in the frame, %3 in its sync")
                 .arg(result.frames.total().median, 0, 'f', 2)
                 .arg(result.frames.allocations().median)
                 .arg(result.frames.syncAllocations().median));
    return result;
}

// Compares the process before and after a chart exists, one contender at a time. Each chart is
// built twice: the first build only brings libraries and caches in, the second is the one
// measured. Figures are per data point, which makes scenes of different size comparable.
MemoryResult BenchRunner::measureMemory(const Scenario &scenario)
{
    progress(QStringLiteral("== memory: %1").arg(scenario.title));
    MemoryResult result{scenario, {}};
    const double points = double(scenario.shape.totalPoints());
    for (const auto &contender : m_contenders) {
        MemoryFigure figure{contender->key(), contender->title()};
        QString reason;
        DataSet data(scenario.shape);
        if (!contender->supports(scenario.shape.kind, &reason)) {
            figure.unavailable = reason;
        } else if (!contender->build(scenario.shape, data, &reason)) {
            // The first build also loads plug-ins and fills caches that are not the chart's.
            figure.unavailable = firstLine(reason);
        } else {
            // The first chart has to be gone before the baseline is taken. The extra presented
            // frame gives the renderer a chance to let go of what it held for that chart.
            contender->clear();
            contender->presentOnce();
            const MemorySample before = MemoryProbe::sample();
            // Reset right after the baseline, so that the peak covers the second build and one
            // frame. If it cannot be reset, the peak is printed as n/a.
            figure.peakMeasured = MemoryProbe::resetPeak();
            contender->build(scenario.shape, data, &reason);
            // A frame with changed data is part of the measurement, so memory needed for an update
            // counts as well as that of the build.
            data.setFrame(1);
            contender->frame(data);
            const MemorySample after = MemoryProbe::sample();
            contender->clear();
            contender->presentOnce();
            // The same application data without a chart, made as often as above (by the build
            // and by the frame): what of the peak is the application's.
            const MemorySample bare = MemoryProbe::sample();
            // The order of the conditions matters: the peak is reset first, then the call in the
            // condition makes the data once, and the call inside makes it the second time. A
            // contender for which that first call returns false gets no application figure.
            if (figure.peakMeasured && MemoryProbe::resetPeak() && contender->makeApplicationData(data)) {
                contender->makeApplicationData(data);
                // Sampled before dropApplicationData(), while the data still exists.
                const MemorySample made = MemoryProbe::sample();
                contender->dropApplicationData();
                figure.applicationMeasured = true;
                figure.applicationPeakPerPoint = double(made.peakResidentBytes - bare.residentBytes) / points;
            }
            figure.measured = true;
            // Growth divided by points: 1,280,000 bytes more with 80,000 points give 16 B/point.
            figure.heapPerPoint = double(after.heapBytes - before.heapBytes) / points;
            figure.residentPerPoint = double(after.residentBytes - before.residentBytes) / points;
            // The peak is set against the resident size before the build, not against an earlier
            // peak.
            figure.peakResidentPerPoint = double(after.peakResidentBytes - before.residentBytes) / points;
            progress(QStringLiteral("   %1: heap %2 B/point, RSS %3 B/point, peak RSS %4 B/point")
                         .arg(figure.title)
                         .arg(figure.heapPerPoint, 0, 'f', 1)
                         .arg(figure.residentPerPoint, 0, 'f', 1)
                         .arg(figure.peakMeasured ? QString::number(figure.peakResidentPerPoint, 'f', 1) : QStringLiteral("n/a")));
            if (figure.applicationMeasured)
                progress(QStringLiteral("   %1: the application's data alone: peak RSS %2 B/point")
                             .arg(figure.title)
                             .arg(figure.applicationPeakPerPoint, 0, 'f', 1));
        }
        // Covers both ways of being unavailable, no support and a failed build. The row is
        // appended either way, so each contender appears in the result.
        if (!figure.measured)
            progress(QStringLiteral("   %1: n/a (%2)").arg(figure.title, figure.unavailable));
        result.figures.append(figure);
    }
    return result;
}
