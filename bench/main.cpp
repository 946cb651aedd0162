#include "benchoptions.h"
#include "benchrunner.h"
#include "benchsource.h"

#include <QtQml/qqml.h>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>

using namespace Plotvane;

int main(int argc, char *argv[])
{
    // Serve update requests at once instead of after the platform's 5 ms idle delay; this
    // applies to every Qt Quick contender alike (QCustomPlot repaints directly).
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    // Qt Charts' useOpenGL draws only with OpenGL, and Plotvane needs a real renderer.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Qt Charts' QML types and QCustomPlot's widget both need a QApplication.
    QApplication app(argc, argv);
    const BenchOptions options = BenchOptions::parse(app);

    qmlRegisterType<BenchSource>("Plotvane.Bench", 1, 0, "BenchSource");

    BenchRunner runner(options);
    return runner.run();
}
