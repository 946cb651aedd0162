#pragma once

#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

// What a child process of a test left behind. The exit code is -1 when it crashed or hung.
struct ProcessRun
{
    int exitCode = -1;
    QString output;
    // The output's lines, without the empty one after the last line break.
    QStringList lines;
    QString errorOutput;
};

// For tools (cmake, readelf, nm, the compiler): they are not instrumented, so the sanitizer
// preload of the test environment would only make them report their own leaks.
QProcessEnvironment toolEnvironment();

// For programs under test: they keep the sanitizer settings but must find the QML modules only
// where they are told.
QProcessEnvironment isolatedEnvironment();

// The exit code and both outputs, for a failure message.
QString describeRun(const QString &what, const ProcessRun &run);

// Runs a program to its end, or kills it after the timeout (packaging steps compile, so the
// default is generous).
ProcessRun runProcess(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment = toolEnvironment(),
                      int timeoutMs = 240000);
