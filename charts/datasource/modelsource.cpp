#include "modelsource.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMetaProperty>

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

/*!
    \qmltype ModelSource
    \instantiates Plotvane::ModelSource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief One role of an item model: down one column, or along one row.

    A model source reads the \l role (or \l roleName) of every row of \l column, or, with
    \l indexColumns, of every column of \l row. It follows the model's insertions, removals,
    moves, resets and data changes. A model that states its own range through \c minimum and
    \c maximum properties gives those as the source's bounds; otherwise the values are scanned
    once and the result kept until the model announces a change.

    A model that fetches incrementally (\c canFetchMore()) is fetched in turns of the event
    loop, each of at most 65,536 rows or 10 ms, up to 2^24 rows in all; each turn that brings
    rows emits \c dataChanged once.

    \qml
    import QtQuick
    import org.orvik.plotvane

    PieChart {
        width: 200
        height: 200
        thickness: width / 2
        valueSources: ModelSource {
            roleName: "units"
            model: ListModel {
                ListElement { units: 30 }
                ListElement { units: 10 }
                ListElement { units: 20 }
            }
        }
        colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
    }
    \endqml
*/

/*!
    \class Plotvane::ModelSource
    \inmodule Plotvane
    \inheaderfile modelsource.h
    \brief One role of a \c QAbstractItemModel; \l ModelSource in QML.
*/

