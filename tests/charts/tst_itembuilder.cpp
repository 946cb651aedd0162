/*
 * Steps an ItemBuilder through asynchronous creation by hand, so that its state can be checked
 * before, between and after items. init() sets up an engine, an incubation controller and a parent
 * item; a test then configures a builder, calls build() and moves creation on with incubateAll()
 * or incubateFirstItem(). Recorder turns the signals into a text log and watches the created items
 * through weak pointers. Aborted creations may leave deletions to the event loop, so settle() has
 * to run before a test checks that no item is left alive.
 */
#include "itembuilder.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlIncubationController>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <atomic>
#include <memory>

using namespace Plotvane;

namespace {
// Incubation runs only when a test asks for it, so the states before and between items can be
// seen.
class ManualIncubation : public QQmlIncubationController
{
};

// Collects warnings in order, instead of printing them.
class WarningLog
{
public:
    // s_current is set before the handler is installed, so the handler never meets a null pointer.
    // Only one log may exist at a time, because the handler is global to the process and finds its
    // log through this single pointer.
    WarningLog() { s_current = this, m_previous = qInstallMessageHandler(&WarningLog::handle); }
    // Removes the handler first and clears the pointer afterwards, the reverse of the constructor.
    ~WarningLog() { qInstallMessageHandler(m_previous), s_current = nullptr; }
    QStringList messages;

private:
    // A message handler is a plain function without user data, hence the static pointer. Messages
    // of other types are dropped while a log is active.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            s_current->messages.append(message);
    }
    static inline WarningLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// The builder's signals as text, and every item it began to create, to check that none survive.
struct Recorder
{
    // The connections use the context member as receiver, so they end with the recorder and cannot
    // call into one that is gone.
    explicit Recorder(ItemBuilder *builder)
    {
        QObject::connect(builder, &ItemBuilder::beginCreate, &context, [this](int index, QQuickItem *item) {
            log.append(QString("begin %1").arg(index));
            created.append(item);
        });
        QObject::connect(builder, &ItemBuilder::endCreate, &context, [this](int index, QQuickItem *item) {
            // Writes "end 0" for an item and "end 0 null" when creation produced none, so the
            // tests can tell the two apart by text.
            log.append(QString("end %1%2").arg(index).arg(item ? "" : " null"));
        });
        QObject::connect(builder, &ItemBuilder::finished, &context, [this] { log.append("finished"); });
    }
    int liveItems() const
    {
        // A QPointer becomes null when its item is deleted, so this counts the items that still
        // exist.
        return int(std::count_if(created.cbegin(), created.cend(), [](const QPointer<QQuickItem> &item) { return item; }));
    }

    QObject context;
    QStringList log;
    // Weak pointers, so that recording an item does not keep it alive.
    QList<QPointer<QQuickItem>> created;
};

// The binding on doubled shows whether initial properties arrived in time: an index of 7 gives 14,
// while the default of -1 would give -2.
constexpr char Delegate[] = R"(
    import QtQuick
    Item {
        property int index: -1
        property int doubled: index * 2
        property string label
    })";
}

class tst_ItemBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void nothingToBuild();
    void buildsItemsAsynchronously();
    void buildsOnceUntilCleared();
    void rebuildsRightAfterFinishing();
    void sharedItemOutlivesClear();
    void clearAbortsIncubation_data();
    void clearAbortsIncubation();
    void destructionAbortsIncubation_data();
    void destructionAbortsIncubation();
    void reportsDelegateErrors_data();
    void reportsDelegateErrors();
    void keepsNoNonItemRoot();
    void survivesParentDestruction();
    void buildsAtOnceWithoutIncubationController();
    void deletedFromHandler_data();
    void deletedFromHandler();
    void buildsNothingInADeadContext();

private:
    std::unique_ptr<QQmlComponent> component(const char *qml);
    void incubateAll();
    // Incubates until the first item is ready, leaving the others unfinished.
    void incubateFirstItem(ItemBuilder &builder);
    // Runs queued clean-ups and the deletions that aborted incubations leave to the event loop.
    static void settle();

    // The order matters: members are destroyed in reverse, so the parent goes first, then the
    // engine, then the controller the engine refers to. cleanup() follows the same order.
    std::unique_ptr<ManualIncubation> m_controller;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickItem> m_parent;
};

