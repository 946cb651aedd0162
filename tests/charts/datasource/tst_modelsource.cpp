/*
 * Checks how a ModelSource turns an item model into a flat list of chart values: which cells it
 * reads, where its minimum and maximum come from, and when it announces a change. Two fixtures
 * feed it: RangeModel, a one-column list with notifying bounds and a counter of reads, and
 * tableModel(), which builds a QStandardItemModel with as many columns as a test needs. The tests
 * read a source back through itemsOf() and bulkReadDiffers() and watch its signals with QSignalSpy
 * or recordRoleSignals(). Log output is caught by MessageLog, which takes over Qt's process-wide
 * message handler for as long as it lives.
 */
#include "modelsource.h"

#include "itemsof.h"

#include <QtGui/QStandardItemModel>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <limits>
#include <memory>

using namespace Plotvane;

namespace {
// Above Qt::UserRole, so it cannot collide with built-in roles such as Qt::DisplayRole. Both
// fixtures publish it under the name "value", which is the name the tests ask a source to resolve.
constexpr int ValueRole = Qt::UserRole + 1;

// A list of numbers that states its own range through notifying properties, and exposes each
// kind of change an item model can announce.
class RangeModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(QVariant maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)

public:
    explicit RangeModel(QList<double> values = {}) : m_values(std::move(values)) { }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Items of a flat list have no children, so a valid parent gets 0; the default argument
        // asks for the top level.
        return parent.isValid() ? 0 : int(m_values.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Counted before index and role are checked, so a call that yields nothing counts as well.
        // A count of 0 therefore means that data() was not called at all.
        ++dataCalls;
        return index.isValid() && role == ValueRole ? QVariant(m_values.at(index.row())) : QVariant();
    }
    // How often the values were read.
    mutable int dataCalls = 0;
    QHash<int, QByteArray> roleNames() const override { return {{ValueRole, "value"}}; }

    QVariant minimum() const { return m_minimum; }
    // Emits on each call without comparing with the old value, so a listener hears of a bound that
    // was set again too.
    void setMinimum(const QVariant &value)
    {
        m_minimum = value;
        Q_EMIT minimumChanged();
    }
    QVariant maximum() const { return m_maximum; }
    void setMaximum(const QVariant &value)
    {
        m_maximum = value;
        Q_EMIT maximumChanged();
    }

    // The list changes between the begin and end calls, as Qt's model contract demands: listeners
    // see the old rows at the first and the new ones at the second. The range is inclusive, so one
    // row is given as both first and last.
    void insertValue(int row, double value)
    {
        beginInsertRows({}, row, row);
        m_values.insert(row, value);
        endInsertRows();
    }
    // The row must exist, as nothing here checks it.
    void removeValue(int row)
    {
        beginRemoveRows({}, row, row);
        m_values.removeAt(row);
        endRemoveRows();
    }
    void moveFirstToEnd()
    {
        // The destination is the row before which the moved one lands, counted before the move.
        // For three values that is 3, one past the end, while QList::move() takes the final index
        // 2.
        beginMoveRows({}, 0, 0, {}, int(m_values.size()));
        m_values.move(0, m_values.size() - 1);
        endMoveRows();
    }
    // The number of rows may change here without any row signal; the reset alone tells a listener
    // to read everything again.
    void resetValues(QList<double> values)
    {
        beginResetModel();
        m_values = std::move(values);
        endResetModel();
    }
    void setValue(int row, double value)
    {
        m_values[row] = value;
        // One index as both corners limits the change to a single cell, and the role list names
        // the one role this model serves.
        Q_EMIT dataChanged(index(row), index(row), {ValueRole});
    }
    // Reorders the rows without adding or removing any, so the extremes stay: 2, 1, 3 becomes 3,
    // 1, 2.
    void reverse()
    {
        Q_EMIT layoutAboutToBeChanged();
        std::reverse(m_values.begin(), m_values.end());
        Q_EMIT layoutChanged();
    }

Q_SIGNALS:
    void minimumChanged();
    void maximumChanged();

private:
    QList<double> m_values;
    // Both bounds are invalid variants until set, so a model whose setters were not called states
    // no range.
    QVariant m_minimum;
    QVariant m_maximum;
};

