/*
 * Checks the defaults that ChartDataSource gives its subclasses, using small local sources that
 * each make one default visible, and calls its static helpers variantCompare() and realValue()
 * directly. A slot ending in _data fills named columns, and Qt Test runs the slot of the same name
 * once per row, which fetches those columns by the same names and types. State shared beyond a
 * single test is a list filled by a message handler, so the logging test clears it first and
 * restores the earlier handler before comparing.
 */
#include "arraysource.h"
#include "chartdatasource.h"

#include <QtGui/QColor>
#include <QtTest/QtTest>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace Plotvane;

// The contract every source shares: ordering of values, the base first(), the numeric
// reading of values and the sources' logging category.
class tst_ChartDataSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void variantCompare_data();
    void variantCompare();
    void firstOfEmptySource();
    void defaultBulkReadUsesItem();
    void defaultExtremesReadMinimumAndMaximum_data();
    void defaultExtremesReadMinimumAndMaximum();
    void realValue_data();
    void realValue();
    void loggingCategoryShowsWarningsOnly();
};

namespace {
// A source with no items whose item() still answers, to see what the base first() reads.
class EmptyAnsweringSource : public ChartDataSource
{
public:
    int itemCount() const override { return 0; }
    QVariant item(int index) const override { return QStringLiteral("item %1").arg(index); }
    QVariant minimum() const override { return {}; }
    QVariant maximum() const override { return {}; }
};

// item(i) is i / 2 as a number, every third one as text, and nothing below 0; 5 is NaN.
class IndexSource : public ChartDataSource
{
public:
    // A count of 10 does not bound item(), which answers beyond it; the bulk read near the largest
    // int relies on that.
    int itemCount() const override { return 10; }
    QVariant item(int index) const override
    {
        // An invalid variant reads as 0 in the bulk read, which is how the two indices below 0 are
        // recognised there.
        if (index < 0)
            return {};
        if (index == 5)
            return qQNaN();
        // 17 significant digits bring a double back unchanged from its text, so index 3 gives
        // "1.5" and converts to exactly 1.5.
        return index % 3 == 0 ? QVariant(QString::number(index / 2.0, 'g', 17)) : QVariant(index / 2.0);
    }
    QVariant minimum() const override { return {}; }
    QVariant maximum() const override { return {}; }
};

// Extremes as given, to see how the base reads them as numbers.
class ExtremesSource : public ChartDataSource
{
public:
    ExtremesSource(QVariant minimum, QVariant maximum) : m_minimum(std::move(minimum)), m_maximum(std::move(maximum)) { }
    int itemCount() const override { return 2; }
    QVariant item(int index) const override { return index == 0 ? m_minimum : index == 1 ? m_maximum : QVariant(); }
    QVariant minimum() const override { return m_minimum; }
    QVariant maximum() const override { return m_maximum; }

private:
    QVariant m_minimum;
    QVariant m_maximum;
};

// The category is copied into a QByteArray because the context's pointer belongs to the logging
// call, while the records are read after it.
struct CapturedMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// At file scope because a Qt message handler is a plain function pointer and cannot carry a list
// of its own.
QList<CapturedMessage> capturedMessages;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    capturedMessages.append({type, QByteArray(context.category), text});
}
}

