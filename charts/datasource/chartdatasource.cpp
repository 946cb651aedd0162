#include "chartdatasource.h"

#include "chart.h"

#include <QtCore/QSet>

#include <cmath>

namespace Plotvane {

Q_LOGGING_CATEGORY(lcDataSource, "ovx.plotvane.datasource", QtWarningMsg)

ChartDataSource::ChartDataSource(QObject *parent)
    : QObject(parent)
{
}

QVariant ChartDataSource::first() const
{
    return item(0);
}

bool ChartDataSource::leadsTo(const QObject *start, const QObject *target)
{
    // Every object is walked once, so shared inputs cost no more than a tree.
    QList<const QObject *> pending = {start};
    QSet<const QObject *> seen;
    while (!pending.isEmpty()) {
        const QObject *object = pending.takeLast();
        if (!object || seen.contains(object))
            continue;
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
