#include "chartdatasource.h"
#include "historyproxysource.h"

#include <QtQml/QQmlAbstractUrlInterceptor>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QtTest>

#include <memory>

using namespace Plotvane;

// The gallery's live pages, whose histories sample their readings on change: they open on
// full histories and every step adds a sample to each, so no line shows the fill value.
class tst_LivePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyStepSamples_data();
    void everyStepSamples();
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
}

void tst_LivePages::everyStepSamples_data()
{
    QTest::addColumn<QByteArray>("page");

    QTest::newRow("ControlLine") << QByteArray("ControlLine");
    QTest::newRow("LineLive") << QByteArray("LineLive");
}

void tst_LivePages::everyStepSamples()
{
    QFETCH(QByteArray, page);

    GallerySources sources;
    QQmlEngine engine;
    engine.addUrlInterceptor(&sources);
    QQmlComponent component(&engine);
    component.setData("import Gallery\n" + page + " { width: 600; height: 400 }\n", QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const QList<HistoryProxySource *> histories = root->findChildren<HistoryProxySource *>();
    QVERIFY(!histories.isEmpty());

    // The readings never reach 0, the fill value: an item that reads 0 is not a sample.
    const auto verifyFull = [&histories](const char *when) {
        for (const HistoryProxySource *history : histories) {
            QCOMPARE(history->itemCount(), history->maximumHistory());
            for (int i = 0; i < history->itemCount(); ++i)
                QVERIFY2(history->item(i).toDouble() > 0.0,
                         qPrintable(QStringLiteral("%1: item %2 of %3 is no sample").arg(when).arg(i).arg(history->itemCount())));
        }
    };
    verifyFull("opened");

    // However long it runs, a reading held at a bound would cost its history a sample.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (HistoryProxySource *history : histories)
        spies.push_back(std::make_unique<QSignalSpy>(history, &ChartDataSource::dataChanged));
    constexpr int Steps = 500;
    for (int i = 0; i < Steps; ++i)
        QVERIFY(QMetaObject::invokeMethod(root.get(), "step"));
    for (size_t k = 0; k < spies.size(); ++k)
        QCOMPARE(spies[k]->size(), Steps);
    verifyFull("after the steps");
}

QTEST_MAIN(tst_LivePages)
#include "tst_livepages.moc"
