#include "historyproxysource.h"

#include "historytimessource_p.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

/*!
    \qmltype HistoryProxySource
    \instantiates Plotvane::HistoryProxySource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief The recent history of one value of another source, newest first.

    A history source samples item \l item of its \l source, on each change of that source or,
    with an \l interval, on a timer, and keeps the last \l maximumHistory samples. Item 0 is
    the newest sample. A line chart with \c{direction: XYChart.ZeroAtEnd} draws it scrolling
    from the right:

    \qml
    import QtQuick
    import org.orvik.plotvane

    LineChart {
        width: 400
        height: 200
        direction: XYChart.ZeroAtEnd
        lineWidth: 2
        fillOpacity: 0.3
        valueSources: HistoryProxySource {
            source: SingleValueSource { id: load; value: 0.5 }
            interval: 20
            maximumHistory: 50
            fillMode: HistoryProxySource.FillFromStart
        }
        colorSource: ArraySource { array: ["#14b1ab"] }
        yRange { from: 0; to: 1; automatic: false }

        Timer {
            interval: 10; running: true; repeat: true
            onTriggered: load.value = Math.random()
        }
    }
    \endqml

    Memory is bounded by \l maximumHistory: the samples are kept in a ring that grows up to
    it and then overwrites the oldest one.
*/

/*!
    \class Plotvane::HistoryProxySource
    \inmodule Plotvane
    \inheaderfile historyproxysource.h
    \brief The recent history of one value of another source; \l HistoryProxySource in QML.
*/

namespace Plotvane {

namespace {
// The first allocation of the history; later ones double it, up to maximumHistory.
constexpr qsizetype InitialCapacity = 16;
}

HistoryProxySource::HistoryProxySource(QObject *parent)
    : ChartDataSource(parent)
    , m_timer(this)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &HistoryProxySource::update);
}

HistoryProxySource::~HistoryProxySource() = default;

/*!
    \qmlproperty DataSource HistoryProxySource::times
    \readonly

    When each item was sampled, in milliseconds since the epoch, item for item: as a
    LineChart's \l {XYChart::xSource}{xSource}, it charts the history against the wall clock
    on a time axis. Items filled in (\l fillMode) have no time (NaN) and are left out of such
    a chart. It follows every change of the history, with its own \c dataChanged.

    \code
    HistoryProxySource { id: history; source: reading; maximumHistory: 600; interval: 1000 }
    LineChartControl {
        valueSources: history
        xSource: history.times
        xScale: ValueAxisSource.DateTime
    }
    \endcode
*/

/*!
    \fn double Plotvane::HistoryProxySource::timeOf(int index) const

    Returns the time of item \a index in milliseconds since the epoch; NaN for a filled-in
    item or none.
*/

/*!
    \fn double Plotvane::HistoryProxySource::sampleTime(int index) const

    Returns the time of sample \a index (newest first, below \c storedItemCount()); NaN for
    none.
*/

ChartDataSource *HistoryProxySource::times() const
{
    // Made when first asked for; it follows every change of the history.
    if (!m_timesSource) {
        auto *self = const_cast<HistoryProxySource *>(this);
        self->m_timesSource = std::make_unique<HistoryTimesSource>(this);
        self->m_timesSource->setParent(self);
        connect(self, &ChartDataSource::dataChanged, m_timesSource.get(), &ChartDataSource::dataChanged);
    }
    return m_timesSource.get();
}

double HistoryProxySource::sampleTime(int index) const
{
    return index >= 0 && index < m_count ? m_times[size_t((m_head + index) % qsizetype(m_times.size()))]
                                         : std::numeric_limits<double>::quiet_NaN();
}

double HistoryProxySource::timeOf(int index) const
{
    // Where sample 0 sits among the items, as in readValues().
    const int shift = m_fillMode == FillFromEnd && m_count < m_maximumHistory ? m_maximumHistory - m_count : 0;
    return sampleTime(index - shift);
}

int HistoryProxySource::itemCount() const
{
    return m_fillMode == DoNotFill ? m_count : m_maximumHistory;
}

