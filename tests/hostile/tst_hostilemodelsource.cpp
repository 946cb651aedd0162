#include "hostilehost.h"

#include "linechart.h"
#include "modelsource.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlTableModel>
#include <QtTest/QtTest>

#include <QtCore/QThread>

#include <limits>
#include <memory>

using namespace Plotvane;

// Models that go away, change under a source, or hold more rows than they have fetched.
class tst_HostileModelSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deletedModelLeavesTheChart();
    void anotherModelResolvesTheRoleNameAgain();
    void sqlTableIsFetchedCompletely();
    void fetchingStopsWhenNothingComes();
    void endlessModelIsFetchedInTurns();
    void slowModelIsFetchedInTurns();
    void chartShowsEveryRowFetchedInTurns();
};

namespace {
// One value per row under roles numbered as the test says.
class RoleModel : public QAbstractListModel
{
public:
    RoleModel(QHash<int, QByteArray> roles, QList<double> values)
        : m_roles(std::move(roles))
        , m_values(std::move(values))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_values.size()); }
    // Each role reads its own number added to the row's value, so a wrong role shows.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // A role outside the hash reads as an invalid QVariant, not as a number that could pass
        // for data.
        if (!index.isValid() || !m_roles.contains(role))
            return {};
        // Value 1 under role 10 reads as 11, and under Qt::UserRole (256) as 257.
        return m_values.at(index.row()) + role;
    }
    QHash<int, QByteArray> roleNames() const override { return m_roles; }

private:
    QHash<int, QByteArray> m_roles;
    QList<double> m_values;
};

// Rows on demand: each fetchMore() brings a batch, optionally slowly, up to a limit; the value
// of a row is 1 in its first part and 3 after it.
class FetchingModel : public QAbstractListModel
{
public:
    FetchingModel(int batch, int limit, int firstPart = 0, int millisecondsPerFetch = 0)
        : m_batch(batch)
        , m_limit(limit)
        , m_firstPart(firstPart)
        , m_millisecondsPerFetch(millisecondsPerFetch)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::UserRole)
            return {};
        return index.row() < m_firstPart ? 1.0 : 3.0;
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "value"}}; }
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_rows < m_limit; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        ++fetches;
        if (m_millisecondsPerFetch > 0)
            QThread::msleep(m_millisecondsPerFetch);
        const int added = int(std::min<qint64>(m_batch, qint64(m_limit) - m_rows));
        beginInsertRows({}, m_rows, m_rows + added - 1);
        m_rows += added;
        endInsertRows();
    }
    QVariantList values() const
    {
        QVariantList list;
        list.reserve(m_limit);
        for (int row = 0; row < m_limit; ++row)
            list.append(row < m_firstPart ? 1.0 : 3.0);
        return list;
    }
    int fetches = 0;

private:
    int m_rows = 0;
    int m_batch;
    int m_limit;
    int m_firstPart;
    int m_millisecondsPerFetch;
};

// Claims more rows every time, but its fetchMore() brings none.
class EmptyPromiseModel : public RoleModel
{
public:
    using RoleModel::RoleModel;
    bool canFetchMore(const QModelIndex &) const override { return true; }
    // Adds no row and only counts the call, so that the test can tell how often the source tried.
    void fetchMore(const QModelIndex &) override { ++fetches; }
    int fetches = 0;
};
}

