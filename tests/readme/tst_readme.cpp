/*
 * Pulls the code examples out of the README and the reference documentation and tests them as a
 * reader would use them. Two parsers turn the text into Block values, and each _data() function
 * makes test rows from those. A QML row is loaded, shown in a window and compared with its
 * background colour, and one that mentions ImageExporter is also clicked and its written file
 * measured. A README block with a file name must equal that file of the sample application, so a
 * labelled QML block goes through both checks.
 */
#include "renderfixture.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {
struct Block
{
    QString language;
    // Blocks from referenceBlocks() hold the source file's path relative to the source root here
    // instead.
    QString label; // the file name in backticks on the line before, if any
    // Counted from 1 and pointing at the opening line; it becomes part of the row name, so a
    // failure leads back to the text.
    int line = 0;
    QString text;
};

// An unreadable README gives an empty list, which the minimum count and the list of expected names
// in the _data() functions turn into a failure.
QList<Block> readmeBlocks()
{
    QFile file(QStringLiteral(PLOTVANE_README));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QRegularExpression label(QStringLiteral("^`([\\w./-]+)`:$"));
    QList<Block> blocks;
    QString lastText;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!line.startsWith(QLatin1String("```"))) {
            // Blank lines leave lastText alone, so a label still counts when an empty line
            // separates it from its block.
            if (!line.trimmed().isEmpty())
                lastText = line.trimmed();
            continue;
        }
        Block block;
        block.language = line.mid(3).trimmed();
        block.line = i + 1;
        const QRegularExpressionMatch match = label.match(lastText);
        if (match.hasMatch())
            block.label = match.captured(1);
        // Moves the outer loop's index as well: it ends on the closing fence, and the for
        // statement then steps past it. Otherwise the closing fence would be taken for the start
        // of another block.
        while (++i < lines.size() && !lines.at(i).startsWith(QLatin1String("```")))
            block.text += lines.at(i) + QLatin1Char('\n');
        blocks.append(block);
        // A label serves one block only; a second block directly after the first must not inherit
        // it.
        lastText.clear();
    }
    return blocks;
}

// The reference's QML examples: every \qml ... \endqml block of its pages and of the doc
// comments in the sources, each a complete document.
QList<Block> referenceBlocks()
{
    const QDir root(QStringLiteral(PLOTVANE_SOURCE_DIR));
    QStringList files;
    for (const QString &folder : {QStringLiteral("docs/src"), QStringLiteral("charts"), QStringLiteral("controls")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.qdoc"), QStringLiteral("*.cpp"), QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    // The directory iterator promises no order, so sorting keeps the test rows in the same order
    // on each run.
    files.sort();
    QList<Block> blocks;
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).trimmed() != QLatin1String("\\qml"))
                continue;
            Block block;
            block.language = QStringLiteral("qml");
            block.label = root.relativeFilePath(path);
            block.line = i + 1;
            while (++i < lines.size() && lines.at(i).trimmed() != QLatin1String("\\endqml"))
                block.text += lines.at(i) + QLatin1Char('\n');
            blocks.append(block);
        }
    }
    return blocks;
}

QString appFile(const QString &name)
{
    QFile file(QDir(QStringLiteral(PLOTVANE_APP_SOURCE_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The project as the README shows it: without the header comment and the test's own target.
    if (name == QLatin1String("CMakeLists.txt")) {
        // A marker that is not found gives -1, which mid() and left() both answer with the whole
        // string, so that end stays uncut.
        text = text.mid(text.indexOf(QLatin1String("cmake_minimum_required")));
        // Trimming drops the blank lines before the cut; the single newline put back matches the
        // one that ends every block's text.
        text = text.left(text.indexOf(QLatin1String("\n# The test's own program"))).trimmed() + QLatin1Char('\n');
    }
    return text;
}

int pixelsUnlike(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!sameColor(image.pixelColor(x, y), color, 8))
                ++count;
        }
    }
    return count;
}
}

class tst_Readme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qmlBlocks_data();
    void qmlBlocks();
    void applicationFiles_data();
    void applicationFiles();

private:
    void verifyExport(const QString &qml, RenderFixture &fixture);
};

void tst_Readme::qmlBlocks_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<int>("minimumPixels");
    int count = 0;
    for (const Block &block : readmeBlocks()) {
        if (block.language == QLatin1String("qml")) {
            // On an 800 by 400 image, 5000 pixels are about 1.6 percent of the area; the 2000 used
            // for the reference are about 0.6 percent.
            QTest::addRow("line %d", block.line) << block.text << 5000;
            ++count;
        }
    }
    QVERIFY2(count >= 2, "the README has fewer QML examples than expected");
    // The reference's examples are smaller: a line or a few bars.
    const QList<Block> reference = referenceBlocks();
    for (const Block &block : reference)
        QTest::addRow("%s line %d", qPrintable(block.label), block.line) << block.text << 2000;
    QVERIFY2(reference.size() >= 20, "the reference has fewer QML examples than expected");
}

