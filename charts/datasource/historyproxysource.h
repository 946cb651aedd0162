#pragma once

#include "chartdatasource.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>
#include <vector>

namespace Plotvane {

class HistoryTimesSource;

// The recent history of one value of another source, newest first, sampled on each change of
// that source or on a timer.
class PLOTVANE_EXPORT HistoryProxySource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::ChartDataSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(int maximumHistory READ maximumHistory WRITE setMaximumHistory NOTIFY maximumHistoryChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *times READ times CONSTANT)

public:
    // How the series is completed to its full length while the history is still short.
    enum FillMode : qint32 {
        DoNotFill = 0,
        FillFromStart = 1,
        FillFromEnd = 2,
    };
    Q_ENUM(FillMode)

    explicit HistoryProxySource(QObject *parent = nullptr);
    ~HistoryProxySource() override;

    int itemCount() const override;
    QVariant item(int index) const override;
    // A source that reads an item model passes on the range the model declares.
    QVariant minimum() const override;
    QVariant maximum() const override;
    // The newest sample, whatever the fill mode or the source.
    QVariant first() const override;
    void readValues(int first, int count, double *values) const override;
    // The samples; fill values are made on demand.
    int storedItemCount() const override { return m_count; }
    QList<const QObject *> inputs() const override { return {m_source.data()}; }

    ChartDataSource *source() const { return m_source; }
    void setSource(ChartDataSource *source);

    int item() const { return m_item; }
    void setItem(int item);

    int maximumHistory() const { return m_maximumHistory; }
    void setMaximumHistory(int maximumHistory);

    // -1 while samples follow the source's changes.
    int interval() const;
    void setInterval(int interval);

    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);

    Q_INVOKABLE void clear();

    // When each item was sampled, in milliseconds since the epoch, item for item: a line
    // chart's xSource that charts the history against the wall clock. Items filled in have
    // no time (NaN) and are left out there.
    ChartDataSource *times() const;
    // The time of item index (NaN for a filled-in item or none), of sample index (newest
    // first, below storedItemCount()).
    double timeOf(int index) const;
    double sampleTime(int index) const;

    // Takes one sample of the source's item.
    void update();

Q_SIGNALS:
    void sourceChanged();
    void itemChanged();
    void maximumHistoryChanged();
    void intervalChanged();
    void fillModeChanged();

private:
    enum class Bound { Minimum, Maximum };

    QVariant bound(Bound which) const;
    QVariant fillValue() const;

    // The history is a circular buffer that grows up to maximumHistory and then overwrites its
    // oldest sample: each sample costs O(1) and memory is bounded by the maximum.
    const QVariant &sample(int index) const;
    void pushSample(const QVariant &value);
    void relocate(qsizetype capacity);
    void resetHistory();

    // Guarded: the source's destruction is not signalled, so a dead source reads as none.
    QPointer<ChartDataSource> m_source;
    int m_item = 0;
    int m_maximumHistory = 10;
    FillMode m_fillMode = DoNotFill;
    // Runs exactly while an interval is set; stopping it (rather than deleting it) keeps a
    // timeout handler that resets the interval safe.
    QTimer m_timer;

    std::vector<QVariant> m_ring;
    // When each slot of the ring was sampled.
    std::vector<double> m_times;
    qsizetype m_head = 0; // slot of the newest sample
    int m_count = 0;
    // Set while a sample is announced: a change that this announcement causes in the source
    // takes no second sample from inside the first.
    bool m_sampling = false;
    // Last, so that it goes first: it reads the history until then.
    std::unique_ptr<HistoryTimesSource> m_timesSource;
};

} // namespace Plotvane
