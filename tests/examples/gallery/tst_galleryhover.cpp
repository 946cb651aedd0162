#include "barchart.h"
#include "linechart.h"
#include "piechart.h"
#include "renderfixture.h"

#include <QtQml/QQmlAbstractUrlInterceptor>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <optional>

using namespace Plotvane;

// Every control page of the gallery reads its charts out under the pointer: a real mouse moved
// over what a chart draws brings up its hover's tool tip, on the real renderer.
class tst_GalleryHover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlShowsHover_data();
    void everyControlShowsHover();
};

namespace {
// The gallery's module is built into the gallery's own resources: its files are read from the
// source folder instead.
class GallerySources : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType) override
    {
        const QString prefix = QStringLiteral("/qt/qml/Gallery/");
        if (url.scheme() != QLatin1String("qrc") || !url.path().startsWith(prefix))
            return url;
        return QUrl::fromLocalFile(QStringLiteral(PLOTVANE_GALLERY_DIR "/") + url.path().mid(prefix.size()));
    }
};

// A position (chart coordinates) over something the chart draws, found by its own picking.
std::optional<QPointF> drawnPosition(QQuickItem *chart)
{
    if (auto *line = qobject_cast<LineChart *>(chart)) {
        const QVariantList points = line->pointsAt(line->width() / 2);
        if (!points.isEmpty())
            return points.first().toMap().value("position").toPointF();
        return std::nullopt;
    }
    for (qreal y = 2; y < chart->height(); y += 4) {
        for (qreal x = 2; x < chart->width(); x += 4) {
            const QPointF at(x, y);
            auto *bars = qobject_cast<BarChart *>(chart);
            auto *pie = qobject_cast<PieChart *>(chart);
            if ((bars && !bars->barAt(at).isEmpty()) || (pie && !pie->segmentAt(at).isEmpty()))
                return at;
        }
    }
    return std::nullopt;
}
}

void tst_GalleryHover::everyControlShowsHover_data()
{
    QTest::addColumn<QByteArray>("page");
    // Every page of the controls, a new one too.
    const QStringList pages = QDir(QStringLiteral(PLOTVANE_GALLERY_DIR "/pages"))
                                  .entryList({QStringLiteral("Control*.qml")}, QDir::Files, QDir::Name);
    QVERIFY(!pages.isEmpty());
    for (const QString &file : pages) {
        const QByteArray page = QFileInfo(file).completeBaseName().toLatin1();
        QTest::newRow(page.constData()) << page;
    }
}

void tst_GalleryHover::everyControlShowsHover()
{
    QFETCH(QByteArray, page);

    RenderFixture fixture(QSize(640, 480));
    GallerySources sources;
    fixture.view()->engine()->addUrlInterceptor(&sources);
    QVERIFY2(fixture.load("import Gallery\n" + page + " { width: 640; height: 480 }\n"), qPrintable(fixture.error()));
    PLOTVANE_VERIFY_RENDERER(fixture);
    fixture.grab();

    QList<QQuickItem *> hovers;
    for (QQuickItem *item : fixture.rootItem()->findChildren<QQuickItem *>()) {
        if (QByteArray(item->metaObject()->className()).startsWith("ChartHover"))
            hovers.append(item);
    }
    QVERIFY(!hovers.isEmpty());
    for (QQuickItem *hover : std::as_const(hovers)) {
        auto *chart = hover->property("chart").value<QQuickItem *>();
        QVERIFY(chart);
        QVERIFY2(hover->isEnabled(), "hover switched off");
        const std::optional<QPointF> at = drawnPosition(chart);
        QVERIFY2(at, "nothing drawn to hover over");
        QTest::mouseMove(fixture.view(), chart->mapToScene(*at).toPoint());
        QTRY_VERIFY(hover->property("active").toBool());
        QTRY_VERIFY(hover->property("toolTip").value<QObject *>());
        // Away from every chart the tool tip goes.
        QTest::mouseMove(fixture.view(), QPoint(1, 1));
        QTRY_VERIFY(!hover->property("active").toBool());
    }
}

QTEST_MAIN(tst_GalleryHover)
#include "tst_galleryhover.moc"
