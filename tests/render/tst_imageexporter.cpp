#include "renderfixture.h"

#include <imageexporter.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using Plotvane::ImageExporter;

// Exports drawn offscreen by the real renderer: the same picture as a window at the same device
// pixel ratio, sharp edges at a large scale, and a clear error for what cannot be exported. The
// process runs at the screen scale factor its CTest registration gives (QT_SCALE_FACTOR).
class tst_ImageExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsWindowGrab_data();
    void sameAsWindowGrab();
    void sharpEdgesAtFourTimes_data();
    void sharpEdgesAtFourTimes();
    void componentReadsTheSourcesOfItsContext();
    void delegatesAreComplete_data();
    void delegatesAreComplete();
    void freeItemIsExportedAndLeftFree();
    void saveFromQml();
    void refusals_data();
    void refusals();
    void shownItemIsNotTaken();
    void exportFromInsideAnExport();
    void sceneThatNeverSettles();
};

namespace {
const QSize ChartSize(600, 400);
const QColor Window(Qt::black); // the fixture's window colour
// One unit of 8-bit rounding in a blended pixel, where a window and a texture are rasterised
// from opposite sides (see sameAsWindowGrab); one more at the edge of a glyph.
constexpr int RoundingTolerance = 1;
constexpr int GlyphRoundingTolerance = 2;

QByteArray scene(const QByteArray &imports, const QByteArray &body)
{
    return "import QtQuick\nimport org.orvik.plotvane\n" + imports + "\n" + body + "\n";
}

const QByteArray BarsBody = R"(BarChart {
    width: 600; height: 400
    spacing: 40
    radius: 12
    backgroundColor: "#404040"
    valueSources: [ ArraySource { array: [1, 2, 3] }, ArraySource { array: [3, 1, 2] } ]
    colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
})";
const QByteArray Bars = scene("", BarsBody);

const QByteArray Pie = scene("", R"(PieChart {
    width: 600; height: 400
    thickness: 60
    spacing: 8
    smoothEnds: true
    valueSources: [ ArraySource { array: [3, 2, 1] }, ArraySource { array: [1, 1] } ]
    colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
})");

const QByteArray Lines = scene("", R"(LineChart {
    width: 600; height: 400
    lineWidth: 3
    fillOpacity: 0.3
    yRange { from: 0; to: 5; automatic: false }
    valueSources: [ ArraySource { array: [1, 3, 2, 4, 3.5] }, ArraySource { array: [4, 2, 2.5, 1, 0.5] } ]
    colorSource: ArraySource { array: ["#f9d56e", "#14b1ab"] }
    pointDelegate: Rectangle { width: 9; height: 9; radius: 4.5; color: "white" }
})");

// Text, a legend and axis labels: glyphs must rasterise at the export's ratio too.
const QByteArray Control = scene("import org.orvik.plotvane.controls", R"(LineChartControl {
    width: 600; height: 400
    names: ["Web", "Mail"]
    lineWidth: 2
    yRange.increment: 20
    // The display's pointer may rest over the window, whose picture would show its tool tip.
    hoverEnabled: false
    valueSources: [
        ArraySource { array: [62, 70, 66, 78, 74, 81] },
        ArraySource { array: [35, 41, 38, 45, 43, 50] }
    ]
})");

// How many pixels differ by more than tolerance in a channel, the largest difference and the
// first such pixel, for a failure message.
QString differences(const QImage &actual, const QImage &expected, int tolerance = 0)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ: %1 x %2, expected %3 x %4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    int count = 0;
    int largest = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                             std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
            if (difference <= tolerance)
                continue;
            largest = std::max(largest, difference);
            if (count++ == 0)
                first = QStringLiteral("(%1, %2) is %3, expected %4")
                            .arg(x).arg(y)
                            .arg(QColor::fromRgba(a).name(QColor::HexArgb), QColor::fromRgba(e).name(QColor::HexArgb));
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ by up to %2; the first, %3").arg(count).arg(largest).arg(first);
}

std::unique_ptr<QQmlComponent> component(QQmlEngine *engine, const QByteArray &qml)
{
    auto made = std::make_unique<QQmlComponent>(engine);
    made->setData(qml, QUrl(QStringLiteral("file:///exported.qml")));
    return made;
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}
}

