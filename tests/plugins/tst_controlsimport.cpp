// The controls module from an import folder, in a process that links Qt only: every name the
// module offers resolves from the build tree and from an installed prefix, so the types and
// components can only arrive through the engine plug-in and the libraries it pulls in.

#include "processrun.h"

#include "expectedcontrolsqmldir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtTest/QTest>

namespace {
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + path};
    QStringList lines;
    QTextStream stream(&file);
    QString line;
    while (stream.readLineInto(&line))
        lines.append(line);
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// What the host must report for each name: created as the class (or a QML type derived from
// the file), or refused with an error containing the text.
const QList<std::pair<QString, QString>> &expectations()
{
    static const QList<std::pair<QString, QString>> list = {
        {QStringLiteral("AxisLabels"), QStringLiteral("created Plotvane::AxisLabels")},
        {QStringLiteral("GridLines"), QStringLiteral("created Plotvane::GridLines")},
        {QStringLiteral("LegendLayout"), QStringLiteral("created Plotvane::LegendLayout")},
        {QStringLiteral("LegendModel"), QStringLiteral("created Plotvane::LegendModel")},
        {QStringLiteral("Legend"), QStringLiteral("created Legend_QMLTYPE")},
        {QStringLiteral("LegendDelegate"), QStringLiteral("created LegendDelegate_QMLTYPE")},
        {QStringLiteral("BarChartControl"), QStringLiteral("created BarChartControl_QMLTYPE")},
        {QStringLiteral("ChartHover"), QStringLiteral("created ChartHover_QMLTYPE")},
        {QStringLiteral("LineChartControl"), QStringLiteral("created LineChartControl_QMLTYPE")},
        {QStringLiteral("PieChartControl"), QStringLiteral("created PieChartControl_QMLTYPE")},
        {QStringLiteral("LinePropertiesGroup"), QStringLiteral("refused Grouped Property")},
        {QStringLiteral("Theme"), QStringLiteral("refused Composite Singleton Type Theme is not creatable")},
        // Known, but its toolkit is not installed here, so the file does not compile.
        {QStringLiteral("LanyxTheme"), QStringLiteral("refused Type LanyxTheme unavailable")},
        {QStringLiteral("AxisLabelsAttached"), QStringLiteral("refused AxisLabelsAttached is not a type")},
        {QStringLiteral("LegendLayoutAttached"), QStringLiteral("refused LegendLayoutAttached is not a type")},
    };
    return list;
}
}

class tst_ControlsImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyName_data();
    void everyName();

private:
    QTemporaryDir m_prefix;
    QString m_installedImportDir;
};

void tst_ControlsImport::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // Tools are not instrumented: no sanitizer preload for cmake.
    QProcessEnvironment tools = QProcessEnvironment::systemEnvironment();
    tools.remove(QStringLiteral("LD_PRELOAD"));
    const ProcessRun install = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(PLOTVANE_BUILD_DIR), QStringLiteral("--prefix"),
                             m_prefix.path()},
                            tools);
    QVERIFY2(install.exitCode == 0, qPrintable(install.errorOutput));
    m_installedImportDir = QDir(m_prefix.path()).filePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR));
}

void tst_ControlsImport::everyName_data()
{
    QTest::addColumn<QString>("importDir");
    QTest::newRow("build tree") << QStringLiteral(PLOTVANE_BUILD_QMLDIR);
    QTest::newRow("installed") << m_installedImportDir;
}

void tst_ControlsImport::everyName()
{
    QFETCH(QString, importDir);

    // The qmldir the engine reads there.
    QCOMPARE(fileLines(QDir(importDir).filePath(QStringLiteral("org/orvik/plotvane/controls/qmldir"))),
             expectedControlsQmldir());

    QStringList arguments = {QStringLiteral("import"), importDir, QStringLiteral("org.orvik.plotvane.controls")};
    for (const auto &[name, expected] : expectations())
        arguments.append(name);
    const ProcessRun host = runProcess(QStringLiteral(PLOTVANE_HOST), arguments, isolatedEnvironment());
    QVERIFY2(host.exitCode == 0, qPrintable(host.errorOutput));

    for (const auto &[name, expected] : expectations()) {
        QString line;
        for (const QString &reported : host.lines) {
            if (reported.startsWith(name + QLatin1Char(' ')))
                line = reported.mid(name.size() + 1);
        }
        QVERIFY2(line.contains(expected), qPrintable(name + QStringLiteral(": ") + line));
    }

    // The plug-in brought in both libraries from the import folder's side.
    QStringList loaded;
    for (const QString &reported : host.lines) {
        if (reported.startsWith(QLatin1String("loaded ")))
            loaded.append(QFileInfo(reported.mid(7)).fileName());
    }
    for (const QString &prefix : {QStringLiteral("libqml_org_orvik_plotvane_controls_PlotvaneControlsplugin.so"),
                                  QStringLiteral("libPlotvaneControls.so"), QStringLiteral("libPlotvane.so")}) {
        const bool found = std::any_of(loaded.cbegin(), loaded.cend(),
                                       [&prefix](const QString &file) { return file.startsWith(prefix); });
        QVERIFY2(found, qPrintable(prefix + QStringLiteral(" not loaded: ") + loaded.join(QLatin1String(", "))));
    }
}

QTEST_GUILESS_MAIN(tst_ControlsImport)
#include "tst_controlsimport.moc"
