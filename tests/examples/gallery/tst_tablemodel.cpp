/*
 * Edits a table of numbers and checks its cells, its signals and what a chart source reads from
 * it. Cells are read back through index() and data(), the way a view or ModelSource gets them, and
 * not through the table's own accessors alone. The last test connects two sources to one table,
 * one reading down a column and one along a row, and follows both through an insert, a removal and
 * a change of value.
 */
#include "tablemodel.h"

#include "modelsource.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace Plotvane;

namespace {
// The table's cells, row by row, as the model reports them.
QList<QList<double>> cells(const TableModel &table)
{
    // Built from the model's own counts, so comparing the result checks the number of rows and
    // columns as well as the values.
    QList<QList<double>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QList<double> values;
        for (int column = 0; column < table.columnCount(); ++column)
            values.append(table.data(table.index(row, column)).toDouble());
        rows.append(values);
    }
    return rows;
}
}

// The gallery's table model: what the pages fed by an item model rely on.
class tst_TableModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editsKeepTheModelConsistent_data();
    void editsKeepTheModelConsistent();
    void changesAreAnnouncedOnce();
    void modelSourceReadsColumnsRowsAndRange();
};

void tst_TableModel::editsKeepTheModelConsistent_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<QList<double>>>("expected");

    // Every case starts from the rows {1, 2} and {3, 4} in a table two columns wide.
    QTest::newRow("front") << 0 << QVariantList{7, 8} << QList<QList<double>>{{7, 8}, {1, 2}, {3, 4}};
    QTest::newRow("middle") << 1 << QVariantList{7, 8} << QList<QList<double>>{{1, 2}, {7, 8}, {3, 4}};
    QTest::newRow("end") << 2 << QVariantList{7, 8} << QList<QList<double>>{{1, 2}, {3, 4}, {7, 8}};
    // Positions are clamped to 0 and the row count: 9 becomes 2, and -3 in the next case becomes
    // 0.
    QTest::newRow("past the end is the end") << 9 << QVariantList{7, 8} << QList<QList<double>>{{1, 2}, {3, 4}, {7, 8}};
    QTest::newRow("before the start is the start") << -3 << QVariantList{7, 8} << QList<QList<double>>{{7, 8}, {1, 2}, {3, 4}};
    QTest::newRow("short row padded with 0") << 0 << QVariantList{7} << QList<QList<double>>{{7, 0}, {1, 2}, {3, 4}};
    QTest::newRow("long row cut") << 0 << QVariantList{7, 8, 9} << QList<QList<double>>{{7, 8}, {1, 2}, {3, 4}};
}

void tst_TableModel::editsKeepTheModelConsistent()
{
    QFETCH(int, row);
    QFETCH(QVariantList, values);
    QFETCH(QList<QList<double>>, expected);

    TableModel table;
    // Fails the test on any broken begin/end pairing or inconsistent count.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The width comes first, because rows are padded or cut to it and a later change of width
    // drops them.
    table.setColumns(2);
    table.appendValues({1, 2});
    table.appendValues({3, 4});

    table.insertValues(row, values);
    QCOMPARE(cells(table), expected);

    // With three rows, -1 and 3 lie just outside the range 0 to 2, and both are ignored.
    table.removeRowAt(-1);
    table.removeRowAt(3);
    QCOMPARE(table.rowCount(), 3);
    table.removeRowAt(1);
    // Keeps the expected rows in step: the "front" case is left with {7, 8} and {3, 4}.
    expected.removeAt(1);
    QCOMPARE(cells(table), expected);
}

void tst_TableModel::changesAreAnnouncedOnce()
{
    TableModel table;
    table.setColumns(3);
    table.appendValues({1, 2, 3});

    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    table.setValue(0, 1, 5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), table.index(0, 1));
    QCOMPARE(table.value(0, 1), 5.0);
    // None of these three calls signals: the first sets the value already there, the second names
    // a column past the last and the third a row that does not exist.
    table.setValue(0, 1, 5);
    table.setValue(0, 3, 1);
    table.setValue(1, 0, 1);
    QCOMPARE(changed.size(), 1);
    // Reading outside the table gives 0 and does not fail.
    QCOMPARE(table.value(4, 4), 0.0);
    // Values are given for display only. Any change goes through the table's own methods.
    QVERIFY(!table.data(table.index(0, 0), Qt::EditRole).isValid());

    // A new width starts the table afresh.
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    QSignalSpy columns(&table, &TableModel::columnsChanged);
    // The same width again is no change, so it does not signal.
    table.setColumns(3);
    QCOMPARE(columns.size(), 0);
    table.setColumns(2);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(columns.size(), 1);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.columnCount(), 2);

    QSignalSpy minimum(&table, &TableModel::minimumChanged);
    QSignalSpy maximum(&table, &TableModel::maximumChanged);
    table.setMinimum(0);
    // The repeated minimum is not announced, which is why the count below is 1.
    table.setMinimum(0);
    table.setMaximum(100);
    QCOMPARE(minimum.size(), 1);
    QCOMPARE(maximum.size(), 1);
}

void tst_TableModel::modelSourceReadsColumnsRowsAndRange()
{
    TableModel table;
    table.setColumns(3);
    table.appendValues({10, 20, 30});
    table.appendValues({40, 50, 60});

    // Declared after the table, so both sources are destroyed before the model they read.
    ModelSource second;
    second.setModel(&table);
    second.setRoleName(QStringLiteral("display"));
    second.setColumn(1);
    ModelSource newestRow;
    newestRow.setModel(&table);
    newestRow.setRoleName(QStringLiteral("display"));
    // Runs along the columns of one row instead of down the rows of one column. No row is chosen
    // here, and row 0 is the one read.
    newestRow.setIndexColumns(true);

    QCOMPARE(second.itemCount(), 2);
    QCOMPARE(second.item(1).toDouble(), 50.0);
    // One item per column, so 3, although the table has only two rows.
    QCOMPARE(newestRow.itemCount(), 3);
    QCOMPARE(newestRow.item(2).toDouble(), 30.0);
    // Without a stated range the values are scanned.
    QCOMPARE(second.minimum().toDouble(), 20.0);
    QCOMPARE(second.maximum().toDouble(), 50.0);

    QSignalSpy changed(&second, &ChartDataSource::dataChanged);
    table.insertValues(0, {70, 80, 90});
    // After the insert the rows start with 70, 10 and 40, so this removes {40, 50, 60}.
    table.removeRowAt(2);
    table.setValue(0, 1, 85);
    // One signal for each of the insert, the removal and the new value.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(second.item(0).toDouble(), 85.0);
    // Still reads row 0, which is now the inserted row, so rows added at the front show up without
    // further setup.
    QCOMPARE(newestRow.item(0).toDouble(), 70.0);

    // A stated range wins over the values, so the chart keeps its scale as rows come and go.
    table.setMinimum(0);
    table.setMaximum(100);
    // Column 1 now holds 85 and 20, so a scan would give 20 to 85 and not 0 to 100.
    QCOMPARE(second.minimum().toDouble(), 0.0);
    QCOMPARE(second.maximum().toDouble(), 100.0);
}

QTEST_GUILESS_MAIN(tst_TableModel)
#include "tst_tablemodel.moc"