void tst_ImageExporter::sameAsWindowGrab_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("bars") << Bars << RoundingTolerance;
    QTest::newRow("pie") << Pie << RoundingTolerance;
    QTest::newRow("lines with point delegates") << Lines << RoundingTolerance;
    QTest::newRow("line chart control") << Control << GlyphRoundingTolerance;
}

// The export at the window's device pixel ratio is the window's own picture: the same renderer,
// shaders, snapping and glyphs, only into a texture instead of the screen. One step of 8-bit
// rounding is allowed in anti-aliased pixels: Mesa rasterises a window's framebuffer with the
// y axis the other way up from a texture's, so a blended edge pixel is interpolated from the
// other side and can round one unit differently (drawing the export's scene mirrored and
// mirroring the result back gives the window's pixels exactly). Text is drawn from each
// window's own glyph atlas, laid out in the order the labels happen to be made in, and the
// edge pixels of a glyph can round one unit more. A shifted, scaled or blurred export differs
// by far more than that at every edge.
void tst_ImageExporter::sameAsWindowGrab()
{
    QFETCH(QByteArray, qml);
    QFETCH(int, tolerance);

    RenderFixture fixture(ChartSize);
    QVERIFY2(fixture.load(qml), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    const qreal ratio = fixture.view()->effectiveDevicePixelRatio();
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    if (!factor.isEmpty())
        QCOMPARE(ratio, factor.toDouble());
    // Delegates and labels are incubated over the first frames.
    QTest::qWait(200);
    const QImage grabbed = fixture.grab();
    QCOMPARE(grabbed.size(), ChartSize * ratio);

    ImageExporter exporter;
    exporter.setBackgroundColor(Window);
    const auto made = component(fixture.view()->engine(), qml);
    const QImage exported = exporter.render(made.get(), ratio).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!exported.isNull(), qPrintable(exporter.errorString()));
    QVERIFY(exporter.errorString().isEmpty());
    QCOMPARE(exported.devicePixelRatio(), ratio);
    QCOMPARE(exported.size(), grabbed.size());
    const QString difference = differences(exported, grabbed, tolerance);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_ImageExporter::sharpEdgesAtFourTimes_data()
{
    QTest::addColumn<QByteArray>("qml");
    // Edges in item units: along x at y, or along y at x, between the colour before and after.
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("across");
    QTest::addColumn<QColor>("before");
    QTest::addColumn<QColor>("after");

    // Two bars of 1 and 2 with spacing 40 in 600 x 400: 260 wide from 20 and from 320, the
    // first 200 high, the second 400.
    const QByteArray bars = scene("", R"(BarChart {
        width: 600; height: 400
        spacing: 40
        backgroundColor: "#404040"
        valueSources: ArraySource { array: [1, 2] }
        colorSource: ArraySource { array: ["#ff0000"] }
    })");
    const QColor background("#404040");
    const QColor bar("#ff0000");
    // Between bars the window shows; above a bar, its background track.
    QTest::newRow("left of the first bar") << bars << true << 20.0 << 300.0 << Window << bar;
    QTest::newRow("right of the first bar") << bars << true << 280.0 << 300.0 << bar << Window;
    QTest::newRow("left of the second bar") << bars << true << 320.0 << 100.0 << Window << bar;
    QTest::newRow("top of the first bar") << bars << false << 200.0 << 150.0 << background << bar;

    // A full pie 400 across in the middle: its rim crosses the horizontal centre line at 100
    // and 500, the vertical one at 0 and 400.
    const QByteArray pie = scene("", R"(PieChart {
        width: 600; height: 400
        thickness: 200
        valueSources: ArraySource { array: [1] }
        colorSource: ArraySource { array: ["#14b1ab"] }
    })");
    const QColor ring("#14b1ab");
    QTest::newRow("pie rim on the left") << pie << true << 100.0 << 200.0 << Window << ring;
    QTest::newRow("pie rim on the right") << pie << true << 500.0 << 200.0 << ring << Window;
}

