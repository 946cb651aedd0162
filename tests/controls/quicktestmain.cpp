#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

// The QML test suites of the controls (one folder of tst_*.qml each, named by the target), with
// the build's module folder on the import path.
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

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    return quick_test_main_with_setup(argc, argv, PLOTVANE_QUICK_TEST_NAME, QUICK_TEST_SOURCE_DIR, &setup);
}

#include "quicktestmain.moc"
