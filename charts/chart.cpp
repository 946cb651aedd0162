#include "chart.h"

namespace Plotvane {

namespace {
// Passes of onDataChanged() for one change at most: a scene whose handlers keep changing the
// data from inside its processing is cut here instead of recursing without end.
constexpr int MaximumDataPasses = 8;
// Forwardings of one source change at most, for handlers of the chart's dataChanged() that
// change the data again every time.
constexpr int MaximumForwards = 8;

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

void Chart::setNameSource(ChartDataSource *source)
{
    setDataSource(m_nameSource, source, &Chart::nameSourceChanged);
}

void Chart::setShortNameSource(ChartDataSource *source)
{
    setDataSource(m_shortNameSource, source, &Chart::shortNameSourceChanged);
}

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

void Chart::insertValueSource(int index, ChartDataSource *source)
{
    if (index < 0 || !source || refusesSource(source))
        return;
    // Past the end appends, so the list stays contiguous.
    m_valueSources.insert(qMin(qsizetype(index), m_valueSources.size()), source);
    updateConnections(source);
    Q_EMIT dataChanged();
    Q_EMIT valueSourcesChanged();
}

void Chart::removeValueSource(int index)
{
    if (index < 0 || index >= m_valueSources.size())
        return;
    updateConnections(m_valueSources.takeAt(index));
    Q_EMIT dataChanged();
    Q_EMIT valueSourcesChanged();
}

void Chart::removeValueSource(QObject *source)
{
    const auto it = std::find_if(m_valueSources.cbegin(), m_valueSources.cend(),
                                 [source](ChartDataSource *entry) { return identity(entry) == identity(source); });
    if (it != m_valueSources.cend()) {
        ChartDataSource *entry = *it;
        m_valueSources.erase(it);
        updateConnections(entry);
    }
    Q_EMIT dataChanged();
    Q_EMIT valueSourcesChanged();
}

void Chart::onValueSourceDestroyed(QObject *source)
{
    // Every entry of the dying source goes before anyone is told: onDataChanged() walks the
    // list and must never meet the half-destroyed object. It is only a QObject by now, so it
    // is compared by address; its connections go with it.
    const qsizetype removed = m_valueSources.removeIf(
        [source](ChartDataSource *entry) { return identity(entry) == identity(source); });
    if (removed == 0)
        return;
    Q_EMIT dataChanged();
    Q_EMIT valueSourcesChanged();
}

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

void Chart::componentComplete()
{
    QQuickItem::componentComplete();
    Q_EMIT dataChanged();
}

} // namespace Plotvane