void tst_ItemBuilder::init()
{
    m_controller = std::make_unique<ManualIncubation>();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->setIncubationController(m_controller.get());
    m_parent = std::make_unique<QQuickItem>();
}

void tst_ItemBuilder::cleanup()
{
    // Runs what is still queued while the engine exists, since those clean-ups and deletions
    // concern objects it created.
    settle();
    m_parent.reset();
    m_engine.reset();
    m_controller.reset();
}

std::unique_ptr<QQmlComponent> tst_ItemBuilder::component(const char *qml)
{
    // The component belongs to the current engine and has to be gone before it. The tests hold it
    // in a local, which ends before cleanup() runs.
    auto component = std::make_unique<QQmlComponent>(m_engine.get());
    // Compile errors are not checked here. A component with broken code is returned like any
    // other, which the error tests need.
    component->setData(qml, QUrl());
    return component;
}

void tst_ItemBuilder::incubateAll()
{
    // At most 1000 rounds of about 5 ms, so an item that never completes fails the check below
    // after some seconds instead of hanging the test. When nothing is incubating, the loop does
    // not run at all.
    for (int round = 0; round < 1000 && m_controller->incubatingObjectCount() > 0; ++round)
        m_controller->incubateFor(5);
    QCOMPARE(m_controller->incubatingObjectCount(), 0);
}

void tst_ItemBuilder::incubateFirstItem(ItemBuilder &builder)
{
    // incubateWhile() polls an atomic flag, and the handler connected below clears it as soon as
    // one item has ended.
    std::atomic<bool> keepGoing = true;
    const auto connection = connect(&builder, &ItemBuilder::endCreate, this, [&] { keepGoing = false; });
    m_controller->incubateWhile(&keepGoing);
    // The handler refers to a local variable, so it must be disconnected before the function
    // returns; a later endCreate would otherwise write to a variable that no longer exists.
    disconnect(connection);
}

void tst_ItemBuilder::settle()
{
    // The queued calls go first, so deletions they post are covered by the next line.
    // processEvents() alone does not deliver deferred deletions when no event loop is running,
    // which is the case in these tests.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_ItemBuilder::nothingToBuild()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    // With a count of 0 the builder is finished before build() is called, as there is nothing it
    // still has to create.
    QVERIFY(builder.isFinished());
    builder.build(m_parent.get());
    QVERIFY(builder.items().isEmpty());

    // Negative counts come from item-count sources; they build nothing either.
    builder.setCount(-4);
    // Negative counts are stored as 0, so the builder also counts as finished afterwards.
    QCOMPARE(builder.count(), 0);
    builder.build(m_parent.get());
    QVERIFY(builder.items().isEmpty());
    QVERIFY(builder.isFinished());

    ItemBuilder withoutComponent;
    withoutComponent.setCount(3);
    withoutComponent.build(m_parent.get());
    QVERIFY(withoutComponent.items().isEmpty());
    // Three items are wanted and none can be made without a component, so this state is
    // unfinished, unlike a count of 0.
    QVERIFY(!withoutComponent.isFinished());

    incubateAll();
    // An empty build is silent: isFinished() is true, but the finished signal is not emitted. Code
    // that waits for the signal has to check the state first.
    QVERIFY(recorder.log.isEmpty());
}

