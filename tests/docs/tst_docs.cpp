/*
 * Compares what two QML modules declare with what qdoc documents of them. A single qdoc run at the
 * start fills a map of documented types from the index file and the HTML pages, and its process
 * result is kept for the check on warnings. The declared side is parsed line by line from the
 * .qmltypes files, the qmldir and the QML sources into one test row per type. Each row is then
 * compared both ways, for members without documentation and for entries without a member. Both
 * sides meet through keys of the form module/type and entries of the form kind, space, name.
 */
#include "processrun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QtTest>

#include <map>
#include <set>

namespace {
// What a QML type offers, as its module declares it.
struct QmlType
{
    // The name under which the module exports the type, not its C++ class name.
    QString name;
    QStringList properties;
    QStringList attachedProperties;
    QStringList signalNames;
    QStringList methods;
    // Value names, found on the type's page as Type.Value rather than as index entries.
    QStringList enumValues;
    // Notify signals and accessors: documented with their properties, yet the type has them.
    QStringList accessorNames;
};

// What qdoc documented of one QML type.
struct DocumentedType
{
    std::set<QString> members; // "property name", "attached name", "signal name", "method name"
    // The whole page as text, kept in memory to be searched for enum values.
    QString html;
};

// A file that cannot be opened reads as empty, so parsers built on this return no types instead of
// failing; the minimum counts in everyMemberDocumented_data() are there to notice that.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first double-quoted text of the line, or an empty string if there is none.
QString quoted(const QString &line)
{
    static const QRegularExpression text(QStringLiteral("\"([^\"]*)\""));
    return text.match(line).captured(1);
}

// The value of a field of a one-line block, such as name: "to".
QString field(const QString &line, const char *name)
{
    // The word boundary keeps a key from matching at the end of a longer word. A block without the
    // field gives an empty string.
    const QRegularExpression pattern(QStringLiteral("\\b%1: \"([^\"]*)\"").arg(QLatin1String(name)));
    return pattern.match(line).captured(1);
}

// The C++ types of a module, from its .qmltypes: each exported component with its own members
// (inherited ones belong to the base's page) and those of its attached type. Notify signals
// are documented with their property.
QList<QmlType> cppTypes(const QString &qmltypesPath, const QString &module)
{
    struct Component
    {
        // attachedType holds a C++ class name, which is a key into the same components map.
        QString exportName, attachedType;
        QmlType members;
        // Notify signals and accessors that QML sees as methods (public slots).
        QStringList accessors;
    };
    // A std::map keeps its elements in place on insertion, so current stays valid while further
    // components are added.
    std::map<QString, Component> components;
    const QStringList lines = readFile(qmltypesPath).split(QLatin1Char('\n'));
    Component *current = nullptr;
    QString block;
    // Depth before the current line's own braces. The module's opening line is met at 0,
    // "Component {" at 1, a component's fields and one-line blocks at 2, and the inside of a block
    // spread over lines at 3.
    int depth = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (depth == 1 && line == QLatin1String("Component {")) {
            current = nullptr;
            QString cppName;
            // The name line comes after the opening line, but the map entry is needed at once, so
            // it is looked up ahead. One-line blocks start with their kind and cannot be mistaken
            // for it.
            for (int j = i + 1; j < lines.size() && cppName.isEmpty(); ++j) {
                if (lines.at(j).trimmed().startsWith(QLatin1String("name:")))
                    cppName = quoted(lines.at(j));
            }
            current = &components[cppName];
        } else if (current && depth == 2) {
            if (line.startsWith(QLatin1String("exports:"))) {
                const QString exported = quoted(line);
                // The slash matters: without it the charts module would also match exports of its
                // controls module, whose name starts the same. "org.orvik.plotvane/LineChart 1.0"
                // leaves "LineChart".
                if (exported.startsWith(module + QLatin1Char('/')))
                    current->exportName = exported.mid(module.size() + 1).section(QLatin1Char(' '), 0, 0);
            } else if (line.startsWith(QLatin1String("attachedType:"))) {
                current->attachedType = quoted(line);
            } else if (line.endsWith(QLatin1Char('}'))) {
                // A block on one line: Property { name: "to"; ...; notify: "toChanged" }.
                const QString kind = line.section(QLatin1Char(' '), 0, 0);
                const QString name = field(line, "name");
                if (kind == QLatin1String("Property")) {
                    current->members.properties.append(name);
                    // Fields the block lacks add empty strings here, which match no member's name.
                    current->accessors << field(line, "notify") << field(line, "read") << field(line, "write");
                } else if (kind == QLatin1String("Signal")) {
                    current->members.signalNames.append(name);
                } else if (kind == QLatin1String("Method")) {
                    current->members.methods.append(name);
                }
            } else if (line.endsWith(QLatin1Char('{'))) {
                // Remembers the kind for the lines that follow at depth 3, where only the fields
                // are visible.
                block = line.section(QLatin1Char(' '), 0, 0);
            }
        } else if (current && depth == 3) {
            // Only the block's own name line starts with "name:" at this depth. A method's
            // parameters sit in nested blocks, so their names are not taken for members.
            if (line.startsWith(QLatin1String("name:"))) {
                const QString name = quoted(line);
                if (block == QLatin1String("Property"))
                    current->members.properties.append(name);
                else if (block == QLatin1String("Method"))
                    current->members.methods.append(name);
                else if (block == QLatin1String("Signal"))
                    current->members.signalNames.append(name);
                else if (block == QLatin1String("Enum"))
                    current->members.enumValues.append(QStringLiteral("enum ") + name);
            } else if (block == QLatin1String("Property")
                       && (line.startsWith(QLatin1String("notify:")) || line.startsWith(QLatin1String("read:"))
                           || line.startsWith(QLatin1String("write:")))) {
                current->accessors.append(quoted(line));
            } else if (block == QLatin1String("Enum") && line.startsWith(QLatin1String("values:"))) {
                // The list may run over several lines. Advancing i here keeps the outer loop from
                // reading the continuation lines again.
                QString values = line;
                while (!values.contains(QLatin1Char(']')) && i + 1 < lines.size())
                    values += lines.at(++i).trimmed();
                // Drops the "enum Name" entry that the name line added, so that the values stand
                // in its place. This relies on the name coming before the values.
                current->members.enumValues.removeLast();
                static const QRegularExpression value(QStringLiteral("\"(\\w+)\""));
                for (const QRegularExpressionMatch &match : value.globalMatch(values))
                    current->members.enumValues.append(match.captured(1));
            }
        }
        depth += line.count(QLatin1Char('{')) - line.count(QLatin1Char('}'));
    }