QVariant HistoryProxySource::item(int index) const
{
    if (index < 0 || !m_source || m_source->itemCount() == 0)
        return {};

    const int count = m_count;
    switch (m_fillMode) {
    case FillFromStart:
        return index < count ? sample(index) : fillValue();
    case FillFromEnd: {
        if (count == m_maximumHistory)
            return index < count ? sample(index) : QVariant();
        const qint64 shifted = qint64(index) - (qint64(m_maximumHistory) - count);
        return shifted >= 0 && shifted < count ? sample(int(shifted)) : fillValue();
    }
    case DoNotFill:
    default:
        return index < count ? sample(index) : QVariant();
    }
}

void HistoryProxySource::readValues(int first, int length, double *data) const
{
    const std::span<double> values(data, size_t(std::max(length, 0)));
    // As item(), read straight from the ring; a fill value is a default value, so it reads as 0.
    std::fill(values.begin(), values.end(), 0.0);
    if (!m_source || m_source->itemCount() == 0)
        return;
    const qint64 count = m_count;
    // Where sample 0 sits among the items: FillFromEnd puts the fill before the samples.
    const qint64 shift = m_fillMode == FillFromEnd && count < m_maximumHistory ? qint64(m_maximumHistory) - count : 0;
    for (size_t k = 0; k < values.size(); ++k) {
        const qint64 index = qint64(first) + qint64(k) - shift;
        if (index >= 0 && index < count && qint64(first) + qint64(k) >= 0)
            values[k] = sample(int(index)).toDouble();
    }
}

QVariant HistoryProxySource::minimum() const
{
    return bound(Bound::Minimum);
}

QVariant HistoryProxySource::maximum() const
{
    return bound(Bound::Maximum);
}

QVariant HistoryProxySource::bound(Bound which) const
{
    if (m_count == 0 || !m_source)
        return {};

    if (const QObject *model = m_source->property("model").value<QObject *>()) {
        const QVariant minimum = model->property("minimum");
        const QVariant maximum = model->property("maximum");
        const QVariant &own = which == Bound::Minimum ? minimum : maximum;
        const QVariant &other = which == Bound::Minimum ? maximum : minimum;
        if (own.isValid() && own != other)
            return own;
    }

    // Newest first, so among equal extremes the newest sample is kept.
    QVariant kept = sample(0);
    for (int i = 1; i < m_count; ++i) {
        const QVariant &value = sample(i);
        const bool replaces = which == Bound::Minimum ? variantCompare(value, kept)
                                                      : variantCompare(kept, value);
        if (replaces)
            kept = value;
    }
    return kept;
}

QVariant HistoryProxySource::first() const
{
    return m_count > 0 ? sample(0) : QVariant();
}

// A default value of the source's type: 0 for numbers, an empty string for names.
QVariant HistoryProxySource::fillValue() const
{
    return QVariant(m_source->item(0).metaType());
}

/*!
    \qmlproperty DataSource HistoryProxySource::source

    The source whose \l item is sampled; none by default. Setting another source clears the
    history. Without an \l interval, every \c dataChanged of the source takes a sample. A source
    that reads this history back, directly or through others, is refused with a warning.
    Changes emit \c sourceChanged.
*/

void HistoryProxySource::setSource(ChartDataSource *source)
{
    if (source == m_source)
        return;
    // A history that reads itself, directly or through other sources and charts, would
    // sample and read itself without end.
    if (source && leadsTo(source, this)) {
        qCWarning(lcDataSource) << "HistoryProxySource: a source that leads back to itself is ignored";
        return;
    }
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    resetHistory();
    Q_EMIT dataChanged();
    if (m_source) {
        connect(m_source, &ChartDataSource::dataChanged, this, [this] {
            if (!m_timer.isActive())
                update();
        });
    }
    Q_EMIT sourceChanged();
}

/*!
    \qmlproperty int HistoryProxySource::item

    The index of the value of \l source that is sampled; 0 by default. Setting it clears the
    history. Changes emit \c itemChanged.
*/

void HistoryProxySource::setItem(int item)
{
    if (item == m_item)
        return;
    m_item = item;
    resetHistory();
    Q_EMIT dataChanged();
    Q_EMIT itemChanged();
}

/*!
    \qmlproperty int HistoryProxySource::maximumHistory

    The number of samples kept; \b{the default is 10}. Once the history is full, each new
    sample drops the oldest. Lowering it drops the oldest samples and returns their memory.
    With a \l fillMode other than \c DoNotFill it is also the source's \c count. Changes
    emit \c maximumHistoryChanged.
*/

