#pragma once

#include "plotvaneglobal.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace Plotvane {

PLOTVANE_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcDataSource)

// The one interface through which charts, controls and proxies read values.
class PLOTVANE_EXPORT ChartDataSource : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DataSource)
    QML_UNCREATABLE("Abstract Base Class")
    // What a chart reads, readable from QML too (a tool tip, a table beside the chart).
    Q_PROPERTY(int count READ itemCount NOTIFY dataChanged)

public:
    explicit ChartDataSource(QObject *parent = nullptr);

    virtual int itemCount() const = 0;
    virtual QVariant item(int index) const = 0;
    virtual QVariant minimum() const = 0;
    virtual QVariant maximum() const = 0;
    virtual QVariant first() const;

    // For QML, under names that no source's own properties take (a history source has an
    // item property): the value at index, and the source's bounds.
    Q_INVOKABLE QVariant valueAt(int index) const { return item(index); }
    Q_INVOKABLE QVariant minimumValue() const { return minimum(); }
    Q_INVOKABLE QVariant maximumValue() const { return maximum(); }

    // Bulk read for C++ callers: values[k] becomes item(first + k).toDouble() for k below
    // count, so what does not convert is 0 and infinities and NaN pass as they are, for the
    // caller to treat. The default is built on item(); a source that holds numbers overrides
    // it to skip the QVariant per value. Indices outside the source give what item() gives.
    virtual void readValues(int first, int count, double *values) const;

    // Numeric extremes for C++ callers, without a QVariant where the source keeps numbers:
    // true when minimum() and maximum() both hold numbers (of a numeric type: not text, not
    // invalid), with *minimum and *maximum set to them as doubles, infinities and NaN as they
    // are; false leaves both untouched, and the caller scans the values itself. The default
    // reads minimum() and maximum(); ArraySource answers from the extremes it found when its
    // list was set, ModelSource from those it keeps until its model announces a change.
    virtual bool readExtremes(double *minimum, double *maximum) const;

    // How many items the source keeps itself; the rest of itemCount() is generated on demand.
    // Charts bound what they read by this, never by a count property alone.
    virtual int storedItemCount() const { return itemCount(); }

    // The sources and charts this source reads and follows.
    virtual QList<const QObject *> inputs() const { return {}; }

    // True when reading from, or following the changes of, start reaches target: a link
    // from target to start would make a loop that recurses without end.
    static bool leadsTo(const QObject *start, const QObject *target);

    // True exactly when lhs orders before rhs; unordered pairs are never "less".
    static bool variantCompare(const QVariant &lhs, const QVariant &rhs);

    // A value as charts draw it: anything that does not convert to a finite number is 0,
    // so no NaN or infinity can reach vertex data or uniforms.
    static double realValue(const QVariant &value);

Q_SIGNALS:
    void dataChanged();

protected:
    // First of equal extremes wins, as with std::min_element / std::max_element.
    template<typename Iterator>
    static QVariant minimumOf(Iterator begin, Iterator end)
    {
        const auto it = std::min_element(begin, end, &ChartDataSource::variantCompare);
        return it == end ? QVariant() : QVariant(*it);
    }

    template<typename Iterator>
    static QVariant maximumOf(Iterator begin, Iterator end)
    {
        const auto it = std::max_element(begin, end, &ChartDataSource::variantCompare);
        return it == end ? QVariant() : QVariant(*it);
    }
};

} // namespace Plotvane
