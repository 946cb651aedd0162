// The gallery: one page per kind of chart. With a display it opens a window; with
// --screenshot DIR it renders every page to DIR/<page>.png and quits. Started without a
// display it does the latter, into ./screenshots unless DIR is given, under Xvfb.

#include <plotvanecontrolsmodule.h>

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const char *const DefaultFolder = "screenshots";

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// The only real renderer without a display is an X server in memory: run again under Xvfb.
int rerunUnderXvfb(int argc, char *argv[])
{
    const char *folder = DefaultFolder;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0)
            folder = argv[i + 1];
    }
    const char *args[] = {"xvfb-run", "-a", "-s", "-screen 0 2560x2048x24", argv[0], "--screenshot", folder, nullptr};
    execvp(args[0], const_cast<char **>(args));
    std::fprintf(stderr, "no display, and xvfb-run could not be started: install xvfb or run with a display\n");
    return 1;
}

// Shows each page of the window in turn and saves what the renderer drew.
int takeScreenshots(QQuickWindow *window, const QString &folder)
{
    // The software scene graph leaves custom materials undrawn: such pictures would lie.
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        std::fprintf(stderr, "the software renderer does not draw the charts; run under Xvfb or with a GPU\n");
        return 1;
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    // The display's pointer rests wherever it started, often over the window: moved to the
    // screen's far corner, so that no page is taken with a hover read-out under a pointer
    // nobody holds. The Xvfb screen is large enough that the window at scale factor 2 leaves
    // that corner free.
    if (QScreen *screen = window->screen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
    const QStringList pages = window->property("pageNames").toStringList();
    for (int i = 0; i < pages.size(); ++i) {
        window->setProperty("currentPage", i);
        // Live pages get a moment, so that they show data that has changed since they started.
        QEventLoop loop;
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
        const QString file = QDir(folder).filePath(pages.at(i) + QStringLiteral(".png"));
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(QFileInfo(file).absoluteFilePath()));
    }
    return 0;
}
}

int main(int argc, char *argv[])
{
    if (!hasDisplay())
        return rerunUnderXvfb(argc, argv);

    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plotvane-gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plotvane chart gallery"));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Render every page to <dir>/<page>.png and quit."),
                                        QStringLiteral("dir"));
    parser.addOption(screenshot);
    parser.process(app);

    // Keep both libraries linked even with --as-needed, so their types and resources are there
    // without the engine plug-ins.
    Plotvane::registerControlsQmlModule();

    QQmlApplicationEngine engine;
    // The linked library carries its module in its resources; Qt 6.4 does not look there by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // A page that fails to load still gives a picture; in screenshot mode it fails the run.
    bool qmlWarnings = false;
    QObject::connect(&engine, &QQmlEngine::warnings, [&qmlWarnings] { qmlWarnings = true; });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Gallery/Main.qml")));
    auto *window = engine.rootObjects().isEmpty() ? nullptr
                                                   : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    if (parser.isSet(screenshot)) {
        const int result = takeScreenshots(window, parser.value(screenshot));
        if (result == 0 && qmlWarnings) {
            std::fprintf(stderr, "QML warnings while rendering the pages\n");
            return 1;
        }
        return result;
    }
    return app.exec();
}
