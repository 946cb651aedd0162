#include "salesmodel.h"

#include <plotvanemodule.h>

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Keeps libPlotvane linked, so `import org.orvik.plotvane` finds the types it registers.
    Plotvane::registerQmlModule();

    SalesModel sales;
    QQmlApplicationEngine engine;
    // The module sits in the library's resources; Qt 6.4 does not look there by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("sales"), QVariant::fromValue(&sales)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
