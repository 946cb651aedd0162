// The installed module as an application meets it: `cmake --install` into a fresh prefix,
// then a separate process that links Qt only imports the module from there, so the types
// can only arrive through the engine plug-in and the library it pulls in.

#include "processrun.h"

#include "expectedqmldir.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtTest/QTest>

namespace {
// Compared with two sources, the installed qmldir file and the one the host reads from the
// library's resources. Both comparisons strip trailing empty lines first, so this list must not
// end with one.
const QStringList ExpectedQmldir = expectedQmldir();

// The library lies in the prefix's library folder under its SONAME; the plug-in in the module folder.
const QString LibraryName = QStringLiteral("libPlotvane.so.1");
const QString PluginName = QStringLiteral("libqml_org_orvik_plotvane_Plotvaneplugin.so");


// Values of one tag of an ELF file's dynamic section, e.g. NEEDED or RUNPATH.
QStringList dynamicEntries(const QString &file, const QString &tag)
{
    const ProcessRun readelf = runProcess(QStringLiteral(PLOTVANE_READELF), {QStringLiteral("-d"), file}, toolEnvironment());
    // A failed run comes back as a single entry holding the error text, so a caller that expects a
    // certain value fails instead of mistaking the failure for a file without such entries.
    if (readelf.exitCode != 0)
        return {QStringLiteral("readelf failed: ") + readelf.errorOutput};
    // For the tag NEEDED, a line ending in "(NEEDED) Shared library: [libPlotvane.so.1]" yields
    // libPlotvane.so.1. The tag must stand in parentheses and the value in square brackets; other
    // lines add nothing.
    const QRegularExpression entry(QStringLiteral("\\(%1\\).*\\[(.*)\\]").arg(tag));
    QStringList values;
    for (const QString &line : readelf.lines) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            values.append(match.captured(1));
    }
    return values;
}

// Lines as the host reads them from the resource, empty ones included.
QStringList linesOf(const QString &file)
{
    QFile text(file);
    // An unreadable file yields one line naming it, so a comparison with the expected content
    // fails and shows the path.
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot read ") + file};
    QTextStream stream(&text);
    QStringList lines;
    QString line;
    while (stream.readLineInto(&line))
        lines.append(line);
    return lines;
}

// Qt 6.4's qmldir generator ends the file with an empty line; the content is what counts.
QStringList withoutTrailingEmptyLines(QStringList lines)
{
    // Cuts at the end alone; empty lines between entries still count. The list is passed by value,
    // so the caller keeps its own copy uncut, which import() needs for its stricter second
    // comparison.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The reported lines that start with prefix, without it.
QStringList reported(const QStringList &lines, const QString &prefix)
{
    QStringList values;
    for (const QString &line : lines) {
        // The prefix must open the line and be followed by a space. With the prefix "Chart",
        // "Chart refused Base class" gives "refused Base class", while a line starting with
        // "XYChart" is passed over. A line of just "qmldir " gives an empty string, so empty
        // qmldir lines survive.
        if (line.startsWith(prefix + QLatin1Char(' ')))
            values.append(line.mid(prefix.size() + 1));
    }
    return values;
}

// Resolves symbolic links, because the kernel reports mapped files by their real path while the
// expected paths may go through a link such as a SONAME. A path that does not exist would resolve
// to an empty string, so it is returned unchanged and stays readable in a failed comparison.
QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
}

// The test functions share one installation made by initTestCase() and depend on nothing else from
// one another, so each can be run alone. Facts about the files come from readelf, nm and the
// directory tree; facts about behaviour come from the lines the host process prints, picked out
// with reported().
class tst_InstalledModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles();
    void hostDoesNotLinkLibrary();
    void import_data();
    void import();
    void pluginExports();
    void pluginLoader_data();
    void pluginLoader();