// A 4x export of a 600 x 400 chart is 2400 x 1600 pixels whose edges change colour within the
// two pixels around the edge, as drawing at that size does; an enlarged 1x picture would take
// four pixels or more.
void tst_ImageExporter::sharpEdgesAtFourTimes()
{
    QFETCH(QByteArray, qml);
    QFETCH(bool, vertical);
    QFETCH(double, position);
    QFETCH(double, across);
    QFETCH(QColor, before);
    QFETCH(QColor, after);

    constexpr double Scale = 4.0;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ImageExporter exporter;
    exporter.setBackgroundColor(Window);
    const auto made = component(&engine, qml);
    const QImage image = exporter.render(made.get(), Scale).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(exporter.errorString()));
    QCOMPARE(image.size(), QSize(2400, 1600));
    QCOMPARE(image.devicePixelRatio(), Scale);

    // The edge lies between pixels edge - 1 and edge; only those two may be a blend.
    const int edge = int(std::lround(position * Scale));
    const int line = int(across * Scale);
    const auto sample = [&](int offset) {
        return vertical ? at(image, edge + offset, line) : at(image, line, edge + offset);
    };
    for (int offset = -12; offset <= -2; ++offset)
        PLOTVANE_COMPARE_COLOR(sample(offset), before, 2);
    for (int offset = 1; offset <= 12; ++offset)
        PLOTVANE_COMPARE_COLOR(sample(offset), after, 2);
}

// The instance drawn offscreen is made in the component's context: it reads the data sources
// of the document it is declared in, as they are at the time of the export.
void tst_ImageExporter::componentReadsTheSourcesOfItsContext()
{
    RenderFixture fixture(ChartSize);
    QVERIFY2(fixture.load(scene("", R"(Item {
        property alias exported: chart
        property alias values: shared
        ArraySource { id: shared; array: [1, 4] }
        Component {
            id: chart
            BarChart {
                width: 600; height: 400
                valueSources: shared
                colorSource: ArraySource { array: ["#ff0000"] }
            }
        }
    })")), qPrintable(fixture.error()));
    auto *made = fixture.rootItem()->property("exported").value<QQmlComponent *>();
    QObject *values = fixture.rootItem()->property("values").value<QObject *>();
    QVERIFY(made && values);

    ImageExporter exporter;
    exporter.setBackgroundColor(Window);
    for (const QVariantList &array : {QVariantList{1, 4}, QVariantList{4, 1}}) {
        values->setProperty("array", array);
        const QImage image = exporter.render(made, 1.0).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(exporter.errorString()));
        // Bars of 300 x (value / 4 * 400): the lower one ends at 300 from the top.
        const bool firstHigher = array.first().toDouble() > array.last().toDouble();
        PLOTVANE_COMPARE_COLOR(at(image, 150, 200), firstHigher ? QColor(Qt::red) : Window, 2);
        PLOTVANE_COMPARE_COLOR(at(image, 450, 200), firstHigher ? Window : QColor(Qt::red), 2);
        PLOTVANE_COMPARE_COLOR(at(image, 150, 350), QColor(Qt::red), 2);
        PLOTVANE_COMPARE_COLOR(at(image, 450, 350), QColor(Qt::red), 2);
    }
}

// Point delegates are incubated asynchronously: the export waits for them, whether the engine
// incubates through the controller of a window that is never drawn or has none at all (a QML
// file exported from C++).
void tst_ImageExporter::delegatesAreComplete_data()
{
    QTest::addColumn<bool>("hiddenWindowController");
    QTest::newRow("controller of a hidden window") << true;
    QTest::newRow("no controller") << false;
}

void tst_ImageExporter::delegatesAreComplete()
{
    QFETCH(bool, hiddenWindowController);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("Delegates.qml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scene("", R"(LineChart {
        width: 400; height: 200
        lineWidth: 0
        yRange { from: 0; to: 4; automatic: false }
        valueSources: ArraySource { array: [1, 3, 2] }
        colorSource: ArraySource { array: ["#0000ff"] }
        pointDelegate: Rectangle { width: 20; height: 20; color: "#00ff00" }
    })"));
    file.close();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow hidden;
    if (hiddenWindowController)
        engine.setIncubationController(hidden.incubationController());
    QQmlComponent made(&engine, QUrl::fromLocalFile(file.fileName()));
    ImageExporter exporter;
    exporter.setBackgroundColor(Window);
    const QImage image = exporter.render(&made, 2.0).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(exporter.errorString()));
    QCOMPARE(image.size(), QSize(800, 400));
    // Points at x = 0, 200, 400 and y = (1 - value / 4) * 200; the middle one shows in full.
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 200, 50), QColor(Qt::green), 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 205, 55), QColor(Qt::green), 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 5, 152), QColor(Qt::green), 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(image, 200, 20), Window, 2);
}

