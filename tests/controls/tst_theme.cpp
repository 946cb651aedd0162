/*
 * Reads the Theme singleton through a small QML object and compares its values with and without
 * the optional toolkit on the engine's import path. Each test makes its own engine, adds an import
 * path if it needs one, and calls readTheme() to get an object whose properties are bound to
 * Theme. Around each test, init() and cleanup() swap in a message handler that records all output,
 * so a test can demand silence or exactly one complaint. The order of the tests matters, because a
 * loaded toolkit outlasts its engine.
 */
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Everything the engine or the module prints while a test runs.
QStringList g_messages;
// The handler that init() replaced. recordMessage() passes messages on to it so that they still
// reach the test log, and cleanup() puts it back.
QtMessageHandler g_previousHandler = nullptr;

// Qt takes a plain function pointer here, without user data, which is why the recorded messages
// are global.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// These are bindings and not copies, so a later change in Theme reaches the reader too. The
// toolkit property is null as long as the loader has no item.
const QByteArray ThemeReader = R"(
    import QtQml
    import org.orvik.plotvane.controls
    QtObject {
        property real gridUnit: Theme.gridUnit
        property real smallSpacing: Theme.smallSpacing
        property real largeSpacing: Theme.largeSpacing
        property real cornerRadius: Theme.cornerRadius
        property real smallIconSize: Theme.smallIconSize
        property color highlightColor: Theme.highlightColor
        property color backgroundColor: Theme.backgroundColor
        property QtObject toolkit: Theme.lanyxThemeLoader.item
    }
)";

} // namespace

class tst_Theme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    // Without the toolkit first: once an engine has loaded it, its types stay registered
    // for the whole process.
    void brokenToolkitIsReported();
    void values_data();
    void values();
    void followsToolkitColourChange();

private:
    std::unique_ptr<QObject> readTheme(QQmlEngine &engine);
};

// Qt Test also calls this before each data row, so messages from one row cannot fail the next.
void tst_Theme::init()
{
    g_messages.clear();
    g_previousHandler = qInstallMessageHandler(recordMessage);
}

void tst_Theme::cleanup()
{
    qInstallMessageHandler(g_previousHandler);
}

// Returns null if the QML does not compile or create, after printing why. The object must not
// outlive the engine, so callers declare the engine first and it is destroyed last.
std::unique_ptr<QObject> tst_Theme::readTheme(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    // The URL serves as the base for the inline text, and no such file needs to exist.
    component.setData(ThemeReader, QUrl(QStringLiteral("file:///themereader.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

void tst_Theme::values_data()
{
    QTest::addColumn<bool>("toolkit");
    QTest::addColumn<QVariantList>("expected");
    QTest::addColumn<QColor>("highlightColor");
    QTest::addColumn<QColor>("backgroundColor");

    // Runs before the toolkit row, while no engine in this process has loaded the toolkit.
    QTest::newRow("built-in") << false << QVariantList{20, 5, 10, 5, 16} << QColor(Qt::blue) << QColor(Qt::white);
    // The stand-in's units, and the colours of its View colour set (not its default set).
    QTest::newRow("toolkit") << true << QVariantList{18, 4, 8, 3, 22} << QColor(0x3d, 0xae, 0xe9)
                             << QColor(0x23, 0x26, 0x29);
}

void tst_Theme::values()
{
    QFETCH(bool, toolkit);
    QFETCH(QVariantList, expected);
    QFETCH(QColor, highlightColor);
    QFETCH(QColor, backgroundColor);

    QQmlEngine engine;
    // The path has to be there before readTheme(), since imports are resolved when the component
    // is compiled.
    if (toolkit)
        engine.addImportPath(QStringLiteral(LANYX_IMPORT_DIR));
    const std::unique_ptr<QObject> reader = readTheme(engine);
    QVERIFY(reader);

    // Shows that the toolkit was really loaded or really absent. Otherwise wrong values below
    // could come from the wrong setup.
    QCOMPARE(reader->property("toolkit").value<QObject *>() != nullptr, toolkit);
    // In the same order as the expected lists: 20, 5, 10, 5, 16 means a grid unit of 20 and an
    // icon size of 16.
    const char *names[] = {"gridUnit", "smallSpacing", "largeSpacing", "cornerRadius", "smallIconSize"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(reader->property(names[i]).toDouble(), expected.at(i).toDouble());
    QCOMPARE(reader->property("highlightColor").value<QColor>(), highlightColor);
    QCOMPARE(reader->property("backgroundColor").value<QColor>(), backgroundColor);

    // A missing toolkit is not an error: nothing at all is printed, with it or without.
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
}

void tst_Theme::followsToolkitColourChange()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(LANYX_IMPORT_DIR));
    const std::unique_ptr<QObject> reader = readTheme(engine);
    QVERIFY(reader);
    auto *toolkit = reader->property("toolkit").value<QObject *>();
    QVERIFY(toolkit);

    // The toolkit's attached Theme object of LanyxTheme, which holds its view colours.
    QObject *attached = nullptr;
    for (QObject *child : toolkit->children()) {
        // An invalid variant means the property does not exist, so only a child with both
        // properties matches.
        if (child->property("highlightColor").isValid() && child->property("colorSet").isValid())
            attached = child;
    }
    QVERIFY(attached);
    QCOMPARE(attached->property("colorSet").toInt(), 1);

    // The change passes from the attached object through the toolkit item and Theme to the reader.
    // Bindings update at once, so no event loop has to turn before the checks.
    attached->setProperty("highlightColor", QColor(Qt::darkMagenta));
    QCOMPARE(reader->property("highlightColor").value<QColor>(), QColor(Qt::darkMagenta));
    QCOMPARE(toolkit->property("highlightColor").value<QColor>(), QColor(Qt::darkMagenta));
    attached->setProperty("backgroundColor", QColor(Qt::black));
    QCOMPARE(reader->property("backgroundColor").value<QColor>(), QColor(Qt::black));
}

// A toolkit that is installed but cannot load is not the quiet case: the built-in values
// apply and the failure is printed.
void tst_Theme::brokenToolkitIsReported()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The engine looks a module up by its URI, with the dots turned into folders.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("org/orvik/lanyx")));
    QFile qmldir(folder.filePath(QStringLiteral("org/orvik/lanyx/qmldir")));
    QVERIFY(qmldir.open(QIODevice::WriteOnly));
    // Names a plugin that is not in the folder, so the module is found but its import fails. With
    // no qmldir at all it would merely count as not installed.
    qmldir.write("module org.orvik.lanyx\nplugin lanyxmissingplugin\n");
    // Writes out the buffered text before the engine reads the file.
    qmldir.close();

    QQmlEngine engine;
    engine.addImportPath(folder.path());
    const std::unique_ptr<QObject> reader = readTheme(engine);
    // The failure stays inside the loader: Theme itself still loads, with the same values as in
    // the built-in row.
    QVERIFY(reader);
    QCOMPARE(reader->property("toolkit").value<QObject *>(), nullptr);
    QCOMPARE(reader->property("gridUnit").toDouble(), 20.0);
    QCOMPARE(reader->property("highlightColor").value<QColor>(), QColor(Qt::blue));
    // Reported once and not once per property that falls back.
    QCOMPARE(g_messages.size(), 1);
    QVERIFY2(g_messages.first().contains(QLatin1String("org.orvik.lanyx")), qPrintable(g_messages.first()));
}

QTEST_MAIN(tst_Theme)
#include "tst_theme.moc"