private:
    QString installedModuleDir() const
    {
        return m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR "/org/orvik/plotvane"));
    }
    QString installedLibraryDir() const { return m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_LIBDIR)); }

    // Holds the installed tree for the whole run; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_prefix;
    // Result of the plug-in probe, kept between the rows of pluginLoader() so that the host need
    // not start again for every row.
    ProcessRun m_pluginProbe;
};

// Installs the build tree into the temporary prefix. A skip or failure here keeps all the other
// test functions from running, so they may take a completed installation for granted.
void tst_InstalledModule::initTestCase()
{
    // An absolute QML folder would install outside the temporary prefix.
    if (QDir::isAbsolutePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR)))
        QSKIP("PLOTVANE_INSTALL_QMLDIR is absolute: the module cannot be installed into a temporary prefix");
    QVERIFY2(m_prefix.isValid(), qPrintable(m_prefix.errorString()));
    const ProcessRun install = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(PLOTVANE_BUILD_DIR), QStringLiteral("--prefix"),
                             m_prefix.path()},
                            toolEnvironment());
    QVERIFY2(install.exitCode == 0, qPrintable(describeRun(QStringLiteral("install"), install)));
}

void tst_InstalledModule::installedFiles()
{
    const QDir module(installedModuleDir());
    for (const QString &name : {PluginName, QStringLiteral("qmldir"), QStringLiteral("Plotvane.qmltypes")})
        QVERIFY2(module.exists(name), qPrintable(module.filePath(name) + QStringLiteral(" is missing")));
    QVERIFY2(QDir(installedLibraryDir()).exists(LibraryName), qPrintable(installedLibraryDir()));

    QCOMPARE(withoutTrailingEmptyLines(linesOf(module.filePath(QStringLiteral("qmldir")))), ExpectedQmldir);

    // The plug-in pulls in the library through a RUNPATH relative to itself, wherever the prefix is.
    const QString plugin = module.filePath(PluginName);
    QVERIFY(dynamicEntries(plugin, QStringLiteral("NEEDED")).contains(LibraryName));
    const QStringList runpath = dynamicEntries(plugin, QStringLiteral("RUNPATH"));
    // Ensures that constFirst() below has an entry to return. If readelf failed, the single entry
    // is its error text, which the $ORIGIN check then rejects and prints.
    QCOMPARE(runpath.size(), 1);
    QVERIFY2(runpath.constFirst().startsWith(QLatin1String("$ORIGIN/")), qPrintable(runpath.constFirst()));
    // Drops the eight characters of "$ORIGIN/" and resolves the rest against the module folder, as
    // the loader does. With modules in lib/qml, "$ORIGIN/../../../.." climbs from
    // lib/qml/org/orvik/plotvane to lib. A folder that does not exist gives an empty path, which
    // cannot equal the library folder, since that one was found above.
    const QString resolved = QDir(module.filePath(runpath.constFirst().mid(8))).canonicalPath();
    QCOMPARE(resolved, QDir(installedLibraryDir()).canonicalPath());

    // Libraries, headers, package files and modules only: nothing of the tests, the gallery
    // or the benchmark.
    QDirIterator files(m_prefix.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QDir(m_prefix.path()).relativeFilePath(files.next());
        const QString name = QFileInfo(file).fileName();
        // The slash after each folder name matters: without it, "lib" would also admit files under
        // "lib64" or "libexec".
        QVERIFY2(file.startsWith(QLatin1String("include/")) || file.startsWith(QLatin1String(PLOTVANE_INSTALL_LIBDIR "/"))
                     || file.startsWith(QLatin1String(PLOTVANE_INSTALL_QMLDIR "/")),
                 qPrintable(file));
        // Looks for these fragments anywhere in the file name, but not in the names of the folders
        // above it.
        for (const char *foreign : {"tst_", "bench", "gallery", "modulehost", "TestSupport"})
            QVERIFY2(!name.contains(QLatin1String(foreign)), qPrintable(file));
    }
}