void tst_ChartDataSource::variantCompare_data()
{
    QTest::addColumn<QVariant>("lhs");
    QTest::addColumn<QVariant>("rhs");
    QTest::addColumn<bool>("less");

    QTest::newRow("1 < 2") << QVariant(1) << QVariant(2) << true;
    QTest::newRow("2 < 1") << QVariant(2) << QVariant(1) << false;
    QTest::newRow("2 < 2") << QVariant(2) << QVariant(2) << false;
    QTest::newRow("int 5 < double 5") << QVariant(5) << QVariant(5.0) << false;
    QTest::newRow("double 4.5 < int 5") << QVariant(4.5) << QVariant(5) << true;
    QTest::newRow("strings") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("b")) << true;
    // An invalid value is less than nothing, and nothing is less than it. The same holds for the
    // colours and NaN below: false in both orders, so neither side sorts first.
    QTest::newRow("number < invalid") << QVariant(1) << QVariant() << false;
    QTest::newRow("invalid < number") << QVariant() << QVariant(1) << false;
    QTest::newRow("invalid < invalid") << QVariant() << QVariant() << false;
    QTest::newRow("red < blue") << QVariant(QColor(Qt::red)) << QVariant(QColor(Qt::blue)) << false;
    QTest::newRow("blue < red") << QVariant(QColor(Qt::blue)) << QVariant(QColor(Qt::red)) << false;
    QTest::newRow("NaN < 1") << QVariant(qQNaN()) << QVariant(1.0) << false;
    QTest::newRow("1 < NaN") << QVariant(1.0) << QVariant(qQNaN()) << false;
}

void tst_ChartDataSource::variantCompare()
{
    QFETCH(QVariant, lhs);
    QFETCH(QVariant, rhs);
    QFETCH(bool, less);
    QCOMPARE(ChartDataSource::variantCompare(lhs, rhs), less);
}

void tst_ChartDataSource::firstOfEmptySource()
{
    const EmptyAnsweringSource answering;
    // The base first() asks for item(0) without looking at itemCount(), hence text from a source
    // that counts no items.
    QCOMPARE(answering.first(), QVariant(QStringLiteral("item 0")));

    const ArraySource empty;
    QCOMPARE(empty.itemCount(), 0);
    // An ArraySource without items ends with an invalid variant instead.
    QVERIFY(!empty.first().isValid());
}

void tst_ChartDataSource::defaultBulkReadUsesItem()
{
    const IndexSource source;
    std::vector<double> values(6);
    source.readValues(-2, int(values.size()), values.data());
    // Indices -2 to 3: the two negative ones are invalid and read as 0, item 0 is the text "0",
    // then come 0.5, 1 and the text "1.5". Numbers and numeric text must both convert.
    QCOMPARE(values, (std::vector<double> {0, 0, 0, 0.5, 1, 1.5}));
    // NaN passes as it is: the caller decides what it draws.
    source.readValues(5, 1, values.data());
    QVERIFY(std::isnan(values[0]));
    // Indices past the largest int are no values, not a wrapped-around index.
    source.readValues(std::numeric_limits<int>::max() - 1, int(values.size()), values.data());
    // The first two slots are the last indices an int can hold, 2147483646 and 2147483647, giving
    // 1073741823 and 1073741823.5. The remaining four would overflow and must be written as 0,
    // replacing what the earlier reads left.
    QCOMPARE(values[0], std::numeric_limits<int>::max() / 2.0 - 0.5);
    QCOMPARE(values[1], std::numeric_limits<int>::max() / 2.0);
    QCOMPARE(values[2], 0.0);
    QCOMPARE(values[5], 0.0);
}

void tst_ChartDataSource::defaultExtremesReadMinimumAndMaximum_data()
{
    QTest::addColumn<QVariant>("minimum");
    QTest::addColumn<QVariant>("maximum");
    QTest::addColumn<bool>("numbers");

    QTest::newRow("int and double") << QVariant(-2) << QVariant(7.5) << true;
    QTest::newRow("float and long long") << QVariant(1.5f) << QVariant(qlonglong(1) << 40) << true;
    QTest::newRow("unsigned") << QVariant(3u) << QVariant(qulonglong(9)) << true;
    // As they are: the caller decides what a non-finite extreme means.
    QTest::newRow("infinities") << QVariant(-qInf()) << QVariant(qInf()) << true;
    QTest::newRow("NaN") << QVariant(qQNaN()) << QVariant(1.0) << true;
    // Text and bool are refused although QVariant could convert them: the type has to be numeric,
    // unlike in realValue(), which accepts numeric text.
    QTest::newRow("text that converts") << QVariant(QStringLiteral("1")) << QVariant(2) << false;
    // One unusable end refuses the pair, so the valid minimum of 1 must not be written either.
    QTest::newRow("invalid maximum") << QVariant(1) << QVariant() << false;
    QTest::newRow("both invalid") << QVariant() << QVariant() << false;
    QTest::newRow("colour") << QVariant(QColor(Qt::red)) << QVariant(2) << false;
    QTest::newRow("bool") << QVariant(false) << QVariant(true) << false;
}