void tst_ItemBuilder::buildsItemsAsynchronously()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(3);
    builder.setInitialProperties({{"index", 7}, {"label", "given"}});
    // The mode is only stored: creation stays asynchronous.
    builder.setIncubationMode(QQmlIncubator::Synchronous);
    QCOMPARE(builder.incubationMode(), QQmlIncubator::Synchronous);
    // A beginCreate handler can still set properties before the item completes.
    connect(&builder, &ItemBuilder::beginCreate, this, [](int index, QQuickItem *item) {
        // The initial properties are already applied when beginCreate is emitted, so a handler can
        // read them and override what it needs.
        QCOMPARE(item->property("index").toInt(), 7);
        if (index == 1)
            item->setProperty("label", "set on begin");
    });

    builder.build(m_parent.get());
    // The list has its full size right after build(), with a null pointer for each item still to
    // come. Readers have to check the entries, not just the size.
    QCOMPARE(builder.items().size(), 3);
    for (const auto &item : builder.items())
        QVERIFY(!item);
    QVERIFY(recorder.log.isEmpty());
    QVERIFY(!builder.isFinished());

    incubateAll();
    for (int i = 0; i < 3; ++i) {
        // Only the order within one item is checked: begin before end. Items may overlap while
        // they incubate, so nothing is assumed about the order between them.
        const qsizetype begin = recorder.log.indexOf(QString("begin %1").arg(i));
        QVERIFY(begin >= 0);
        QVERIFY(recorder.log.indexOf(QString("end %1").arg(i)) > begin);
    }
    // Three begins, three ends and one finished make 7, so a signal emitted twice would show up
    // here.
    QCOMPARE(recorder.log.size(), 7);
    QCOMPARE(recorder.log.last(), "finished");
    QVERIFY(builder.isFinished());

    const auto items = builder.items();
    QCOMPARE(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(items.at(i));
        QCOMPARE(items.at(i)->parentItem(), m_parent.get());
        // Bindings see the initial properties.
        QCOMPARE(items.at(i)->property("doubled").toInt(), 14);
        // The value set in beginCreate wins over the initial property for item 1, while the others
        // keep "given".
        QCOMPARE(items.at(i)->property("label").toString(), i == 1 ? "set on begin" : "given");
    }
    QCOMPARE(m_parent->childItems().size(), 3);
}

void tst_ItemBuilder::buildsOnceUntilCleared()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(3);
    builder.build(m_parent.get());
    // A second build while creating does nothing.
    builder.build(m_parent.get());
    incubateAll();
    // This copy shares ownership of the items, which keeps them alive until it is cleared further
    // down.
    QList<std::shared_ptr<QQuickItem>> first = builder.items();
    const QStringList log = recorder.log;

    // Builds once before and once after the queued clean-up, since the builder has to refuse both.
    // An unchanged log shows that nothing was created again.
    builder.build(m_parent.get());
    settle();
    builder.build(m_parent.get());
    incubateAll();
    QCOMPARE(recorder.log, log);
    QCOMPARE(builder.items(), first);

    // A new count clears: the old items go (nobody else holds them) and a build makes new ones.
    QList<QPointer<QQuickItem>> old;
    for (const auto &item : std::as_const(first))
        old.append(item.get());
    // The copy has to go before setCount(), or its shared pointers would keep the old items alive
    // and the check for three null pointers would fail.
    first.clear();
    builder.setCount(4);
    QVERIFY(builder.items().isEmpty());
    QVERIFY(!builder.isFinished());
    QCOMPARE(old.count(nullptr), 3);

    recorder.log.clear();
    builder.build(m_parent.get());
    incubateAll();
    QCOMPARE(recorder.log.count("finished"), 1);
    QCOMPARE(builder.items().size(), 4);
    QCOMPARE(builder.items().count(nullptr), 0);
    // Exactly four children: the three from the first build have left the parent as well as the
    // builder.
    QCOMPARE(m_parent->childItems().size(), 4);
}

// The clean-up queued by the last item must not take the incubators of a build started before it
// runs.
void tst_ItemBuilder::rebuildsRightAfterFinishing()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(3);
    std::atomic<bool> keepGoing = true;
    connect(&builder, &ItemBuilder::finished, this, [&] {
        // The second build also ends with finished and gets here again. Without this return, it
        // would clear and rebuild each time and never come to rest.
        if (!keepGoing)
            return;
        keepGoing = false;
        // The new count clears the first build from within its own finished signal, so the builder
        // accepts another build() before its queued clean-up has run.
        builder.setCount(2);
        builder.build(m_parent.get());
    });
    builder.build(m_parent.get());
    // Stops once the handler has cleared the flag, which leaves the second build started but
    // incomplete.
    m_controller->incubateWhile(&keepGoing);
    QVERIFY(!keepGoing);
    QVERIFY(!builder.isFinished());

    // The first build's clean-up runs here, before the second build has made anything.
    settle();
    incubateAll();
    QCOMPARE(recorder.log.count("finished"), 2);
    QVERIFY(builder.isFinished());
    QCOMPARE(builder.items().size(), 2);
    // If the first build's clean-up had taken the new incubators, these entries would have stayed
    // null.
    QCOMPARE(builder.items().count(nullptr), 0);
}