void tst_InstalledModule::hostDoesNotLinkLibrary()
{
    const QStringList needed = dynamicEntries(QStringLiteral(PLOTVANE_HOST), QStringLiteral("NEEDED"));
    // Proves that the dependency list was really read. Without this check, an empty list or a
    // readelf error would let the loop below pass without having tested anything.
    QVERIFY2(needed.contains(QStringLiteral("libQt6Qml.so.6")), qPrintable(needed.join(QLatin1Char(' '))));
    for (const QString &library : needed)
        QVERIFY2(!library.startsWith(QLatin1String("libPlotvane")), qPrintable(library));
}

void tst_InstalledModule::import_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("importStatement");

    QTest::newRow("installed") << true << QStringLiteral("org.orvik.plotvane");
    // The version travels in the same argument as the module name, so the host builds the line
    // "import org.orvik.plotvane 1.0" from it.
    QTest::newRow("installed, versioned") << true << QStringLiteral("org.orvik.plotvane 1.0");
    QTest::newRow("build tree") << false << QStringLiteral("org.orvik.plotvane");
}

void tst_InstalledModule::import()
{
    QFETCH(bool, installed);
    QFETCH(QString, importStatement);

    const QString importDir = installed ? m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR))
                                        : QStringLiteral(PLOTVANE_BUILD_QMLDIR);
    const QStringList created = {QStringLiteral("PieChart"), QStringLiteral("ArraySource"),
                                 QStringLiteral("SingleValueSource"), QStringLiteral("MapProxySource")};
    // The texts are compared in full and with case, so "Base class" for Chart and "Base Class" for
    // XYChart are different expectations.
    const QList<std::pair<QString, QString>> refused = {
        {QStringLiteral("Chart"), QStringLiteral("Base class")},
        {QStringLiteral("XYChart"), QStringLiteral("Base Class")},
        {QStringLiteral("DataSource"), QStringLiteral("Abstract Base Class")},
        {QStringLiteral("Range"), QStringLiteral("Grouped Property")},
    };
    // The order is fixed by the host: mode, import folder, import statement, then the types to
    // instantiate.
    QStringList arguments = {QStringLiteral("import"), importDir, importStatement};
    arguments += created;
    for (const auto &[type, reason] : refused)
        arguments.append(type);

    const ProcessRun host = runProcess(QStringLiteral(PLOTVANE_HOST), arguments, isolatedEnvironment());
    QVERIFY2(host.exitCode == 0, qPrintable(describeRun(QStringLiteral("host"), host)));

    // Comparing with a one-element list also fails when the host reported nothing for the type or
    // reported it twice.
    for (const QString &type : created)
        QCOMPARE(reported(host.lines, type), QStringList{QStringLiteral("created Plotvane::") + type});
    for (const auto &[type, reason] : refused)
        QCOMPARE(reported(host.lines, type), QStringList{QStringLiteral("refused ") + reason});

    // Read from the library's resources, which only the plug-in route can have brought in.
    const QStringList resourceQmldir = reported(host.lines, QStringLiteral("qmldir"));
    QCOMPARE(withoutTrailingEmptyLines(resourceQmldir), ExpectedQmldir);
    // Here trailing empty lines count too: the file in the import folder and the copy in the
    // resources must agree line for line.
    QCOMPARE(linesOf(QDir(importDir).filePath(QStringLiteral("org/orvik/plotvane/qmldir"))), resourceQmldir);

    // The plug-in and library of the import folder, not some other copy.
    QStringList loaded;
    for (const QString &file : reported(host.lines, QStringLiteral("loaded")))
        loaded.append(canonical(file));
    loaded.sort();
    // The installed rows expect the copies in the prefix, the build tree row those of the build.
    // Both lists are sorted because the order of mappings says nothing, and the exact comparison
    // also rejects any further Plotvane file the host has mapped.
    QStringList expected = installed ? QStringList{canonical(QDir(installedLibraryDir()).filePath(LibraryName)),
                                                   canonical(QDir(installedModuleDir()).filePath(PluginName))}
                                     : QStringList{canonical(QStringLiteral(PLOTVANE_LIBRARY_FILE)),
                                                   canonical(QStringLiteral(PLOTVANE_PLUGIN_FILE))};
    expected.sort();
    QCOMPARE(loaded, expected);
}

