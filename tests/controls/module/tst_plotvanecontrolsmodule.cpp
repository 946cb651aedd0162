/*
 * Checks how the controls module comes to life in a process, from the loading of its library to
 * the use of its names in QML. The functions defined here in front of Qt's append to one Recorded
 * object, so its load actions are complete when main() starts, while its rows appear only once an
 * engine has imported the module. The tests compare these records with fixed lists, call the
 * recorded lookup directly, or build small documents through create() and look at the object or
 * the errors. The records last for the whole process and are not reset between tests; only the
 * list behind served() is cleared, by the test that reads it.
 */
#include "expectedcontrolsqmldir.h"

#include <QtCore/QFile>
#include <QtCore/QMetaClassInfo>
#include <QtCore/QResource>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlmoduleregistration.h>
#include <QtQml/qqmlprivate.h>
#include <QtTest/QtTest>

#include <dlfcn.h>

#include <cstring>
#include <memory>

// Generated into libPlotvaneControls; taking its address keeps the library linked.
void qml_register_types_org_orvik_plotvane_controls();

// The controls module as it registers itself: what the library does while it loads, the rows
// its registration function registers, its qmldir, the lookup of its precompiled QML units
// and the names an import resolves.
//
// The library's calls into Qt's registration functions are observed by defining those
// functions in this executable, which the dynamic linker then binds the library to; each
// records the call and passes it on to Qt's own function.
class tst_PlotvaneControlsModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in this order within one process. This one needs no engine, as it
    // reads only what was recorded before main().
    void loadTimeActions();
    void registrationRows();
    void qmldirFromResources();
    void componentBundle();
    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void cachedUnitLookup_data();
    void cachedUnitLookup();
    void engineUsesTheCachedUnits();
    void namesResolve_data();
    void namesResolve();
    void refusedNames_data();
    void refusedNames();
};

namespace {
// A plain pointer to a literal needs no constructor, so the functions below can compare with it
// even while libraries are still loading.
const char *const Uri = "org.orvik.plotvane.controls";
// A literal, not a global QString: the library's initialisers use it before this
// executable's own globals are constructed.
#define ModuleFolder QStringLiteral(":/qt/qml/org/orvik/plotvane/controls/")

// Finds the loaded file that contains the address. The caller must take the return address in the
// interposed function itself; taken in here it would always point into this executable. Matching
// part of the path also accepts a versioned name such as libPlotvaneControls.so.1.
bool calledFromControlsLibrary(const void *returnAddress)
{
    Dl_info info;
    return dladdr(returnAddress, &info) != 0 && info.dli_fname
        && std::strstr(info.dli_fname, "libPlotvaneControls.so") != nullptr;
}

// Looks for the symbol in the libraries searched after this executable, which is how Qt's own
// function is reached instead of the one defined here. The lookup knows only mangled names and the
// cast checks nothing, so the name and the Real type at each call must both match Qt's
// declaration.
template<typename Function>
Function nextDefinition(const char *mangledName)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, mangledName));
}

// What libPlotvaneControls did while it was loaded, in order.
struct Recorded
{
    // One line per intercepted call that came from the library itself, in call order.
    QStringList loadActions;
    // One line per registration of the module's registration function.
    QStringList rows;
    // The library's own lookup function, null until its hook registration has been seen. Tests
    // call it directly, without an engine.
    QQmlPrivate::QmlUnitCacheLookupFunction lookup = nullptr;
    // Starts at -1, which differs from the expected 0, so a hook that was never registered cannot
    // pass for a correct one.
    int lookupStructVersion = -1;
};

Recorded &recorded()
{
    // Built on first use, because the first call comes from a library initialiser that runs before
    // this executable's globals are constructed. A global object here could be written to before
    // its constructor ran.
    static Recorded record;
    return record;
}

// Gives an empty string for a null meta-object and for a missing entry alike, so callers need no
// check of their own. Qt's search includes the base classes.
QString classInfo(const QMetaObject *metaObject, const char *name)
{
    if (!metaObject)
        return {};
    const int index = metaObject->indexOfClassInfo(name);
    return index < 0 ? QString() : QString::fromUtf8(metaObject->classInfo(index).value());
}

