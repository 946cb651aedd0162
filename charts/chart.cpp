#include "chart.h"

#include "valueanimator_p.h"

#include <algorithm>

/*!
    \qmltype Chart
    \instantiates Plotvane::Chart
    \inqmlmodule org.orvik.plotvane
    \inherits Item
    \brief The base of every chart: its value, colour and name sources.

    A chart draws its \l valueSources (one series each: a ring, a bar series or a line) in the
    colours its \l colorSource gives. Every change of a source, a range or the size only marks
    the chart as out of date: the chart reads its sources once, in the polish pass before the
    next frame, however many changes arrived. A change of \l highlight or of the colours
    restyles what was read without reading a value again. Chart cannot be created itself; see
    BarChart, LineChart and PieChart.
*/

/*!
    \class Plotvane::Chart
    \inmodule Plotvane
    \inheaderfile chart.h
    \brief The abstract base of every chart item; \l Chart in QML.

    A chart implementation marks what is out of date with \c scheduleChange() and reads its
    sources in \c updatePolish(), between \c beginPass() and \c endPass().
*/

namespace Plotvane {

namespace {
// Passes of onDataChanged() for one change at most: a scene whose handlers keep changing the
// data from inside its processing is cut here instead of recursing without end.
constexpr int MaximumDataPasses = 8;
// Forwardings of one source change at most, for handlers of the chart's dataChanged() that
// change the data again every time.
constexpr int MaximumForwards = 8;

// QList's own comparison hands an empty list's null data to memcmp in Qt 6.4.
bool sameIndices(const QList<int> &a, const QList<int> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

// Identity of a list entry, safe to compare against an object that is being destroyed.
const void *identity(const QObject *object)
{
    return static_cast<const void *>(object);
}
}

Chart::Chart(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &Chart::dataChanged, this, &Chart::processDataChange);
}

Chart::~Chart() = default;

/*!
    \qmlproperty ChartAnimation Chart::animation
    \readonly

    How new values are shown: at once (the default) or moving there over a duration, as in
    \c{animation { enabled: true; duration: 400 }}. See ChartAnimation. A chart that never
    reads it carries none of it.
*/

ChartAnimationGroup *Chart::animation() const
{
    if (!m_animation) {
        m_animation = std::make_unique<ChartAnimationGroup>();
        // Switched off, or down to no duration, midway: the values it was going to show now.
        auto *self = const_cast<Chart *>(this);
        const auto follow = [self] {
            if (!self->m_animation->animates() && self->valueAnimationRunning())
                self->stopValueAnimation();
        };
        connect(m_animation.get(), &ChartAnimationGroup::enabledChanged, self, follow);
        connect(m_animation.get(), &ChartAnimationGroup::durationChanged, self, follow);
    }
    return m_animation.get();
}

void Chart::startValueAnimation()
{
    if (!m_animator) {
        m_animator = std::make_unique<ValueAnimator>(animation(), [this] {
            // Starting from inside the pass ticks at once: that pass shows the start itself.
            if (!m_inPass)
                scheduleChange(Change::Animation);
        });
    }
    m_animator->restart();
}

void Chart::stopValueAnimation()
{
    if (!valueAnimationRunning())
        return;
    m_animator->stop();
    scheduleChange(Change::Animation);
}

bool Chart::valueAnimationRunning() const
{
    return m_animator && m_animator->isRunning();
}

double Chart::valueAnimationProgress() const
{
    return m_animator ? m_animator->progress() : 1.0;
}

void Chart::processDataChange()
{
    if (m_processing) {
        m_changePending = true;
        return;
    }
    // A handler run from inside may delete the chart.
    const QPointer<Chart> self(this);
    m_processing = true;
    for (int pass = 0; pass < MaximumDataPasses; ++pass) {
        m_changePending = false;
        onDataChanged();
        if (!self)
            return;
        if (!m_changePending)
            break;
    }
    m_processing = false;
    m_changePending = false;
}

void Chart::forwardSourceChange(ChartDataSource *source)
{
    if (m_forwarding) {
        m_forwardPending = true;
        return;
    }
    // A change of the colour source alone restyles; one of a value source reads again.
    const Changes change = m_valueSources.contains(source) ? Change::Values : Change::Style;
    const QPointer<Chart> self(this);
    m_forwarding = true;
    for (int pass = 0; pass < MaximumForwards; ++pass) {
        m_forwardPending = false;
        const Changes outer = std::exchange(m_announcedChange, change);
        Q_EMIT dataChanged();
        if (!self)
            return;
        m_announcedChange = outer;
        if (!m_forwardPending)
            break;
    }
    m_forwarding = false;
    m_forwardPending = false;
}

void Chart::announceStyleChange()
{
    const Changes outer = std::exchange(m_announcedChange, Change::Style);
    const QPointer<Chart> self(this);
    Q_EMIT dataChanged();
    if (self)
        m_announcedChange = outer;
}

void Chart::scheduleChange(Changes changes)
{
    m_pendingChanges |= changes;
    if (m_inPass)
        return; // endPass() schedules it
    polish();
    update();
}

Chart::Changes Chart::beginPass()
{
    m_inPass = true;
    return std::exchange(m_pendingChanges, {});
}

void Chart::endPass()
{
    m_inPass = false;
    if (!m_pendingChanges || m_deferredPassQueued)
        return;
    m_deferredPassQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_deferredPassQueued = false;
        if (m_pendingChanges) {
            polish();
            update();
        }
    }, Qt::QueuedConnection);
}

