/*
 * Builds the scene of the ArrayFromCpp feed, switches the animation group of each chart in it on
 * and off, and later sets that row's figures beside the plain feed's. PlotvaneContender does the
 * building and the frames. The table needs no live contender: it finds both rows by key in
 * finished results, so it belongs after the scenarios have run.
 */
#include "animationoffcontender.h"

#include "benchrunner.h"

#include <chart.h>
#include <chartanimationgroup.h>

#include <QtQuick/QQuickItem>

#include <optional>

AnimationOffContender::AnimationOffContender(QPoint position, QSize size)
    : PlotvaneContender(Feed::ArrayFromCpp, position, size)
{
}

QString AnimationOffContender::staticKey()
{
    return QStringLiteral("plotvane-animation-off");
}

QString AnimationOffContender::key() const
{
    return staticKey();
}

QString AnimationOffContender::title() const
{
    return QStringLiteral("Plotvane (ArraySource::setValues, animation off)");
}

bool AnimationOffContender::build(const ChartShape &shape, const DataSet &data, QString *reason)
{
    if (!PlotvaneContender::build(shape, data, reason))
        return false;
    // The charts of a control as well as a chart alone; switched on and off before any change,
    // so that no move runs, only the group is there.
    const QList<Plotvane::Chart *> charts = host().root()->findChildren<Plotvane::Chart *>();
    // Without a chart there is no group to switch, and the row would just repeat the plain one.
    // The scene is already built here and the runner does not clear after a failed build, hence
    // the clear() below.
    if (charts.isEmpty()) {
        *reason = QStringLiteral("the scene has no chart");
        clear();
        return false;
    }
    for (Plotvane::Chart *chart : charts) {
        chart->animation()->setEnabled(true);
        chart->animation()->setEnabled(false);
    }
    return frame(data).presented;
}

namespace {
// Three decimals below 10 and one from there on: 3.14159 gives 3.142, 12.34 gives 12.3. The
// magnitude decides, since a cost is negative when a floor took longer than its scene.
QString figure(double value)
{
    return QString::number(value, 'f', std::abs(value) >= 10 ? 1 : 3);
}
}

QString AnimationOffContender::table(const BenchResults &results)
{
    const QString plain = QStringLiteral("plotvane-array-cpp");
    QString rows;
    for (const ScenarioResult &scenario : results.scenarios) {
        const ContenderFigure *off = scenario.figure(staticKey());
        const ContenderFigure *before = scenario.figure(plain);
        if (!scenario.scenario.hasFloor() || !off || !before || !off->measured || !before->measured)
            continue;
        const std::vector<double> offCosts = off->roundCosts();
        const std::vector<double> beforeCosts = before->roundCosts();
        std::vector<double> ratios;
        // Round r of both rows ran close together in time, so ratios are taken pair by pair. A
        // plain cost of zero or less drops the pair.
        for (size_t r = 0; r < std::min(offCosts.size(), beforeCosts.size()); ++r) {
            if (beforeCosts[r] > 0.0)
                ratios.push_back(offCosts[r] / beforeCosts[r]);
        }
        if (ratios.empty())
            continue;
        // p10 and p90 hold the smallest and largest ratio here. The ratio column divides the
        // medians instead: costs of 1, 2, 3 without and 2, 2, 3 with give 2 / 2 = 1.000, rounds
        // 1.000 … 2.000.
        const Spread perRound = medianAndRange(ratios);
        const Spread offCost = medianAndRange(offCosts);
        const Spread beforeCost = medianAndRange(beforeCosts);
        const QString proof = off->proven() && before->proven() ? QString() : QStringLiteral(" ✗");
        rows += QStringLiteral("| %1 | %2 | %3 | %4 (rounds %5 … %6)%7 | %8 / %9 |\n")
                    .arg(scenario.scenario.title, figure(beforeCost.median), figure(offCost.median),
                         figure(beforeCost.median > 0.0 ? offCost.median / beforeCost.median : 0.0),
                         figure(perRound.p10), figure(perRound.p90), proof)
                    .arg(figure(before->frames.cpu().median), figure(off->frames.cpu().median));
    }
    if (rows.isEmpty())
        return {};
    return QStringLiteral("### Animation off ÷ without it\n\n"
                          "Plotvane through ArraySource::setValues, its charts' animation group made and "
                          "switched off, over the same feed without it, in the same rounds: data cost in ms, "
                          "their ratio (least … largest round), CPU per frame in ms.\n\n"
                          "| scene | without, data cost | animation off, data cost | ratio | CPU without / off |\n"
                          "|---|---|---|---|---|\n")
        + rows + QLatin1Char('\n');
}
