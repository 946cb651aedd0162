// Draws the application's Main.qml once on the real renderer and checks the pie's pixels
// against the C++ model, before and after the model changes. Prints what fails; exit code 0
// when everything holds.

#include "salesmodel.h"

#include <modelsource.h>
#include <piechart.h>
#include <plotvanecontrolsmodule.h>

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
int failures = 0;

void check(bool condition, const QString &what)
{
    if (!condition) {
        ++failures;
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    }
}

// Colour at the given angle (0 = twelve o'clock, clockwise) and radius around the chart's centre.
QColor colorAt(const QImage &image, const QQuickItem *chart, double degrees, double radius)
{
    const QPointF centre = chart->mapToScene(QPointF(chart->width() / 2, chart->height() / 2));
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const QPointF point = centre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

void checkColor(const QImage &image, const QQuickItem *chart, double degrees, const QColor &expected, const char *when)
{
    const QColor actual = colorAt(image, chart, degrees, std::min(chart->width(), chart->height()) / 4);
    check(near(actual, expected), QStringLiteral("%1: at %2 degrees %3, expected %4")
                                      .arg(QLatin1String(when)).arg(degrees).arg(actual.name(), expected.name()));
}

QImage frame(QQuickWindow *window)
{
    QCoreApplication::processEvents();
    return window->grabWindow().convertToFormat(QImage::Format_ARGB32);
}
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    Plotvane::registerControlsQmlModule();

    SalesModel sales;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            check(false, warning.toString());
    });
    engine.setInitialProperties({{QStringLiteral("sales"), QVariant::fromValue(&sales)}});
    engine.load(QUrl::fromLocalFile(QStringLiteral(APP_MAIN_QML)));
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        std::fprintf(stderr, "FAIL: Main.qml did not load\n");
        return 1;
    }
    const auto api = window->rendererInterface()->graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan) {
        std::fprintf(stderr, "FAIL: not on the real renderer (graphics API %d)\n", int(api));
        return 1;
    }

    // The types are the library's own classes, reachable from C++ through the installed headers.
    auto *chart = window->findChild<Plotvane::PieChart *>();
    auto *source = chart ? qobject_cast<Plotvane::ModelSource *>(chart->valueSources().value(0)) : nullptr;
    if (!chart || !source) {
        std::fprintf(stderr, "FAIL: no PieChart or ModelSource in the scene\n");
        return 1;
    }
    check(source->model() == &sales, QStringLiteral("the model source reads another model"));
    check(source->itemCount() == 2, QStringLiteral("model source has %1 items").arg(source->itemCount()));

    // The controls module comes with the linked controls library too.
    QQmlComponent controls(&engine);
    controls.setData("import org.orvik.plotvane.controls\nimport QtQml\nQtObject {}\n", QUrl());
    std::unique_ptr<QObject> controlsObject(controls.create());
    check(controlsObject != nullptr, QStringLiteral("import org.orvik.plotvane.controls: ") + controls.errorString());

    const QColor first(0xe8, 0x50, 0x5b), second(0x14, 0xb1, 0xab);
    // 30 and 10 units: the first product takes three quarters of the circle from twelve o'clock.
    QImage image = frame(window);
    checkColor(image, chart, 135, first, "30:10");
    checkColor(image, chart, 225, first, "30:10");
    checkColor(image, chart, 315, second, "30:10");

    // The C++ model changes; the pie follows: half and half.
    sales.setUnits(0, 10);
    image = frame(window);
    checkColor(image, chart, 135, first, "10:10");
    checkColor(image, chart, 225, second, "10:10");
    checkColor(image, chart, 315, second, "10:10");

    if (failures == 0)
        std::printf("app-check: pie drawn from the C++ model\n");
    return failures == 0 ? 0 : 1;
}