void Chart::flushChanges() const
{
    if (!m_pendingChanges || m_inPass)
        return;
    // The derived data is the chart's cache of its sources: filling it is not a change of state.
    const_cast<Chart *>(this)->updatePolish();
}

void Chart::warnWithoutColorSource(const char *typeName)
{
    if (m_warnedWithoutColors || m_colorSource || m_valueSources.isEmpty())
        return;
    m_warnedWithoutColors = true;
    qWarning("%s: no colorSource set, nothing is drawn", typeName);
}

QList<const QObject *> Chart::inputs() const
{
    QList<const QObject *> objects(m_valueSources.cbegin(), m_valueSources.cend());
    if (m_colorSource)
        objects.append(m_colorSource.data());
    return objects;
}

bool Chart::refusesSource(const ChartDataSource *source) const
{
    if (!source || !ChartDataSource::leadsTo(source, this))
        return false;
    qCWarning(lcDataSource) << "Chart: a source that leads back to the chart is ignored";
    return true;
}

void Chart::setDataSource(QPointer<ChartDataSource> &member, ChartDataSource *source,
                          void (Chart::*changed)())
{
    if (member == source)
        return;
    member = source;
    Q_EMIT dataChanged();
    Q_EMIT(this->*changed)();
}

/*!
    \qmlproperty DataSource Chart::nameSource

    The names of the series or values, indexed as \l indexingMode says; none by default.
    Legends and tool tips read them. Changes emit \c nameSourceChanged.
*/

void Chart::setNameSource(ChartDataSource *source)
{
    setDataSource(m_nameSource, source, &Chart::nameSourceChanged);
}

/*!
    \qmlproperty DataSource Chart::shortNameSource

    Short names, as a legend shows them where a name does not fit; none by default. Changes
    emit \c shortNameSourceChanged.
*/

void Chart::setShortNameSource(ChartDataSource *source)
{
    setDataSource(m_shortNameSource, source, &Chart::shortNameSourceChanged);
}

/*!
    \qmlproperty DataSource Chart::colorSource

    The colours, indexed as \l indexingMode says; none by default. A chart without one draws
    nothing and warns once. A change of its colours restyles the chart without reading the
    values again. Changes emit \c colorSourceChanged.
*/

void Chart::setColorSource(ChartDataSource *source)
{
    if (m_colorSource == source || refusesSource(source))
        return;
    ChartDataSource *old = std::exchange(m_colorSource, source);
    if (old)
        updateConnections(old);
    if (source)
        updateConnections(source);
    Q_EMIT dataChanged();
    Q_EMIT colorSourceChanged();
}

/*!
    \qmlproperty enumeration Chart::indexingMode

    Which index of the name, short-name and colour sources a value uses:

    \value Chart.IndexSourceValues the value's index within its own source (the default of
        PieChart: each segment of a ring its own colour)
    \value Chart.IndexEachSource the index of the value's source in \l valueSources (the default
        of the other charts: one colour per series)
    \value Chart.IndexAllValues a running count over all values of all sources

    Changes emit \c indexingModeChanged.
*/

