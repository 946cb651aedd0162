#include "chartdatasource.h"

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
