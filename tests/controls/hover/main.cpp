#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

// The QML tests of the hover read-out of the charts, with the build's module folder on the import path.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(PLOTVANE_QML_IMPORT_DIR));
        // Where pixel tests leave their pictures for a person to look at; empty: nowhere.
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotFolder"),
                                                  qEnvironmentVariable("PLOTVANE_SCREENSHOT_DIR"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_charthover, Setup)

#include "main.moc"