// A table whose rows are given column by column: values[row][column] under the "value" role.
std::unique_ptr<QStandardItemModel> tableModel(const QList<QVariantList> &rows)
{
    auto model = std::make_unique<QStandardItemModel>();
    // This replaces the model's whole table of role names, so "display" has to be listed beside
    // "value" for a source to find either by name.
    model->setItemRoleNames({{Qt::DisplayRole, "display"}, {ValueRole, "value"}});
    for (const QVariantList &row : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &value : row) {
            auto *item = new QStandardItem;
            // Set under ValueRole alone. The display role stays empty, so a source that reads
            // "display" finds items without values.
            item->setData(value, ValueRole);
            items.append(item);
        }
        // The model takes ownership of the items here and deletes them with itself, hence the bare
        // pointers above.
        model->appendRow(items);
    }
    return model;
}

// Records which of the role signals fire, in order.
void recordRoleSignals(ModelSource &source, QStringList *log)
{
    // The lambdas hold the bare pointer and are tied to no context object, so the list has to stay
    // alive for as long as the source may emit.
    QObject::connect(&source, &ModelSource::roleChanged, [log] { log->append("role"); });
    QObject::connect(&source, &ModelSource::roleNameChanged, [log] { log->append("roleName"); });
}

// Collects messages with their type and category, instead of printing them.
class MessageLog
{
public:
    struct Message
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    // The pointer is set before the handler is installed, because handle() follows it without a
    // check. The destructor goes the other way round for the same reason: first the previous
    // handler returns, then the pointer is cleared.
    MessageLog() { s_current = this, m_previous = qInstallMessageHandler(&MessageLog::handle); }
    ~MessageLog() { qInstallMessageHandler(m_previous), s_current = nullptr; }
    QList<Message> messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The category is copied into a QByteArray, as the context is only meant to be used during
        // the call while the messages are compared later.
        s_current->messages.append({type, QByteArray(context.category), text});
    }
    // A Qt message handler is a plain function without user data, so the live log has to be
    // reached through a static pointer.
    static inline MessageLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Has to equal the category the source logs to; invalidColumn() spells the same name out in its
// filter rule.
constexpr char DataSourceCategory[] = "ovx.plotvane.datasource";

// Travels through the test tables as int. Being unscoped, its names serve directly as cases in a
// switch over that int.
enum ModelChange { InsertRow, RemoveRow, MoveRow, Reset, ChangeData, ChangeLayout, InsertColumn };
}

// Qt Test runs the private slots in the order declared. A slot with a partner ending in _data runs
// once for each row which that partner adds.
class tst_ModelSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutModel();
    void readsRoleByName();
    void unresolvedRoleWarnsOncePerName();
    void noRoleIsQuiet();
    void invalidColumn_data();
    void invalidColumn();
    void indexesColumnsOfFirstRow();
    void indexesColumnsOfChosenRow_data();
    void indexesColumnsOfChosenRow();
    void rowChangeIsAChangeOfData();
    void bulkReadMatchesItems_data();
    void bulkReadMatchesItems();
    void roleSignals_data();
    void roleSignals();
    void notifyingModelRange();
    void scannedRange_data();
    void scannedRange();
    void scanKeptUntilTheModelChanges_data();
    void scanKeptUntilTheModelChanges();
    void scanFollowsWhatIsRead();
    void followsRowSignals_data();
    void followsRowSignals();
    void readsCurrentRowsAfterRemovalAndReset();
    void destroyedModelReadsAsEmpty();
    void replacingModelDropsOldConnections();
    void fromQml();
};

// Without a model the reads have neutral answers: no items and invalid variants. The role that was
// set does not read back either: role() gives -1, not 3.
void tst_ModelSource::withoutModel()
{
    ModelSource source;
    source.setRole(3);
    QCOMPARE(source.itemCount(), 0);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
    QCOMPARE(source.role(), -1);
}