namespace Plotvane {

ModelSource::ModelSource(QObject *parent)
    : ChartDataSource(parent)
{
    // roleNameChanged is left out: with a model, setRoleName also emits roleChanged.
    connect(this, &ModelSource::modelChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ModelSource::columnChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ModelSource::roleChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ModelSource::indexColumnsChanged, this, &ChartDataSource::dataChanged);
    connect(this, &ModelSource::rowChanged, this, &ChartDataSource::dataChanged);
}

int ModelSource::itemCount() const
{
    if (!m_model)
        return 0;
    return m_indexColumns ? m_model->columnCount() : m_model->rowCount();
}

QVariant ModelSource::item(int index) const
{
    if (!m_model)
        return {};

    if (m_role < 0) {
        if (m_roleName.isEmpty())
            return {};
        m_role = resolveRoleName();
        if (m_role < 0) {
            // Once, not once per item of every pass: a large model would flood the log.
            if (!std::exchange(m_roleWarned, true))
                qCWarning(lcDataSource).nospace() << "ModelSource: Invalid role " << m_role << ' ' << m_roleName;
            return {};
        }
    }

    QModelIndex modelIndex;
    if (m_indexColumns) {
        // As with rows down a column, a row outside the model is left to its index() to reject.
        modelIndex = m_model->index(m_row, index);
    } else {
        if (m_column < 0 || m_column >= m_model->columnCount()) {
            qCDebug(lcDataSource) << "ModelSource: Invalid column" << m_column;
            return {};
        }
        // Rows outside the model are left to the model's own index() to reject.
        modelIndex = m_model->index(index, m_column);
    }
    return modelIndex.isValid() ? m_model->data(modelIndex, m_role) : QVariant();
}

void ModelSource::readValues(int first, int count, double *data) const
{
    const std::span<double> values(data, size_t(std::max(count, 0)));
    std::fill(values.begin(), values.end(), 0.0);
    if (!m_model || values.empty())
        return;
    // One item() settles the role (and warns once when it cannot be resolved).
    values[0] = item(first).toDouble();
    if (m_role < 0 || (!m_indexColumns && (m_column < 0 || m_column >= m_model->columnCount())))
        return;
    for (size_t k = 1; k < values.size(); ++k) {
        const qint64 index = qint64(first) + qint64(k);
        if (index < 0 || index > std::numeric_limits<int>::max())
            continue;
        const QModelIndex modelIndex = m_indexColumns ? m_model->index(m_row, int(index)) : m_model->index(int(index), m_column);
        if (modelIndex.isValid())
            values[k] = m_model->data(modelIndex, m_role).toDouble();
    }
}

QVariant ModelSource::minimum() const
{
    return bound(Bound::Minimum);
}

QVariant ModelSource::maximum() const
{
    return bound(Bound::Maximum);
}

QVariant ModelSource::bound(Bound which) const
{
    if (!m_model || itemCount() <= 0)
        return {};

    const QVariant &cached = which == Bound::Minimum ? m_cachedMinimum : m_cachedMaximum;
    if (cached.isValid())
        return cached;

    // Without notify signals the model's own range is read afresh; equal bounds state no range.
    const QVariant minimum = m_model->property("minimum");
    const QVariant maximum = m_model->property("maximum");
    const QVariant &own = which == Bound::Minimum ? minimum : maximum;
    const QVariant &other = which == Bound::Minimum ? maximum : minimum;
    if (own.isValid() && own != other)
        return own;
    return scannedBound(which);
}

// The running maximum starts just above zero, so all-negative items give a tiny positive maximum.
// Both bounds come from one pass, kept until the model announces a change.
QVariant ModelSource::scannedBound(Bound which) const
{
    if (!m_scanned) {
        QVariant minimum(std::numeric_limits<float>::max());
        QVariant maximum(std::numeric_limits<float>::min());
        for (int i = 0; i < itemCount(); ++i) {
            const QVariant value = item(i);
            if (variantCompare(value, minimum))
                minimum = value;
            if (variantCompare(maximum, value))
                maximum = value;
        }
        m_scannedMinimum = minimum;
        m_scannedMaximum = maximum;
        m_scanned = true;
    }
    return which == Bound::Minimum ? m_scannedMinimum : m_scannedMaximum;
}

void ModelSource::forgetScannedBounds()
{
    m_scanned = false;
    m_scannedMinimum = QVariant();
    m_scannedMaximum = QVariant();
}

int ModelSource::role() const
{
    if (!m_model)
        return -1;
    if (m_role >= 0 || m_roleName.isEmpty())
        return m_role;
    m_role = resolveRoleName();
    return m_role;
}

// The first entry of the model's role table with that name wins.
int ModelSource::resolveRoleName() const
{
    const QByteArray name = m_roleName.toLatin1();
    const QHash<int, QByteArray> roles = m_model->roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

/*!
    \qmlproperty int ModelSource::role

    The role read, by number; -1 (none) by default. Setting a role clears \l roleName.
    Changes emit \c roleChanged and \c dataChanged.
*/

void ModelSource::setRole(int role)
{
    if (role == m_role)
        return;
    m_role = role;
    forgetScannedBounds();
    m_roleFromName = false;
    m_roleWarned = false;
    if (m_model) {
        m_roleName = QString::fromLatin1(m_model->roleNames().value(role));
        Q_EMIT roleNameChanged();
    }
    Q_EMIT roleChanged();
}

/*!
    \qmlproperty string ModelSource::roleName

    The role read, by its name in the model's \c roleNames(), such as \c "display"; empty by
    default. The name is resolved against each model anew; a name the model does not know
    reads no values and warns once. Changes emit \c roleNameChanged and, with a model,
    \c roleChanged.
*/

void ModelSource::setRoleName(const QString &name)
{
    if (name == m_roleName)
        return;
    m_roleName = name;
    forgetScannedBounds();
    m_roleFromName = true;
    m_roleWarned = false;
    if (m_model) {
        m_role = resolveRoleName();
        Q_EMIT roleChanged();
    }
    Q_EMIT roleNameChanged();
}

/*!
    \qmlproperty int ModelSource::column

    The column read down its rows; 0 by default. Changes emit \c columnChanged and
    \c dataChanged.
*/

void ModelSource::setColumn(int column)
{
    if (column == m_column)
        return;
    m_column = column;
    forgetScannedBounds();
    Q_EMIT columnChanged();
}

/*!
    \qmlproperty bool ModelSource::indexColumns

    Whether the values are the columns of \l row rather than the rows of \l column; false by
    default. Changes emit \c indexColumnsChanged and \c dataChanged.
*/

void ModelSource::setIndexColumns(bool indexColumns)
{
    if (indexColumns == m_indexColumns)
        return;
    m_indexColumns = indexColumns;
    forgetScannedBounds();
    Q_EMIT indexColumnsChanged();
}

/*!
    \qmlproperty int ModelSource::row

    The row read with \l indexColumns; 0 by default. A row the model does not have reads no
    values. Changes emit \c rowChanged and \c dataChanged.
*/

void ModelSource::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    forgetScannedBounds();
    Q_EMIT rowChanged();
}

/*!
    \qmlproperty QAbstractItemModel ModelSource::model

    The model read; none by default. A model that is destroyed reads as none. Changes emit
    \c modelChanged and \c dataChanged.
*/

void ModelSource::setModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        resetCachedBounds();
    }
    m_model = model;
    forgetScannedBounds();
    m_roleWarned = false;
    if (m_model) {
        // Column changes and header changes are not followed: items are rows (or the cells of one row).
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &ModelSource::onModelChanged);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ModelSource::onModelChanged);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &ModelSource::onModelChanged);
        connect(m_model, &QAbstractItemModel::modelReset, this, &ModelSource::onModelChanged);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &ModelSource::onModelChanged);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &ModelSource::onModelChanged);
        // Not announced, but they change what the scan would find (columns are the items
        // with indexColumns on).
        connect(m_model, &QAbstractItemModel::columnsInserted, this, &ModelSource::forgetScannedBounds);
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, &ModelSource::forgetScannedBounds);
        connect(m_model, &QAbstractItemModel::columnsMoved, this, &ModelSource::forgetScannedBounds);
        // A model that goes away takes its rows along: the chart must stop drawing them.
        connect(m_model, &QObject::destroyed, this, [this] {
            resetCachedBounds();
            forgetScannedBounds();
            m_model = nullptr;
            m_roleWarned = false;
            Q_EMIT modelChanged();
        });
        m_cachedMinimum = connectBoundProperty("minimum", "onMinimumChanged()");
        m_cachedMaximum = connectBoundProperty("maximum", "onMaximumChanged()");
        fetchAll();
    }
    // A role number found by name in the old model may mean another role in the new one.
    if (m_roleFromName && !m_roleName.isEmpty()) {
        const int role = m_model ? resolveRoleName() : -1;
        if (role != m_role) {
            m_role = role;
            Q_EMIT roleChanged();
        }
    }
    Q_EMIT modelChanged();
}

