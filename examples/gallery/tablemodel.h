#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

// A table of numbers that QML fills and edits row by row, for the pages fed by an item model.
// It may state the range its figures lie in through "minimum" and "maximum", which a
// ModelSource passes on to the chart instead of scanning the values.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QVariant minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(QVariant maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)

public:
    explicit TableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int columns() const { return m_columns; }
    // Changing the width starts the table afresh.
    void setColumns(int columns);

    QVariant minimum() const { return m_minimum; }
    void setMinimum(const QVariant &minimum);

    QVariant maximum() const { return m_maximum; }
    void setMaximum(const QVariant &maximum);

    // Missing values are 0 and values beyond the last column are dropped.
    Q_INVOKABLE void insertValues(int row, const QVariantList &values);
    Q_INVOKABLE void appendValues(const QVariantList &values);
    Q_INVOKABLE void removeRowAt(int row);
    Q_INVOKABLE void setValue(int row, int column, double value);
    Q_INVOKABLE double value(int row, int column) const;

Q_SIGNALS:
    void columnsChanged();
    void minimumChanged();
    void maximumChanged();

private:
    bool contains(int row, int column) const;

    int m_columns = 1;
    QVariant m_minimum;
    QVariant m_maximum;
    QList<QList<double>> m_rows;
};