void tst_ItemBuilder::sharedItemOutlivesClear()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    builder.setComponent(delegate.get());
    builder.setCount(3);
    builder.build(m_parent.get());
    incubateAll();

    // A second owner for the middle item only. Its two neighbours belong to the builder alone and
    // show what clear() does without one.
    std::shared_ptr<QQuickItem> held = builder.items().at(1);
    const QPointer<QQuickItem> first = builder.items().at(0).get();
    const QPointer<QQuickItem> second = held.get();
    const QPointer<QQuickItem> third = builder.items().at(2).get();

    builder.clear();
    QVERIFY(builder.items().isEmpty());
    QVERIFY(!first);
    QVERIFY(!third);
    QVERIFY(second);
    // clear() gives up ownership but does not detach the item, so an item that is still held
    // remains a visible child of its parent.
    QCOMPARE(second->parentItem(), m_parent.get());

    // Releasing the last owner deletes the item at once; the check below passes without running
    // the event loop.
    held.reset();
    QVERIFY(!second);
}

void tst_ItemBuilder::clearAbortsIncubation_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("before any incubation") << "before";
    QTest::newRow("from a beginCreate handler") << "begin";
    QTest::newRow("from an endCreate handler") << "end";
    QTest::newRow("after the first item") << "first";
}

void tst_ItemBuilder::clearAbortsIncubation()
{
    QFETCH(QString, when);
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(3);
    QStringList logAtClear;
    // From inside the engine's callbacks, for an item half-way through and for a ready one.
    const auto clearFromHandler = [&](int index) {
        // Index 1 means there is work both behind and ahead when the clear comes. The second
        // condition limits it to one time: the handler stays connected for the rebuild at the end,
        // which must run undisturbed.
        if (index == 1 && logAtClear.isEmpty()) {
            builder.clear();
            // The recorder was connected first, so its slot has already run and the copy includes
            // the signal being handled, such as "begin 1".
            logAtClear = recorder.log;
        }
    };
    if (when == "begin")
        connect(&builder, &ItemBuilder::beginCreate, this, clearFromHandler);
    if (when == "end")
        connect(&builder, &ItemBuilder::endCreate, this, clearFromHandler);

    builder.build(m_parent.get());
    if (when == "first")
        incubateFirstItem(builder);
    if (when == "before" || when == "first") {
        builder.clear();
        logAtClear = recorder.log;
    }
    incubateAll();
    // Makes sure the clear really happened. Only the "before" row may have an empty log, because
    // nothing had been created at that point.
    QVERIFY(!logAtClear.isEmpty() || when == "before");
    // No late signal, nothing left under the parent, no item left alive.
    QCOMPARE(recorder.log, logAtClear);
    // The parent has to be free of children at once, while the items themselves may need settle()
    // before they are deleted. That is why liveItems() is checked only after it.
    QVERIFY(m_parent->childItems().isEmpty());
    QVERIFY(builder.items().isEmpty());
    QVERIFY(!builder.isFinished());
    settle();
    QCOMPARE(recorder.liveItems(), 0);

    // Clearing re-arms the builder.
    recorder.log.clear();
    builder.build(m_parent.get());
    incubateAll();
    QCOMPARE(recorder.log.count("finished"), 1);
    QCOMPARE(builder.items().count(nullptr), 0);
}

void tst_ItemBuilder::destructionAbortsIncubation_data()
{
    QTest::addColumn<bool>("afterFirstItem");
    QTest::newRow("before any incubation") << false;
    QTest::newRow("after the first item") << true;
}

void tst_ItemBuilder::destructionAbortsIncubation()
{
    QFETCH(bool, afterFirstItem);
    const auto delegate = component(Delegate);
    // Held by pointer so that it can be destroyed in the middle of a build, while the recorder and
    // the delegate live on.
    auto builder = std::make_unique<ItemBuilder>();
    Recorder recorder(builder.get());
    builder->setComponent(delegate.get());
    builder->setCount(3);
    builder->build(m_parent.get());
    if (afterFirstItem)
        incubateFirstItem(*builder);
    const QStringList logAtDestruction = recorder.log;

    builder.reset();
    incubateAll();
    // Nothing may be reported for the items that were pending when the builder went, even though
    // the engine is given time to finish them.
    QCOMPARE(recorder.log, logAtDestruction);
    QVERIFY(m_parent->childItems().isEmpty());
    settle();
    QCOMPARE(recorder.liveItems(), 0);
}