// A model that fetches incrementally (a SQL table) holds only its first rows at first; the
// chart shows all of them. A turn fetches until the model has no more, a fetch brings nothing,
// or the turn has used its rows or its time; the rest comes in later turns of the event loop,
// each announced by dataChanged, so a model whose canFetchMore() never turns false keeps the
// GUI responsive and stops at MaximumFetchedRows. Until then the source holds what the model
// has fetched so far.
void ModelSource::fetchAll()
{
    if (m_fetching)
        return;
    const QPointer<ModelSource> self(this);
    m_fetching = true;
    QElapsedTimer clock;
    clock.start();
    const int first = m_model ? m_model->rowCount() : 0;
    bool more = false;
    while (self && m_model && m_model->rowCount() < MaximumFetchedRows && m_model->canFetchMore(QModelIndex())) {
        const int rows = m_model->rowCount();
        m_model->fetchMore(QModelIndex());
        if (!self || !m_model || m_model->rowCount() <= rows)
            break;
        if (qint64(m_model->rowCount()) - first >= MaximumRowsPerFetchTurn
            || clock.elapsed() >= FetchMillisecondsPerTurn) {
            more = true;
            break;
        }
    }
    if (!self)
        return;
    m_fetching = false;
    if (more && !m_fetchQueued) {
        m_fetchQueued = true;
        QMetaObject::invokeMethod(this, &ModelSource::fetchTurn, Qt::QueuedConnection);
    }
}

// A later turn of fetching: the rows it brings are announced once.
void ModelSource::fetchTurn()
{
    m_fetchQueued = false;
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    const QPointer<ModelSource> self(this);
    fetchAll();
    if (self && m_model && m_model->rowCount() != rows)
        Q_EMIT dataChanged();
}

void ModelSource::onModelChanged()
{
    forgetScannedBounds();
    if (m_fetching)
        return;
    fetchAll();
    Q_EMIT dataChanged();
}

// Follows a notifying range property of the model; returns its value, or nothing to cache.
QVariant ModelSource::connectBoundProperty(const char *name, const char *slot)
{
    const QMetaObject *meta = m_model->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    const QMetaProperty property = meta->property(index);
    if (!property.hasNotifySignal())
        return {};
    const QMetaMethod receiver = staticMetaObject.method(staticMetaObject.indexOfSlot(slot));
    connect(m_model, property.notifySignal(), this, receiver);
    return property.read(m_model);
}

void ModelSource::resetCachedBounds()
{
    m_cachedMinimum = QVariant();
    m_cachedMaximum = QVariant();
}

// The cached range changes quietly: a model announces new data through its own signals.
void ModelSource::onMinimumChanged()
{
    const QVariant value = m_model ? m_model->property("minimum") : QVariant();
    if (value.isValid() && value != m_cachedMinimum)
        m_cachedMinimum = value;
}

void ModelSource::onMaximumChanged()
{
    const QVariant value = m_model ? m_model->property("maximum") : QVariant();
    if (value.isValid() && value != m_cachedMaximum)
        m_cachedMaximum = value;
}

} // namespace Plotvane