void Chart::setIndexingMode(IndexingMode mode)
{
    // QML can hand over any integer: what is not an indexing mode is the default.
    if (mode != IndexSourceValues && mode != IndexAllValues)
        mode = IndexEachSource;
    if (mode == m_indexingMode)
        return;
    m_indexingMode = mode;
    Q_EMIT dataChanged();
    Q_EMIT indexingModeChanged();
}

void Chart::applyHiddenSeries(QList<int> series)
{
    series.removeIf([](int index) { return index < 0; });
    std::sort(series.begin(), series.end());
    series.erase(std::unique(series.begin(), series.end()), series.end());
    if (sameIndices(series, m_hiddenSeries))
        return;
    m_hiddenSeries = std::move(series);
    const QPointer<Chart> self(this);
    Q_EMIT dataChanged();
    if (self)
        Q_EMIT hiddenSeriesChanged();
}

/*!
    \qmlproperty list<int> Chart::hiddenSeries

    The value sources left out of the picture, by their index in \l valueSources, ascending and
    without repeats; empty by default. A hidden line is not drawn, a hidden bar series leaves
    its lanes empty, a hidden ring stays in place, empty; on a stack the visible series close
    up. An index past the end of the list waits for its source, and inserting or removing one
    source moves the indices after it with their sources. Changes emit
    \c hiddenSeriesChanged.
*/

void Chart::setHiddenSeries(const QList<int> &series)
{
    applyHiddenSeries(series);
}

/*!
    \qmlmethod bool Chart::isSeriesHidden(int index)

    Returns whether the value source at \a index is in \l hiddenSeries.
*/

bool Chart::isSeriesHidden(int index) const
{
    return std::binary_search(m_hiddenSeries.cbegin(), m_hiddenSeries.cend(), index);
}

/*!
    \qmlmethod void Chart::setSeriesHidden(int index, bool hidden)

    Hides or shows the value source at \a index, as \a hidden says, through \l hiddenSeries.
*/

void Chart::setSeriesHidden(int index, bool hidden)
{
    if (index < 0 || isSeriesHidden(index) == hidden)
        return;
    QList<int> series = m_hiddenSeries;
    if (hidden)
        series.append(index);
    else
        series.removeOne(index);
    applyHiddenSeries(std::move(series));
}

/*!
    \qmlproperty bool Chart::freezeRangeOnHide

    Whether automatic ranges keep counting hidden series, so that the axes stay put while
    series are switched off and on; false by default (they follow the visible series). Changes
    emit \c freezeRangeOnHideChanged.
*/

void Chart::setFreezeRangeOnHide(bool freeze)
{
    if (freeze == m_freezeRangeOnHide)
        return;
    m_freezeRangeOnHide = freeze;
    // Only a chart with hidden sources has a range to change.
    const QPointer<Chart> self(this);
    if (!m_hiddenSeries.isEmpty())
        Q_EMIT dataChanged();
    if (self)
        Q_EMIT freezeRangeOnHideChanged();
}

QList<ChartDataSource *> Chart::rangeSources() const
{
    if (m_freezeRangeOnHide || m_hiddenSeries.isEmpty())
        return m_valueSources;
    QList<ChartDataSource *> visible;
    visible.reserve(m_valueSources.size());
    for (qsizetype i = 0; i < m_valueSources.size(); ++i) {
        if (!isSeriesHidden(int(i)))
            visible.append(m_valueSources.at(i));
    }
    return visible;
}

// Only the indices of sources in the list move: one past its end waits for a source there.
void Chart::shiftHiddenSeries(qsizetype index, int by)
{
    const qsizetype listed = m_valueSources.size() - (by > 0 ? 1 : -1);
    QList<int> series;
    series.reserve(m_hiddenSeries.size());
    for (int hidden : std::as_const(m_hiddenSeries)) {
        if (hidden < index || hidden >= listed)
            series.append(hidden);
        else if (by < 0 && hidden == index)
            continue;
        else
            series.append(hidden + by);
    }
    // A moved index may meet one that waited past the end.
    std::sort(series.begin(), series.end());
    series.erase(std::unique(series.begin(), series.end()), series.end());
    m_hiddenSeries = std::move(series);
}

