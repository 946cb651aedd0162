/*
 * Measures the live lines by starting this same executable again with a doubled scale factor and
 * reading back the JSON file it leaves. run() is the parent's half: it removes the old file,
 * passes the options on as arguments, waits for the child and turns the file into a
 * ScenarioResult. write() is the child's half and produces that file. toJson() and
 * figureFromJson() have to mirror each other: a key renamed in one alone reads back as an empty,
 * false or zero value, with no error. The scenario itself is not in the file; the parent builds it
 * from its own options.
 */
#include "scalefactorscenario.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>
#include <QtCore/QProcess>

namespace {
// Plotvane's feeds and the peers; the x-source and animation-off rows have their own
// comparisons at scale 1.
const QStringList defaultContenders {
    QStringLiteral("plotvane"), QStringLiteral("plotvane-typed-array"), QStringLiteral("plotvane-array-cpp"),
    QStringLiteral("plotvane-bench-source"), QStringLiteral("qtcharts-raster"), QStringLiteral("qtcharts-opengl"),
    QStringLiteral("qcustomplot")};

// JSON has no NaN or infinity: such a value is written as null, and the reader below turns it into
// 0.
QJsonArray numbers(const std::vector<double> &values)
{
    QJsonArray out;
    for (double v : values)
        out.append(v);
    return out;
}

// An absent key or a value that is not an array gives an empty list.
std::vector<double> numbers(const QJsonValue &value)
{
    std::vector<double> out;
    for (const QJsonValue &v : value.toArray())
        out.push_back(v.toDouble());
    return out;
}

QJsonObject point(QPoint p)
{
    return {{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}};
}

// A missing coordinate reads as -1, so an absent point becomes (-1, -1) and cannot be taken for
// the real pixel (0, 0).
QPoint point(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return {o.value(QStringLiteral("x")).toInt(-1), o.value(QStringLiteral("y")).toInt(-1)};
}

// The 64-bit pixel counts go out as doubles, the number type of JSON, which hold integers exactly
// up to 2^53.
QJsonObject toJson(const ContenderFigure &f)
{
    return {{QStringLiteral("key"), f.key},
            {QStringLiteral("title"), f.title},
            {QStringLiteral("measured"), f.measured},
            {QStringLiteral("unavailable"), f.unavailable},
            {QStringLiteral("frames"), f.frames.toJson()},
            {QStringLiteral("floorMeasured"), f.floorMeasured},
            {QStringLiteral("floorFrames"), f.floorFrames.toJson()},
            {QStringLiteral("roundTotals"), numbers(f.roundTotals)},
            {QStringLiteral("roundFloors"), numbers(f.roundFloors)},
            {QStringLiteral("proof"),
             QJsonObject {{QStringLiteral("passed"), f.proof.passed},
                          {QStringLiteral("reason"), f.proof.reason},
                          {QStringLiteral("dataPixels"), double(f.proof.dataPixels)},
                          {QStringLiteral("coverage"), f.proof.coverage}}},
            {QStringLiteral("truthChecked"), f.truthChecked},
            {QStringLiteral("truth"),
             QJsonObject {{QStringLiteral("passed"), f.truth.passed},
                          {QStringLiteral("reason"), f.truth.reason},
                          {QStringLiteral("referencePixels"), double(f.truth.referencePixels)},
                          {QStringLiteral("missedPixels"), double(f.truth.missedPixels)},
                          {QStringLiteral("strayPixels"), double(f.truth.strayPixels)},
                          {QStringLiteral("firstMissed"), point(f.truth.firstMissed)},
                          {QStringLiteral("firstStray"), point(f.truth.firstStray)}}},
            {QStringLiteral("picture"), f.picture}};
}

// Reads leniently: whatever is absent or of another type becomes false, 0 or an empty string. An
// empty object thus gives a figure with measured false, not an error.
ContenderFigure figureFromJson(const QJsonObject &o)
{
    ContenderFigure f;
    f.key = o.value(QStringLiteral("key")).toString();
    f.title = o.value(QStringLiteral("title")).toString();
    f.measured = o.value(QStringLiteral("measured")).toBool();
    f.unavailable = o.value(QStringLiteral("unavailable")).toString();
    f.frames = FrameStatistics::fromJson(o.value(QStringLiteral("frames")).toObject());
    f.floorMeasured = o.value(QStringLiteral("floorMeasured")).toBool();
    f.floorFrames = FrameStatistics::fromJson(o.value(QStringLiteral("floorFrames")).toObject());
    f.roundTotals = numbers(o.value(QStringLiteral("roundTotals")));
    f.roundFloors = numbers(o.value(QStringLiteral("roundFloors")));
    const QJsonObject proof = o.value(QStringLiteral("proof")).toObject();
    f.proof.passed = proof.value(QStringLiteral("passed")).toBool();
    f.proof.reason = proof.value(QStringLiteral("reason")).toString();
    f.proof.dataPixels = qint64(proof.value(QStringLiteral("dataPixels")).toDouble());
    f.proof.coverage = proof.value(QStringLiteral("coverage")).toDouble();
    f.truthChecked = o.value(QStringLiteral("truthChecked")).toBool();
    const QJsonObject truth = o.value(QStringLiteral("truth")).toObject();
    f.truth.passed = truth.value(QStringLiteral("passed")).toBool();
    f.truth.reason = truth.value(QStringLiteral("reason")).toString();
    f.truth.referencePixels = qint64(truth.value(QStringLiteral("referencePixels")).toDouble());
    f.truth.missedPixels = qint64(truth.value(QStringLiteral("missedPixels")).toDouble());
    f.truth.strayPixels = qint64(truth.value(QStringLiteral("strayPixels")).toDouble());
    f.truth.firstMissed = point(truth.value(QStringLiteral("firstMissed")));
    f.truth.firstStray = point(truth.value(QStringLiteral("firstStray")));
    f.picture = o.value(QStringLiteral("picture")).toString();
    return f;
}
}