// "class | QML name or (anonymous) | creatable or the refusal | attached class | major".
QString describeRow(const QQmlPrivate::RegisterTypeAndRevisions &type)
{
    // The QML entries may sit on a different meta-object from the class being registered. Names
    // and refusals are read from that one, while the row's first column always shows the
    // registered class.
    const QMetaObject *info = type.classInfoMetaObject ? type.classInfoMetaObject : type.metaObject;
    QString name = classInfo(info, "QML.Element");
    // Three cases count as anonymous: the flag, the explicit marker and no entry at all. For
    // "auto", Plotvane::AxisLabels is cut after its last "::" and gives AxisLabels.
    if (type.forceAnonymous || name == QLatin1String("anonymous") || name.isEmpty())
        name = QStringLiteral("(anonymous)");
    else if (name == QLatin1String("auto")) // QML_ELEMENT: the class name without its namespace
        name = QString::fromUtf8(type.metaObject->className()).section(QStringLiteral("::"), -1);
    const QString reason = classInfo(info, "QML.UncreatableReason");
    // Both conditions are needed: the class must not be marked as uncreatable and there must be a
    // create function. A missing entry reads as empty, which is not "false", so the function alone
    // then decides.
    const bool creatable = classInfo(info, "QML.Creatable") != QLatin1String("false") && type.create;
    // Without a name nothing can be instantiated, whatever the class allows.
    const QString creation = name == QLatin1String("(anonymous)") ? QStringLiteral("-")
                           : creatable                           ? QStringLiteral("creatable")
                                                                 : QStringLiteral("refuses \"%1\"").arg(reason);
    // A class without an attached type leaves the fourth column empty, which shows as two spaces
    // between the bars: "Plotvane::GridLines | GridLines | creatable |  | 1".
    return QStringLiteral("%1 | %2 | %3 | %4 | %5")
        .arg(QString::fromUtf8(type.metaObject->className()), name, creation,
             type.attachedPropertiesMetaObject ? QString::fromUtf8(type.attachedPropertiesMetaObject->className())
                                               : QString())
        .arg(type.version.majorVersion());
}

// The same five columns for the older kind of registration, so that both kinds can stand in one
// expected list. Here the name and the refusal come from the structure itself, and a null element
// name means anonymous.
QString describeRow(const QQmlPrivate::RegisterType &type)
{
    const QString name = type.elementName ? QString::fromUtf8(type.elementName) : QStringLiteral("(anonymous)");
    const QString creatable = !type.elementName ? QStringLiteral("-")
                            : type.create       ? QStringLiteral("creatable")
                                                : QStringLiteral("refuses \"%1\"").arg(type.noCreationReason);
    return QStringLiteral("%1 | %2 | %3 | %4 | %5")
        .arg(QString::fromUtf8(type.metaObject->className()), name, creatable,
             type.attachedPropertiesMetaObject ? QString::fromUtf8(type.attachedPropertiesMetaObject->className())
                                               : QString())
        .arg(type.version.majorVersion());
}

// Which bundle a resource registration brought: the qmldir, or the QML files.
QString newResources(bool hadQmldir, bool hadComponents)
{
    // One file speaks for each bundle. The first registration makes qmldir appear and is called
    // the module bundle; at the second, qmldir was there already and Legend.qml is new, so it is
    // the component bundle. One call that brings both gives the two names joined by " + ".
    QStringList added;
    if (!hadQmldir && QFile::exists(ModuleFolder + QStringLiteral("qmldir")))
        added.append(QStringLiteral("module bundle"));
    if (!hadComponents && QFile::exists(ModuleFolder + QStringLiteral("Legend.qml")))
        added.append(QStringLiteral("component bundle"));
    return added.isEmpty() ? QStringLiteral("other resources") : added.join(QLatin1String(" + "));
}
}

// The interposed functions. They run before main() for the library's load-time initialisers.

