#pragma once

#include "chartdatasource.h"

namespace Plotvane {

class HistoryProxySource;

// When each item of a history was sampled, in milliseconds since the epoch (the wall clock),
// item for item as the history gives them; an item the history fills in has no time (NaN),
// so a chart that takes these as its x values leaves it out. Owned by its history, which it
// outlives by nothing.
class HistoryTimesSource : public Plotvane::ChartDataSource
{
    Q_OBJECT

public:
    explicit HistoryTimesSource(const HistoryProxySource *history);

    int itemCount() const override;
    QVariant item(int index) const override;
    // The earliest and latest time of a sample; none without samples.
    QVariant minimum() const override;
    QVariant maximum() const override;
    void readValues(int first, int count, double *values) const override;
    QList<const QObject *> inputs() const override;

private:
    const HistoryProxySource *m_history;
};

} // namespace Plotvane
