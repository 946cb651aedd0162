#pragma once

#include "chartdatasource.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QPointer>

namespace Plotvane {

// One role of an item model: row by row down one column, or column by column along one row.
class PLOTVANE_EXPORT ModelSource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)
    Q_PROPERTY(int column READ column WRITE setColumn NOTIFY columnChanged)
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool indexColumns READ indexColumns WRITE setIndexColumns NOTIFY indexColumnsChanged)
    // The row read along with indexColumns; a row the model does not have reads no values.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)

public:
    // A model that fetches incrementally is fetched in turns of the event loop, each of at most
    // this many rows and this much time, until it holds all its rows or this many in total.
    static constexpr int MaximumRowsPerFetchTurn = 1 << 16;
    static constexpr int FetchMillisecondsPerTurn = 10;
    static constexpr int MaximumFetchedRows = 1 << 24;

    explicit ModelSource(QObject *parent = nullptr);

    int itemCount() const override;
    QVariant item(int index) const override;
    // A model may state its own range through "minimum" and "maximum" properties; otherwise
    // the items are scanned once, and the result kept until the model announces a change.
    QVariant minimum() const override;
    QVariant maximum() const override;
    // Resolves role and column once for the whole range instead of once per value.
    void readValues(int first, int count, double *values) const override;

    // Resolves the role name on demand and keeps the result.
    int role() const;
    void setRole(int role);

    QString roleName() const { return m_roleName; }
    void setRoleName(const QString &name);

    int column() const { return m_column; }
    void setColumn(int column);

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);

    bool indexColumns() const { return m_indexColumns; }
    void setIndexColumns(bool indexColumns);

    int row() const { return m_row; }
    void setRow(int row);

Q_SIGNALS:
    void roleChanged();
    void roleNameChanged();
    void columnChanged();
    void modelChanged();
    void indexColumnsChanged();
    void rowChanged();

private Q_SLOTS:
    void onMinimumChanged();
    void onMaximumChanged();
    void onModelChanged();

private:
    enum class Bound { Minimum, Maximum };

    int resolveRoleName() const;
    QVariant bound(Bound which) const;
    QVariant scannedBound(Bound which) const;
    void forgetScannedBounds();
    QVariant connectBoundProperty(const char *name, const char *slot);
    void resetCachedBounds();
    void fetchAll();
    void fetchTurn();

    // A cache as well as a property: reads store the resolved role name here.
    mutable int m_role = -1;
    QString m_roleName;
    int m_column = 0;
    bool m_indexColumns = false;
    int m_row = 0;
    // Guarded: a destroyed model reads as no model and is never touched again.
    QPointer<QAbstractItemModel> m_model;
    QVariant m_cachedMinimum;
    QVariant m_cachedMaximum;
    // The scanned extremes, valid until the model or what is read of it changes.
    mutable QVariant m_scannedMinimum;
    mutable QVariant m_scannedMaximum;
    mutable bool m_scanned = false;
    // The role was named (not numbered) by the user, so another model resolves it afresh.
    bool m_roleFromName = false;
    // An unresolved role name is reported once until the name, role or model changes.
    mutable bool m_roleWarned = false;
    // Set while rows are fetched: their insertions are announced once, at the end.
    bool m_fetching = false;
    // A later turn of fetching is queued.
    bool m_fetchQueued = false;
};

} // namespace Plotvane
