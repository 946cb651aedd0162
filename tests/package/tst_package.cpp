// The installed package as an application author meets it: `cmake --install` into a fresh
// prefix, then a CMake project outside the source tree finds it with find_package, links
// Plotvane::Plotvane and draws a C++ model, compiles every installed header and derives a QML
// type of its own from a Plotvane chart; the README's pkg-config command builds a program as well.

#include "processrun.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace {
QStringList dynamicEntries(const QString &file, const QString &tag)
{
    const ProcessRun readelf = runProcess(QStringLiteral(PLOTVANE_READELF), {QStringLiteral("-d"), file});
    const QRegularExpression entry(QStringLiteral("\\(%1\\).*\\[(.*)\\]").arg(tag));
    QStringList values;
    for (const QString &line : readelf.output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            values.append(match.captured(1));
    }
    return values;
}

bool hasSection(const QString &file, const QString &section)
{
    const ProcessRun readelf = runProcess(QStringLiteral(PLOTVANE_READELF), {QStringLiteral("-S"), QStringLiteral("-W"), file});
    return readelf.output.contains(QLatin1Char(' ') + section + QLatin1Char(' '));
}

// Every file below the folder, by its path relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README's list of public headers by folder below include/: the list items
// "- `include/Plotvane/`: `a.h`, `b.h`, ...", continued on lines indented by two spaces.
QMap<QString, QStringList> readmePublicHeaders()
{
    const QRegularExpression folderLine(QStringLiteral("^- `include/(\\w+)/`: (.*)$"), QRegularExpression::MultilineOption);
    const QRegularExpression header(QStringLiteral("`(\\w+\\.h)`"));
    QMap<QString, QStringList> headers;
    const QString readme = readFile(QStringLiteral(PLOTVANE_README)).replace(QLatin1String("\n  "), QLatin1String(" "));
    auto lines = folderLine.globalMatch(readme);
    while (lines.hasNext()) {
        const QRegularExpressionMatch line = lines.next();
        QStringList &names = headers[line.captured(1)];
        auto found = header.globalMatch(line.captured(2));
        while (found.hasNext())
            names.append(found.next().captured(1));
        names.sort();
    }
    return headers;
}

// The README's pkg-config command, its continuation lines joined.
QString readmePkgConfigCommand()
{
    const QString readme = readFile(QStringLiteral(PLOTVANE_README));
    const QRegularExpression block(QStringLiteral("```sh\n((?:(?!```).)*pkg-config --cflags --libs(?:(?!```).)*)```"),
                                   QRegularExpression::DotMatchesEverythingOption);
    QString command = block.match(readme).captured(1);
    command.replace(QLatin1String("\\\n"), QLatin1String(" "));
    return command.trimmed();
}

QString shellQuoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\'');
}

ProcessRun install(const QString &prefix, const QStringList &extra = {})
{
    return runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
               QStringList{QStringLiteral("--install"), QStringLiteral(PLOTVANE_BUILD_DIR), QStringLiteral("--prefix"), prefix}
                   + extra);
}
}

class tst_Package : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void packageFiles();
    void installedHeaders();
    void derivedTypeInformation();
    void applicationLinksLibrary();
    void applicationDraws();
    void pkgConfigBuild();
    void strippedInstall();
    void qmllintInstalled();
    void qmlFolderDefault_data();
    void qmlFolderDefault();

private:
    QString libraryDir() const { return m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_LIBDIR)); }
    QString appBuildDir() const { return m_work.filePath(QStringLiteral("app")); }
    QString headersSource() const { return m_work.filePath(QStringLiteral("installedheaders.cpp")); }

    QTemporaryDir m_prefix;
    QTemporaryDir m_work;
};