/*!
    \qmlproperty int Chart::highlight

    The entry drawn emphasised, by the index \l indexingMode gives; -1 (none) by default, and
    reset to -1. While one is highlighted the others are dimmed (see \l dimColor). A change
    restyles only. Changes emit \c highlightChanged.
*/

void Chart::setHighlight(int highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    const QPointer<Chart> self(this);
    announceStyleChange();
    if (self)
        Q_EMIT highlightChanged();
}

void Chart::resetHighlight()
{
    setHighlight(-1);
}

/*!
    \qmlproperty color Chart::dimColor

    The background colour that entries other than the \l highlight are dimmed toward, only as
    far as they stay readable on it. Unset (the default, and after a reset) they are drawn
    with halved saturation, lightness and alpha. Changes emit \c dimColorChanged.
*/

void Chart::setDimColor(const QColor &color)
{
    if (color == m_dimColor)
        return;
    m_dimColor = color;
    const QPointer<Chart> self(this);
    announceStyleChange();
    if (self)
        Q_EMIT dimColorChanged();
}

void Chart::resetDimColor()
{
    setDimColor(QColor());
}

// A source holds one set of connections for all its roles: every value entry shares them,
// so each change is forwarded once, and removing one role keeps those of the others.
void Chart::updateConnections(ChartDataSource *source)
{
    disconnect(source, nullptr, this, nullptr);
    const bool listed = m_valueSources.contains(source);
    if (listed)
        connect(source, &QObject::destroyed, this, &Chart::onValueSourceDestroyed);
    if (listed || source == m_colorSource)
        connect(source, &ChartDataSource::dataChanged, this, [this, source] { forwardSourceChange(source); });
}

/*!
    \qmlmethod void Chart::insertValueSource(int index, DataSource source)

    Inserts \a source into \l valueSources at \a index (appends it past the end); hidden indices
    at or after it move along.
*/

void Chart::insertValueSource(int index, ChartDataSource *source)
{
    if (index < 0 || !source || refusesSource(source))
        return;
    // Past the end appends, so the list stays contiguous.
    const qsizetype at = qMin(qsizetype(index), m_valueSources.size());
    m_valueSources.insert(at, source);
    const QList<int> hidden = m_hiddenSeries;
    shiftHiddenSeries(at, 1);
    updateConnections(source);
    announceListChange(hidden);
}

/*!
    \qmlmethod void Chart::removeValueSource(var source)

    Removes a value source, given as its index in \l valueSources or as the \a source itself;
    hidden indices after it move back.
*/

/*!
    \qmlsignal Chart::dataChanged()

    Emitted when anything the chart reads changes: a value source, the list of them, or the
    colours. The chart reads its sources before the next frame, however often it was emitted.
*/

void Chart::removeValueSource(int index)
{
    if (index < 0 || index >= m_valueSources.size())
        return;
    const QList<int> hidden = m_hiddenSeries;
    updateConnections(m_valueSources.takeAt(index));
    shiftHiddenSeries(index, -1);
    announceListChange(hidden);
}

void Chart::removeValueSource(QObject *source)
{
    const auto it = std::find_if(m_valueSources.cbegin(), m_valueSources.cend(),
                                 [source](ChartDataSource *entry) { return identity(entry) == identity(source); });
    const QList<int> hidden = m_hiddenSeries;
    if (it != m_valueSources.cend()) {
        ChartDataSource *entry = *it;
        const qsizetype at = it - m_valueSources.cbegin();
        m_valueSources.erase(it);
        shiftHiddenSeries(at, -1);
        updateConnections(entry);
    }
    announceListChange(hidden);
}

void Chart::announceListChange(const QList<int> &hiddenBefore)
{
    const QPointer<Chart> self(this);
    Q_EMIT dataChanged();
    if (self)
        Q_EMIT valueSourcesChanged();
    if (self && !sameIndices(m_hiddenSeries, hiddenBefore))
        Q_EMIT hiddenSeriesChanged();
}