// Also the base name of the result file, lines-scale2.json in the output directory.
QString ScaleFactorScenario::group()
{
    return QStringLiteral("lines-scale2");
}

// The two shapes differ only in their points: the floor keeps the series count and the window but
// has 2 points per series, the fewest that make a line.
Scenario ScaleFactorScenario::scenario(const BenchOptions &o)
{
    // English grouping whatever the machine's locale: 100000 becomes 100,000.
    const QString points = QLocale(QLocale::English).toString(o.linePoints);
    return {group(), group(),
            QStringLiteral("Live lines at scale factor 2: %1 series × %2 points, %3 × %4 logical pixels")
                .arg(o.lineSeries)
                .arg(points)
                .arg(o.window.width())
                .arg(o.window.height()),
            {ChartKind::Lines, o.lineSeries, o.linePoints, o.window},
            QStringLiteral("Floor of live lines at scale factor 2: %1 series × 2 points").arg(o.lineSeries),
            {ChartKind::Lines, o.lineSeries, 2, o.window}};
}

// Returns nothing, with error set, when the child did not start or finish or when its file cannot
// be opened. Otherwise there is a result even if the child reported failures, so a caller has to
// look at both the result and the list.
std::optional<ScenarioResult> ScaleFactorScenario::run(const BenchOptions &options, QStringList *failures,
                                                        QString *error)
{
    const QString path = QDir(options.outputDir).absoluteFilePath(group() + QStringLiteral(".json"));
    // This has to come before the start: if the child ended without writing, the file of an
    // earlier run would be read as this run's figures.
    QFile::remove(path);
    // Passed as a list, not as one command line, so a path with spaces needs no quoting.
    QStringList arguments {QStringLiteral("--scale-factor-child"), path, QStringLiteral("--output"),
                           options.outputDir};
    if (options.smoke) {
        arguments << QStringLiteral("--smoke");
    } else {
        arguments << QStringLiteral("--frames") << QString::number(options.frames) << QStringLiteral("--rounds")
                  << QString::number(options.rounds);
    }
    // Chosen contenders replace the default list, they do not add to it. The keys travel as one
    // argument, such as plotvane,qcustomplot, so no key may contain a comma.
    arguments << QStringLiteral("--contenders")
              << (options.contenders.isEmpty() ? defaultContenders : options.contenders).join(QLatin1Char(','));

    QProcess child;
    // setProcessEnvironment() replaces the child's whole environment, so it starts from a copy of
    // the parent's; otherwise the child would lose its search path and display settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Factor));
    // The factor must be the only one: a per-screen or automatic factor would multiply it.
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    environment.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    child.setProcessEnvironment(environment);
    // Its progress goes where the parent's goes; its stdout (no table) too.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // The -1 turns off the default limit of 30 seconds, which a long measurement would exceed. The
    // calling thread blocks until the child ends.
    if (!child.waitForStarted() || !child.waitForFinished(-1)) {
        *error = QStringLiteral("the scale-factor child did not run: %1").arg(child.errorString());
        return std::nullopt;
    }
    // The file decides, not the exit code: a child that ended with an error but wrote its figures
    // still has them read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the scale-factor child (exit code %1) left no result in %2")
                     .arg(child.exitCode())
                     .arg(path);
        return std::nullopt;
    }
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    ScenarioResult result {scenario(options), {}};
    for (const QJsonValue &figure : root.value(QStringLiteral("figures")).toArray())
        result.figures.append(figureFromJson(figure.toObject()));
    for (const QJsonValue &failure : root.value(QStringLiteral("failures")).toArray())
        failures->append(failure.toString());
    // The exit status is checked on its own because the exit code means nothing after a crash; a
    // child that crashed after writing its file is still reported.
    if (child.exitStatus() != QProcess::NormalExit || (child.exitCode() != 0 && failures->isEmpty()))
        failures->append(QStringLiteral("the scale-factor child ended with exit code %1").arg(child.exitCode()));
    return result;
}

// Returns false with error set when the file cannot be opened or written. The figures keep their
// order, which the parent's list then has too.
bool ScaleFactorScenario::write(const ScenarioResult &result, const QStringList &failures, const QString &path,
                                QString *error)
{
    QJsonArray figures;
    for (const ContenderFigure &figure : result.figures)
        figures.append(toJson(figure));
    const QJsonObject root {{QStringLiteral("figures"), figures},
                            {QStringLiteral("failures"), QJsonArray::fromStringList(failures)}};
    QFile file(path);
    // Truncating drops any longer earlier content, whose tail would break the JSON. The write runs
    // only if the file opened, and either failure ends in the same message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