void tst_Package::initTestCase()
{
    if (QDir::isAbsolutePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR)))
        QSKIP("PLOTVANE_INSTALL_QMLDIR is absolute: the modules cannot be installed into a temporary prefix");
    QVERIFY2(m_prefix.isValid() && m_work.isValid(), qPrintable(m_prefix.errorString()));
    const ProcessRun installed = install(m_prefix.path());
    QVERIFY2(installed.exitCode == 0, qPrintable(describeRun(QStringLiteral("install"), installed)));

    // One source that includes every installed header by its name, as the README shows, for the
    // application to compile.
    QString includes;
    for (const QString &header : filesBelow(m_prefix.filePath(QStringLiteral("include"))))
        includes += QStringLiteral("#include <%1>\n").arg(QFileInfo(header).fileName());
    QFile source(headersSource());
    QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Text));
    source.write(includes.toUtf8());
    source.close();

    // Configured as a user would, with the prefix on CMake's search path; --as-needed drops
    // any library the application does not reference, which the one-liner must prevent.
    const ProcessRun configure = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
                              {QStringLiteral("-S"), QStringLiteral(PLOTVANE_APP_SOURCE_DIR), QStringLiteral("-B"), appBuildDir(),
                               QStringLiteral("-G"), QStringLiteral("Ninja"),
                               QStringLiteral("-DCMAKE_MAKE_PROGRAM=" PLOTVANE_MAKE_PROGRAM),
                               QStringLiteral("-DCMAKE_BUILD_TYPE=Debug"),
                               QStringLiteral("-DCMAKE_PREFIX_PATH=") + m_prefix.path(),
                               QStringLiteral("-DCMAKE_CXX_FLAGS=" PLOTVANE_APP_FLAGS),
                               QStringLiteral("-DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed " PLOTVANE_APP_FLAGS),
                               QStringLiteral("-DPLOTVANE_APP_CHECK=ON"),
                               QStringLiteral("-DPLOTVANE_APP_HEADERS_SOURCE=") + headersSource()});
    QVERIFY2(configure.exitCode == 0, qPrintable(describeRun(QStringLiteral("configure"), configure)));
    const ProcessRun build = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
                          {QStringLiteral("--build"), appBuildDir(), QStringLiteral("--parallel"), QStringLiteral("2")});
    QVERIFY2(build.exitCode == 0, qPrintable(describeRun(QStringLiteral("build"), build)));
}

void tst_Package::packageFiles()
{
    const QDir prefix(m_prefix.path());
    for (const QString &file : {QStringLiteral(PLOTVANE_INSTALL_LIBDIR "/cmake/Plotvane/PlotvaneConfig.cmake"),
                                QStringLiteral(PLOTVANE_INSTALL_LIBDIR "/cmake/Plotvane/PlotvaneConfigVersion.cmake"),
                                QStringLiteral(PLOTVANE_INSTALL_LIBDIR "/pkgconfig/Plotvane.pc"),
                                QStringLiteral(PLOTVANE_INSTALL_LIBDIR "/pkgconfig/PlotvaneControls.pc"),
                                QStringLiteral("include/Plotvane/modelsource.h"),
                                QStringLiteral("include/Plotvane/plotvanemodule.h"),
                                QStringLiteral("include/PlotvaneControls/plotvanecontrolsmodule.h"),
                                QStringLiteral(PLOTVANE_INSTALL_QMLDIR "/org/orvik/plotvane/controls/qmldir")})
        QVERIFY2(prefix.exists(file), qPrintable(file + QStringLiteral(" is missing")));

    // Versioned libraries: the SONAME carries the major version, the link name points at it.
    for (const QString &name : {QStringLiteral("libPlotvane"), QStringLiteral("libPlotvaneControls")}) {
        const QString library = QDir(libraryDir()).filePath(name + QStringLiteral(".so"));
        QVERIFY2(QFileInfo(library).isSymLink(), qPrintable(library));
        QCOMPARE(dynamicEntries(library, QStringLiteral("SONAME")), QStringList{name + QStringLiteral(".so.1")});
    }
    // The controls library finds the charts library beside it in any prefix.
    QCOMPARE(dynamicEntries(QDir(libraryDir()).filePath(QStringLiteral("libPlotvaneControls.so.1")), QStringLiteral("RUNPATH")),
             QStringList{QStringLiteral("$ORIGIN")});
}

