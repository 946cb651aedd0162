/*
 * Gathers the hardware, library and renderer details behind a set of results and prints them as a
 * Markdown table. Details come from /proc, Qt, compile-time version macros and the given
 * QuickHost; a peer that is not built in gets a placeholder text.
 */
#include "machineinfo.h"

#include "quickhost.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSysInfo>
#include <QtCore/QThread>

#ifdef PLOTVANE_BENCH_HAVE_QTCHARTS
#include <QtCharts/QtChartsVersion>
#endif
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace {
QString cpuModelName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (!cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    // Files under /proc report no size: read them whole rather than line by line to the end.
    const QStringList lines = QString::fromLatin1(cpuinfo.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The first match is enough, since the entry repeats per logical processor. The text after
        // the first colon is kept whole, later colons included; a system without this entry ends
        // up as "unknown".
        if (line.startsWith(QLatin1String("model name")))
            return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return QStringLiteral("unknown");
}
}

MachineInfo MachineInfo::collect(const QuickHost &host)
{
    MachineInfo info;
    info.cpuModel = cpuModelName();
    info.cores = QThread::idealThreadCount();
    info.system = QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
    // This is the Qt library loaded at run time, while the two peers below report the version of
    // the headers they were compiled against.
    info.qtVersion = QString::fromLatin1(qVersion());
#ifdef PLOTVANE_BENCH_HAVE_QTCHARTS
    info.qtChartsVersion = QStringLiteral(QTCHARTS_VERSION_STR);
#else
    info.qtChartsVersion = QStringLiteral("not built in");
#endif
#ifdef PLOTVANE_BENCH_HAVE_QCUSTOMPLOT
    info.qcustomplotVersion = QStringLiteral(QCUSTOMPLOT_VERSION_STR);
#else
    info.qcustomplotVersion = QStringLiteral("not built in");
#endif
    info.openGL = host.openGLVersion() + QStringLiteral(" on ") + host.openGLRenderer();
    // Captures only the digits and dots after "Mesa ", so a suffix such as "-devel" is dropped.
    const QRegularExpressionMatch mesa = QRegularExpression(QStringLiteral("Mesa ([0-9][0-9.]*)")).match(host.openGLVersion());
    info.mesaVersion = mesa.hasMatch() ? mesa.captured(1) : QStringLiteral("not Mesa");
    info.renderLoop = host.rendersOnOwnThread() ? QStringLiteral("threaded") : QStringLiteral("basic (GUI thread)");
    return info;
}

QString MachineInfo::markdown() const
{
    // The first two arg() calls fill %1 and %2; the last one fills %3 to %9 in a single pass, so
    // its argument order must follow the table and a percent sign inside those strings is not
    // substituted again.
    return QStringLiteral("| machine | |\n|---|---|\n"
                          "| CPU | %1, %2 cores |\n"
                          "| system | %3 |\n"
                          "| Qt | %4 (Qt Charts %5), QCustomPlot %6 |\n"
                          "| OpenGL | %7 (Mesa %8) |\n"
                          "| Qt Quick render loop | %9 |\n")
        .arg(cpuModel)
        .arg(cores)
        .arg(system, qtVersion, qtChartsVersion, qcustomplotVersion, openGL, mesaVersion, renderLoop);
}
