/*
 * Presents a list of integers as a one-column table that announces its edits.
 */
#include "salesmodel.h"

SalesModel::SalesModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int SalesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_units.size());
}

int SalesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SalesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return m_units.at(index.row());
}

void SalesModel::setUnits(int row, int units)
{
    if (row < 0 || row >= m_units.size())
        return;
    m_units[row] = units;
    // Sent after the store, so a slot calling data() reads the new figure.
    emit dataChanged(index(row, 0), index(row, 0));
}