    QList<QmlType> types;
    // A second pass, because an attached type may be listed after the component that refers to it.
    // Components without an export give no type of their own but can still be found as attached
    // types.
    for (auto &[cppName, component] : components) {
        if (component.exportName.isEmpty())
            continue;
        QmlType type = component.members;
        type.name = component.exportName;
        // A property's notify signal and accessors are documented with the property.
        const auto isAccessor = [&](const QString &name) { return component.accessors.contains(name); };
        // With notify: "toChanged" on a property, the signal toChanged needs no entry of its own.
        // It stays in accessorNames, so documenting it anyway is not reported as stale.
        type.signalNames.removeIf(isAccessor);
        type.methods.removeIf(isAccessor);
        type.accessorNames = component.accessors;
        const auto attached = components.find(component.attachedType);
        if (attached != components.end())
            type.attachedProperties = attached->second.members.properties;
        types.append(type);
    }
    return types;
}

// A type written in QML: the properties, signals and functions its root object declares.
QmlType qmlFileType(const QString &name, const QString &path)
{
    QmlType type;
    type.name = name;
    // Takes the name after the type: "readonly property int count: 3" gives "count".
    static const QRegularExpression property(
        QStringLiteral("^\\s*(?:(?:default|required|readonly)\\s+)*property\\s+[\\w.<>]+\\s+(\\w+)"));
    static const QRegularExpression alias(QStringLiteral("^\\s*(?:(?:default|required|readonly)\\s+)*property\\s+alias\\s+(\\w+)"));
    static const QRegularExpression signal(QStringLiteral("^\\s*signal\\s+(\\w+)"));
    static const QRegularExpression function(QStringLiteral("^\\s*function\\s+(\\w+)"));
    // Only lines that begin at depth 1 belong to the root object. "function reset() {" is matched
    // there before its brace is counted, while its body and any child objects lie deeper.
    int depth = 0;
    bool inComment = false;
    for (const QString &line : readFile(path).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Comment lines are skipped before braces are counted, so a code sample in a documentation
        // comment cannot shift the depth.
        if (inComment || trimmed.startsWith(QLatin1String("/*"))) {
            inComment = !trimmed.contains(QLatin1String("*/"));
            continue;
        }
        const QString code = line.section(QLatin1String("//"), 0, 0);
        if (depth == 1) {
            QRegularExpressionMatch match;
            if ((match = alias.match(code)).hasMatch() || (match = property.match(code)).hasMatch())
                type.properties.append(match.captured(1));
            else if ((match = signal.match(code)).hasMatch())
                type.signalNames.append(match.captured(1));
            else if ((match = function.match(code)).hasMatch())
                type.methods.append(match.captured(1));
        }
        depth += code.count(QLatin1Char('{')) - code.count(QLatin1Char('}'));
    }
    return type;
}