void HistoryProxySource::setMaximumHistory(int maximumHistory)
{
    if (maximumHistory == m_maximumHistory)
        return;
    m_maximumHistory = maximumHistory;
    // Shrinking the storage drops the oldest samples and returns memory beyond the new maximum.
    const qsizetype capacity = std::max(maximumHistory, 0);
    if (qsizetype(m_ring.size()) > capacity)
        relocate(capacity);
    Q_EMIT maximumHistoryChanged();
}

/*!
    \qmlproperty int HistoryProxySource::interval

    The time between samples in milliseconds. Unset, or set below 1, it reads -1, and a sample
    is taken on each change of \l source instead (the default). Changes emit
    \c intervalChanged.
*/

int HistoryProxySource::interval() const
{
    return m_timer.isActive() ? m_timer.interval() : -1;
}

void HistoryProxySource::setInterval(int interval)
{
    if (m_timer.isActive() && m_timer.interval() == interval)
        return;
    if (interval < 1)
        m_timer.stop();
    else
        m_timer.start(interval);
    Q_EMIT intervalChanged();
}

/*!
    \qmlproperty enumeration HistoryProxySource::fillMode

    How the series is completed to \l maximumHistory values while the history is shorter:

    \value HistoryProxySource.DoNotFill
        (the default) \c count is the number of samples taken; a line grows as samples arrive.
    \value HistoryProxySource.FillFromStart
        \c count is \l maximumHistory; the samples come first (item 0 is the newest) and the
        rest are fill values (0 for numbers, an empty string for texts). With
        \c{direction: XYChart.ZeroAtEnd} the first samples scroll in from the right.
    \value HistoryProxySource.FillFromEnd
        \c count is \l maximumHistory; the fill values come first and the samples last, so the
        newest sample sits at index \c{maximumHistory - samples}.

    Any other value reads as \c DoNotFill. Setting it clears the history. Changes emit
    \c fillModeChanged.
*/

void HistoryProxySource::setFillMode(FillMode mode)
{
    // QML can hand over any integer: what is not a fill mode is the default.
    if (mode != FillFromStart && mode != FillFromEnd)
        mode = DoNotFill;
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    resetHistory();
    Q_EMIT dataChanged();
    Q_EMIT fillModeChanged();
}

/*!
    \qmlmethod void HistoryProxySource::clear()

    Drops every sample; the history starts anew with the next one.
*/

void HistoryProxySource::clear()
{
    resetHistory();
    Q_EMIT dataChanged();
}

void HistoryProxySource::update()
{
    if (!m_source || m_sampling)
        return;
    pushSample(m_source->item(m_item));
    const QPointer<HistoryProxySource> self(this);
    m_sampling = true;
    Q_EMIT dataChanged();
    if (self)
        m_sampling = false;
}

const QVariant &HistoryProxySource::sample(int index) const
{
    return m_ring[(m_head + index) % qsizetype(m_ring.size())];
}

void HistoryProxySource::pushSample(const QVariant &value)
{
    if (m_maximumHistory <= 0)
        return;
    const qsizetype capacity = qsizetype(m_ring.size());
    if (m_count == capacity && capacity < m_maximumHistory)
        relocate(std::min<qsizetype>(m_maximumHistory, std::max(InitialCapacity, capacity * 2)));

    // Once full, the slot before the newest is the oldest sample, which is overwritten.
    const qsizetype size = qsizetype(m_ring.size());
    m_head = (m_head + size - 1) % size;
    m_ring[m_head] = value;
    m_times[size_t(m_head)] = double(QDateTime::currentMSecsSinceEpoch());
    if (m_count < size)
        ++m_count;
}

// Moves the newest samples that fit into storage of the given capacity, newest at slot 0.
void HistoryProxySource::relocate(qsizetype capacity)
{
    const int kept = int(std::min<qsizetype>(m_count, capacity));
    std::vector<QVariant> ring(capacity);
    std::vector<double> times(ring.size());
    for (int i = 0; i < kept; ++i) {
        const qsizetype slot = (m_head + i) % qsizetype(m_ring.size());
        ring[i] = std::move(m_ring[slot]);
        times[size_t(i)] = m_times[size_t(slot)];
    }
    m_ring = std::move(ring);
    m_times = std::move(times);
    m_head = 0;
    m_count = kept;
}

void HistoryProxySource::resetHistory()
{
    m_ring = {};
    m_times = {};
    m_head = 0;
    m_count = 0;
}

} // namespace Plotvane
