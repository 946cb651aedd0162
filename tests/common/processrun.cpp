/*
 * Runs a child process to its end, blocking the caller, and returns its exit code and decoded
 * output as one value. Callers choose the environment with one of the two helpers and turn a
 * failed run into text with describeRun().
 */
#include "processrun.h"

#include <QtCore/QProcess>

ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun result;
    // Also false when the program could not be started. The exit code then keeps its default of -1
    // and the output stays empty.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed child to end before the QProcess is destroyed.
        process.waitForFinished();
        result.errorOutput = QStringLiteral("did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.lines = result.output.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty string, which is dropped here; empty output
    // leaves no lines.
    if (!result.lines.isEmpty() && result.lines.constLast().isEmpty())
        result.lines.removeLast();
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    return environment;
}

QProcessEnvironment isolatedEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QML_IMPORT_PATH"));
    environment.remove(QStringLiteral("QML2_IMPORT_PATH"));
    return environment;
}

QString describeRun(const QString &what, const ProcessRun &run)
{
    // Both outputs go into one arg() call, so a "%4" printed by the program is not taken for a
    // placeholder.
    return QStringLiteral("%1: exit %2\nstdout:\n%3\nstderr:\n%4")
        .arg(what)
        .arg(run.exitCode)
        .arg(run.output, run.errorOutput);
}