// The types of the controls' QML files, as their qmldir lists them.
QList<QmlType> qmlFileTypes(const QString &qmldirPath, const QString &sourceDir)
{
    QList<QmlType> types;
    // Matches lines such as "Legend 1.0 Legend.qml", with or without "singleton" in front. Other
    // qmldir lines, such as the module line, do not fit and are passed over.
    static const QRegularExpression entry(QStringLiteral("^(?:singleton )?(\\w+) [\\d.]+ (\\w+\\.qml)$"));
    for (const QString &line : readFile(qmldirPath).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line.trimmed());
        if (match.hasMatch())
            types.append(qmlFileType(match.captured(1), QDir(sourceDir).filePath(match.captured(2))));
    }
    return types;
}

// Public members are whatever does not start with an underscore. The .qmltypes lists private
// slots too, without their access: names of the form onSomething, which QML keeps for signal
// handlers, are taken as such slots.
bool isPublic(const QString &name)
{
    // The capital letter is required: onClicked counts as a handler, online stays public.
    static const QRegularExpression handlerName(QStringLiteral("^on[A-Z]"));
    return !name.startsWith(QLatin1Char('_')) && !handlerName.match(name).hasMatch();
}
}

// Lets a QmlType travel through a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QmlType)

class tst_Docs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots and skips them if it fails, so they can rely on
    // m_run and m_documented.
    void initTestCase();
    void noWarnings();
    void everyMemberDocumented_data();
    void everyMemberDocumented();

private:
    // The folder is removed along with this object.
    QTemporaryDir m_output;
    ProcessRun m_run;
    // Per module and QML type name.
    std::map<QString, DocumentedType> m_documented;
};

// One qdoc run for all cases, into a folder of its own.
void tst_Docs::initTestCase()
{
    QVERIFY(m_output.isValid());
    const QString html = m_output.filePath(QStringLiteral("html"));
    QProcessEnvironment environment = toolEnvironment();
    environment.insert(QStringLiteral("PLOTVANE_QT_HEADERS"), QStringLiteral(PLOTVANE_QT_HEADERS));
    // The exit code is not checked here but in noWarnings(), so a run that only warned still gets
    // its members compared.
    m_run = runProcess(QStringLiteral(PLOTVANE_QDOC), {QStringLiteral("--outputdir"), html, QStringLiteral(PLOTVANE_QDOCCONF)},
                       environment);

    QFile index(QDir(html).filePath(QStringLiteral("plotvane.index")));
    QVERIFY2(index.open(QIODevice::ReadOnly), qPrintable(describeRun(QStringLiteral("qdoc"), m_run)));
    QXmlStreamReader xml(&index);
    // Elements arrive in document order, so a member is filed under the documented qmlclass read
    // last before it.
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        const QString kind = xml.name().toString();
        // qdoc also lists what it saw in a QML file without a comment.
        if (attributes.value(QLatin1String("documented")) != QLatin1String("true"))
            continue;
        if (kind == QLatin1String("qmlclass")) {
            type = attributes.value(QLatin1String("qml-module-name")).toString() + QLatin1Char('/') + name;
            m_documented[type].html = readFile(QDir(html).filePath(attributes.value(QLatin1String("href")).toString()));
        } else if (kind == QLatin1String("qmlproperty")) {
            const bool attached = attributes.value(QLatin1String("attached")) == QLatin1String("true");
            // The kind is part of the entry, so a property and a method of the same name stay
            // apart.
            m_documented[type].members.insert((attached ? QStringLiteral("attached ") : QStringLiteral("property ")) + name);
        } else if (kind == QLatin1String("function")) {
            const QStringView meta = attributes.value(QLatin1String("meta"));
            if (meta == QLatin1String("qmlsignal"))
                m_documented[type].members.insert(QStringLiteral("signal ") + name);
            else if (meta == QLatin1String("qmlmethod"))
                m_documented[type].members.insert(QStringLiteral("method ") + name);
        }
    }
    QVERIFY2(!m_documented.empty(), "qdoc documented no QML type");
}