// Only the public headers are installed, exactly those the README lists, and an application
// compiles them all with nothing but the installed include folders.
void tst_Package::installedHeaders()
{
    const QStringList installed = filesBelow(m_prefix.filePath(QStringLiteral("include")));
    QVERIFY(!installed.isEmpty());
    const QRegularExpression internal(QStringLiteral("_p\\.h$|scenegraph|node|material|shader|incubator|foreign"),
                                      QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> byFolder;
    for (const QString &header : installed) {
        QVERIFY2(!internal.match(header).hasMatch(), qPrintable(header + QStringLiteral(" is internal but installed")));
        const QStringList parts = header.split(QLatin1Char('/'));
        QCOMPARE(parts.size(), 2); // flat, one folder per library
        byFolder[parts.first()].append(parts.last());
    }
    const QMap<QString, QStringList> listed = readmePublicHeaders();
    QCOMPARE(listed.keys(), (QStringList{QStringLiteral("Plotvane"), QStringLiteral("PlotvaneControls")}));
    QCOMPARE(byFolder, listed);

    // initTestCase built the application: the object of the source that includes them all is there.
    QCOMPARE(readFile(headersSource()).count(QLatin1String("#include")), installed.size());
    QDirIterator objects(appBuildDir(), {QStringLiteral("installedheaders.cpp.o")}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(objects.hasNext(), "the installed headers were not compiled");
}

// A QML module of the application with a type derived from PieChart: Qt's tooling reads the
// installed metatypes through the imported target, so the type information names its base
// and qmllint sees the properties it inherits.
void tst_Package::derivedTypeInformation()
{
    const QDir metatypes(QDir(libraryDir()).filePath(QStringLiteral("metatypes")));
    const QMap<QString, QString> classOf = {{QStringLiteral(PLOTVANE_METATYPES), QStringLiteral("Plotvane::PieChart")},
                                            {QStringLiteral(PLOTVANE_CONTROLS_METATYPES), QStringLiteral("Plotvane::GridLines")}};
    for (auto it = classOf.cbegin(); it != classOf.cend(); ++it) {
        const QJsonDocument json = QJsonDocument::fromJson(readFile(metatypes.filePath(it.key())).toUtf8());
        QVERIFY2(json.isArray(), qPrintable(metatypes.filePath(it.key()) + QStringLiteral(" is missing or not metatypes")));
        bool found = false;
        for (const QJsonValue &file : json.array()) {
            for (const QJsonValue &type : file.toObject().value(QStringLiteral("classes")).toArray())
                found = found || type.toObject().value(QStringLiteral("qualifiedClassName")).toString() == it.value();
        }
        QVERIFY2(found, qPrintable(it.value() + QStringLiteral(" is not in ") + it.key()));
    }

    const QString importDir = QDir(appBuildDir()).filePath(QStringLiteral("qml"));
    const QString qmltypes = readFile(QDir(importDir).filePath(QStringLiteral("App/Derived/derived.qmltypes")));
    const QRegularExpression derived(QStringLiteral("name: \"SalesPieChart\"[^{}]*prototype: \"Plotvane::PieChart\""));
    QVERIFY2(derived.match(qmltypes).hasMatch(), qPrintable(qmltypes));

    if (QByteArray(PLOTVANE_QMLLINT).isEmpty())
        QSKIP("qmllint is not installed");
    const ProcessRun lint = runProcess(QStringLiteral(PLOTVANE_QMLLINT),
                         {QStringLiteral("-I"), importDir, QStringLiteral("-I"), m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR)),
                          QStringLiteral(PLOTVANE_LINTED_DERIVED_QML)});
    QVERIFY2(lint.exitCode == 0 && !(lint.output + lint.errorOutput).contains(QLatin1String("Warning")),
             qPrintable(describeRun(QStringLiteral("qmllint"), lint)));
}