// An item made from C++ outside any window is drawn, then left as it was: in no window, with
// no parent item, and drawn the same way again.
void tst_ImageExporter::freeItemIsExportedAndLeftFree()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const auto made = component(&engine, scene("", R"(PieChart {
        thickness: 100
        valueSources: ArraySource { array: [1] }
        colorSource: ArraySource { array: ["#ff0000"] }
    })"));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(made->create()));
    QVERIFY2(item, qPrintable(made->errorString()));

    ImageExporter exporter;
    exporter.setBackgroundColor(Window);
    // No size of its own: the exporter's is given.
    exporter.setSize(QSizeF(200, 200));
    const QImage first = exporter.render(item.get(), 1.5).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!first.isNull(), qPrintable(exporter.errorString()));
    QCOMPARE(first.size(), QSize(300, 300));
    QCOMPARE(item->window(), nullptr);
    QCOMPARE(item->parentItem(), nullptr);
    QCOMPARE(item->size(), QSizeF(200, 200));
    // A ring from radius 0 to 100 around the centre, 100 item units thick.
    PLOTVANE_COMPARE_COLOR(pixelAt(first, 100, 60), QColor(Qt::red), 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(first, 100, 100 - 97), QColor(Qt::red), 2);
    PLOTVANE_COMPARE_COLOR(pixelAt(first, 3, 3), Window, 2);

    const QImage second = exporter.render(item.get(), 1.5).convertToFormat(QImage::Format_ARGB32);
    const QString difference = differences(second, first);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// From QML, with no window anywhere: save() takes the Component, a file's URL or a name
// relative to the calling document, writes the format its name gives, and says why when it
// cannot.
void tst_ImageExporter::saveFromQml()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile chartFile(dir.filePath(QStringLiteral("Chart.qml")));
    QVERIFY(chartFile.open(QIODevice::WriteOnly));
    chartFile.write(Bars);
    chartFile.close();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent document(&engine);
    document.setData(scene("", R"(QtObject {
        property ImageExporter exporter: ImageExporter { backgroundColor: "black" }
        property Component chart: Component { )" + BarsBody + R"( }
        function saveComponent(path, scale) { return exporter.save(chart, path, scale) }
        function saveFile(source, path, scale) { return exporter.save(source, path, scale) }
    })"), QUrl::fromLocalFile(dir.filePath(QStringLiteral("Document.qml"))));
    std::unique_ptr<QObject> root(document.create());
    QVERIFY2(root, qPrintable(document.errorString()));
    auto *exporter = root->property("exporter").value<ImageExporter *>();
    auto *chart = root->property("chart").value<QQmlComponent *>();
    QVERIFY(exporter && chart);
    const QImage expected = exporter->render(chart, 2.0).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!expected.isNull(), qPrintable(exporter->errorString()));
    QCOMPARE(expected.size(), QSize(1200, 800));

    struct Case
    {
        const char *function;
        QVariant source;
        QString path;
    };
    const QString png = dir.filePath(QStringLiteral("component.png"));
    const QString fromUrl = dir.filePath(QStringLiteral("url.png"));
    const QString relative = dir.filePath(QStringLiteral("relative.jpg"));
    for (const Case &call : {Case{"saveComponent", {}, png},
                             Case{"saveFile", QUrl::fromLocalFile(chartFile.fileName()),
                                  QUrl::fromLocalFile(fromUrl).toString()},
                             Case{"saveFile", QStringLiteral("Chart.qml"), relative}}) {
        QVariant result;
        const bool invoked = call.source.isValid()
            ? QMetaObject::invokeMethod(root.get(), call.function, Q_RETURN_ARG(QVariant, result),
                                        Q_ARG(QVariant, call.source), Q_ARG(QVariant, call.path), Q_ARG(QVariant, 2.0))
            : QMetaObject::invokeMethod(root.get(), call.function, Q_RETURN_ARG(QVariant, result),
                                        Q_ARG(QVariant, call.path), Q_ARG(QVariant, 2.0));
        QVERIFY(invoked);
        QVERIFY2(result.toBool(), qPrintable(exporter->errorString()));
        QVERIFY(exporter->errorString().isEmpty());
    }
    for (const QString &path : {png, fromUrl}) {
        QImage written(path);
        QVERIFY2(!written.isNull(), qPrintable(path));
        const QString difference = differences(written.convertToFormat(QImage::Format_ARGB32), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    // JPEG is lossy: the format its name gives, at the size asked for.
    QImageReader jpeg(relative);
    QCOMPARE(jpeg.format(), QByteArray("jpeg"));
    QCOMPARE(jpeg.size(), expected.size());

    // A folder that does not exist: false, and the path in the message.
    const QString nowhere = dir.filePath(QStringLiteral("missing/chart.png"));
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(root.get(), "saveComponent", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, nowhere), Q_ARG(QVariant, 2.0)));
    QCOMPARE(result.toBool(), false);
    QVERIFY2(exporter->errorString().contains(nowhere), qPrintable(exporter->errorString()));
}