void tst_ChartDataSource::defaultExtremesReadMinimumAndMaximum()
{
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);
    QFETCH(bool, numbers);

    const ExtremesSource source(minimum, maximum);
    // A marker that no row uses as an extreme, so a write on the refused path shows up.
    double low = -12345.0;
    double high = -12345.0;
    QCOMPARE(source.readExtremes(&low, &high), numbers);
    if (!numbers) {
        // Untouched.
        QCOMPARE(low, -12345.0);
        QCOMPARE(high, -12345.0);
        return;
    }
    const double expectedLow = minimum.toDouble();
    const double expectedHigh = maximum.toDouble();
    // NaN never equals itself and needs its own check; infinities pass the plain comparison.
    QVERIFY(low == expectedLow || (std::isnan(low) && std::isnan(expectedLow)));
    QVERIFY(high == expectedHigh || (std::isnan(high) && std::isnan(expectedHigh)));
}

void tst_ChartDataSource::realValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("int") << QVariant(3) << 3.0;
    QTest::newRow("negative double") << QVariant(-2.5) << -2.5;
    QTest::newRow("numeric string") << QVariant(QStringLiteral("1.25")) << 1.25;
    // The largest double is still finite and must come through, which puts the boundary between it
    // and infinity.
    QTest::newRow("largest finite") << QVariant(std::numeric_limits<double>::max())
                                    << std::numeric_limits<double>::max();
    QTest::newRow("NaN") << QVariant(qQNaN()) << 0.0;
    QTest::newRow("+Inf") << QVariant(qInf()) << 0.0;
    QTest::newRow("-Inf") << QVariant(-qInf()) << 0.0;
    // QString converts "inf" to infinity, so finiteness has to be judged after the conversion, not
    // by the variant's type.
    QTest::newRow("string \"inf\"") << QVariant(QStringLiteral("inf")) << 0.0;
    QTest::newRow("word") << QVariant(QStringLiteral("abc")) << 0.0;
    QTest::newRow("colour") << QVariant(QColor(Qt::red)) << 0.0;
    QTest::newRow("invalid") << QVariant() << 0.0;
}

void tst_ChartDataSource::realValue()
{
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QCOMPARE(ChartDataSource::realValue(value), expected);
}

void tst_ChartDataSource::loggingCategoryShowsWarningsOnly()
{
    // Drops rules set earlier through this function, so that they do not decide which levels pass.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(QByteArray(lcDataSource().categoryName()), QByteArray("ovx.plotvane.datasource"));

    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    qCDebug(lcDataSource) << "debug through the data sources";
    qCInfo(lcDataSource) << "info through the data sources";
    qCWarning(lcDataSource) << "warning through the data sources";
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the capturing handler installed.
    qInstallMessageHandler(previous);

    // A count of one shows that debug and info were filtered out before reaching the handler.
    QCOMPARE(capturedMessages.size(), 1);
    QCOMPARE(capturedMessages.first().type, QtWarningMsg);
    QCOMPARE(capturedMessages.first().category, QByteArray("ovx.plotvane.datasource"));
    QCOMPARE(capturedMessages.first().text, QStringLiteral("warning through the data sources"));
}

// Runs on a QCoreApplication, so no display is needed; QColor is a plain value and works without a
// GUI application.
QTEST_GUILESS_MAIN(tst_ChartDataSource)
#include "tst_chartdatasource.moc"
