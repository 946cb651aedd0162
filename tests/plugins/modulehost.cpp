// Stand-in for an application that knows the charts module only through an import folder
// or its plug-in file: it links Qt alone, never libPlotvane. It reports what it sees, one
// fact per line on stdout, and leaves the judging to tst_installedmodule.
//
//   plotvane-modulehost import IMPORTDIR IMPORT TYPE...
//       adds IMPORTDIR to the import path, instantiates each TYPE after "import IMPORT" and
//       prints "<TYPE> created <class>" or "<TYPE> refused <first error>", then the lines of
//       the module's qmldir resource ("qmldir <line>") and the Plotvane files the process
//       has mapped ("loaded <path>").
//   plotvane-modulehost plugin FILE
//       loads the plug-in FILE as Qt's plug-in loader does and prints its metadata and how
//       its instance function behaves.

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLibrary>
#include <QtCore/QPluginLoader>
#include <QtCore/QPointer>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

#include <cstdio>
#include <memory>

namespace {
void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

const char *yesNo(bool value)
{
    return value ? "yes" : "no";
}

// Every Plotvane library file this process has mapped, as the kernel names it.
QStringList mappedPlotvaneFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    QTextStream stream(&maps);
    QString line;
    while (stream.readLineInto(&line)) {
        const qsizetype slash = line.indexOf(QLatin1Char('/'));
        if (slash < 0)
            continue;
        const QString path = line.mid(slash);
        const QString name = QFileInfo(path).fileName();
        if ((name.startsWith(QLatin1String("libPlotvane")) || name.startsWith(QLatin1String("libqml_org_orvik_plotvane")))
            && !files.contains(path))
            files.append(path);
    }
    return files;
}

int importModule(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;

    QQmlEngine engine;
    engine.addImportPath(args.at(2));
    const QString importStatement = QStringLiteral("import ") + args.at(3) + QLatin1Char('\n');
    for (const QString &type : args.mid(4)) {
        QQmlComponent component(&engine);
        component.setData((importStatement + type + QStringLiteral(" {}\n")).toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
        if (object) {
            report(type + QStringLiteral(" created ") + QLatin1String(object->metaObject()->className()));
        } else {
            const QList<QQmlError> errors = component.errors();
            report(type + QStringLiteral(" refused ")
                   + (errors.isEmpty() ? QStringLiteral("(no error)") : errors.constFirst().description()));
        }
    }

    QFile qmldir(QStringLiteral(":/qt/qml/org/orvik/plotvane/qmldir"));
    if (qmldir.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&qmldir);
        QString line;
        while (stream.readLineInto(&line))
            report(QStringLiteral("qmldir ") + line);
    } else {
        report(QStringLiteral("qmldir missing"));
    }

    for (const QString &file : mappedPlotvaneFiles())
        report(QStringLiteral("loaded ") + file);
    return 0;
}

int probePlugin(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString file = args.at(2);

    QPluginLoader loader(file);
    const QJsonObject metaData = loader.metaData();
    report(QStringLiteral("iid ") + metaData.value(QLatin1String("IID")).toString());
    report(QStringLiteral("className ") + metaData.value(QLatin1String("className")).toString());
    // Qt 6.4 lists the plug-in's own metadata keys beside IID and className.
    const QJsonArray uri = metaData.value(QLatin1String("uri")).toArray();
    report(QStringLiteral("uri ") + QString::fromUtf8(QJsonDocument(uri).toJson(QJsonDocument::Compact)));
    if (!loader.load()) {
        report(QStringLiteral("load failed ") + loader.errorString());
        return 0;
    }

    // The exported functions themselves, not the loader's cache of the instance.
    QLibrary library(file);
    using InstanceFunction = QObject *(*)();
    const auto instance = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
    report(QStringLiteral("export qt_plugin_instance ") + QLatin1String(yesNo(instance)));
    report(QStringLiteral("export qt_plugin_query_metadata_v2 ")
           + QLatin1String(yesNo(library.resolve("qt_plugin_query_metadata_v2"))));
    if (!instance)
        return 0;

    QObject *first = instance();
    if (!first) {
        report(QStringLiteral("instance none"));
        return 0;
    }
    report(QStringLiteral("instance ") + QLatin1String(first->metaObject()->className()));
    report(QStringLiteral("engineExtensionPlugin ") + QLatin1String(yesNo(first->inherits("QQmlEngineExtensionPlugin"))));
    report(QStringLiteral("parentless ") + QLatin1String(yesNo(!first->parent())));
    report(QStringLiteral("sameInstance ") + QLatin1String(yesNo(instance() == first)));
    report(QStringLiteral("loaderInstance ") + QLatin1String(yesNo(loader.instance() == first)));

    // A marker tells the old object from a new one even if the new one reuses the address.
    first->setProperty("plotvaneProbe", true);
    delete first;
    QPointer<QObject> second = instance();
    report(QStringLiteral("newAfterDelete ")
           + QLatin1String(yesNo(second && !second->property("plotvaneProbe").isValid())));
    report(QStringLiteral("sameAfterDelete ") + QLatin1String(yesNo(second && instance() == second)));
    delete second.data();
    return 0;
}
}

int main(int argc, char *argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "import")
        return importModule(argc, argv);
    if (mode == "plugin")
        return probePlugin(argc, argv);
    std::fprintf(stderr, "usage: %s import IMPORTDIR IMPORT TYPE... | plugin FILE\n", argv[0]);
    return 2;
}