QQmlModuleRegistration::QQmlModuleRegistration(const char *uri, void (*registerFunction)())
{
    using Real = void (*)(QQmlModuleRegistration *, const char *, void (*)());
    // Resolved once, at the first call. The constructor is called as an ordinary function that
    // takes the object as its first argument.
    static const auto real = nextDefinition<Real>("_ZN22QQmlModuleRegistrationC1EPKcPFvvE");
    // Other modules register through this constructor too, so only calls from the controls library
    // are noted. All of them go on to Qt, whose constructor does the real work on this same
    // object.
    if (calledFromControlsLibrary(__builtin_return_address(0))) {
        recorded().loadActions.append(QStringLiteral("module registration %1%2")
                                          .arg(QString::fromUtf8(uri))
                                          .arg(registerFunction == &qml_register_types_org_orvik_plotvane_controls
                                                   ? QStringLiteral(" with its registration function")
                                                   : QString()));
    }
    real(this, uri, registerFunction);
}

Q_DECL_EXPORT bool qRegisterResourceData(int version, const unsigned char *tree, const unsigned char *name,
                                         const unsigned char *data)
{
    using Real = bool (*)(int, const unsigned char *, const unsigned char *, const unsigned char *);
    static const auto real = nextDefinition<Real>("_Z21qRegisterResourceDataiPKhS0_S0_");
    // Resources of other libraries and of this executable pass straight through, without the file
    // checks below.
    if (!calledFromControlsLibrary(__builtin_return_address(0)))
        return real(version, tree, name, data);
    // Has to be asked before the data is registered; afterwards the files exist and nothing would
    // look new.
    const bool hadQmldir = QFile::exists(ModuleFolder + QStringLiteral("qmldir"));
    const bool hadComponents = QFile::exists(ModuleFolder + QStringLiteral("Legend.qml"));
    const bool result = real(version, tree, name, data);
    // Recorded after the call, since the bundle can be recognised only once its files can be
    // found.
    recorded().loadActions.append(QStringLiteral("resources version %1: %2").arg(version).arg(newResources(hadQmldir, hadComponents)));
    return result;
}

void qmlRegisterModule(const char *uri, int versionMajor, int versionMinor)
{
    using Real = void (*)(const char *, int, int);
    static const auto real = nextDefinition<Real>("_Z17qmlRegisterModulePKcii");
    // Chosen by URI rather than by caller, so the rows of other modules, such as the charts module
    // this one depends on, stay out of the list.
    if (std::strcmp(uri, Uri) == 0)
        recorded().rows.append(QStringLiteral("module %1 %2.%3").arg(QString::fromUtf8(uri)).arg(versionMajor).arg(versionMinor));
    real(uri, versionMajor, versionMinor);
}

int QQmlPrivate::qmlregister(RegistrationType type, void *data)
{
    using Real = int (*)(RegistrationType, void *);
    static const auto real = nextDefinition<Real>("_ZN11QQmlPrivate11qmlregisterENS_16RegistrationTypeEPv");
    // The kind of registration decides which structure data points to, so each case casts to its
    // own type. Kinds without a case are passed on unrecorded.
    switch (type) {
    case TypeAndRevisionsRegistration: {
        const auto *row = static_cast<const RegisterTypeAndRevisions *>(data);
        if (std::strcmp(row->uri, Uri) == 0)
            recorded().rows.append(describeRow(*row));
        break;
    }
    case TypeRegistration: {
        const auto *row = static_cast<const RegisterType *>(data);
        // The URI is tested for null first, because strcmp must not be given a null pointer.
        if (row->uri && std::strcmp(row->uri, Uri) == 0)
            recorded().rows.append(describeRow(*row));
        break;
    }
    case QmlUnitCacheHookRegistration:
        // The hook structure carries no URI, so the caller's address is the only way to tell whose
        // hook it is. This also keeps the hooks that this test registers itself from replacing the
        // recorded lookup.
        if (calledFromControlsLibrary(__builtin_return_address(0))) {
            const auto *hook = static_cast<const RegisterQmlUnitCacheHook *>(data);
            recorded().loadActions.append(QStringLiteral("unit cache hook"));
            recorded().lookup = hook->lookupCachedQmlUnit;
            recorded().lookupStructVersion = hook->structVersion;
        }
        break;
    default:
        break;
    }
    // The caller gets Qt's own result, so recording does not change what a registration returns.
    return real(type, data);
}

