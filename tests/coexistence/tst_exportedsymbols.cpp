// The libraries' dynamic symbol tables, as the loader sees them: any exported symbol of a
// class in the global namespace could bind to, or stand in for, a class of the same name in
// another library of the process (Qt Charts exports XYChart, ChartItem, ...).

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

namespace {
// Scopes outside Plotvane whose exported instantiations are the compiler's own business.
const QStringList AllowedScopes = {QStringLiteral("Plotvane"), QStringLiteral("std"), QStringLiteral("__gnu_cxx")};

// The outermost scope of a demangled symbol ("XYChart" for "vtable for XYChart" or
// "XYChart::qt_metacall(...)"), or an empty string for a free function or variable.
QString outermostScope(QString symbol)
{
    for (const char *prefix : {"vtable for ", "typeinfo name for ", "typeinfo for ", "VTT for ",
                               "construction vtable for ", "non-virtual thunk to ", "virtual thunk to ",
                               "covariant return thunk to ", "guard variable for "}) {
        if (symbol.startsWith(QLatin1String(prefix)))
            return outermostScope(symbol.mid(qsizetype(qstrlen(prefix))));
    }
    // The qualified name ends at the parameter list; a template function's return type
    // stands before it, separated by a space outside any template arguments.
    int depth = 0;
    qsizetype nameStart = 0;
    qsizetype nameEnd = symbol.size();
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        const QChar c = symbol.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(' '))
            nameStart = i + 1;
        else if (depth == 0 && c == QLatin1Char('(')) {
            nameEnd = i;
            break;
        }
    }
    const QString name = symbol.mid(nameStart, nameEnd - nameStart);
    depth = 0;
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0 && name.mid(i, 2) == QLatin1String("::")) {
            const QString scope = name.left(i);
            return scope.left(scope.indexOf(QLatin1Char('<')));
        }
    }
    // A lone class name, as after "vtable for", or a free function.
    return nameEnd < symbol.size() ? QString() : name.left(name.indexOf(QLatin1Char('<')));
}

// Instantiations of Qt's own templates (QMetaType, QtPrivate, ...) in unoptimised builds are
// Qt's names, the same in every library that instantiates them.
bool isQtScope(const QString &scope)
{
    static const QRegularExpression qtName(QStringLiteral("^Qt?[A-Z]"));
    return qtName.match(scope).hasMatch();
}
}

class tst_ExportedSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outermostScope_data();
    void outermostScope();
    void noGlobalClasses_data();
    void noGlobalClasses();
};

void tst_ExportedSymbols::outermostScope_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("scope");

    QTest::newRow("member") << "XYChart::qt_metacall(QMetaObject::Call, int, void**)" << "XYChart";
    QTest::newRow("meta-object") << "XYChart::staticMetaObject" << "XYChart";
    QTest::newRow("vtable") << "vtable for ChartItem" << "ChartItem";
    QTest::newRow("thunk") << "non-virtual thunk to PieChartItem::~PieChartItem()" << "PieChartItem";
    QTest::newRow("template") << "QList<Plotvane::BarItem>::~QList()" << "QList";
    QTest::newRow("namespaced") << "Plotvane::XYChart::qt_metacall(QMetaObject::Call, int, void**)" << "Plotvane";
    QTest::newRow("namespaced vtable") << "vtable for Plotvane::Chart" << "Plotvane";
    QTest::newRow("std") << "typeinfo for std::_Sp_counted_ptr<QQuickItem*, (__gnu_cxx::_Lock_policy)2>" << "std";
    QTest::newRow("free function") << "qml_register_types_org_orvik_plotvane()" << "";
    QTest::newRow("argument scopes") << "qInitResources(QMetaObject::Call)" << "";
    QTest::newRow("variable") << "_edata" << "_edata";
    QTest::newRow("template function") << "void Plotvane::BarChart::set<QColor>(QColor&, void (Plotvane::BarChart::*)())"
                                       << "Plotvane";
    QTest::newRow("global template function") << "void XYChart::set<int>(int&)" << "XYChart";
    QTest::newRow("local static") << "guard variable for QMetaType::registerConverterImpl<QList<int>, QIterable<QMetaSequence> >"
                                     "(std::function<bool (void const*, void*)>, QMetaType, QMetaType)::unregister"
                                  << "QMetaType";
    QTest::newRow("static member") << "QMetaSequence::MetaSequence<QList<int> >::value" << "QMetaSequence";
}

void tst_ExportedSymbols::outermostScope()
{
    QFETCH(QString, symbol);
    QFETCH(QString, scope);
    QCOMPARE(::outermostScope(symbol), scope);
}

void tst_ExportedSymbols::noGlobalClasses_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("libPlotvane") << QStringLiteral(PLOTVANE_LIBRARY_FILE);
    QTest::newRow("libPlotvaneControls") << QStringLiteral(PLOTVANE_CONTROLS_LIBRARY_FILE);
}

void tst_ExportedSymbols::noGlobalClasses()
{
    QFETCH(QString, library);

    QProcess nm;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD")); // an uninstrumented tool
    nm.setProcessEnvironment(environment);
    nm.start(QStringLiteral(PLOTVANE_NM), {QStringLiteral("-D"), QStringLiteral("-C"), QStringLiteral("--defined-only"), library});
    QVERIFY(nm.waitForFinished(60000));
    QCOMPARE(nm.exitCode(), 0);

    QStringList offending;
    int classSymbols = 0;
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // "<address> <kind> <demangled name>"
        const qsizetype kind = line.indexOf(QLatin1Char(' '));
        if (kind < 0 || line.size() < kind + 3)
            continue;
        const QString symbol = line.mid(kind + 3);
        const QString scope = ::outermostScope(symbol);
        if (scope == QLatin1String("Plotvane"))
            ++classSymbols;
        if (symbol.contains(QLatin1String("::")) && !AllowedScopes.contains(scope) && !isQtScope(scope))
            offending.append(symbol);
    }
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
    // The controls library has only its registration function so far; the charts library
    // must show its classes, or the listing was not read at all.
    if (library == QLatin1String(PLOTVANE_LIBRARY_FILE))
        QVERIFY(classSymbols > 100);
}

QTEST_GUILESS_MAIN(tst_ExportedSymbols)

#include "tst_exportedsymbols.moc"