// The basic path: the name is looked up among the model's role names, which gives ValueRole, and
// item() then reads down column 0 in model order. This model declares no bounds, so they come from
// the values: 3, 1, 2 gives 1 and 3.
void tst_ModelSource::readsRoleByName()
{
    const auto model = tableModel({{3.0}, {1.0}, {2.0}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    QCOMPARE(source.itemCount(), 3);
    QCOMPARE(itemsOf(source), QVariantList({3.0, 1.0, 2.0}));
    QCOMPARE(source.role(), ValueRole);
    QCOMPARE(source.minimum(), QVariant(1.0));
    QCOMPARE(source.maximum(), QVariant(3.0));
}

// Once per source and name, not once per read: a large model would flood the log on every
// change. A new name, role or model may warn again.
void tst_ModelSource::unresolvedRoleWarnsOncePerName()
{
    const auto model = tableModel({{1.0}, {2.0}});
    const auto other = tableModel({{3.0}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("missing");
    // Installed once model and name are set, so it records what the reads and setters below cause
    // and nothing earlier.
    MessageLog log;
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.item(1).isValid());
    QVERIFY(!source.item(0).isValid());
    QCOMPARE(source.role(), -1);
    source.setRoleName("absent");
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.item(1).isValid());
    source.setModel(other.get());
    QVERIFY(!source.item(0).isValid());

    // Six failing reads leave three messages: three reads of "missing" give one, two of "absent"
    // give one, and the read from the other model gives one more for the same name.
    const QStringList expected = {R"(ModelSource: Invalid role -1 "missing")", R"(ModelSource: Invalid role -1 "absent")",
                                  R"(ModelSource: Invalid role -1 "absent")"};
    // Compared first because a failed QCOMPARE leaves the test, so at(i) below cannot run past the
    // recorded messages.
    QCOMPARE(log.messages.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(log.messages.at(i).type, QtWarningMsg);
        QCOMPARE(log.messages.at(i).category, DataSourceCategory);
        QCOMPARE(log.messages.at(i).text, expected.at(i));
    }
}

// A role that was not set yet differs from one that cannot be found: the read is just as invalid
// but logs no warning. The pattern matches any text, so a single warning fails the test.
void tst_ModelSource::noRoleIsQuiet()
{
    const auto model = tableModel({{1.0}});
    ModelSource source;
    source.setModel(model.get());
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(!source.item(0).isValid());
}

void tst_ModelSource::invalidColumn_data()
{
    QTest::addColumn<int>("column");
    // The nearest invalid columns on either side: the model has two, 0 and 1, which leaves -1 and
    // 2.
    QTest::newRow("negative") << -1;
    QTest::newRow("column count") << 2;
}

void tst_ModelSource::invalidColumn()
{
    QFETCH(int, column);
    const auto model = tableModel({{1.0, 2.0}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    source.setColumn(column);

    // The message is at debug level, hidden unless the category's debug output is enabled.
    {
        // The block ends this log before the next one is created. Two at a time would share the
        // static pointer, and the first to go would clear it for the other.
        MessageLog hidden;
        QVERIFY(!source.item(0).isValid());
        QCOMPARE(hidden.messages.size(), 0);
    }
    QLoggingCategory::setFilterRules("ovx.plotvane.datasource.debug=true");
    MessageLog log;
    QVERIFY(!source.item(0).isValid());
    // Filter rules hold for the whole process. They are cleared before the comparisons, since a
    // failing one returns at once and would leave the rule in force for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(log.messages.first().type, QtDebugMsg);
    QCOMPARE(log.messages.first().category, DataSourceCategory);
    QCOMPARE(log.messages.first().text, QString("ModelSource: Invalid column %1").arg(column));
}

void tst_ModelSource::bulkReadMatchesItems_data()
{
    QTest::addColumn<bool>("indexColumns");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("roleName");

    QTest::newRow("rows") << false << 1 << QStringLiteral("value");
    QTest::newRow("columns of the first row") << true << 0 << QStringLiteral("value");
    // The table has three columns, so column 7 has no value in any row; both ways of reading have
    // to agree on that too.
    QTest::newRow("invalid column") << false << 7 << QStringLiteral("value");
    // The cells hold nothing under this role, so here the role resolves and yet each value is
    // invalid.
    QTest::newRow("display role") << false << 0 << QStringLiteral("display");
}

void tst_ModelSource::bulkReadMatchesItems()
{
    QFETCH(bool, indexColumns);
    QFETCH(int, column);
    QFETCH(QString, roleName);

    // Numbers, a numeric string, a word and no value: each read as item() would be.
    const auto model = tableModel({{1.5, 2, QStringLiteral("3.25")}, {QStringLiteral("x"), QVariant(), -4}, {7, 8, 9}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName(roleName);
    source.setColumn(column);
    source.setIndexColumns(indexColumns);
    // The range starts before the first item and reaches past the last of three, so places outside
    // the source are compared as well. An empty text means no difference; any other text becomes
    // the failure message.
    const QString bulk = bulkReadDiffers(source, -2, 7);
    QVERIFY2(bulk.isEmpty(), qPrintable(bulk));
}

void tst_ModelSource::indexesColumnsOfFirstRow()
{
    const auto model = tableModel({{10, 11, 12, 13}, {20, 21, 22, 23}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    // Has no effect once columns are indexed: item 2 is still 12, the third cell of the first row,
    // and the count is 4 for the columns rather than 2 for the rows.
    source.setColumn(3);
    source.setIndexColumns(true);
    QCOMPARE(source.itemCount(), 4);
    QCOMPARE(source.item(2), QVariant(12));
    QCOMPARE(itemsOf(source), QVariantList({10, 11, 12, 13}));
}

void tst_ModelSource::indexesColumnsOfChosenRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariantList>("items");

    QTest::newRow("first") << 0 << QVariantList({10, 11, 12, 13});
    QTest::newRow("last") << 2 << QVariantList({30, 31, 32, 33});
    // Outside the model: as many items as columns, none of them a value.
    QTest::newRow("past the last") << 3 << QVariantList(4);
    // QVariantList(4) is a list of four invalid variants, not a list that holds the number 4.
    QTest::newRow("negative") << -1 << QVariantList(4);
}

void tst_ModelSource::indexesColumnsOfChosenRow()
{
    QFETCH(int, row);
    QFETCH(QVariantList, items);

    const auto model = tableModel({{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    source.setIndexColumns(true);
    source.setRow(row);
    QCOMPARE(source.itemCount(), 4);
    QCOMPARE(itemsOf(source), items);
    const QString bulk = bulkReadDiffers(source, -1, 6);
    QVERIFY2(bulk.isEmpty(), qPrintable(bulk));

    // Down a column the row is not consulted.
    source.setIndexColumns(false);
    // In the last data row the source's row is still -1 at this point, and column 1 gives all
    // three of its values nonetheless.
    source.setColumn(1);
    QCOMPARE(itemsOf(source), QVariantList({11, 21, 31}));
}

void tst_ModelSource::rowChangeIsAChangeOfData()
{
    const auto model = tableModel({{1, 2}, {3, 4}});
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    source.setIndexColumns(true);
    // Across row 0 the source reads 1 and 2. This call makes it scan them, so there is a range
    // that the change of row has to drop.
    QCOMPARE(source.maximum(), QVariant(2));

    QSignalSpy rowChanged(&source, &ModelSource::rowChanged);
    QSignalSpy dataChanged(&source, &ChartDataSource::dataChanged);
    source.setRow(1);
    QCOMPARE(rowChanged.count(), 1);
    QCOMPARE(dataChanged.count(), 1);
    // The scanned range is of the row now read.
    QCOMPARE(source.maximum(), QVariant(4));
    QCOMPARE(source.minimum(), QVariant(3));
    // Setting the row it already has is no change, so neither count may grow.
    source.setRow(1);
    QCOMPARE(rowChanged.count(), 1);
    QCOMPARE(dataChanged.count(), 1);

    // A row that the model gains later is read once the model announces it.
    source.setRow(2);
    // The model has no row 2 yet: its two columns still make two items, both invalid.
    QCOMPARE(itemsOf(source), QVariantList(2));
    model->appendRow({new QStandardItem, new QStandardItem});
    model->item(2, 0)->setData(5, ValueRole);
    model->item(2, 1)->setData(6, ValueRole);
    // A lower bound rather than an exact count, since the new row and the two setData() calls can
    // each be announced.
    QVERIFY(dataChanged.count() >= 3);
    QCOMPARE(itemsOf(source), QVariantList({5, 6}));
    QCOMPARE(source.maximum(), QVariant(6));
}

void tst_ModelSource::roleSignals_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<bool>("byName");
    QTest::addColumn<QStringList>("expectedSignals");
    QTest::addColumn<int>("expectedRole");
    QTest::addColumn<QString>("expectedName");
    // The derived property is announced first: setting the role signals the name it found and then
    // the role, and setting the name does the reverse. Without a model nothing can be derived, so
    // only the property that was set is signalled.
    QTest::newRow("role with model") << true << false << QStringList{"roleName", "role"} << ValueRole << "value";
    QTest::newRow("name with model") << true << true << QStringList{"role", "roleName"} << ValueRole << "value";
    QTest::newRow("role without model") << false << false << QStringList{"role"} << -1 << "";
    QTest::newRow("name without model") << false << true << QStringList{"roleName"} << -1 << "value";
}

void tst_ModelSource::roleSignals()
{
    QFETCH(bool, withModel);
    QFETCH(bool, byName);
    QFETCH(QStringList, expectedSignals);
    QFETCH(int, expectedRole);
    QFETCH(QString, expectedName);

    const auto model = tableModel({{1.0}});
    ModelSource source;
    if (withModel)
        source.setModel(model.get());
    // Connected after setModel(), so the list holds the signals of the one setter under test.
    QStringList log;
    recordRoleSignals(source, &log);
    if (byName)
        source.setRoleName("value");
    else
        source.setRole(ValueRole);
    QCOMPARE(log, expectedSignals);
    QCOMPARE(source.role(), expectedRole);
    QCOMPARE(source.roleName(), expectedName);
}

void tst_ModelSource::notifyingModelRange()
{
    // The values run from -5 to 500 while the model states 0 to 100, so a scan could not be
    // mistaken for the stated range.
    RangeModel model({-5.0, 50.0, 500.0});
    model.setMinimum(0);
    model.setMaximum(100);
    ModelSource source;
    source.setModel(&model);
    source.setRoleName("value");
    QCOMPARE(source.minimum(), QVariant(0));
    QCOMPARE(source.maximum(), QVariant(100));

    // The cache follows the notify signal; the model announces data changes itself.
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    model.setMinimum(10);
    QCOMPARE(source.minimum(), QVariant(10));
    QCOMPARE(changed.count(), 0);

    // Notified bounds are kept even when equal.
    model.setMaximum(10);
    // Bounds without a notify signal are treated otherwise: when those are equal the values are
    // scanned, as a row of scannedRange_data() shows.
    QCOMPARE(source.maximum(), QVariant(10));
    QCOMPARE(source.minimum(), QVariant(10));
}

void tst_ModelSource::scannedRange_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QVariant>("declaredMinimum");
    QTest::addColumn<QVariant>("declaredMaximum");
    QTest::addColumn<QVariant>("expectedMinimum");
    QTest::addColumn<QVariant>("expectedMaximum");

    // Setting a dynamic property to an invalid variant removes it, so rows with this value run on
    // a model that has no such property.
    const QVariant none;
    QTest::newRow("no declared range") << QVariantList{3.0, 1.0, 2.0} << none << none << QVariant(1.0) << QVariant(3.0);
    QTest::newRow("equal declared bounds are scanned")
        << QVariantList{3.0, 1.0, 2.0} << QVariant(5) << QVariant(5) << QVariant(1.0) << QVariant(3.0);
    QTest::newRow("differing declared bounds win")
        << QVariantList{3.0, 1.0, 2.0} << QVariant(-10) << QVariant(10) << QVariant(-10) << QVariant(10);
    // The running maximum starts just above zero and the running minimum at the largest float.
    QTest::newRow("all negative") << QVariantList{-3.0, -1.0} << none << none << QVariant(-3.0)
                                  << QVariant(std::numeric_limits<float>::min());
    // With no value to compare, both bounds stay where they start and the minimum ends up above
    // the maximum. Note that numeric_limits<float>::min() is the smallest positive normal number,
    // not the most negative one.
    QTest::newRow("all invalid") << QVariantList{QVariant(), QVariant()} << none << none
                                 << QVariant(std::numeric_limits<float>::max())
                                 << QVariant(std::numeric_limits<float>::min());
}

void tst_ModelSource::scannedRange()
{
    QFETCH(QVariantList, values);
    QFETCH(QVariant, declaredMinimum);
    QFETCH(QVariant, declaredMaximum);
    QFETCH(QVariant, expectedMinimum);
    QFETCH(QVariant, expectedMaximum);

    // Each value becomes a row of one cell, so the list runs down column 0, the one a source reads
    // by default.
    QList<QVariantList> rows;
    for (const QVariant &value : values)
        rows.append({value});
    const auto model = tableModel(rows);
    // Dynamic properties have no notify signal, so they are read afresh on every call.
    model->setProperty("minimum", declaredMinimum);
    model->setProperty("maximum", declaredMaximum);
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    QCOMPARE(source.minimum(), expectedMinimum);
    QCOMPARE(source.maximum(), expectedMaximum);
}

void tst_ModelSource::scanKeptUntilTheModelChanges_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<double>("expectedMinimum");
    QTest::addColumn<double>("expectedMaximum");

    // Changes of the values 2, 1, 3.
    QTest::newRow("rows inserted") << int(InsertRow) << 1.0 << 9.0;
    // Without its first value 2, 1, 3 becomes 1, 3, and with that value moved to the end it
    // becomes 1, 3, 2. The extremes are 1 and 3 as before, so in such rows only the count of reads
    // can show that the scan was repeated.
    QTest::newRow("rows removed") << int(RemoveRow) << 1.0 << 3.0;
    QTest::newRow("rows moved") << int(MoveRow) << 1.0 << 3.0;
    QTest::newRow("model reset") << int(Reset) << -4.0 << 8.0;
    // The first value, 2, becomes -5, which leaves 3 as the maximum.
    QTest::newRow("data changed") << int(ChangeData) << -5.0 << 3.0;
    QTest::newRow("layout changed") << int(ChangeLayout) << 1.0 << 3.0;
}

// Scanned once, both bounds together; the model's announcement of a change drops them.
void tst_ModelSource::scanKeptUntilTheModelChanges()
{
    QFETCH(int, change);
    QFETCH(double, expectedMinimum);
    QFETCH(double, expectedMaximum);

    RangeModel model({2.0, 1.0, 3.0});
    ModelSource source;
    source.setModel(&model);
    source.setRoleName("value");

    QCOMPARE(source.minimum(), QVariant(1.0));
    QCOMPARE(source.maximum(), QVariant(3.0));
    // Shows that the counter works at all; without this the comparison with 0 below would prove
    // nothing.
    QVERIFY(model.dataCalls > 0);
    model.dataCalls = 0;
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(source.minimum(), QVariant(1.0));
        QCOMPARE(source.maximum(), QVariant(3.0));
        QVERIFY(source.readExtremes(&low, &high));
    }
    // Nine requests, three each for minimum, maximum and both together, were answered from the
    // kept scan.
    QCOMPARE(model.dataCalls, 0);

    switch (change) {
    case InsertRow: model.insertValue(1, 9.0); break;
    case RemoveRow: model.removeValue(0); break;
    case MoveRow: model.moveFirstToEnd(); break;
    case Reset: model.resetValues({-4.0, 8.0}); break;
    case ChangeData: model.setValue(0, -5.0); break;
    case ChangeLayout: model.reverse(); break;
    }
    // Cleared after the change, so the count covers only the three requests below.
    model.dataCalls = 0;
    QCOMPARE(source.minimum(), QVariant(expectedMinimum));
    QCOMPARE(source.maximum(), QVariant(expectedMaximum));
    QVERIFY(source.readExtremes(&low, &high));
    QCOMPARE(low, expectedMinimum);
    QCOMPARE(high, expectedMaximum);
    // Read afresh, for both bounds in one pass.
    QCOMPARE(model.dataCalls, model.rowCount());
}

// What the source reads of its model decides the scan: its own settings drop the kept bounds,
// and so do columns that come and go, though they are not announced.
void tst_ModelSource::scanFollowsWhatIsRead()
{
    const auto table = tableModel({{1, 10, 100}, {2, 20, 200}});
    // Not const, because the test ends by destroying this model while the source still uses it.
    auto other = tableModel({{-1}, {-2}});
    ModelSource source;
    source.setModel(table.get());
    source.setRoleName("value");
    QCOMPARE(source.minimum(), QVariant(1));
    QCOMPARE(source.maximum(), QVariant(2));

    source.setColumn(1);
    QCOMPARE(source.minimum(), QVariant(10));
    QCOMPARE(source.maximum(), QVariant(20));
    source.setIndexColumns(true);
    // Across row 0 the table reads 1, 10, 100. The column set above is kept but has no say until
    // indexing is switched off again.
    QCOMPARE(source.minimum(), QVariant(1));
    QCOMPARE(source.maximum(), QVariant(100));

    auto *item = new QStandardItem;
    item->setData(-7, ValueRole);
    table->insertColumn(0, {item});
    // Row 0 now reads -7, 1, 10, 100, so a scan kept from before the insertion would still say 1.
    QCOMPARE(source.minimum(), QVariant(-7));
    source.setIndexColumns(false);
    table->removeColumn(0);
    // Column 1 counts again, and with the extra column gone it holds 10 and 20. Before the removal
    // that place held 1 and 2.
    QCOMPARE(source.maximum(), QVariant(20));

    source.setRoleName("display");
    // The cells have no display value, so the scan finds nothing and the minimum stays at its
    // starting value.
    QCOMPARE(source.minimum(), QVariant(std::numeric_limits<float>::max()));
    source.setRole(ValueRole);
    QCOMPARE(source.minimum(), QVariant(10));

    source.setModel(other.get());
    // The new model has a single column, so the column 1 set earlier would find no values there.
    source.setColumn(0);
    QCOMPARE(source.minimum(), QVariant(-2));
    // The minimum of -2 was just scanned and kept; it has to go with the model.
    other.reset();
    QVERIFY(!source.minimum().isValid());
}

void tst_ModelSource::followsRowSignals_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("expectedEmissions");
    QTest::newRow("rows inserted") << int(InsertRow) << 1;
    QTest::newRow("rows removed") << int(RemoveRow) << 1;
    QTest::newRow("rows moved") << int(MoveRow) << 1;
    QTest::newRow("model reset") << int(Reset) << 1;
    QTest::newRow("data changed") << int(ChangeData) << 1;
    QTest::newRow("layout changed") << int(ChangeLayout) << 1;
    // A new column is not announced as new data, yet a range read afterwards takes it into
    // account, as scanFollowsWhatIsRead() shows.
    QTest::newRow("columns inserted") << int(InsertColumn) << 0;
}

void tst_ModelSource::followsRowSignals()
{
    QFETCH(int, change);
    QFETCH(int, expectedEmissions);

    RangeModel model({1.0, 2.0, 3.0});
    const auto table = tableModel({{1.0}, {2.0}});
    ModelSource source;
    source.setRoleName("value");
    // Only the table model can take columns.
    source.setModel(change == InsertColumn ? static_cast<QAbstractItemModel *>(table.get()) : &model);

    // Attached after setModel(), whose own announcement would otherwise be counted.
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    switch (change) {
    case InsertRow: model.insertValue(1, 9.0); break;
    case RemoveRow: model.removeValue(0); break;
    case MoveRow: model.moveFirstToEnd(); break;
    case Reset: model.resetValues({4.0}); break;
    case ChangeData: model.setValue(0, 9.0); break;
    case ChangeLayout: model.reverse(); break;
    case InsertColumn: table->insertColumn(0); break;
    }
    QCOMPARE(changed.count(), expectedEmissions);
}

void tst_ModelSource::readsCurrentRowsAfterRemovalAndReset()
{
    RangeModel model({1.0, 2.0, 3.0});
    ModelSource source;
    source.setModel(&model);
    source.setRoleName("value");

    model.removeValue(0);
    QCOMPARE(itemsOf(source), QVariantList({2.0, 3.0}));
    // Row 2 existed a moment ago; the read is invalid because the source goes by the model's
    // present rows, not by an earlier count.
    QVERIFY(!source.item(2).isValid());

    model.resetValues({7.0});
    QCOMPARE(itemsOf(source), QVariantList({7.0}));
    QVERIFY(!source.item(1).isValid());
}

void tst_ModelSource::destroyedModelReadsAsEmpty()
{
    auto model = std::make_unique<RangeModel>(QList<double>{1.0, 2.0});
    // Gives the source a stated range, which has to vanish together with the rows.
    model->setMinimum(0);
    model->setMaximum(10);
    ModelSource source;
    source.setModel(model.get());
    source.setRoleName("value");
    QCOMPARE(source.itemCount(), 2);

    // Its chart must stop drawing the dead model's rows: the change is announced.
    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    QSignalSpy modelChanged(&source, &ModelSource::modelChanged);
    model.reset();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modelChanged.count(), 1);
    // From here on the source answers as in withoutModel(), although its role name is still set.
    QCOMPARE(source.model(), nullptr);
    QCOMPARE(source.itemCount(), 0);
    QVERIFY(!source.item(0).isValid());
    QVERIFY(!source.minimum().isValid());
    QVERIFY(!source.maximum().isValid());
    QCOMPARE(source.role(), -1);
}

void tst_ModelSource::replacingModelDropsOldConnections()
{
    RangeModel first({1.0});
    first.setMinimum(0);
    first.setMaximum(10);
    RangeModel second({5.0, 6.0});
    ModelSource source;
    // Set before there is a model: the name is kept and resolved against whichever model comes
    // later.
    source.setRoleName("value");
    source.setModel(&first);

    QSignalSpy changed(&source, &ChartDataSource::dataChanged);
    source.setModel(&second);
    QCOMPARE(changed.count(), 1);
    // Either change would reach the source over a connection left from the first model: the
    // insertion as new data, the bound as a new minimum of -100.
    first.insertValue(0, 2.0);
    first.setMinimum(-100);
    QCOMPARE(changed.count(), 1);
    // The first model's range is no longer cached: the second one is scanned.
    QCOMPARE(source.minimum(), QVariant(5.0));
    QCOMPARE(source.maximum(), QVariant(6.0));

    // Setting the model it already has is no change and announces nothing.
    source.setModel(&second);
    QCOMPARE(changed.count(), 1);
}

void tst_ModelSource::fromQml()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The role name is written before the model and still resolves. The row has no effect here,
    // since columns are not indexed, so the source reads down the list and finds 4 and 8.
    component.setData(R"(
        import QtQml.Models
        import org.orvik.plotvane
        ModelSource {
            roleName: "load"
            row: 0
            model: ListModel {
                ListElement { load: 4 }
                ListElement { load: 8 }
            }
        })", QUrl());
    // The caller owns what create() returns. Declared after the engine, the object is destroyed
    // before it.
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *source = qobject_cast<ModelSource *>(object.get());
    QVERIFY(source);
    QCOMPARE(source->itemCount(), 2);
    QCOMPARE(source->item(1).toDouble(), 8.0);
}

// Supplies main(). The .moc file has to be included below because the Q_OBJECT classes are
// declared in this source file and not in a header.
QTEST_MAIN(tst_ModelSource)
#include "tst_modelsource.moc"