void tst_Package::applicationLinksLibrary()
{
    const QString app = QDir(appBuildDir()).filePath(QStringLiteral("app"));
    QVERIFY2(QFileInfo::exists(app), qPrintable(app));
    const QStringList needed = dynamicEntries(app, QStringLiteral("NEEDED"));
    QVERIFY2(needed.contains(QStringLiteral("libPlotvane.so.1")), qPrintable(needed.join(QLatin1Char(' '))));
}

void tst_Package::applicationDraws()
{
    const ProcessRun check = runProcess(QDir(appBuildDir()).filePath(QStringLiteral("app-check")), {}, isolatedEnvironment());
    QVERIFY2(check.exitCode == 0, qPrintable(describeRun(QStringLiteral("app-check"), check)));
    QVERIFY2(check.output.contains(QLatin1String("pie drawn from the C++ model")), qPrintable(check.output));
}

// The README's command line, as a reader pastes it with the prefix on PKG_CONFIG_PATH: the
// program finds the libraries through the rpath it gives, without LD_LIBRARY_PATH.
void tst_Package::pkgConfigBuild()
{
    if (QByteArray(PLOTVANE_PKG_CONFIG).isEmpty())
        QSKIP("pkg-config is not installed");
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("PKG_CONFIG_PATH"), QDir(libraryDir()).filePath(QStringLiteral("pkgconfig")));
    const ProcessRun libdir = runProcess(QStringLiteral(PLOTVANE_PKG_CONFIG), {QStringLiteral("--variable=libdir"), QStringLiteral("Plotvane")}, environment);
    QCOMPARE(QDir(libdir.output.trimmed()).canonicalPath(), QDir(libraryDir()).canonicalPath());

    QString command = readmePkgConfigCommand();
    QVERIFY2(command.startsWith(QLatin1String("g++ ")) && command.contains(QLatin1String(" main.cpp "))
                 && command.endsWith(QLatin1String(" -o app")) && command.contains(QLatin1String("-Wl,-rpath,")),
             qPrintable(QStringLiteral("README: ") + command));
    // This program registers the controls too: both packages, as the README says for them.
    QVERIFY2(command.contains(QLatin1String("--libs Plotvane PlotvaneControls)")), qPrintable(command));
    const QString program = m_work.filePath(QStringLiteral("pkgconfigcheck"));
    command.replace(QLatin1String("pkg-config "), shellQuoted(QStringLiteral(PLOTVANE_PKG_CONFIG)) + QLatin1Char(' '));
    command.replace(0, 3, shellQuoted(QStringLiteral(PLOTVANE_CXX)) + QLatin1Char(' ') + QStringLiteral(PLOTVANE_APP_FLAGS));
    command.replace(QLatin1String(" main.cpp "), QLatin1Char(' ') + shellQuoted(QStringLiteral(PLOTVANE_PKGCONFIG_SOURCE)) + QLatin1Char(' '));
    command.replace(command.size() - 3, 3, shellQuoted(program));
    const ProcessRun compile = runProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, environment);
    QVERIFY2(compile.exitCode == 0, qPrintable(describeRun(command, compile)));

    QProcessEnvironment runEnvironment = isolatedEnvironment();
    runEnvironment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const ProcessRun check = runProcess(program, {}, runEnvironment);
    QVERIFY2(check.exitCode == 0, qPrintable(describeRun(QStringLiteral("pkgconfigcheck"), check)));
    QCOMPARE(check.output.trimmed(), QStringLiteral("3 9"));
}