void tst_HostileModelSource::deletedModelLeavesTheChart()
{
    HostileScene scene;
    QVERIFY2(scene.loadScene("modeldeleted"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *source = scene.find<ModelSource>("source");
    QVERIFY(source);
    auto model = std::make_unique<RoleModel>(QHash<int, QByteArray>{{Qt::UserRole, "value"}},
                                             QList<double>{3, 1, 2, 3});
    // The test keeps ownership through the unique_ptr; the source is handed a plain pointer.
    source->setModel(model.get());
    const QImage withModel = scene.grab();

    // The model dies while the source still refers to it. No setModel(nullptr) follows, so the
    // source has to notice by itself.
    model.reset();
    QCOMPARE(source->itemCount(), 0);
    const QImage picture = scene.grab();
    // The picture must have changed; otherwise a chart that never drew the model would pass the
    // comparison below.
    QCOMPARE_NE(pictureDifference(picture, withModel), QString());

    HostileScene reference;
    // The same scene again, but without a setModel() call: this is what the chart shows when it
    // has had no model.
    QVERIFY2(reference.loadScene("modeldeleted"), qPrintable(reference.error()));
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

void tst_HostileModelSource::anotherModelResolvesTheRoleNameAgain()
{
    // The role number of "y" in the first model belongs to "x" in the second, where "y" is 10. A
    // source that kept the number would silently read the wrong role.
    RoleModel first({{Qt::UserRole, "x"}, {Qt::UserRole + 1, "y"}}, {1, 2});
    RoleModel second({{Qt::UserRole + 1, "x"}, {10, "y"}}, {1, 2});
    ModelSource source;
    source.setRoleName("y");
    source.setModel(&first);
    QCOMPARE(source.role(), Qt::UserRole + 1);
    QCOMPARE(source.item(0).toDouble(), 1.0 + Qt::UserRole + 1);

    // Created after the first model was resolved, so it counts only the change caused by the
    // switch.
    QSignalSpy roleChanged(&source, &ModelSource::roleChanged);
    source.setModel(&second);
    QCOMPARE(source.role(), 10);
    QCOMPARE(roleChanged.count(), 1);
    // Row 1 holds 2, so role 10 gives 12; the stale role 257 would give 259.
    QCOMPARE(source.item(1).toDouble(), 2.0 + 10);

    // A role given by number is the user's choice and stays.
    source.setRole(Qt::UserRole + 1);
    // The first model calls this number "y", but the source is expected to keep both the number
    // and the name "x" that goes with it in the second model.
    source.setModel(&first);
    QCOMPARE(source.role(), Qt::UserRole + 1);
    QCOMPARE(source.roleName(), QStringLiteral("x"));
}

void tst_HostileModelSource::sqlTableIsFetchedCompletely()
{
    QVERIFY2(QSqlDatabase::isDriverAvailable("QSQLITE"), "Qt's SQLite driver is missing");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString connection = QStringLiteral("hostile");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", connection);
        database.setDatabaseName(folder.filePath("samples.sqlite"));
        QVERIFY2(database.open(), qPrintable(database.lastError().text()));
        QSqlQuery query(database);
        QVERIFY(query.exec("CREATE TABLE samples (value REAL)"));
        // One transaction around all inserts; SQLite would otherwise commit each of the 1000 rows
        // to disk separately.
        QVERIFY(database.transaction());
        QVERIFY(query.prepare("INSERT INTO samples (value) VALUES (?)"));
        // Row i holds the value i, so the last row and the maximum are both 999 and a missing tail
        // shows in either.
        for (int i = 0; i < 1000; ++i) {
            query.addBindValue(double(i));
            QVERIFY(query.exec());
        }
        QVERIFY(database.commit());

        QSqlTableModel model(nullptr, database);
        model.setTable("samples");
        QVERIFY(model.select());
        // The driver reports no size, so the model holds only its first batch.
        QVERIFY(model.rowCount() < 1000);

        ModelSource source;
        // "display" is Qt's name for Qt::DisplayRole, under which a table model returns the cell's
        // value.
        source.setRoleName("display");
        source.setModel(&model);
        QCOMPARE(source.itemCount(), 1000);
        QCOMPARE(source.item(999).toDouble(), 999.0);
        QCOMPARE(source.maximum().toDouble(), 999.0);

        // Selecting again resets the model to its first batch; the source fetches the rest.
        QSignalSpy changed(&source, &ChartDataSource::dataChanged);
        QVERIFY(model.select());
        QCOMPARE(source.itemCount(), 1000);
        // The reset and the batches fetched after it must reach listeners as a single change.
        QCOMPARE(changed.count(), 1);

        // The chart needs no window here, because its range is computed by a direct call.
        LineChart chart;
        chart.setSize(QSizeF(200, 100));
        chart.insertValueSource(0, &source);
        chart.updateComputedRange();
        QCOMPARE(chart.computedRange().distanceX, 1000);
        QCOMPARE(chart.computedRange().endY, 999.0f);
    }
    // Qt wants no database object, query or model to be using a connection when it is removed; the
    // block above has ended them all.
    QSqlDatabase::removeDatabase(connection);
}

void tst_HostileModelSource::fetchingStopsWhenNothingComes()
{
    EmptyPromiseModel model({{Qt::UserRole, "value"}}, {1, 2});
    ModelSource source;
    source.setRoleName("value");
    source.setModel(&model);
    QCOMPARE(source.itemCount(), 2);
    // canFetchMore() stays true for ever, so a loop that trusted it alone would not end. The first
    // call that brings no rows must also be the last.
    QCOMPARE(model.fetches, 1);
}

// A model whose canFetchMore() stays true: setModel() returns after one turn's rows, the rest
// comes turn by turn of the event loop, each announced, until the source's own limit.
void tst_HostileModelSource::endlessModelIsFetchedInTurns()
{
    constexpr int Batch = 1000;
    FetchingModel model(Batch, std::numeric_limits<int>::max());
    ModelSource source;
    source.setRoleName("value");
    int announced = 0;
    bool heldWhatTheModelHolds = true;
    connect(&source, &ChartDataSource::dataChanged, &source, [&] {
        ++announced;
        heldWhatTheModelHolds = heldWhatTheModelHolds && source.itemCount() == model.rowCount();
    });
    // An application timer runs between the turns.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
    timer.start();

    source.setModel(&model);
    QVERIFY2(source.itemCount() <= ModelSource::MaximumRowsPerFetchTurn + Batch, qPrintable(QString::number(source.itemCount())));
    QVERIFY(source.itemCount() > 0);
    QCOMPARE(source.itemCount(), model.rowCount());

    QTRY_VERIFY_WITH_TIMEOUT(model.rowCount() >= ModelSource::MaximumFetchedRows, 60000);
    const int fetches = model.fetches;
    QTest::qWait(50);
    QCOMPARE(model.fetches, fetches);
    QVERIFY(model.rowCount() < ModelSource::MaximumFetchedRows + Batch);
    QCOMPARE(source.itemCount(), model.rowCount());
    QVERIFY(heldWhatTheModelHolds);
    const int turns = ModelSource::MaximumFetchedRows / (ModelSource::MaximumRowsPerFetchTurn + Batch);
    QVERIFY2(announced >= turns, qPrintable(QString::number(announced)));
    QVERIFY2(ticks >= turns, qPrintable(QString::number(ticks)));
}

// Each fetch takes 2 ms: a turn stops at its time, well before its rows.
void tst_HostileModelSource::slowModelIsFetchedInTurns()
{
    constexpr int Rows = 300;
    FetchingModel model(1, Rows, 0, 2);
    ModelSource source;
    source.setRoleName("value");
    source.setModel(&model);
    // A hundred fetches would have taken 200 ms, twenty times a turn's time.
    QVERIFY2(model.fetches < 100, qPrintable(QString::number(model.fetches)));
    QTRY_COMPARE_WITH_TIMEOUT(source.itemCount(), Rows, 60000);
    QCOMPARE(source.maximum().toDouble(), 3.0);
}

// Once every row has come, the chart draws them all, as it draws the same values from an array.
void tst_HostileModelSource::chartShowsEveryRowFetchedInTurns()
{
    constexpr int Rows = 300000;
    FetchingModel model(1000, Rows, 200000);
    HostileScene scene;
    QVERIFY2(scene.loadScene("modelfetchedinturns"), qPrintable(scene.error()));
    PLOTVANE_VERIFY_RENDERER(scene);
    auto *source = scene.find<ModelSource>("source");
    QVERIFY(source);
    scene.grab();
    source->setModel(&model);
    QVERIFY2(source->itemCount() < Rows, "all rows in one turn");
    QTRY_COMPARE_WITH_TIMEOUT(source->itemCount(), Rows, 60000);
    const QImage picture = scene.grab();

    HostileScene reference;
    QVERIFY2(reference.loadScene("modelfetchedinturns", true), qPrintable(reference.error()));
    reference.find<QObject>("source")->setProperty("array", model.values());
    const QImage expected = reference.grab();
    HOSTILE_VERIFY_DRAWN(expected);
    HOSTILE_COMPARE_PICTURES(picture, expected);
}

QTEST_MAIN(tst_HostileModelSource)
#include "tst_hostilemodelsource.moc"
