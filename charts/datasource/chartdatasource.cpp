#include "chartdatasource.h"

#include "chart.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

/*!
    \qmltype DataSource
    \instantiates Plotvane::ChartDataSource
    \inqmlmodule org.orvik.plotvane
    \brief The interface through which charts, controls and proxies read values.

    Every source (ArraySource, SingleValueSource, ModelSource, HistoryProxySource,
    MapProxySource, ColorGradientSource, ChartAxisSource, ValueAxisSource) is a DataSource:
    a row of \l count values, read by index. A source announces every change of its values
    with \l dataChanged; a chart then reads it once, before its next frame. DataSource itself
    cannot be created.
*/

/*!
    \class Plotvane::ChartDataSource
    \inmodule Plotvane
    \inheaderfile chartdatasource.h
    \brief The abstract interface of every data source; \l DataSource in QML.

    A source derives from it and implements \c itemCount() and \c item(). Sources that hold
    numbers also override \c readValues(), the bulk read charts use, and \c readExtremes().
*/

/*!
    \qmlproperty int DataSource::count
    \readonly

    The number of values. Changes are announced by \l dataChanged.
*/

/*!
    \qmlsignal DataSource::dataChanged()

    Emitted when the source's values, their count or their order change. Charts, legends and
    proxies that read the source follow it.
*/

/*!
    \qmlmethod var DataSource::valueAt(int index)

    Returns the value at \a index, as a chart reads it; an invalid value outside the source.
*/

/*!
    \qmlmethod var DataSource::minimumValue()

    Returns the smallest value, or the bound the source's model states; invalid when empty.
*/

/*!
    \qmlmethod var DataSource::maximumValue()

    Returns the largest value, or the bound the source's model states; invalid when empty.
*/

namespace Plotvane {

Q_LOGGING_CATEGORY(lcDataSource, "ovx.plotvane.datasource", QtWarningMsg)

namespace {
// Text that would convert ("7") is not a number here: a chart scans such a source itself.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}
}

ChartDataSource::ChartDataSource(QObject *parent)
    : QObject(parent)
{
}

/*!
    \property Plotvane::ChartDataSource::count
    \brief the number of values, announced by dataChanged().
*/

/*!
    \fn int Plotvane::ChartDataSource::itemCount() const

    Returns the number of values; QML reads it as \c count.
*/

/*!
    \fn QVariant Plotvane::ChartDataSource::item(int index) const

    Returns the value at \a index; an invalid QVariant outside the source.
*/

/*!
    \fn QVariant Plotvane::ChartDataSource::minimum() const

    Returns the smallest value, or the bound a model states; invalid for none.
*/

/*!
    \fn QVariant Plotvane::ChartDataSource::maximum() const

    Returns the largest value, or the bound a model states; invalid for none.
*/

/*!
    Returns the first value, item(0) unless a source knows better.
*/

QVariant ChartDataSource::first() const
{
    return item(0);
}

/*!
    The bulk read charts use: sets \c{data[k]} to \c{item(first + k).toDouble()} for each k
    below \a count, from \a first into \a data. What does not convert reads 0; infinities and NaN
    pass as they are, for the caller to treat. Sources that hold numbers override it to skip
    the QVariant per value.
*/

void ChartDataSource::readValues(int first, int count, double *data) const
{
    const std::span<double> values(data, size_t(std::max(count, 0)));
    for (size_t k = 0; k < values.size(); ++k) {
        // Widened so that the sum cannot overflow: with first at 2147483647, the second index no
        // longer fits an int and reads as 0 without a call to item().
        const qint64 index = qint64(first) + qint64(k);
        values[k] = index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max()
            ? item(int(index)).toDouble()
            : 0.0;
    }
}

/*!
    Sets \a minimum and \a maximum to the source's numeric extremes and returns true, or leaves
    both untouched and returns false when minimum() and maximum() are not both numbers (the
    caller then scans the values). ArraySource answers from the extremes it found when its
    list was set, ModelSource from those it keeps until its model announces a change.
*/

bool ChartDataSource::readExtremes(double *minimum, double *maximum) const
{
    const QVariant low = this->minimum();
    const QVariant high = this->maximum();
    if (!isNumber(low) || !isNumber(high))
        return false;
    *minimum = low.toDouble();
    *maximum = high.toDouble();
    return true;
}

bool ChartDataSource::leadsTo(const QObject *start, const QObject *target)
{
    // Every object is walked once, so shared inputs cost no more than a tree.
    QList<const QObject *> pending = {start};
    QSet<const QObject *> seen;
    while (!pending.isEmpty()) {
        const QObject *object = pending.takeLast();
        // An input that is not set can arrive as null and ends that path.
        if (!object || seen.contains(object))
            continue;
        // Tested for start as well, so an object always leads to itself.
        if (object == target)
            return true;
        seen.insert(object);
        if (const auto *source = qobject_cast<const ChartDataSource *>(object))
            pending.append(source->inputs());
        else if (const auto *chart = qobject_cast<const Chart *>(object))
            pending.append(chart->inputs());
    }
    return false;
}

bool ChartDataSource::variantCompare(const QVariant &lhs, const QVariant &rhs)
{
    return QVariant::compare(lhs, rhs) == QPartialOrdering::Less;
}

double ChartDataSource::realValue(const QVariant &value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok && std::isfinite(result) ? result : 0.0;
}

} // namespace Plotvane