void tst_ItemBuilder::reportsDelegateErrors_data()
{
    // The two rows fail at different stages: a required property left unset stops the creation of
    // the object, while an unknown property is rejected when the component compiles.
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("error");
    QTest::newRow("fails to instantiate") << QByteArray("import QtQuick\nItem { required property int neverSet }")
                                          << "Required property neverSet was not initialized";
    QTest::newRow("fails to compile") << QByteArray("import QtQuick\nItem { noSuchProperty: 1 }")
                                      << "noSuchProperty";
}

void tst_ItemBuilder::reportsDelegateErrors()
{
    QFETCH(QByteArray, qml);
    QFETCH(QString, error);
    const auto delegate = component(qml.constData());
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(1);
    {
        WarningLog warnings;
        builder.build(m_parent.get());
        incubateAll();
        // value(0) gives an empty string when there is no warning, so the comparison fails cleanly
        // instead of reading out of range. The general message comes first and the engine's
        // details follow.
        QCOMPARE(warnings.messages.value(0), "Could not create delegate in ItemBuilder");
        QVERIFY2(warnings.messages.size() >= 2 && warnings.messages.at(1).contains(error),
                 qPrintable(warnings.messages.join('\n')));

        // The build is stuck, not repeated, until cleared.
        warnings.messages.clear();
        builder.build(m_parent.get());
        incubateAll();
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }
    QVERIFY(!builder.isFinished());
    // The failed item keeps its null place in the list, so the size alone does not show the
    // failure. isFinished() stays false and no finished signal comes, so a caller cannot rely on
    // either to learn of it.
    QCOMPARE(builder.items().size(), 1);
    QVERIFY(!builder.items().first());
    QCOMPARE(recorder.log.count("finished"), 0);
    QCOMPARE(recorder.log.filter("end").size(), 0);
    // A delegate that failed half-way is not left behind.
    QVERIFY(m_parent->childItems().isEmpty());
    settle();
    QCOMPARE(recorder.liveItems(), 0);
}

// A root that is not an item gets no parent and no beginCreate, and is not kept.
void tst_ItemBuilder::keepsNoNonItemRoot()
{
    const auto delegate = component("import QtQml\nQtObject { property int index }");
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(2);
    builder.setInitialProperties({{"index", 3}});
    builder.build(m_parent.get());
    incubateAll();
    QCOMPARE(recorder.log.filter("begin").size(), 0);
    // Each of the two is still reported through endCreate, as "end 0 null" and "end 1 null".
    QCOMPARE(recorder.log.filter("null").size(), 2);
    // Unlike a delegate that fails, one with the wrong root type counts as done, so the build
    // finishes although both entries stay null.
    QCOMPARE(recorder.log.last(), "finished");
    QCOMPARE(builder.items().count(nullptr), 2);
}

void tst_ItemBuilder::survivesParentDestruction()
{
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    builder.setComponent(delegate.get());
    builder.setCount(2);
    builder.build(m_parent.get());
    // The parent goes after build() was given its address but before any item exists, so the
    // builder has to notice that before it assigns a parent.
    m_parent.reset();
    incubateAll();
    QVERIFY(builder.isFinished());
    for (const auto &item : builder.items()) {
        QVERIFY(item);
        // The items are still created and owned by the builder, just without a visual parent.
        QCOMPARE(item->parentItem(), nullptr);
    }
    m_parent = std::make_unique<QQuickItem>();
}