void tst_InstalledModule::pluginExports()
{
    const ProcessRun nm = runProcess(QStringLiteral(PLOTVANE_NM), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                                     QDir(installedModuleDir()).filePath(PluginName)},
                       toolEnvironment());
    QVERIFY2(nm.exitCode == 0, qPrintable(describeRun(QStringLiteral("nm"), nm)));
    QStringList functions;
    for (const QString &line : nm.lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A defined symbol prints as address, type and name, for example "0000000000001139 T
        // qt_plugin_instance". T marks a global function in the text section; other symbol types
        // are left out of the comparison.
        if (fields.size() == 3 && fields.at(1) == QLatin1String("T"))
            functions.append(fields.at(2));
    }
    functions.sort();
    // The list must match exactly, so one more exported function fails the test just as a missing
    // one does.
    QCOMPARE(functions, (QStringList{QStringLiteral("qt_plugin_instance"), QStringLiteral("qt_plugin_query_metadata_v2")}));
}

void tst_InstalledModule::pluginLoader_data()
{
    // The first column is the start of a host line and the second is the rest of that line. The
    // string literals become QString values when streamed into a row, which is what QFETCH asks
    // for.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("expected");

    QTest::newRow("interface") << "iid" << "org.qt-project.Qt.QQmlEngineExtensionInterface";
    QTest::newRow("class name") << "className" << "org_orvik_plotvanePlugin";
    // The host prints the metadata value as compact JSON, hence the brackets and quotes around the
    // single URI.
    QTest::newRow("uri") << "uri" << R"(["org.orvik.plotvane"])";
    QTest::newRow("instance function exported") << "export qt_plugin_instance" << "yes";
    QTest::newRow("metadata function exported") << "export qt_plugin_query_metadata_v2" << "yes";
    QTest::newRow("instance class") << "instance" << "org_orvik_plotvanePlugin";
    QTest::newRow("engine extension plug-in") << "engineExtensionPlugin" << "yes";
    QTest::newRow("no parent") << "parentless" << "yes";
    QTest::newRow("second call, same instance") << "sameInstance" << "yes";
    QTest::newRow("loader sees the same instance") << "loaderInstance" << "yes";
    // The host sets a property on the first instance before deleting it; "yes" means that the next
    // call returned an object without that property.
    QTest::newRow("new instance after delete") << "newAfterDelete" << "yes";
    QTest::newRow("that one kept") << "sameAfterDelete" << "yes";
}

// One host run probes the installed plug-in file; each row checks one reported fact.
void tst_InstalledModule::pluginLoader()
{
    QFETCH(QString, report);
    QFETCH(QString, expected);

    // The host runs while the stored exit code is negative. Once a run has ended with zero or
    // more, later rows reuse its output.
    if (m_pluginProbe.exitCode < 0) {
        m_pluginProbe = runProcess(QStringLiteral(PLOTVANE_HOST),
                            {QStringLiteral("plugin"), QDir(installedModuleDir()).filePath(PluginName)},
                            isolatedEnvironment());
    }
    QVERIFY2(m_pluginProbe.exitCode == 0, qPrintable(describeRun(QStringLiteral("m_pluginProbe"), m_pluginProbe)));
    // The host also exits with 0 when the plug-in cannot be loaded, so the exit code alone would
    // not reveal that.
    QVERIFY2(reported(m_pluginProbe.lines, QStringLiteral("load failed")).isEmpty(), qPrintable(describeRun(QStringLiteral("m_pluginProbe"), m_pluginProbe)));
    QCOMPARE(reported(m_pluginProbe.lines, report), QStringList{expected});
}

// No GUI application is needed here, because the QML types are created in the host process.
QTEST_GUILESS_MAIN(tst_InstalledModule)

#include "tst_installedmodule.moc"