void tst_Package::strippedInstall()
{
    const QString library = QDir(libraryDir()).filePath(QStringLiteral("libPlotvane.so.1"));
    // The build's default: stripped in Release builds, with the debugging information otherwise.
    QCOMPARE(hasSection(library, QStringLiteral(".debug_info")), !PLOTVANE_INSTALL_STRIP);

    QTemporaryDir stripped;
    const ProcessRun installed = install(stripped.path(), {QStringLiteral("--strip")});
    QVERIFY2(installed.exitCode == 0, qPrintable(describeRun(QStringLiteral("install --strip"), installed)));
    const QString strippedLibrary = QDir(stripped.filePath(QStringLiteral(PLOTVANE_INSTALL_LIBDIR))).filePath(QStringLiteral("libPlotvane.so.1"));
    QVERIFY(!hasSection(strippedLibrary, QStringLiteral(".debug_info")));
    QVERIFY(!hasSection(strippedLibrary, QStringLiteral(".symtab")));
    QVERIFY(QFileInfo(strippedLibrary).size() < QFileInfo(library).size() || PLOTVANE_INSTALL_STRIP);
}

// Tools read the installed type information: QML of both modules lints clean against the
// installed QML folder alone.
void tst_Package::qmllintInstalled()
{
    if (QByteArray(PLOTVANE_QMLLINT).isEmpty())
        QSKIP("qmllint is not installed");
    const QStringList files = {QStringLiteral(PLOTVANE_LINTED_APP_QML), QStringLiteral(PLOTVANE_LINTED_CONTROLS_QML)};
    const ProcessRun lint = runProcess(QStringLiteral(PLOTVANE_QMLLINT),
                         QStringList{QStringLiteral("-I"), m_prefix.filePath(QStringLiteral(PLOTVANE_INSTALL_QMLDIR))} + files);
    QVERIFY2(lint.exitCode == 0 && !(lint.output + lint.errorOutput).contains(QLatin1String("Warning")),
             qPrintable(describeRun(QStringLiteral("qmllint"), lint)));
}

void tst_Package::qmlFolderDefault_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("qmlFolder");

    // Beside Qt, the modules go where every application finds them without an import path.
    QTest::newRow("Qt's prefix") << QStringLiteral(PLOTVANE_QT_PREFIX) << QStringLiteral(PLOTVANE_QT_QMLDIR);
    QTest::newRow("own prefix") << QStringLiteral("/opt/plotvane") << QStringLiteral("lib/qml");
}

// A fresh configuration of the project for the prefix, only to read the folder it chose.
void tst_Package::qmlFolderDefault()
{
    QFETCH(QString, prefix);
    QFETCH(QString, qmlFolder);

    QTemporaryDir build;
    const ProcessRun configure = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND),
                              {QStringLiteral("-S"), QStringLiteral(PLOTVANE_SOURCE_DIR), QStringLiteral("-B"), build.path(),
                               QStringLiteral("-G"), QStringLiteral("Ninja"),
                               QStringLiteral("-DCMAKE_MAKE_PROGRAM=" PLOTVANE_MAKE_PROGRAM),
                               QStringLiteral("-DCMAKE_INSTALL_PREFIX=") + prefix,
                               QStringLiteral("-DPLOTVANE_BUILD_TESTS=OFF"), QStringLiteral("-DPLOTVANE_BUILD_EXAMPLES=OFF"),
                               QStringLiteral("-DPLOTVANE_BUILD_BENCH=OFF")});
    QVERIFY2(configure.exitCode == 0, qPrintable(describeRun(QStringLiteral("configure"), configure)));
    const ProcessRun cache = runProcess(QStringLiteral(PLOTVANE_CMAKE_COMMAND), {QStringLiteral("-L"), QStringLiteral("-N"), build.path()});
    const QRegularExpression entry(QStringLiteral("^PLOTVANE_INSTALL_QMLDIR:STRING=(.*)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = entry.match(cache.output);
    QVERIFY2(match.hasMatch(), qPrintable(cache.output));
    QCOMPARE(match.captured(1), qmlFolder);
}

QTEST_GUILESS_MAIN(tst_Package)

#include "tst_package.moc"