// Each block loads without an error or warning and draws something other than its background.
void tst_Readme::qmlBlocks()
{
    QFETCH(QString, qml);
    QFETCH(int, minimumPixels);

    RenderFixture fixture(QSize(800, 400));
    QQmlEngine *engine = fixture.view()->engine();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QStringList warnings;
    // Connected before the component is loaded and checked only after drawing, so warnings from
    // creation, bindings and rendering all count. Compile errors are read from the component
    // itself.
    connect(engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &list) {
        for (const QQmlError &warning : list)
            warnings.append(warning.toString());
    });

    QQmlComponent component(engine);
    // The URL gives relative paths a base and messages a file name; no such file is written.
    component.setData(qml.toUtf8(), QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("Readme.qml"))));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // The application's window states its model as a required property, as main() gives it.
    QStandardItemModel sales;
    for (int units : {30, 10})
        sales.appendRow(new QStandardItem(QString::number(units)));
    QVariantMap initial;
    // Passed only to a root that declares it, because an initial property that cannot be set
    // causes a warning itself.
    if (qml.contains(QLatin1String("required property var sales")))
        initial.insert(QStringLiteral("sales"), QVariant::fromValue(static_cast<QObject *>(&sales)));
    // Declared after the model and the fixture, so a window is destroyed before the data and the
    // engine it uses.
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initial));
    QVERIFY2(object, qPrintable(component.errorString()));

    QImage image;
    QColor background;
    if (auto *window = qobject_cast<QQuickWindow *>(object.get())) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto api = window->rendererInterface()->graphicsApi();
        QVERIFY2(api == QSGRendererInterface::OpenGL || api == QSGRendererInterface::Vulkan, "not on the real renderer");
        QTest::qWait(200);
        image = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        background = window->color();
    } else {
        // The view owns its root item once it is set, so the smart pointer has to let go or the
        // item would be deleted twice.
        auto *item = qobject_cast<QQuickItem *>(object.release());
        QVERIFY(item);
        fixture.view()->setContent(QUrl(), nullptr, item);
        fixture.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.view()));
        PLOTVANE_VERIFY_RENDERER(fixture);
        QTest::qWait(200); // live examples get a few samples
        image = fixture.grab();
        background = fixture.view()->color();
    }
    QVERIFY2(pixelsUnlike(image, background) > minimumPixels, "the example draws (almost) nothing");
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    // Comes last because a failed check inside the helper returns from the helper alone.
    if (qml.contains(QLatin1String("ImageExporter")))
        verifyExport(qml, fixture);
}

// An export example writes the file its save() call names when the window is tapped, at the
// size the example's chart declares times the scale it asks for.
void tst_Readme::verifyExport(const QString &qml, RenderFixture &fixture)
{
    // The first argument must be a plain identifier: .save(chart, "out.png", 2) yields out.png and
    // 2.
    const QRegularExpression saveCall(QStringLiteral("\\.save\\(\\w+, \"([^\"]+)\", ([\\d.]+)\\)"));
    // Height must follow width with only whitespace between, and no closing brace may come before
    // them.
    const QRegularExpression chartSize(QStringLiteral("Component \\{[^}]*?width: (\\d+)\\s+height: (\\d+)"));
    const QRegularExpressionMatch call = saveCall.match(qml);
    const QRegularExpressionMatch size = chartSize.match(qml);
    QVERIFY2(call.hasMatch() && size.hasMatch(), "the export example names no file, scale or chart size");
    const double scale = call.captured(2).toDouble();
    // Fractions are cut off, not rounded: a width of 301 at scale 1.5 gives 451.
    const QSize expected(int(size.captured(1).toInt() * scale), int(size.captured(2).toInt() * scale));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    // The example's relative file name resolves against the current directory, so the image lands
    // in the temporary one.
    QVERIFY(QDir::setCurrent(dir.path()));
    QTest::mouseClick(fixture.view(), Qt::LeftButton, {}, QPoint(fixture.view()->width() / 2, fixture.view()->height() / 2));
    // Restored before any further check, since a failing one returns at once and would leave later
    // rows in a deleted directory.
    QDir::setCurrent(previous);

    const QImage written(dir.filePath(call.captured(1)));
    QVERIFY2(!written.isNull(), qPrintable(call.captured(1) + QStringLiteral(" was not written")));
    QCOMPARE(written.size(), expected);
    // The threshold grows with the area: scale 2 asks for more than 20000 pixels.
    QVERIFY2(pixelsUnlike(written.convertToFormat(QImage::Format_ARGB32), Qt::white) > 5000 * scale * scale,
             "the exported image shows (almost) nothing");
}

void tst_Readme::applicationFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QStringList shown;
    for (const Block &block : readmeBlocks()) {
        if (!block.label.isEmpty()) {
            QTest::newRow(qPrintable(block.label)) << block.label << block.text;
            shown.append(block.label);
        }
    }
    // Sorting makes the order in the README irrelevant, while a missing, extra or repeated file
    // still fails. Capitals sort first, hence Main.qml before main.cpp.
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("CMakeLists.txt"), QStringLiteral("Main.qml"), QStringLiteral("main.cpp"),
                                 QStringLiteral("salesmodel.cpp"), QStringLiteral("salesmodel.h")}));
}

void tst_Readme::applicationFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(text, appFile(name));
}

QTEST_MAIN(tst_Readme)

#include "tst_readme.moc"
