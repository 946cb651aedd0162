// The installed package as an application author meets it: `cmake --install` into a fresh
// prefix, then a CMake project outside the source tree finds it with find_package, links
// Plotvane::Plotvane and draws a C++ model; pkg-config's flags build a program as well.

#include "processrun.h"

#include <QtCore/QDir>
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
                               QStringLiteral("-DPLOTVANE_APP_CHECK=ON")});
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

void tst_Package::pkgConfigBuild()
{
    if (QByteArray(PLOTVANE_PKG_CONFIG).isEmpty())
        QSKIP("pkg-config is not installed");
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("PKG_CONFIG_PATH"), QDir(libraryDir()).filePath(QStringLiteral("pkgconfig")));
    const QStringList packages = {QStringLiteral("Plotvane"), QStringLiteral("PlotvaneControls")};
    const ProcessRun flags = runProcess(QStringLiteral(PLOTVANE_PKG_CONFIG), QStringList{QStringLiteral("--cflags"), QStringLiteral("--libs")} + packages,
                          environment);
    QVERIFY2(flags.exitCode == 0, qPrintable(describeRun(QStringLiteral("pkg-config"), flags)));
    const ProcessRun libdir = runProcess(QStringLiteral(PLOTVANE_PKG_CONFIG), {QStringLiteral("--variable=libdir"), QStringLiteral("Plotvane")}, environment);
    QCOMPARE(QDir(libdir.output.trimmed()).canonicalPath(), QDir(libraryDir()).canonicalPath());

    const QString program = m_work.filePath(QStringLiteral("pkgconfigcheck"));
    QStringList arguments = {QStringLiteral("-std=c++17"), QStringLiteral("-fPIC"), QStringLiteral(PLOTVANE_PKGCONFIG_SOURCE),
                             QStringLiteral("-o"), program, QStringLiteral("-Wl,-rpath,") + libdir.output.trimmed()};
    arguments += QString::fromLocal8Bit(PLOTVANE_APP_FLAGS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    arguments += flags.output.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const ProcessRun compile = runProcess(QStringLiteral(PLOTVANE_CXX), arguments);
    QVERIFY2(compile.exitCode == 0, qPrintable(describeRun(QStringLiteral("compile"), compile)));

    const ProcessRun check = runProcess(program, {}, isolatedEnvironment());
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