void tst_ImageExporter::refusals_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("zero scale") << Bars << 0.0 << "scale";
    QTest::newRow("negative scale") << Bars << -2.0 << "scale";
    QTest::newRow("scale not a number") << Bars << qQNaN() << "scale";
    QTest::newRow("infinite scale") << Bars << qInf() << "scale";
    QTest::newRow("wider than a texture") << Bars << 100.0 << "too large";
    // 15000 x 10000: each side within the OpenGL limit, the whole beyond 8192 x 8192.
    QTest::newRow("more pixels than the limit") << Bars << 25.0 << "too large";
    QTest::newRow("no size") << scene("", "BarChart {}") << 2.0 << "size";
    QTest::newRow("absurd size") << scene("", "BarChart { width: 1e12; height: 1e12 }") << 1.0 << "too large";
    QTest::newRow("not an item") << QByteArray("import QtQml\nQtObject {}\n") << 1.0 << "Item";
    QTest::newRow("errors") << QByteArray("import QtQuick\nItem { nonsense: 1 }\n") << 1.0 << "errors";
    QTest::newRow("unset required property")
        << QByteArray("import QtQuick\nItem { width: 10; height: 10; required property int needed }\n") << 1.0
        << "could not be made";
}

// What cannot be exported gives a null image, false from save() and a message that says why,
// and nothing is written; the next export that can be done succeeds and clears the message.
void tst_ImageExporter::refusals()
{
    QFETCH(QByteArray, qml);
    QFETCH(qreal, scale);
    QFETCH(QString, mentions);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ImageExporter exporter;
    const auto made = component(&engine, qml);
    QVERIFY(exporter.render(made.get(), scale).isNull());
    QVERIFY2(exporter.errorString().contains(mentions, Qt::CaseInsensitive), qPrintable(exporter.errorString()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.png"));
    QVERIFY(!exporter.save(QVariant::fromValue(made.get()), path, scale));
    QVERIFY(!QFile::exists(path));

    const auto good = component(&engine, Bars);
    QVERIFY(!exporter.render(good.get(), 1.0).isNull());
    QVERIFY(exporter.errorString().isEmpty());
}

// An item on screen stays where it is: the export refuses it instead of moving it into a
// scene of its own, and points to the component it can make instead.
void tst_ImageExporter::shownItemIsNotTaken()
{
    RenderFixture fixture(ChartSize);
    QVERIFY2(fixture.load(Bars), qPrintable(fixture.error()));
    QQuickItem *shown = fixture.rootItem();
    QQuickItem *parentBefore = shown->parentItem();
    const QImage before = fixture.grab();

    ImageExporter exporter;
    QVERIFY(exporter.render(shown, 2.0).isNull());
    QVERIFY2(exporter.errorString().contains(QStringLiteral("component")), qPrintable(exporter.errorString()));
    QVERIFY(!exporter.save(QVariant::fromValue(shown), QStringLiteral("unused.png"), 2.0));
    QCOMPARE(shown->window(), fixture.view());
    QCOMPARE(shown->parentItem(), parentBefore);
    const QString difference = differences(fixture.grab(), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    QVERIFY(!exporter.save(QVariant::fromValue(&exporter), QStringLiteral("unused.png"), 2.0));
    QVERIFY2(exporter.errorString().contains(QStringLiteral("ImageExporter")), qPrintable(exporter.errorString()));
    QVERIFY(!exporter.save(QVariant(42), QStringLiteral("unused.png"), 2.0));
    QVERIFY(!exporter.errorString().isEmpty());
}

// An export started by the scene of another export (from a handler that runs while it
// settles) is refused, and the outer one completes.
void tst_ImageExporter::exportFromInsideAnExport()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent document(&engine);
    document.setData(scene("", R"(QtObject {
        id: root
        property bool nestedSaved: true
        property string nestedError
        property ImageExporter exporter: ImageExporter {}
        property Component inner: Component { Rectangle { width: 10; height: 10 } }
        property Component outer: Component {
            Rectangle {
                width: 20; height: 20; color: "red"
                Component.onCompleted: {
                    root.nestedSaved = root.exporter.save(root.inner, "nested.png", 1)
                    root.nestedError = root.exporter.errorString
                }
            }
        }
    })"), QUrl(QStringLiteral("file:///nested.qml")));
    std::unique_ptr<QObject> root(document.create());
    QVERIFY2(root, qPrintable(document.errorString()));
    auto *exporter = root->property("exporter").value<ImageExporter *>();
    auto *outer = root->property("outer").value<QQmlComponent *>();
    QVERIFY(exporter && outer);

    const QImage image = exporter->render(outer, 1.0);
    QVERIFY2(!image.isNull(), qPrintable(exporter->errorString()));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(root->property("nestedSaved").toBool(), false);
    QVERIFY2(root->property("nestedError").toString().contains(QStringLiteral("already")),
             qPrintable(root->property("nestedError").toString()));
    QVERIFY(exporter->errorString().isEmpty());
}

// A scene that changes between every two frames, as a live chart fed faster than it is drawn
// does, is taken as it stands after a bounded number of frames instead of holding the caller
// forever.
void tst_ImageExporter::sceneThatNeverSettles()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const auto made = component(&engine, scene("", R"(Rectangle {
        width: 100; height: 100; color: "blue"
        Rectangle {
            id: moving
            width: 10; height: 10; color: "white"
        }
        function step() {
            moving.x = (moving.x + 1) % 90
            Qt.callLater(step)
        }
        Component.onCompleted: step()
    })"));
    ImageExporter exporter;
    QElapsedTimer timer;
    timer.start();
    const QImage image = exporter.render(made.get(), 1.0);
    QVERIFY2(!image.isNull(), qPrintable(exporter.errorString()));
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(image.pixelColor(50, 50), QColor(Qt::blue));
}

// The same executable run with the software scene graph (its own CTest registration), which
// does not draw the charts' shaders: nothing is exported, as a blank image must never pass for
// a chart.
class tst_ImageExporterOnSoftware : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refused();
};

void tst_ImageExporterOnSoftware::refused()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const auto made = component(&engine, Bars);
    QVERIFY2(made->isReady(), qPrintable(made->errorString()));
    ImageExporter exporter;
    QVERIFY(exporter.render(made.get(), 1.0).isNull());
    QVERIFY2(exporter.errorString().contains(QStringLiteral("software")), qPrintable(exporter.errorString()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.png"));
    QVERIFY(!exporter.save(QVariant::fromValue(made.get()), path, 1.0));
    QVERIFY(!QFile::exists(path));
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")) {
        tst_ImageExporterOnSoftware test;
        return QTest::qExec(&test, argc, argv);
    }
    tst_ImageExporter test;
    return QTest::qExec(&test, argc, argv);
}


#include "tst_imageexporter.moc"