namespace {
// Being volatile, the pointer has to be really stored and read, so the compiler cannot drop the
// reference to the library's function.
void (*volatile const registration)() = &qml_register_types_org_orvik_plotvane_controls;

// What create() produced: the object, owned here and null on failure, and the component's error
// text. Callers declare it after their engine, so the object is destroyed before the engine it
// belongs to.
struct Created
{
    std::unique_ptr<QObject> object;
    QString errors;
};

Created create(QQmlEngine &engine, const QByteArray &body)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport org.orvik.plotvane.controls\n" + body, QUrl(QStringLiteral("file:///module.qml")));
    Created result;
    // A component that did not compile is not asked to create anything; the errors are read
    // afterwards, so they cover both compiling and creating.
    if (component.isReady())
        result.object.reset(component.create());
    result.errors = component.errorString();
    return result;
}

// Which of the eight files a cached unit belongs to, by the record the lookup returns for its
// plain resource path.
QString unitName(const QQmlPrivate::CachedQmlUnit *unit)
{
    if (!unit)
        return QStringLiteral("none");
    // Units are told apart by address alone, which relies on the lookup returning the same record
    // each time it is asked for the same file.
    for (const QString &file : controlsQmlFiles()) {
        if (recorded().lookup(QUrl(QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/") + file)) == unit)
            return file;
    }
    // A unit was returned, but it belongs to none of the listed files; this differs from "none",
    // where the lookup returned null.
    return QStringLiteral("another unit");
}

// Asked by the engine before the library's lookup: notes what it was asked and what the
// library's lookup answered.
QList<std::pair<QUrl, const QQmlPrivate::CachedQmlUnit *>> &served()
{
    // Static because the engine calls the lookup as a plain function, which cannot carry a pointer
    // to the running test.
    static QList<std::pair<QUrl, const QQmlPrivate::CachedQmlUnit *>> answers;
    return answers;
}

const QQmlPrivate::CachedQmlUnit *spyingLookup(const QUrl &url)
{
    // Returns the library's answer unchanged, null included, so the engine behaves as it would
    // with the library's own hook.
    const QQmlPrivate::CachedQmlUnit *unit = recorded().lookup ? recorded().lookup(url) : nullptr;
    served().append({url, unit});
    return unit;
}
}

void tst_PlotvaneControlsModule::loadTimeActions()
{
    // Everything happened while the library loaded, before main().
    QCOMPARE(recorded().loadActions,
             QStringList({QStringLiteral("module registration org.orvik.plotvane.controls with its registration function"),
                          QStringLiteral("resources version 3: module bundle"),
                          QStringLiteral("unit cache hook"),
                          QStringLiteral("resources version 3: component bundle")}));
    // Together with the next check this proves that the hook was seen: without it the version
    // would still be -1 and the lookup null.
    QCOMPARE(recorded().lookupStructVersion, 0);
    QVERIFY(recorded().lookup);
    QVERIFY(registration);
}

void tst_PlotvaneControlsModule::registrationRows()
{
    // The document needs nothing from the module; its import line alone is enough to make the
    // engine run the registration function.
    QQmlEngine engine;
    const Created created = create(engine, "QtObject {}");
    QVERIFY2(created.object, qPrintable(created.errors));

    // The first import ran the registration function: ten rows in order, then the module.
    const QStringList expected = {
        QStringLiteral("Plotvane::AxisLabels | AxisLabels | creatable | Plotvane::AxisLabelsAttached | 1"),
        QStringLiteral("QQuickItem | (anonymous) | - |  | 1"),
        QStringLiteral("Plotvane::AxisLabelsAttached | (anonymous) | - |  | 1"),
        QStringLiteral("Plotvane::ChartViewport | ChartViewport | creatable |  | 1"),
        QStringLiteral("Plotvane::GridLines | GridLines | creatable |  | 1"),
        QStringLiteral("Plotvane::LegendLayout | LegendLayout | creatable | Plotvane::LegendLayoutAttached | 1"),
        QStringLiteral("Plotvane::LegendLayoutAttached | (anonymous) | - |  | 1"),
        QStringLiteral("Plotvane::LegendModel | LegendModel | creatable |  | 1"),
        QStringLiteral("QAbstractItemModel | (anonymous) | - |  | 1"),
        QStringLiteral("Plotvane::LinePropertiesGroup | LinePropertiesGroup | refuses \"Grouped Property\" |  | 1"),
        QStringLiteral("module org.orvik.plotvane.controls 1.0"),
    };
    // Compares the whole list, so a missing, extra, repeated or reordered row fails.
    QCOMPARE(recorded().rows, expected);
}

// Reads the qmldir through the resource system and compares it line by line, so a failure shows
// the two differing lines and not the whole file.
void tst_PlotvaneControlsModule::qmldirFromResources()
{
    const QString path = ModuleFolder + QStringLiteral("qmldir");
    QFile file(path);
    // Text mode turns CRLF into LF, so the kind of line ending is not part of the check.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList expected = expectedControlsQmldir();
    // Guards the expected list itself: if it were shortened by mistake, the loop below would check
    // less without failing.
    QCOMPARE(expected.size(), 17);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Must come before the comparison, because at() may not be called past the end. A file
        // that is too short then fails with its line count.
        QVERIFY2(i < lines.size(), qPrintable(QStringLiteral("only %1 lines").arg(lines.size())));
        QCOMPARE(lines.at(i), expected.at(i));
    }
    // Qt ends the file with a newline; nothing else follows the seventeen lines.
    for (qsizetype i = expected.size(); i < lines.size(); ++i)
        QVERIFY2(lines.at(i).isEmpty(), qPrintable(QStringLiteral("extra line %1: %2").arg(i + 1).arg(lines.at(i))));

    const QResource resource(path);
    QVERIFY(resource.isValid());
    // The bytes must be stored as they are, so a build that starts to compress this file fails
    // here.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
}

void tst_PlotvaneControlsModule::componentBundle()
{
    // Each of the eight files loads from qrc: as the component it declares.
    const QMap<QString, QByteArray> roots = {
        {QStringLiteral("BarChartControl.qml"), "Control"},  {QStringLiteral("ChartHover.qml"), "Item"},
        {QStringLiteral("Legend.qml"), "Control"},           {QStringLiteral("LegendDelegate.qml"), "Control"},
        {QStringLiteral("LineChartControl.qml"), "Control"}, {QStringLiteral("PieChartControl.qml"), "Control"},
        {QStringLiteral("Theme.qml"), "QtObject"},
    };
    QQmlEngine engine;
    for (const QString &file : controlsQmlFiles()) {
        // The folder starts with a colon, so "qrc" in front of it gives qrc:/qt/qml/... for the
        // engine, while QFile takes the folder as it stands.
        const QUrl url(QStringLiteral("qrc") + ModuleFolder + file);
        QVERIFY2(QFile::exists(ModuleFolder + file), qPrintable(file));
        QQmlComponent component(&engine, url);
        // This file has no entry in roots; its turn ends here, before the map is read.
        if (file == QLatin1String("LanyxTheme.qml")) {
            // Compiled, but the toolkit it imports is not on this test's import path.
            QVERIFY(component.isError());
            QVERIFY2(component.errorString().contains(QLatin1String("org.orvik.lanyx")), qPrintable(component.errorString()));
            continue;
        }
        QVERIFY2(component.isReady(), qPrintable(file + QLatin1Char(' ') + component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(file + QLatin1Char(' ') + component.errorString()));
        const QByteArray root = roots.value(file);
        // A component's own class name is generated, so the search climbs the base classes until
        // one contains the Qt class wanted. "Control" asks for QQuickControl and "Item" for
        // QQuickItem; any other entry asks only for QObject.
        bool derives = false;
        for (const QMetaObject *meta = object->metaObject(); meta && !derives; meta = meta->superClass())
            derives = QByteArray(meta->className()).contains(root == "Control" ? "QQuickControl" : root == "Item" ? "QQuickItem" : "QObject");
        QVERIFY2(derives, qPrintable(file));
    }
}

void tst_PlotvaneControlsModule::cachedUnitLookup_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("unit");

    // The plain path of each file must give that file's unit. unitName() uses the same paths to
    // recognise a unit, so the rows after these are the ones that test other spellings.
    for (const QString &file : controlsQmlFiles())
        QTest::addRow("%s", qPrintable(file)) << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/") + file << file;
    const QString legend = QStringLiteral("Legend.qml");
    const QString none = QStringLiteral("none");
    QTest::newRow("empty authority") << QStringLiteral("qrc:///qt/qml/org/orvik/plotvane/controls/Legend.qml") << legend;
    // Both dot forms must be resolved before the lookup: "controls/./Legend.qml" and
    // "x/../controls/Legend.qml" lead to the same file.
    QTest::newRow("dot segment") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/./Legend.qml") << legend;
    QTest::newRow("dot-dot segment") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/x/../controls/Legend.qml") << legend;
    QTest::newRow("repeated separator") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls//Legend.qml") << legend;
    // %67 is the letter g, so the decoded name is Legend.qml.
    QTest::newRow("percent-encoded") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/Le%67end.qml") << legend;
    QTest::newRow("no leading slash") << QStringLiteral("qrc:qt/qml/org/orvik/plotvane/controls/Theme.qml")
                                      << QStringLiteral("Theme.qml");
    // The path is that of a bundled file, but the scheme is not qrc, so there must be no unit.
    QTest::newRow("file scheme") << QStringLiteral("file:///qt/qml/org/orvik/plotvane/controls/Legend.qml") << none;
    QTest::newRow("root") << QStringLiteral("qrc:/") << none;
    QTest::newRow("empty path") << QStringLiteral("qrc:") << none;
    // The file exists in the bundle, but it is not QML and has no compiled unit.
    QTest::newRow("qmldir") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/qmldir") << none;
    // Paths are case-sensitive, and as the next row shows, the folder counts as well as the file
    // name.
    QTest::newRow("other case") << QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/legend.qml") << none;
    QTest::newRow("other folder") << QStringLiteral("qrc:/Legend.qml") << none;
}

void tst_PlotvaneControlsModule::cachedUnitLookup()
{
    QFETCH(QString, url);
    QFETCH(QString, unit);
    QVERIFY(recorded().lookup);

    const QQmlPrivate::CachedQmlUnit *found = recorded().lookup(QUrl(url));
    QCOMPARE(unitName(found), unit);
    // Null is right only for the "none" rows; for the others the comparison above has already
    // failed.
    if (!found)
        return;
    // A compilation unit (its header starts with the compiler's magic), a table of native
    // functions and a null third pointer.
    QVERIFY(found->qmlData);
    // The length is given because the data is binary and need not end in a zero byte after the
    // eight characters.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(found->qmlData), 8), QByteArray("qv4cdata"));
    QVERIFY(found->aotCompiledFunctions);
    QCOMPARE(found->unused2, nullptr);

    // The eight files have eight different units.
    QSet<const QQmlPrivate::CachedQmlUnit *> units;
    for (const QString &file : controlsQmlFiles())
        units.insert(recorded().lookup(QUrl(QStringLiteral("qrc:/qt/qml/org/orvik/plotvane/controls/") + file)));
    // A set keeps each address once, so two files sharing a unit, or one without any, would give
    // fewer distinct valid units than files.
    QCOMPARE(units.size(), 8);
}

void tst_PlotvaneControlsModule::engineUsesTheCachedUnits()
{
    // Qt asks the hooks in the order they were registered and takes the first unit found.
    // While this test runs, a spy takes the place of the library's hook: it passes every
    // question on to the library's lookup and notes the answer.
    QVERIFY(recorded().lookup);
    // Takes one hook out and puts the other in. The register call passes through the interposed
    // function above, but it comes from this executable, so recorded().lookup stays the library's.
    // If the spy were recorded there, it would call itself without end.
    const auto swap = [](QQmlPrivate::QmlUnitCacheLookupFunction out, QQmlPrivate::QmlUnitCacheLookupFunction in) {
        QQmlPrivate::qmlunregister(QQmlPrivate::QmlUnitCacheHookRegistration, quintptr(out));
        QQmlPrivate::RegisterQmlUnitCacheHook hook = {0, in};
        QQmlPrivate::qmlregister(QQmlPrivate::QmlUnitCacheHookRegistration, &hook);
    };
    swap(recorded().lookup, &spyingLookup);
    // Runs on every way out, including a failed check, which returns from the function at once.
    // Later tests then find the library's hook in place again.
    const auto restore = qScopeGuard([&swap] { swap(&spyingLookup, recorded().lookup); });
    served().clear();

    // A new engine has to load the components itself, so the questions it asks reach the spy.
    QQmlEngine engine;
    const Created created = create(engine, R"(
        Item {
            property real unit: Theme.gridUnit
            LineChartControl {}
            PieChartControl {}
            BarChartControl {}
            Legend { delegate: LegendDelegate {} }
        })");
    QVERIFY2(created.object, qPrintable(created.errors));
    // Shows that the Theme singleton really works and was not merely loaded; 20 is the grid unit
    // it gives here.
    QCOMPARE(created.object->property("unit").toDouble(), 20.0);

    QStringList servedUnits;
    QStringList askedFiles;
    for (const auto &[url, unit] : std::as_const(served())) {
        if (!url.path().startsWith(QLatin1String("/qt/qml/org/orvik/plotvane/controls/")))
            continue;
        askedFiles.append(url.fileName());
        // askedFiles holds every question and servedUnits only those answered with a unit, so a
        // file that was asked for but not served shows up as a difference between the two.
        if (unit)
            servedUnits.append(unitName(unit));
    }
    // The engine may ask for a file more than once and in any order, so both lists are reduced to
    // single entries and sorted before they are compared.
    askedFiles.removeDuplicates();
    servedUnits.removeDuplicates();
    std::sort(askedFiles.begin(), askedFiles.end());
    std::sort(servedUnits.begin(), servedUnits.end());
    // The document names six of the eight files; ChartHover.qml and LanyxTheme.qml must be reached
    // through the others. The list is in qmldir order and needs sorting as well.
    QStringList all = controlsQmlFiles();
    std::sort(all.begin(), all.end());

    // In this mode the object was still created and its grid unit checked above; only the
    // expectation about the lookup changes.
    if (qEnvironmentVariableIsSet("QML_DISABLE_DISK_CACHE")) {
        // Qt skips every precompiled unit: the module works from its QML sources alone.
        QCOMPARE(askedFiles, QStringList());
        return;
    }
    // Every one of the eight files came from its precompiled unit (Theme loads LanyxTheme).
    QCOMPARE(askedFiles, all);
    QCOMPARE(servedUnits, all);
}

void tst_PlotvaneControlsModule::namesResolve_data()
{
    QTest::addColumn<QByteArray>("body");
    // Only the beginning of the class name, since Qt adds a varying number to the class of a QML
    // component, as in Legend_QMLTYPE_12.
    QTest::addColumn<QByteArray>("className");

    QTest::newRow("AxisLabels") << QByteArray("AxisLabels {}") << QByteArray("Plotvane::AxisLabels");
    QTest::newRow("GridLines") << QByteArray("GridLines {}") << QByteArray("Plotvane::GridLines");
    QTest::newRow("ChartViewport") << QByteArray("ChartViewport {}") << QByteArray("Plotvane::ChartViewport");
    QTest::newRow("LegendLayout") << QByteArray("LegendLayout {}") << QByteArray("Plotvane::LegendLayout");
    QTest::newRow("LegendModel") << QByteArray("LegendModel {}") << QByteArray("Plotvane::LegendModel");
    // The suffix is part of the prefix so that LegendDelegate_QMLTYPE cannot pass for Legend.
    QTest::newRow("Legend") << QByteArray("Legend {}") << QByteArray("Legend_QMLTYPE");
    QTest::newRow("LegendDelegate") << QByteArray("LegendDelegate {}") << QByteArray("LegendDelegate_QMLTYPE");
    QTest::newRow("LineChartControl") << QByteArray("LineChartControl {}") << QByteArray("LineChartControl_QMLTYPE");
    QTest::newRow("PieChartControl") << QByteArray("PieChartControl {}") << QByteArray("PieChartControl_QMLTYPE");
    QTest::newRow("BarChartControl") << QByteArray("BarChartControl {}") << QByteArray("BarChartControl_QMLTYPE");
    QTest::newRow("ChartHover") << QByteArray("ChartHover {}") << QByteArray("ChartHover_QMLTYPE");
    // Names met as property types, attached objects, grouped properties and enumerations.
    QTest::newRow("member names") << QByteArray(R"(
        GridLines {
            property LinePropertiesGroup group: major
            property int vertical: GridLines.Vertical
            property int bottomTop: AxisLabels.VerticalBottomTop
            property int sourceCount: LegendModel.UseSourceCount
            property real spacing: Theme.smallSpacing
            property Item labels: AxisLabels {
                delegate: Item { property int at: AxisLabels.index; property string text: AxisLabels.label }
            }
            property Item layout: LegendLayout { Item { LegendLayout.maximumWidth: 30 } }
            property bool check: group === major && vertical === 1 && bottomTop === 3 && sourceCount === -2 && spacing === 5
        })") << QByteArray("Plotvane::GridLines");
}

void tst_PlotvaneControlsModule::namesResolve()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, className);

    QQmlEngine engine;
    const Created created = create(engine, body);
    QVERIFY2(created.object, qPrintable(created.errors));
    QVERIFY2(QByteArray(created.object->metaObject()->className()).startsWith(className),
             created.object->metaObject()->className());
    // Only the "member names" document declares this property; for the others the value is invalid
    // and the check is skipped. It joins all its conditions with &&, so one wrong name or value
    // makes it false.
    if (created.object->property("check").isValid())
        QVERIFY(created.object->property("check").toBool());
}

