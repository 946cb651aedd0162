#pragma once

#include <QtCore/QAbstractTableModel>

// Units sold per product: one row per product, the figure in column 0.
class SalesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SalesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setUnits(int row, int units);

private:
    QList<int> m_units = {30, 10};
};