// Without an incubation controller the engine creates every item inside build() itself.
void tst_ItemBuilder::buildsAtOnceWithoutIncubationController()
{
    m_engine->setIncubationController(nullptr);
    const auto delegate = component(Delegate);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setCount(3);
    builder.setInitialProperties({{"index", 2}});
    builder.build(m_parent.get());
    // Here the order is exact, because one item is completed before the next begins. Handlers thus
    // run before build() returns, which callers have to be ready for.
    QCOMPARE(recorder.log, QStringList({"begin 0", "end 0", "begin 1", "end 1", "begin 2", "end 2", "finished"}));
    QVERIFY(builder.isFinished());
    QCOMPARE(builder.items().count(nullptr), 0);
    QCOMPARE(builder.items().at(2)->property("doubled").toInt(), 4);

    // The queued clean-up has run: a build is refused, a new count builds again at once.
    settle();
    builder.build(m_parent.get());
    QCOMPARE(recorder.log.count("finished"), 1);
    builder.setCount(2);
    builder.build(m_parent.get());
    QCOMPARE(recorder.log.count("finished"), 2);
    // Two children and not five: setCount(2) has released the three items from the first build.
    QCOMPARE(m_parent->childItems().size(), 2);
}

void tst_ItemBuilder::deletedFromHandler_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("atOnce");
    // Six rows in all: three signals, each with and without an incubation controller. Without one,
    // the deletion takes place while build() is still on the call stack.
    for (const bool atOnce : {false, true}) {
        const char *how = atOnce ? ", created at once" : ", incubated";
        QTest::newRow(qPrintable(QString("from a beginCreate handler") + how)) << "begin" << atOnce;
        QTest::newRow(qPrintable(QString("from an endCreate handler") + how)) << "end" << atOnce;
        QTest::newRow(qPrintable(QString("from a finished handler") + how)) << "finished" << atOnce;
    }
}

// The owner of a builder may go away in reaction to one of its signals: the builder must not
// touch itself once the handler returns.
void tst_ItemBuilder::deletedFromHandler()
{
    QFETCH(QString, when);
    QFETCH(bool, atOnce);
    if (atOnce)
        m_engine->setIncubationController(nullptr);
    const auto delegate = component(Delegate);
    auto builder = std::make_unique<ItemBuilder>();
    QList<QPointer<QQuickItem>> created;
    connect(builder.get(), &ItemBuilder::beginCreate, this, [&](int index, QQuickItem *item) {
        created.append(item);
        // Deletes the builder while it is emitting its own signal, with item 0 begun earlier and
        // item 2 still to come.
        if (when == "begin" && index == 1)
            builder.reset();
    });
    connect(builder.get(), &ItemBuilder::endCreate, this, [&](int index) {
        if (when == "end" && index == 1)
            builder.reset();
    });
    connect(builder.get(), &ItemBuilder::finished, this, [&] {
        if (when == "finished")
            builder.reset();
    });
    builder->setComponent(delegate.get());
    builder->setCount(3);
    // The builder may be gone when this returns, so from here on only the pointer itself is tested
    // and the builder is not used again.
    builder->build(m_parent.get());
    incubateAll();
    QVERIFY(!builder);
    // Deleting it at index 1 leaves item 2 without a beginCreate, hence 2. By the time finished is
    // emitted, all 3 have begun.
    QCOMPARE(created.size(), when == "finished" ? 3 : 2);
    settle();
    QVERIFY(m_parent->childItems().isEmpty());
    // The builder owned the items, so they must be gone with it, including one that was only half
    // created.
    QCOMPARE(created.count(nullptr), created.size());
}

void tst_ItemBuilder::buildsNothingInADeadContext()
{
    const auto delegate = component(Delegate);
    // On the heap because it has to be deleted before its child context, which is a local.
    auto *scene = new QQmlContext(m_engine->rootContext());
    QQmlContext page(scene);
    ItemBuilder builder;
    Recorder recorder(&builder);
    builder.setComponent(delegate.get());
    builder.setContext(&page);
    builder.setCount(3);
    // The scene goes and takes its contexts' state with it, as when a page is unloaded.
    delete scene;
    // Confirms the setup: the page object still exists, but a context becomes invalid once its
    // parent has been deleted.
    QVERIFY(!page.isValid());

    // The pattern matches any text, so a single warning from here on fails the test. Building in
    // an invalid context has to be quiet as well as harmless.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    builder.build(m_parent.get());
    incubateAll();
    // Both outcomes are accepted: no list at all, or a list in which the entries are null.
    QVERIFY(builder.items().isEmpty() || std::all_of(builder.items().cbegin(), builder.items().cend(),
                                                      [](const auto &item) { return !item; }));
    QVERIFY(recorder.log.isEmpty());
}

QTEST_MAIN(tst_ItemBuilder)
#include "tst_itembuilder.moc"