void tst_PlotvaneControlsModule::refusedNames_data()
{
    QTest::addColumn<QByteArray>("body");
    // A part of the expected message, not all of it, because the full text also carries the
    // document's URL and position.
    QTest::addColumn<QString>("error");

    // The name exists but cannot be instantiated: the text is the refusal given in this type's
    // registration row.
    QTest::newRow("LinePropertiesGroup") << QByteArray("LinePropertiesGroup {}") << QStringLiteral("Grouped Property");
    QTest::newRow("Theme") << QByteArray("Theme {}") << QStringLiteral("Composite Singleton Type Theme is not creatable");
    // Attached types are registered without a name, so this one is unknown to QML although its
    // class exists. The next row tries the same with a property type.
    QTest::newRow("AxisLabelsAttached") << QByteArray("AxisLabelsAttached {}") << QStringLiteral("AxisLabelsAttached is not a type");
    QTest::newRow("LegendLayoutAttached") << QByteArray("Item { property LegendLayoutAttached a }")
                                          << QStringLiteral("LegendLayoutAttached");
    // The names of the module's anonymous base types do not exist under it.
    QTest::newRow("QQuickItem") << QByteArray("QQuickItem {}") << QStringLiteral("QQuickItem is not a type");
    QTest::newRow("QAbstractItemModel") << QByteArray("QAbstractItemModel {}") << QStringLiteral("QAbstractItemModel is not a type");
}

void tst_PlotvaneControlsModule::refusedNames()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, error);

    QQmlEngine engine;
    const Created created = create(engine, body);
    // Checked before the text, so a document that loads despite its forbidden name fails here even
    // if it left some message.
    QVERIFY(!created.object);
    QVERIFY2(created.errors.contains(error), qPrintable(created.errors));
}

// When main() starts, the library's initialisers have already run, so the first test finds its
// records complete.
QTEST_MAIN(tst_PlotvaneControlsModule)
#include "tst_plotvanecontrolsmodule.moc"