void Chart::onValueSourceDestroyed(QObject *source)
{
    // Every entry of the dying source goes before anyone is told: onDataChanged() walks the
    // list and must never meet the half-destroyed object. It is only a QObject by now, so it
    // is compared by address; its connections go with it.
    const QList<int> hidden = m_hiddenSeries;
    bool removed = false;
    for (qsizetype i = m_valueSources.size() - 1; i >= 0; --i) {
        if (identity(m_valueSources.at(i)) != identity(source))
            continue;
        m_valueSources.removeAt(i);
        shiftHiddenSeries(i, -1);
        removed = true;
    }
    if (!removed)
        return;
    announceListChange(hidden);
}

/*!
    \qmlproperty list<DataSource> Chart::valueSources

    The sources drawn, one series each, in order; empty by default. A destroyed source leaves
    the list. Every change of the list (appending, clearing, replacing) emits
    \c valueSourcesChanged and \l dataChanged.
*/

QQmlListProperty<ChartDataSource> Chart::valueSourcesProperty()
{
    return QQmlListProperty<ChartDataSource>(this, nullptr, &Chart::appendValueSource,
                                             &Chart::valueSourceCount, &Chart::valueSourceAt,
                                             &Chart::clearValueSources, &Chart::replaceValueSource,
                                             &Chart::removeLastValueSource);
}

void Chart::appendValueSource(QQmlListProperty<ChartDataSource> *list, ChartDataSource *source)
{
    auto *chart = static_cast<Chart *>(list->object);
    chart->insertValueSource(int(chart->m_valueSources.size()), source);
}

qsizetype Chart::valueSourceCount(QQmlListProperty<ChartDataSource> *list)
{
    return static_cast<Chart *>(list->object)->m_valueSources.size();
}

ChartDataSource *Chart::valueSourceAt(QQmlListProperty<ChartDataSource> *list, qsizetype index)
{
    return static_cast<Chart *>(list->object)->m_valueSources.value(index);
}

void Chart::clearValueSources(QQmlListProperty<ChartDataSource> *list)
{
    auto *chart = static_cast<Chart *>(list->object);
    const QList<ChartDataSource *> old = std::exchange(chart->m_valueSources, {});
    for (ChartDataSource *source : old)
        chart->updateConnections(source);
    // Announced like every other change of the list, so that what follows it (a legend)
    // does not keep the old entries.
    const QPointer<Chart> self(chart);
    Q_EMIT chart->dataChanged();
    if (self)
        Q_EMIT chart->valueSourcesChanged();
}

void Chart::replaceValueSource(QQmlListProperty<ChartDataSource> *list, qsizetype index,
                               ChartDataSource *source)
{
    auto *chart = static_cast<Chart *>(list->object);
    if (!source || index < 0 || index >= chart->m_valueSources.size() || chart->refusesSource(source))
        return;
    ChartDataSource *old = std::exchange(chart->m_valueSources[index], source);
    chart->updateConnections(old);
    chart->updateConnections(source);
    const QPointer<Chart> self(chart);
    Q_EMIT chart->dataChanged();
    if (self)
        Q_EMIT chart->valueSourcesChanged();
}

void Chart::removeLastValueSource(QQmlListProperty<ChartDataSource> *list)
{
    auto *chart = static_cast<Chart *>(list->object);
    chart->removeValueSource(int(chart->m_valueSources.size()) - 1);
}

QColor Chart::desaturate(const QColor &color)
{
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    color.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    return QColor::fromHslF(hue, saturation * 0.5f, lightness * 0.5f, alpha * 0.5f).toRgb();
}

/*!
    \qmlproperty string Chart::title

    What the chart is called: the name screen readers give it, through ChartHover. The chart
    draws nothing of it. Empty by default; changes emit \c titleChanged.
*/

void Chart::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

/*!
    \qmlproperty string Chart::summary
    \readonly

    What the chart shows in a sentence, for screen readers: its kind, how many series, each
    series' name with its range (a pie ring's total), such as
    \c{"Line chart, 2 series: Load from 1 to 5, Heat at 3."}. Made by the polish pass from
    what it read anyway; \c summaryChanged is emitted only when the text changes.
*/

void Chart::setSummary(const QString &summary)
{
    if (summary == m_summary)
        return;
    m_summary = summary;
    Q_EMIT summaryChanged();
}

void Chart::componentComplete()
{
    QQuickItem::componentComplete();
    Q_EMIT dataChanged();
}

} // namespace Plotvane