void tst_Docs::noWarnings()
{
    // Warnings need not change the exit code, so the error output is searched as well.
    QVERIFY2(m_run.exitCode == 0 && !m_run.errorOutput.contains(QLatin1String("warning:"))
                 && !m_run.errorOutput.contains(QLatin1String("error:")),
             qPrintable(describeRun(QStringLiteral("qdoc"), m_run)));
}

void tst_Docs::everyMemberDocumented_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QmlType>("type");
    const QString qml = QStringLiteral(PLOTVANE_QML_DIR);
    const QString charts = QStringLiteral("org.orvik.plotvane");
    const QString controls = QStringLiteral("org.orvik.plotvane.controls");
    QList<std::pair<QString, QmlType>> types;
    for (const QmlType &type : cppTypes(qml + QStringLiteral("/org/orvik/plotvane/Plotvane.qmltypes"), charts))
        types.append({charts, type});
    for (const QmlType &type : cppTypes(qml + QStringLiteral("/org/orvik/plotvane/controls/PlotvaneControls.qmltypes"), controls))
        types.append({controls, type});
    const QList<QmlType> files = qmlFileTypes(qml + QStringLiteral("/org/orvik/plotvane/controls/qmldir"),
                                              QStringLiteral(PLOTVANE_CONTROLS_QML_SOURCE_DIR));
    // Without a minimum, an unreadable or differently laid out file would yield few rows or none,
    // and the test would pass without comparing anything.
    QVERIFY2(files.size() >= 5, "the controls' qmldir lists fewer QML files than expected");
    for (const QmlType &type : files)
        types.append({controls, type});
    QVERIFY2(types.size() >= 25, "the modules declare fewer types than expected");
    for (const auto &[module, type] : types)
        QTest::newRow(qPrintable(module + QLatin1Char('/') + type.name)) << module << type;
}

// Every public property, attached property, signal and method has its own entry, every enum
// value is named on the type's page, and every entry names a member the type declares.
void tst_Docs::everyMemberDocumented()
{
    QFETCH(QString, module);
    QFETCH(QmlType, type);

    // The key must be built just as initTestCase() builds it. find() leaves the map unchanged when
    // the type is absent.
    const auto documented = m_documented.find(module + QLatin1Char('/') + type.name);
    QVERIFY2(documented != m_documented.end(), qPrintable(type.name + QStringLiteral(" has no \\qmltype page")));
    QStringList missing;
    // Collects the gaps instead of stopping at the first, so one failure names all of them. The
    // kind must be the word used as prefix in initTestCase().
    const auto check = [&](const QString &kind, const QStringList &names) {
        for (const QString &name : names) {
            if (isPublic(name) && !documented->second.members.count(kind + QLatin1Char(' ') + name))
                missing.append(kind + QLatin1Char(' ') + type.name + QStringLiteral("::") + name);
        }
    };
    check(QStringLiteral("property"), type.properties);
    check(QStringLiteral("attached"), type.attachedProperties);
    check(QStringLiteral("signal"), type.signalNames);
    check(QStringLiteral("method"), type.methods);
    for (const QString &value : type.enumValues) {
        if (!documented->second.html.contains(type.name + QLatin1Char('.') + value))
            missing.append(QStringLiteral("enum value ") + type.name + QLatin1Char('.') + value);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("undocumented: ") + missing.join(QStringLiteral(", "))));

    // And nothing is documented that the type does not have: a renamed or removed member
    // leaves no stale entry behind.
    QStringList stale;
    for (const QString &entry : documented->second.members) {
        const QString kind = entry.section(QLatin1Char(' '), 0, 0);
        const QString name = entry.section(QLatin1Char(' '), 1);
        // initTestCase() stores four kinds only, so what remains for the last branch is "method".
        const QStringList &declared = kind == QLatin1String("property") ? type.properties
            : kind == QLatin1String("attached")                       ? type.attachedProperties
            : kind == QLatin1String("signal")                         ? type.signalNames
                                                                      : type.methods;
        // isPublic() is not asked here: an entry for a non-public member is accepted as long as
        // the type declares it.
        if (!declared.contains(name) && !type.accessorNames.contains(name))
            stale.append(kind + QLatin1Char(' ') + type.name + QStringLiteral("::") + name);
    }
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("documented but not declared: ") + stale.join(QStringLiteral(", "))));
}


// Running a tool and reading text needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(tst_Docs)

#include "tst_docs.moc"
